#pragma once

// What the output tests share: test signals, waiting for a source to end, and reading back what
// the output played once every source has gone and the output has closed.

#include "audio/AudioDevice.hpp"
#include "audio/MixRules.hpp"
#include "support/CapturedAudio.hpp"

#include <zk/Audio.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace audiotest
{

// Interleaved noise with no zero sample, the same for the same seed.
inline std::vector<std::int16_t> noise(std::size_t sampleCount, std::uint32_t seed)
{
    std::vector<std::int16_t> samples(sampleCount);
    for (std::int16_t& sample : samples)
    {
        seed = seed * 1664525u + 1013904223u;
        const auto value = static_cast<std::int16_t>(seed >> 16);
        sample = value == 0 ? std::int16_t(1) : value;
    }
    return samples;
}

// A sine of `frequency` Hz at `amplitude`, the same in every channel.
inline std::vector<std::int16_t> sine(std::size_t frameCount, unsigned int channels,
                                      double frequency, unsigned int rate, double amplitude)
{
    std::vector<std::int16_t> samples(frameCount * channels);
    for (std::size_t i = 0; i < frameCount; ++i)
        for (unsigned int c = 0; c < channels; ++c)
            samples[i * channels + c] = static_cast<std::int16_t>(
                std::lround(amplitude * std::sin(2.0 * 3.14159265358979 * frequency *
                                                 static_cast<double>(i) / rate)));
    return samples;
}

// Waits, ten seconds at most, for the source to stop by itself.
inline bool waitUntilStopped(const zk::SoundSource& source)
{
    for (int i = 0; i < 2000; ++i)
    {
        if (source.getStatus() == zk::SoundSource::Status::Stopped)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

inline void pause(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// The captured output as float samples, read after the output has closed; the format must be
// 32-bit float at the output's channel count.
struct Playback
{
    std::vector<float> samples;
    unsigned int channels = 0;

    std::size_t frameCount() const { return channels > 0 ? samples.size() / channels : 0; }
    float at(std::size_t frame, unsigned int channel) const
    {
        return samples[frame * channels + channel];
    }
    bool silentAt(std::size_t frame) const
    {
        for (unsigned int c = 0; c < channels; ++c)
            if (at(frame, c) != 0.f)
                return false;
        return true;
    }
    // The [first, end) frames of each run of sound between silences of at least `gap` frames.
    std::vector<std::pair<std::size_t, std::size_t>> runs(std::size_t gap = 1) const
    {
        std::vector<std::pair<std::size_t, std::size_t>> found;
        for (std::size_t i = 0; i < frameCount();)
        {
            if (silentAt(i))
            {
                ++i;
                continue;
            }
            std::size_t end = i;
            std::size_t silence = 0;
            for (std::size_t j = i; j < frameCount() && silence < gap; ++j)
            {
                silence = silentAt(j) ? silence + 1 : 0;
                if (silence == 0)
                    end = j + 1;
            }
            found.emplace_back(i, end);
            i = end;
        }
        return found;
    }
};

// The runs as "[first, end) ...", for failure messages.
inline std::string describe(const std::vector<std::pair<std::size_t, std::size_t>>& runs)
{
    std::string text;
    for (const auto& run : runs)
        text += "[" + std::to_string(run.first) + ", " + std::to_string(run.second) + ") ";
    return text;
}

inline Playback readPlayback()
{
    Playback playback;
    EXPECT_FALSE(zk::priv::isOutputOpen());
    CapturedAudio captured;
    EXPECT_TRUE(captured.loadCapture()) << captured.error();
    EXPECT_EQ(captured.bitsPerSample(), 32u);
    playback.channels = captured.channelCount();
    playback.samples = captured.floatSamples();
    return playback;
}

} // namespace audiotest
