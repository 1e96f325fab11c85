/*
 * Records from the capture device and checks the samples, the thread they arrive on and the
 * messages of refused settings. The exact test records into a buffer, finds where in the looping
 * test signal the recording begins and compares from there. The others use a recorder that only
 * counts, whose callback runs on another thread while the test sleeps; stop() comes before the
 * results are read.
 */
#include "support/CapturedAudio.hpp"
#include "support/StderrCapture.hpp"

#include <zk/Audio.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace
{

// Counts what arrives and on which thread.
class CountingRecorder : public zk::SoundRecorder
{
public:
    // Ends the recording while this class is still whole: once its members are gone, a callback
    // from the recorder's thread would write to dead counters.
    ~CountingRecorder() override { stop(); }

    // Written on the recorder's thread and read on the test's, hence atomic. The id of the caller
    // is fixed at construction and only read afterwards.
    std::atomic<std::size_t> samples{0};
    std::atomic<bool> onOtherThread{false};
    std::thread::id caller = std::this_thread::get_id();

protected:
    bool onProcessSamples(const std::int16_t*, std::size_t sampleCount) override
    {
        samples += sampleCount;
        onOtherThread = std::this_thread::get_id() != caller;
        return true;
    }
};

TEST(SoundRecorder, ARecordedNoiseSignalComesBackExact)
{
    ASSERT_TRUE(zk::SoundRecorder::isAvailable());
    const std::vector<std::int16_t> signal = readRawInt16(CapturedAudio::recordedSignalPath());
    ASSERT_EQ(signal.size(), 2u * 48000);

    zk::SoundBufferRecorder recorder;
    recorder.setChannelCount(2);
    ASSERT_TRUE(recorder.start(48000));
    EXPECT_EQ(recorder.getSampleRate(), 48000u);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    recorder.stop();
    const zk::SoundBuffer& buffer = recorder.getBuffer();
    ASSERT_EQ(buffer.getChannelCount(), 2u);
    ASSERT_EQ(buffer.getSampleRate(), 48000u);
    const std::int16_t* samples = buffer.getSamples();
    const std::size_t frames = buffer.getSampleCount() / 2;
    // 400 ms should bring about 19200 frames; asking for 4800, a tenth of a second, leaves room
    // for a slow start.
    ASSERT_GT(frames, 4800u);

    // Past the silence before the signal reached the device, it is the signal, from some frame of
    // its loop on, sample for sample.
    std::size_t first = 0;
    while (first < frames && samples[first * 2] == 0 && samples[first * 2 + 1] == 0)
        ++first;
    ASSERT_LT(first + 4800, frames);
    const std::size_t signalFrames = signal.size() / 2;
    // The signal's length stands for "not found", as no frame has that index; it also ends the
    // search at the first match.
    std::size_t start = signalFrames;
    for (std::size_t s = 0; s < signalFrames && start == signalFrames; ++s)
        if (std::equal(samples + first * 2, samples + first * 2 + 16, signal.begin() + s * 2))
            start = s;
    ASSERT_LT(start, signalFrames) << "the recording's first frames are nowhere in the signal";
    // The signal repeats, so the index wraps: from a start of 47990, the tenth frame after the
    // first is frame 0 again.
    for (std::size_t f = first; f < frames; ++f)
        for (unsigned int c = 0; c < 2; ++c)
            ASSERT_EQ(samples[f * 2 + c], signal[(start + f - first) % signalFrames * 2 + c])
                << "frame " << f;
}

TEST(SoundRecorder, SamplesArriveOnTheRecordersThreadFromANamedDevice)
{
    const std::vector<std::string> devices = zk::SoundRecorder::getAvailableDevices();
    const std::string name = zk::SoundRecorder::getDefaultDevice();
    ASSERT_NE(std::find(devices.begin(), devices.end(), name), devices.end()) << name;
    CountingRecorder recorder;
    ASSERT_TRUE(recorder.setDevice(name));
    EXPECT_EQ(recorder.getDevice(), name);
    ASSERT_TRUE(recorder.start(22050));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    recorder.stop();
    // 200 ms at 22050 Hz in one channel is about 4410 samples; half of that is enough to pass.
    EXPECT_GT(recorder.samples.load(), 2205u);
    EXPECT_TRUE(recorder.onOtherThread.load());
}

TEST(SoundRecorder, RefusalsSayWhy)
{
    CountingRecorder recorder;
    StderrCapture capture;
    EXPECT_FALSE(recorder.setDevice("No such microphone"));
    EXPECT_EQ(capture.take(), "Failed to choose the capture device \"No such microphone\": there "
                              "is no such device\n");
    EXPECT_FALSE(recorder.start(0));
    EXPECT_EQ(capture.take(),
              "Failed to start recording: a rate of 0 Hz, where 1 to 384000 Hz can be recorded\n");
    // Refused without touching the setting: the count stays at the 1 a new recorder has.
    recorder.setChannelCount(3);
    EXPECT_EQ(capture.take(), "Failed to record 3 channels: 1 or 2 can be recorded\n");
    EXPECT_EQ(recorder.getChannelCount(), 1u);
}

} // namespace
