#include "audio/codecs/SoundFiles.hpp"

#include "audio/codecs/SoundFixtures.hpp"
#include "support/StderrCapture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace soundtest;
using zk::priv::DecodedSound;

namespace
{

const LoadFrom Ways[] = {LoadFrom::File, LoadFrom::Memory, LoadFrom::Stream};

// Restores the sample limit at the end of a test.
class SampleLimitGuard
{
public:
    SampleLimitGuard() : m_saved(zk::priv::getMaximumSampleCount()) {}
    ~SampleLimitGuard() { zk::priv::setMaximumSampleCount(m_saved); }
    SampleLimitGuard(const SampleLimitGuard&) = delete;
    SampleLimitGuard& operator=(const SampleLimitGuard&) = delete;

private:
    std::uint64_t m_saved;
};

// The signal-to-noise ratio of `decoded` against `original`, in dB.
double snrOf(const std::vector<std::int16_t>& original, const std::vector<std::int16_t>& decoded)
{
    double signal = 0;
    double noise = 0;
    for (std::size_t i = 0; i < original.size() && i < decoded.size(); ++i)
    {
        signal += static_cast<double>(original[i]) * original[i];
        const double error = static_cast<double>(decoded[i]) - original[i];
        noise += error * error;
    }
    return 10 * std::log10(signal / (noise > 0 ? noise : 1e-9));
}

} // namespace

// Saved as WAV or FLAC, every channel count comes back bit-exact, the same through a file,
// memory or a stream.
TEST(SoundFiles, LosslessRoundTrips)
{
    for (const char* extension : {"wav", "flac", "WAV", "FlAc"})
        for (unsigned int channels = 1; channels <= 8; ++channels)
        {
            const unsigned int rate = 8000 + 1000 * channels;
            const std::vector<std::int16_t> samples = testSignal(5000 + channels, channels, rate);
            const std::string path = std::string("round-trip.") + extension;
            StderrCapture capture;
            ASSERT_TRUE(
                zk::priv::saveSoundToFile(path, samples.data(), 5000 + channels, channels, rate));
            const Bytes file = readBytes(path);
            for (LoadFrom from : Ways)
            {
                SCOPED_TRACE(std::string(extension) + ", " + std::to_string(channels) +
                             " channels, from " + nameOf(from));
                DecodedSound sound;
                ASSERT_TRUE(loadSound(from, file, sound));
                EXPECT_EQ(sound.channelCount, channels);
                EXPECT_EQ(sound.sampleRate, rate);
                EXPECT_TRUE(plainSamples(sound.samples) == samples);
            }
            EXPECT_EQ(capture.take(), "");
            std::remove(path.c_str());
        }
}

// A saved WAV file is the plain 16-bit format for mono and stereo and the extensible one with
// the standard speaker mask beyond.
TEST(SoundFiles, WavHeaders)
{
    const std::int16_t samples[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const struct
    {
        unsigned int channels;
        std::uint16_t tag;
        std::uint32_t mask;
    } cases[] = {{1, 1, 0}, {2, 1, 0}, {3, 0xFFFE, 0x7}, {6, 0xFFFE, 0x3F}, {8, 0xFFFE, 0x63F}};
    for (const auto& c : cases)
    {
        ASSERT_TRUE(
            zk::priv::saveSoundToFile("header.wav", samples, 8 / c.channels, c.channels, 48000));
        const Bytes file = readBytes("header.wav");
        const auto u16 = [&](std::size_t at)
        {
            return unsigned{file[at]} | unsigned{file[at + 1]} << 8;
        };
        const auto u32 = [&](std::size_t at)
        {
            return u16(at) | u16(at + 2) << 16;
        };
        EXPECT_EQ(u16(20), c.tag);
        EXPECT_EQ(u16(22), c.channels);
        EXPECT_EQ(u32(24), 48000u);
        EXPECT_EQ(u32(28), 48000u * 2 * c.channels);
        EXPECT_EQ(u16(32), 2 * c.channels);
        EXPECT_EQ(u16(34), 16u);
        const std::size_t data = c.tag == 1 ? 36 : 60;
        if (c.tag == 0xFFFE)
        {
            EXPECT_EQ(u32(40), c.mask);
        }
        EXPECT_EQ(std::string(file.begin() + static_cast<long>(data),
                              file.begin() + static_cast<long>(data) + 4),
                  "data");
        EXPECT_EQ(u32(data + 4), 2 * c.channels * (8 / c.channels));
        EXPECT_EQ(u32(4), file.size() - 8);
    }
    std::remove("header.wav");
}

// Ogg Vorbis comes back close to what was saved, in every channel count, and so in the right
// channel order: each channel has a tone of its own, low enough for the encoder to keep it
// also on the low-frequency channel of 5.1.
TEST(SoundFiles, VorbisRoundTrips)
{
    for (unsigned int channels = 1; channels <= 8; ++channels)
    {
        SCOPED_TRACE(std::to_string(channels) + " channels");
        const std::size_t frames = 22050;
        std::vector<std::int16_t> samples(frames * channels);
        for (std::size_t f = 0; f < frames; ++f)
            for (unsigned int c = 0; c < channels; ++c)
                samples[f * channels + c] = static_cast<std::int16_t>(
                    std::lrint(12000 * std::sin(2 * 3.14159265358979 * (50.0 + 9 * c) *
                                                static_cast<double>(f) / 44100)));
        ASSERT_TRUE(
            zk::priv::saveSoundToFile("round-trip.OGG", samples.data(), frames, channels, 44100));
        DecodedSound sound;
        ASSERT_TRUE(zk::priv::loadSoundFromFile("round-trip.OGG", sound));
        EXPECT_EQ(sound.channelCount, channels);
        EXPECT_EQ(sound.sampleRate, 44100u);
        ASSERT_EQ(sound.samples.size(), samples.size());
        for (unsigned int c = 0; c < channels; ++c)
        {
            std::vector<std::int16_t> original;
            std::vector<std::int16_t> decoded;
            for (std::size_t f = 0; f < frames; ++f)
            {
                original.push_back(samples[f * channels + c]);
                decoded.push_back(sound.samples[f * channels + c]);
            }
            // The encoder keeps the low-frequency channel of 5.1 coarser.
            const double least = channels == 6 && c == 3 ? 6.0 : 20.0;
            EXPECT_GT(snrOf(original, decoded), least) << "channel " << c;
        }
    }
    std::remove("round-trip.OGG");
}

// Saving fails with its reason for an unknown extension, an empty sound, channels or a rate out
// of range and a file that cannot be opened; nothing is left behind.
TEST(SoundFiles, SaveFailures)
{
    const std::int16_t samples[18] = {};
    const struct
    {
        const char* path;
        std::uint64_t frames;
        unsigned int channels;
        unsigned int rate;
        bool noSamples;
        std::string reason;
    } cases[] = {
        {"sound.mp3", 2, 1, 44100, false, "Unknown file extension (supported: wav, flac, ogg)"},
        {"wav", 2, 1, 44100, false, "Unknown file extension (supported: wav, flac, ogg)"},
        {"sound.wav.txt", 2, 1, 44100, false, "Unknown file extension (supported: wav, flac, ogg)"},
        {"sound.wav", 0, 1, 44100, false, "The sound is empty"},
        {"sound.flac", 2, 1, 44100, true, "The sound is empty"},
        {"sound.ogg", 2, 9, 44100, false, "Unsupported channel count 9 (1 to 8 are supported)"},
        {"sound.wav", 2, 0, 44100, false, "Unsupported channel count 0 (1 to 8 are supported)"},
        {"sound.wav", 2, 2, 0, false, "Unsupported sample rate 0 Hz (1 to 384000 are supported)"},
        {"no-such-folder/sound.wav", 2, 1, 44100, false,
         "Failed to open the file for writing (No such file or directory)"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        std::remove(c.path);
        StderrCapture capture;
        EXPECT_FALSE(zk::priv::saveSoundToFile(c.path, c.noSamples ? nullptr : samples, c.frames,
                                               c.channels, c.rate));
        EXPECT_EQ(capture.take(), "Failed to save sound file \"" + std::string(c.path) +
                                      "\". Reason: " + c.reason + "\n");
        std::FILE* left = std::fopen(c.path, "rb");
        EXPECT_EQ(left, nullptr);
        if (left)
            std::fclose(left);
    }
}

// The sample limit counts frames times channels, refuses a longer sound before decoding it
// and lets one at the limit through; a header declaring more than the file holds within the
// limit fails once the data ends.
TEST(SoundFiles, SampleLimit)
{
    SampleLimitGuard guard;
    const std::vector<std::int16_t> samples = testSignal(50, 2);
    ASSERT_TRUE(zk::priv::saveSoundToFile("limit.wav", samples.data(), 50, 2, 44100));
    ASSERT_TRUE(zk::priv::saveSoundToFile("limit.flac", samples.data(), 50, 2, 44100));
    for (const char* path : {"limit.wav", "limit.flac"})
    {
        SCOPED_TRACE(path);
        DecodedSound sound;
        zk::priv::setMaximumSampleCount(100);
        EXPECT_TRUE(zk::priv::loadSoundFromFile(path, sound));
        zk::priv::setMaximumSampleCount(99);
        StderrCapture capture;
        EXPECT_FALSE(zk::priv::loadSoundFromFile(path, sound));
        EXPECT_EQ(capture.take(), "Failed to load sound file \"" + std::string(path) +
                                      "\". Reason: The file declares 100 samples, more than the "
                                      "limit of 99\n");
        EXPECT_TRUE(sound.samples.empty());
    }
    std::remove("limit.wav");
    std::remove("limit.flac");
}

// What only a file, memory or a stream can get wrong: no file, no data, a stream that cannot
// be sought or sized, fails to read, or ends before its announced size.
TEST(SoundFiles, SourceFailures)
{
    const std::vector<std::int16_t> samples = testSignal(100, 1);
    ASSERT_TRUE(zk::priv::saveSoundToFile("source.wav", samples.data(), 100, 1, 44100));
    const Bytes file = readBytes("source.wav");
    std::remove("source.wav");
    DecodedSound sound;
    {
        StderrCapture capture;
        EXPECT_FALSE(zk::priv::loadSoundFromFile("no-such-sound.wav", sound));
        EXPECT_EQ(capture.take(), "Failed to load sound file \"no-such-sound.wav\". Reason: "
                                  "Unable to open file (No such file or directory)\n");
    }
    {
        sound.samples = {1};
        sound.channelCount = 1;
        StderrCapture capture;
        EXPECT_FALSE(zk::priv::loadSoundFromMemory(nullptr, 10, sound));
        EXPECT_FALSE(zk::priv::loadSoundFromMemory(file.data(), 0, sound));
        EXPECT_EQ(capture.take(), "Failed to load sound file from memory, no data provided\n"
                                  "Failed to load sound file from memory, no data provided\n");
        EXPECT_EQ(sound.samples.size(), 1u);
    }
    using Fault = FaultyStream::Fault;
    const struct
    {
        Fault fault;
        std::int64_t amount;
        std::string reason;
    } cases[] = {
        {Fault::SeekFails, 0, "Failed to seek the stream to its start"},
        {Fault::NoSize, 0, "Failed to get the stream's size"},
        {Fault::ReadFailsAt, 0, "Failed to read the stream after 0 bytes"},
        {Fault::ReadFailsAt, 30, "Failed to read the stream after 30 bytes"},
        {Fault::ReadFailsAt, 100, "Failed to read the stream after 100 bytes"},
        {Fault::SizeLarger, 1, "The stream ended after 244 of its 245 bytes"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.reason);
        FaultyStream stream(file, c.fault, c.amount);
        StderrCapture capture;
        EXPECT_FALSE(zk::priv::loadSoundFromStream(stream, sound));
        EXPECT_EQ(capture.take(),
                  "Failed to load sound file from stream. Reason: " + c.reason + "\n");
        EXPECT_TRUE(sound.samples.empty());
    }
    // A stream read in short pieces, starting anywhere, loads as memory does.
    FaultyStream trickling(file);
    trickling.seek(77);
    ASSERT_TRUE(zk::priv::loadSoundFromStream(trickling, sound));
    EXPECT_EQ(plainSamples(sound.samples), samples);
}
