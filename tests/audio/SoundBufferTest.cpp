/*
 * Loads raw samples into a sound buffer and checks what it then holds. One test follows a
 * successful load through the getters and a copy of the buffer, the other runs through the inputs
 * that loadFromSamples() refuses, reading each reason from the captured stderr. No sound is played
 * here.
 */
#include <zk/Audio.hpp>

#include "support/StderrCapture.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace
{

TEST(SoundBuffer, TakesACopyOfTheSamples)
{
    std::vector<std::int16_t> samples = {1, -2, 3, -4, 5, -6};
    zk::SoundBuffer buffer;
    EXPECT_EQ(buffer.getSamples(), nullptr);
    EXPECT_EQ(buffer.getDuration(), zk::Time::Zero);
    // Six samples in two channels are three frames, which at 3 Hz last exactly one second: the
    // 1000000 microseconds expected below.
    ASSERT_TRUE(buffer.loadFromSamples(samples.data(), samples.size(), 2, 3));
    // Changed after the load, so a buffer that only kept the pointer would give 100 instead of 1
    // below.
    samples[0] = 100;
    EXPECT_EQ(buffer.getSampleCount(), 6u);
    EXPECT_EQ(buffer.getChannelCount(), 2u);
    EXPECT_EQ(buffer.getSampleRate(), 3u);
    EXPECT_EQ(buffer.getSamples()[0], 1);
    EXPECT_EQ(buffer.getSamples()[5], -6);
    EXPECT_EQ(buffer.getDuration(), zk::microseconds(1000000));

    const zk::SoundBuffer copy(buffer);
    EXPECT_EQ(std::vector<std::int16_t>(copy.getSamples(), copy.getSamples() + 6),
              std::vector<std::int16_t>(buffer.getSamples(), buffer.getSamples() + 6));
}

TEST(SoundBuffer, RefusedSamplesSayWhyAndLeaveTheBufferAsItWas)
{
    const std::vector<std::int16_t> samples(9, 7);
    zk::SoundBuffer buffer;
    // Four samples, where the refused loads pass nine or none: a refusal that still replaced the
    // contents would show in the sample count at the end.
    ASSERT_TRUE(buffer.loadFromSamples(samples.data(), 4, 1, 8000));
    struct Case
    {
        const std::int16_t* samples;
        std::uint64_t count;
        unsigned int channels;
        unsigned int rate;
        const char* message;
    };
    const Case cases[] = {
        {nullptr, 4, 1, 8000, "there are no samples"},
        {samples.data(), 0, 1, 8000, "there are no samples"},
        {samples.data(), 9, 0, 8000, "0 channels, where 1 to 8 can be played"},
        {samples.data(), 9, 9, 8000, "9 channels, where 1 to 8 can be played"},
        {samples.data(), 9, 1, 0, "a rate of 0 Hz, where 1 to 384000 Hz can be played"},
        {samples.data(), 9, 1, 384001, "a rate of 384001 Hz, where 1 to 384000 Hz can be played"},
        {samples.data(), 9, 2, 8000, "9 samples are not a whole number of frames of 2 channels"},
    };
    for (const Case& c : cases)
    {
        StderrCapture capture;
        EXPECT_FALSE(buffer.loadFromSamples(c.samples, c.count, c.channels, c.rate));
        EXPECT_EQ(capture.take(),
                  std::string("Failed to load a sound buffer from samples: ") + c.message + "\n");
    }
    EXPECT_EQ(buffer.getSampleCount(), 4u);
    EXPECT_EQ(buffer.getSampleRate(), 8000u);
}

} // namespace
