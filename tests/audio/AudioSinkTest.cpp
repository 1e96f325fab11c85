// The audio test harness itself (tools/audio-sink.sh and CapturedAudio): what a program plays
// through waveOut arrives in the capture file sample for sample, and what the script feeds to
// the capture device comes back through waveIn sample for sample. Plain Win32 calls only, so
// that these checks hold whatever the audio module does.
#include "support/CapturedAudio.hpp"

#include <gtest/gtest.h>

#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace
{

// Noise over the whole 16-bit range, the two channels unlike each other, and no zero frame at
// the start, so that the signal's first frame is the first non-silent frame of the capture.
std::vector<std::int16_t> noise(std::size_t frameCount)
{
    std::vector<std::int16_t> samples(frameCount * 2);
    std::uint32_t state = 12345;
    for (std::int16_t& sample : samples)
    {
        state = state * 1664525u + 1013904223u;
        sample = static_cast<std::int16_t>(state >> 16);
    }
    samples[0] = -32768;
    samples[1] = 32767;
    return samples;
}

WAVEFORMATEX format16(DWORD rate)
{
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = rate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 4;
    format.nAvgBytesPerSec = rate * 4;
    return format;
}

// Plays the samples through waveOut in blocks of a tenth of a second and closes the device
// once every block is done.
void playWithWaveOut(const std::vector<std::int16_t>& samples, DWORD rate)
{
    HANDLE done = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    ASSERT_NE(done, nullptr);
    WAVEFORMATEX format = format16(rate);
    HWAVEOUT device = nullptr;
    ASSERT_EQ(waveOutOpen(&device, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(done), 0,
                          CALLBACK_EVENT),
              MMSYSERR_NOERROR);
    const std::size_t blockSamples = rate / 10 * 2;
    std::vector<WAVEHDR> headers((samples.size() + blockSamples - 1) / blockSamples);
    for (std::size_t block = 0; block < headers.size(); ++block)
    {
        const std::size_t first = block * blockSamples;
        const std::size_t count = std::min(blockSamples, samples.size() - first);
        headers[block].lpData =
            reinterpret_cast<LPSTR>(const_cast<std::int16_t*>(samples.data() + first));
        headers[block].dwBufferLength = static_cast<DWORD>(count * 2);
        EXPECT_EQ(waveOutPrepareHeader(device, &headers[block], sizeof(WAVEHDR)), MMSYSERR_NOERROR);
        EXPECT_EQ(waveOutWrite(device, &headers[block], sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    }
    for (const WAVEHDR& header : headers)
    {
        while (!(header.dwFlags & WHDR_DONE))
            ASSERT_EQ(WaitForSingleObject(done, 10000), WAIT_OBJECT_0) << "waveOut stalled";
    }
    for (WAVEHDR& header : headers)
        waveOutUnprepareHeader(device, &header, sizeof(WAVEHDR));
    EXPECT_EQ(waveOutClose(device), MMSYSERR_NOERROR);
    CloseHandle(done);
}

// Records the given number of frames through waveIn, in blocks of a tenth of a second.
std::vector<std::int16_t> recordWithWaveIn(std::size_t frameCount, DWORD rate)
{
    std::vector<std::int16_t> samples(frameCount * 2);
    HANDLE done = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    WAVEFORMATEX format = format16(rate);
    HWAVEIN device = nullptr;
    if (waveInOpen(&device, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(done), 0,
                   CALLBACK_EVENT) != MMSYSERR_NOERROR)
    {
        ADD_FAILURE() << "waveInOpen failed";
        CloseHandle(done);
        return {};
    }
    const std::size_t blockSamples = rate / 10 * 2;
    std::vector<WAVEHDR> headers((samples.size() + blockSamples - 1) / blockSamples);
    for (std::size_t block = 0; block < headers.size(); ++block)
    {
        const std::size_t first = block * blockSamples;
        headers[block].lpData = reinterpret_cast<LPSTR>(samples.data() + first);
        headers[block].dwBufferLength =
            static_cast<DWORD>(std::min(blockSamples, samples.size() - first) * 2);
        waveInPrepareHeader(device, &headers[block], sizeof(WAVEHDR));
        waveInAddBuffer(device, &headers[block], sizeof(WAVEHDR));
    }
    EXPECT_EQ(waveInStart(device), MMSYSERR_NOERROR);
    bool stalled = false;
    for (const WAVEHDR& header : headers)
    {
        while (!stalled && !(header.dwFlags & WHDR_DONE))
            stalled = WaitForSingleObject(done, 10000) != WAIT_OBJECT_0;
    }
    EXPECT_FALSE(stalled) << "waveIn stalled";
    waveInReset(device);
    for (WAVEHDR& header : headers)
        waveInUnprepareHeader(device, &header, sizeof(WAVEHDR));
    waveInClose(device);
    CloseHandle(done);
    return samples;
}

} // namespace

TEST(AudioSink, WaveOutPlaybackArrivesBitExact)
{
    const std::vector<std::int16_t> played = noise(22050);
    playWithWaveOut(played, 44100);

    CapturedAudio captured;
    ASSERT_TRUE(captured.loadCapture()) << captured.error();
    EXPECT_EQ(captured.channelCount(), 2u);
    EXPECT_EQ(captured.sampleRate(), 44100u);
    ASSERT_EQ(captured.bitsPerSample(), 16u);
    const std::vector<std::int16_t> samples = captured.int16Samples();
    const std::size_t start = captured.firstSoundFrame() * 2;
    ASSERT_GE(samples.size(), start + played.size()) << "the capture lacks frames";
    EXPECT_TRUE(std::equal(played.begin(), played.end(), samples.begin() + start))
        << "the captured samples differ from those played";
    // Only silence before and after the signal.
    EXPECT_TRUE(std::all_of(samples.begin() + start + played.size(), samples.end(),
                            [](std::int16_t sample)
                            {
                                return sample == 0;
                            }));
}

TEST(AudioSink, WaveInRecordsTheFedSignal)
{
    if (CapturedAudio::recordedSignalPath().empty())
        GTEST_SKIP() << "no signal is fed to the capture device (tools/audio-sink.sh --record)";
    const std::vector<std::int16_t> signal = readRawInt16(CapturedAudio::recordedSignalPath());
    ASSERT_GE(signal.size(), 4800u) << "the fed signal is too short to be found again";
    const std::vector<std::int16_t> recorded = recordWithWaveIn(24000, 48000);
    ASSERT_FALSE(recorded.empty());

    // The feed loops the signal: the recording holds it from some frame of the loop on, after
    // the silence the sink may have had before the feed began.
    std::size_t start = 0;
    while (start < recorded.size() && recorded[start] == 0 && recorded[start + 1] == 0)
        start += 2;
    ASSERT_LE(start + 4800, recorded.size()) << "the recording is silent";
    std::vector<std::int16_t> twice(signal);
    twice.insert(twice.end(), signal.begin(), signal.end());
    const auto found = std::search(twice.begin(), twice.end(), recorded.begin() + start,
                                   recorded.begin() + start + 4800);
    ASSERT_NE(found, twice.end()) << "the recording does not hold the fed signal";
    std::size_t offset = static_cast<std::size_t>(found - twice.begin()) % signal.size();
    std::size_t mismatches = 0;
    for (std::size_t i = start; i < recorded.size(); ++i)
    {
        mismatches += recorded[i] != signal[offset];
        offset = (offset + 1) % signal.size();
    }
    EXPECT_EQ(mismatches, 0u) << "of " << recorded.size() - start << " recorded samples";
}
