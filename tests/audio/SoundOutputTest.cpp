/*
 * Plays sounds through the output and compares the captured result with what was asked for, sample
 * by sample or by gain, length and frequency. The sources live in an inner scope: the output
 * closes when the last of them is destroyed, and readPlayback() expects it closed. What the
 * comparison needs afterwards, such as the samples or the rate, is therefore declared outside that
 * scope. Playback::runs() splits the capture at its silences, and the runs are matched by index to
 * the plays, in the order they were made. The chosen device, the listener and the WASAPI switch
 * outlast a test, so a test that changes one puts it back.
 */
#include "OutputCapture.hpp"

#include "support/StderrCapture.hpp"

#include <zk/Audio.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{

using audiotest::Playback;

// Plays a stereo buffer of noise at the output's rate and expects it back bit for bit.
void expectNoiseBitExact(const char* interfaceName)
{
    std::vector<std::int16_t> samples;
    {
        zk::Sound sound;
        // Asking for the format with a sound alive leaves the output open, as the next check
        // shows, so the buffer can be made at the output's own rate and needs no resampling.
        const zk::priv::OutputFormat format = zk::priv::getOutputFormat();
        ASSERT_TRUE(zk::priv::isOutputOpen());
        EXPECT_EQ(zk::priv::getOutputInterfaceName(), interfaceName);
        ASSERT_EQ(format.channelCount, 2u);
        // A fifth of a second in stereo: at 48000 Hz, 9600 frames or 19200 samples. The noise has
        // no zero sample, so a single silent frame inside the run can only be a dropout.
        samples = audiotest::noise(format.sampleRate / 5 * 2, 7);
        zk::SoundBuffer buffer;
        ASSERT_TRUE(buffer.loadFromSamples(samples.data(), samples.size(), 2, format.sampleRate));
        sound.setBuffer(buffer);
        sound.play();
        EXPECT_EQ(sound.getStatus(), zk::SoundSource::Status::Playing);
        ASSERT_TRUE(audiotest::waitUntilStopped(sound));
    }
    const Playback played = audiotest::readPlayback();
    // With the default gap of one frame a dropout splits the sound in two, so a single run means
    // it played without a hole.
    const auto runs = played.runs();
    ASSERT_EQ(runs.size(), 1u) << audiotest::describe(runs);
    ASSERT_EQ(runs[0].second - runs[0].first, samples.size() / 2);
    // Dividing a 16-bit sample by 32768 is exact in a float, which is why plain equality can be
    // asked for: -32768 must arrive as -1 and 16384 as 0.5.
    for (std::size_t i = 0; i < samples.size(); ++i)
        ASSERT_EQ(played.samples[runs[0].first * 2 + i], samples[i] / 32768.f) << "sample " << i;
}

TEST(SoundOutput, OpensWhenASoundIsGivenSamplesAndClosesWithTheLastSource)
{
    EXPECT_FALSE(zk::priv::isOutputOpen());
    {
        zk::Sound first;
        zk::Music music;
        const zk::SoundBuffer empty;
        // A buffer without samples gives the output nothing to play, so it must not open yet.
        first.setBuffer(empty);
        EXPECT_FALSE(zk::priv::isOutputOpen());
        zk::SoundBuffer buffer;
        const std::vector<std::int16_t> samples = audiotest::noise(480, 3);
        ASSERT_TRUE(buffer.loadFromSamples(samples.data(), samples.size(), 1, 48000));
        first.setBuffer(buffer);
        EXPECT_TRUE(zk::priv::isOutputOpen());
        {
            // Comes and goes while the first sound and the music are still alive; the output may
            // close only with the last source, not with just any of them.
            const zk::Sound second;
        }
        EXPECT_TRUE(zk::priv::isOutputOpen());
    }
    EXPECT_FALSE(zk::priv::isOutputOpen());
}

TEST(SoundOutput, DevicesAreListedAndChosenByName)
{
    const std::vector<std::string> devices = zk::PlaybackDevice::getAvailableDevices();
    ASSERT_FALSE(devices.empty());
    const std::string name = zk::PlaybackDevice::getDefaultDevice();
    EXPECT_NE(std::find(devices.begin(), devices.end(), name), devices.end()) << name;
    {
        StderrCapture capture;
        EXPECT_FALSE(zk::PlaybackDevice::setDevice("No such device"));
        EXPECT_EQ(capture.take(), "Failed to choose the audio output device \"No such device\": "
                                  "there is no such device\n");
    }
    EXPECT_EQ(zk::PlaybackDevice::getDevice(), "");
    ASSERT_TRUE(zk::PlaybackDevice::setDevice(name));
    EXPECT_EQ(zk::PlaybackDevice::getDevice(), name);
    expectNoiseBitExact("WASAPI");
    // A fatal failure in expectNoiseBitExact() leaves only that function, so this line still runs
    // and the later tests don't inherit the named device.
    ASSERT_TRUE(zk::PlaybackDevice::setDevice(""));
    EXPECT_EQ(zk::PlaybackDevice::getDevice(), "");
}

TEST(SoundOutput, A16BitBufferAtFullVolumeAndPitchOneArrivesBitExact)
{
    expectNoiseBitExact("WASAPI");
}

TEST(SoundOutput, WaveOutPlaysWhenWasapiDoesNotOpen)
{
    // Set before any source exists, because it matters when the output opens. It stays in force
    // for both openings below and for the noise, until the last line lifts it.
    zk::priv::setWasapiRefused(true);
    {
        StderrCapture capture;
        {
            const zk::Sound sound;
            zk::priv::useOutput();
        }
        EXPECT_EQ(capture.take(), "Failed to open the audio output through WASAPI (it is turned "
                                  "off); playing through waveOut instead\n");
        // Said once only.
        {
            // The output closed with the sound before, so this opens it anew and falls back to
            // waveOut again, now without a message.
            const zk::Sound sound;
            zk::priv::useOutput();
        }
        EXPECT_EQ(capture.take(), "");
    }
    // The playback itself is dropped; the call is here for its own checks, that the output has
    // closed and the capture loads as 32-bit samples.
    audiotest::readPlayback();
    expectNoiseBitExact("waveOut");
    zk::priv::setWasapiRefused(false);
}

// One play with its settings and the gains it should have. The rows play in order, so row i is run
// i of the capture.
struct GainCase
{
    const char* name;
    unsigned int channels; // of the source
    float volume;
    float globalVolume;
    zk::Vector3f position;
    bool relative;
    float minDistance;
    float attenuation;
    zk::Vector3f listenerPosition;
    zk::Vector3f listenerDirection;
    zk::Vector3f direction;
    zk::SoundSource::Cone cone;
    float left; // expected gains on the two outputs
    float right;
};

TEST(SoundOutput, VolumePanningAndAttenuationGiveTheirGains)
{
    // A centred mono source goes to both channels at about 0.707, so that the two powers, 0.5
    // each, add up to one.
    const float half = std::sqrt(0.5f);
    const zk::SoundSource::Cone none;
    const zk::SoundSource::Cone cone{90.f, 180.f, 0.5f};
    const zk::Vector3f ahead(0.f, 0.f, -1.f);
    // The distance gains follow min / (min + attenuation * (distance - min)): three away with a
    // minimum of 1 gives 1 / (1 + 2) = 1/3, and four away with a minimum of 2 and an attenuation
    // of 0.5 gives 2 / (2 + 1) = 2/3. The turned listener faces +x, which puts a source one unit
    // along +z on its right. The cone points straight away from the listener, so its outer gain of
    // 0.5 applies. The stereo source, five units off, keeps its volume alone: it is neither panned
    // nor attenuated.
    const GainCase cases[] = {
        {"centre", 1, 100, 100, {0, 0, 0}, true, 1, 1, {}, ahead, {}, none, half, half},
        {"half volume", 1, 50, 100, {0, 0, 0}, true, 1, 1, {}, ahead, {}, none, half / 2, half / 2},
        {"global volume",
         1,
         100,
         25,
         {0, 0, 0},
         true,
         1,
         1,
         {},
         ahead,
         {},
         none,
         half / 4,
         half / 4},
        {"right", 1, 100, 100, {1, 0, 0}, true, 1, 1, {}, ahead, {}, none, 0, 1},
        {"left, three away", 1, 100, 100, {-3, 0, 0}, false, 1, 1, {}, ahead, {}, none, 1.f / 3, 0},
        {"ahead, min distance 2",
         1,
         100,
         100,
         {0, 0, -4},
         false,
         2,
         0.5f,
         {},
         ahead,
         {},
         none,
         half * 2 / 3,
         half * 2 / 3},
        {"listener turned",
         1,
         100,
         100,
         {10, 0, 1},
         false,
         1,
         1,
         {10, 0, 0},
         {1, 0, 0},
         {},
         none,
         0,
         1},
        {"cone pointing away",
         1,
         100,
         100,
         {0, 0, -2},
         false,
         1,
         0,
         {},
         ahead,
         {0, 0, -1},
         cone,
         half / 2,
         half / 2},
        {"stereo unpanned", 2, 50, 100, {-5, 0, 0}, false, 1, 1, {}, ahead, {}, none, 0.5f, 0.5f},
    };
    // Half of full scale and constant, so one frame is enough to read the gain of a whole run.
    const std::int16_t level = 16384;
    {
        zk::Sound sound;
        const zk::priv::OutputFormat format = zk::priv::getOutputFormat();
        ASSERT_EQ(format.channelCount, 2u);
        const std::vector<std::int16_t> mono(2400, level);
        std::vector<std::int16_t> stereo(4800, level);
        zk::SoundBuffer monoBuffer;
        zk::SoundBuffer stereoBuffer;
        ASSERT_TRUE(monoBuffer.loadFromSamples(mono.data(), mono.size(), 1, format.sampleRate));
        ASSERT_TRUE(
            stereoBuffer.loadFromSamples(stereo.data(), stereo.size(), 2, format.sampleRate));
        for (const GainCase& c : cases)
        {
            // Each row sets every property again, since the sound and the listener keep what the
            // row before gave them.
            sound.setBuffer(c.channels == 1 ? monoBuffer : stereoBuffer);
            sound.setVolume(c.volume);
            sound.setPosition(c.position);
            sound.setRelativeToListener(c.relative);
            sound.setMinDistance(c.minDistance);
            sound.setAttenuation(c.attenuation);
            sound.setDirection(c.direction);
            sound.setCone(c.cone);
            zk::Listener::setGlobalVolume(c.globalVolume);
            zk::Listener::setPosition(c.listenerPosition);
            zk::Listener::setDirection(c.listenerDirection);
            sound.play();
            ASSERT_TRUE(audiotest::waitUntilStopped(sound)) << c.name;
            // Leaves silence between two plays; without it their runs could merge and no longer
            // match the rows.
            audiotest::pause(30);
        }
        zk::Listener::setGlobalVolume(100);
        zk::Listener::setPosition({});
        zk::Listener::setDirection(ahead);
    }
    const Playback played = audiotest::readPlayback();
    const auto runs = played.runs();
    ASSERT_EQ(runs.size(), std::size(cases));
    for (std::size_t i = 0; i < runs.size(); ++i)
    {
        const GainCase& c = cases[i];
        EXPECT_EQ(runs[i].second - runs[i].first, 2400u) << c.name;
        // Some 1200 frames from either end, well away from the edges of the run.
        const std::size_t middle = (runs[i].first + runs[i].second) / 2;
        const float expected[2] = {c.left, c.right};
        for (unsigned int channel = 0; channel < 2; ++channel)
        {
            // Undoes the level: an output of 0.25 is 8192 in 16-bit terms, which over 16384 is a
            // gain of 0.5.
            const float gain = played.at(middle, channel) * 32768.f / level;
            // A silent channel is compared exactly, as the logarithm of zero has no finite value.
            // The others may be 0.1 dB off, about 1.2 percent.
            if (expected[channel] == 0.f)
                EXPECT_EQ(gain, 0.f) << c.name << ", channel " << channel;
            else
                EXPECT_NEAR(20.f * std::log10(gain / expected[channel]), 0.f, 0.1f)
                    << c.name << ", channel " << channel << ": " << gain;
        }
    }
}

// Counts the rising zero crossings of the left channel in [first, end).
std::size_t risingCrossings(const Playback& played, std::size_t first, std::size_t end)
{
    std::size_t count = 0;
    // Starting one frame in keeps the frame before inside the run. A sample of exactly zero counts
    // as risen, so -0.1, 0, 0.1 is one crossing and not two.
    for (std::size_t i = first + 1; i < end; ++i)
        if (played.at(i - 1, 0) < 0.f && played.at(i, 0) >= 0.f)
            ++count;
    return count;
}

TEST(SoundOutput, PitchTwoDoublesTheFrequency)
{
    unsigned int rate = 0;
    {
        zk::Sound sound;
        rate = zk::priv::getOutputFormat().sampleRate;
        // Starts on a rising sample, so that the runs of sound begin with it.
        const std::vector<std::int16_t> samples = audiotest::sine(rate / 4, 2, 500.0, rate, 20000);
        // Drops the first stereo frame, which is sin(0) = 0 and would count as silence.
        std::vector<std::int16_t> shifted(samples.begin() + 2, samples.end());
        zk::SoundBuffer buffer;
        ASSERT_TRUE(buffer.loadFromSamples(shifted.data(), shifted.size(), 2, rate));
        sound.setBuffer(buffer);
        for (float pitch : {1.f, 2.f})
        {
            sound.setPitch(pitch);
            sound.play();
            ASSERT_TRUE(audiotest::waitUntilStopped(sound));
            audiotest::pause(30);
        }
    }
    const Playback played = audiotest::readPlayback();
    // A sine passes through zero: at 48000 Hz every 48th frame of 500 Hz is silent. Asking for 64
    // silent frames keeps those from splitting a run, while the pause between the plays still
    // does.
    const auto runs = played.runs(64);
    ASSERT_EQ(runs.size(), 2u);
    const double seconds[2] = {static_cast<double>(runs[0].second - runs[0].first) / rate,
                               static_cast<double>(runs[1].second - runs[1].first) / rate};
    EXPECT_NEAR(seconds[1] / seconds[0], 0.5, 0.001);
    // The quarter second holds 125 periods but only 124 crossings, as it starts just after one.
    // That reads as about 496 Hz, within the 5 Hz allowed; at pitch two it is about 992 Hz, within
    // 10.
    const double frequency[2] = {
        static_cast<double>(risingCrossings(played, runs[0].first, runs[0].second)) / seconds[0],
        static_cast<double>(risingCrossings(played, runs[1].first, runs[1].second)) / seconds[1]};
    EXPECT_NEAR(frequency[0], 500.0, 500.0 * 0.01);
    EXPECT_NEAR(frequency[1], 1000.0, 1000.0 * 0.01);
}

TEST(SoundOutput, PitchAndVolumeChangesWhilePlayingGlideWithoutAClick)
{
    unsigned int rate = 0;
    const double amplitude = 20000;
    {
        zk::Sound sound;
        rate = zk::priv::getOutputFormat().sampleRate;
        // Whole periods, so that the loop itself is smooth.
        const std::vector<std::int16_t> samples = audiotest::sine(rate, 2, 500.0, rate, amplitude);
        zk::SoundBuffer buffer;
        ASSERT_TRUE(buffer.loadFromSamples(samples.data(), samples.size(), 2, rate));
        sound.setBuffer(buffer);
        sound.setLoop(true);
        sound.play();
        // The two remainders run through all four pairs of pitch and volume within six steps, so
        // the changes come both alone and together.
        for (int i = 0; i < 12; ++i)
        {
            audiotest::pause(8);
            sound.setPitch(i % 2 == 0 ? 1.5f : 1.f);
            sound.setVolume(i % 3 == 0 ? 30.f : 100.f);
        }
        sound.stop();
    }
    const Playback played = audiotest::readPlayback();
    const auto runs = played.runs(64);
    ASSERT_EQ(runs.size(), 1u);
    // No step between two frames is steeper than the sine's own at the highest pitch.
    const double steepest = 2 * 3.14159265358979 * 500.0 * 1.5 / rate * amplitude / 32768.0;
    // Only steps inside the run are measured, not the ones from silence into the sound and back
    // out of it at stop().
    float largest = 0.f;
    for (std::size_t i = runs[0].first + 1; i < runs[0].second; ++i)
        largest = std::max(largest, std::fabs(played.at(i, 0) - played.at(i - 1, 0)));
    // At 48000 Hz the limit is about 0.06 per frame; the 5 percent on top leaves room for what a
    // volume glide adds to the slope.
    EXPECT_LT(largest, steepest * 1.05) << "the steepest step allowed is " << steepest;
    // Guards against passing on a quiet output: full volume at pitch one already reaches two
    // thirds of the limit, volume 30 at pitch 1.5 only 0.3 of it.
    EXPECT_GT(largest, steepest * 0.5);
}

TEST(SoundOutput, ALoopingSoundComesBackToItsStartWithoutAGap)
{
    const std::vector<std::int16_t> samples = audiotest::noise(2 * 1000, 11);
    {
        zk::Sound sound;
        zk::SoundBuffer buffer;
        ASSERT_TRUE(buffer.loadFromSamples(samples.data(), samples.size(), 2,
                                           zk::priv::getOutputFormat().sampleRate));
        sound.setBuffer(buffer);
        sound.setLoop(true);
        EXPECT_TRUE(sound.getLoop());
        sound.play();
        audiotest::pause(150);
        EXPECT_EQ(sound.getStatus(), zk::SoundSource::Status::Playing);
        sound.stop();
        EXPECT_EQ(sound.getStatus(), zk::SoundSource::Status::Stopped);
    }
    const Playback played = audiotest::readPlayback();
    const auto runs = played.runs();
    ASSERT_EQ(runs.size(), 1u);
    // More than three passes through the 1000 frames, so the seam is crossed several times.
    ASSERT_GT(runs[0].second - runs[0].first, 3000u);
    // The modulo folds the run back onto the buffer: frame 2500 of the run must be frame 500. The
    // check goes on to the last frame, so stop() has to cut the sound without fading it.
    for (std::size_t frame = runs[0].first; frame < runs[0].second; ++frame)
        for (unsigned int c = 0; c < 2; ++c)
            ASSERT_EQ(played.at(frame, c),
                      samples[(frame - runs[0].first) % 1000 * 2 + c] / 32768.f)
                << "frame " << frame - runs[0].first;
}

TEST(SoundOutput, APlayingOffsetLandsOnItsSample)
{
    const std::vector<std::int16_t> samples = audiotest::noise(2 * 4000, 5);
    // A frame in the middle, the last one and the first: runs of 2766, 1 and 4000 frames.
    const std::uint64_t frames[] = {1234, 3999, 0};
    {
        zk::Sound sound;
        const unsigned int rate = zk::priv::getOutputFormat().sampleRate;
        zk::SoundBuffer buffer;
        ASSERT_TRUE(buffer.loadFromSamples(samples.data(), samples.size(), 2, rate));
        sound.setBuffer(buffer);
        for (std::uint64_t frame : frames)
        {
            // Frames seldom fall on whole microseconds: at 48000 Hz frame 1234 lies at 25708.33.
            // Converting there and back must still land on the same frame, or the run has the
            // wrong length.
            const zk::Time offset = zk::microseconds(zk::priv::microsecondsFromFrames(frame, rate));
            sound.setPlayingOffset(offset);
            EXPECT_EQ(sound.getPlayingOffset(), offset);
            sound.play();
            ASSERT_TRUE(audiotest::waitUntilStopped(sound));
            // A sound that ended by itself is back at its start, so the next offset is set from
            // there.
            EXPECT_EQ(sound.getPlayingOffset(), zk::Time::Zero);
            audiotest::pause(30);
        }
        // Past the end: nothing plays.
        sound.setPlayingOffset(zk::seconds(10));
        sound.play();
        ASSERT_TRUE(audiotest::waitUntilStopped(sound));
    }
    const Playback played = audiotest::readPlayback();
    const auto runs = played.runs();
    ASSERT_EQ(runs.size(), std::size(frames));
    for (std::size_t i = 0; i < runs.size(); ++i)
    {
        ASSERT_EQ(runs[i].second - runs[i].first, 4000 - frames[i]);
        for (std::size_t f = 0; f < 4000 - frames[i]; ++f)
            ASSERT_EQ(played.at(runs[i].first + f, 1), samples[(frames[i] + f) * 2 + 1] / 32768.f);
    }
}

TEST(SoundOutput, PausedSoundsHoldAndABufferThatGoesStopsItsSounds)
{
    std::vector<std::int16_t> samples(2 * 48000, 1000);
    {
        // Held by pointer so that it can be destroyed while both sounds still use it.
        auto buffer = std::make_unique<zk::SoundBuffer>();
        ASSERT_TRUE(buffer->loadFromSamples(samples.data(), samples.size(), 2, 48000));
        zk::Sound first(*buffer);
        zk::Sound second(*buffer);
        // Looping sounds don't end by themselves, so a Stopped status below can only come from the
        // loss of the buffer.
        first.setLoop(true);
        second.setLoop(true);
        first.play();
        second.play();
        first.pause();
        EXPECT_EQ(first.getStatus(), zk::SoundSource::Status::Paused);
        const zk::Time held = first.getPlayingOffset();
        audiotest::pause(30);
        EXPECT_EQ(first.getPlayingOffset(), held);
        EXPECT_EQ(second.getStatus(), zk::SoundSource::Status::Playing);
        // Takes the buffer from one paused and one playing sound at once; both must let go of it
        // and stop.
        buffer.reset();
        EXPECT_EQ(first.getBuffer(), nullptr);
        EXPECT_EQ(second.getBuffer(), nullptr);
        EXPECT_EQ(first.getStatus(), zk::SoundSource::Status::Stopped);
        EXPECT_EQ(second.getStatus(), zk::SoundSource::Status::Stopped);
        second.play();
        EXPECT_EQ(second.getStatus(), zk::SoundSource::Status::Stopped);
    }
    audiotest::readPlayback();
}

} // namespace
