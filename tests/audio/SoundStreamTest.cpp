/*
 * Plays noise through sound streams and music into a captured output and compares the capture with
 * the source, sample by sample. Each playing test creates its audio objects in an inner block and
 * calls readPlayback() once that block has destroyed them. The runs of the capture, stretches of
 * sound parted by silence, show gaps and lengths, and the samples in them show lost or repeated
 * frames. Stream tests feed their samples through two SoundStream subclasses, music tests through
 * WAV bytes in memory. The SoundBuffer test plays nothing and compares a saved and reloaded buffer
 * instead.
 */
#include "OutputCapture.hpp"
#include "audio/codecs/SoundFixtures.hpp"

#include "support/StderrCapture.hpp"

#include <zk/Audio.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace
{

using audiotest::Playback;

// Hands out a sequence of samples in chunks of an odd size, seeking exactly.
class SequenceStream : public zk::SoundStream
{
public:
    SequenceStream(std::vector<std::int16_t> samples, unsigned int channels, unsigned int rate)
        : m_samples(std::move(samples)), m_channels(channels)
    {
        initialize(channels, rate);
    }
    // Stops while m_samples and the overrides still exist: by the time the base destructor runs,
    // the members are gone and a virtual call no longer reaches this class.
    ~SequenceStream() override { stop(); }

    std::size_t seeks() const { return m_seeks; }

protected:
    bool onGetData(Chunk& data) override
    {
        // The last chunk is whatever remains, and it goes out together with the false that ends
        // the stream: 20000 frames make 25 chunks of 777 and one of 575. The chunk points into
        // m_samples, which therefore must not change after construction.
        const std::size_t frames =
            std::min<std::size_t>(777, m_samples.size() / m_channels - m_frame);
        data.samples = m_samples.data() + m_frame * m_channels;
        data.sampleCount = frames * m_channels;
        m_frame += frames;
        return m_frame < m_samples.size() / m_channels;
    }
    void onSeek(zk::Time offset) override
    {
        ++m_seeks;
        m_frame = static_cast<std::size_t>(
            zk::priv::framesFromMicroseconds(offset.asMicroseconds(), getSampleRate()));
    }

private:
    std::vector<std::int16_t> m_samples;
    unsigned int m_channels;
    std::size_t m_frame = 0;
    // A plain counter, not an atomic one, so the looping test reads it after stop().
    std::size_t m_seeks = 0;
};

// Compares `count` stereo frames, from frame `at` of the capture and frame `first` of the source.
// Exact equality is fair: a 16-bit value divided by 32768 has an exact float, such as -16384
// giving -0.5. A failed ASSERT leaves this function only, and the calling test runs on.
void expectFrames(const Playback& played, std::size_t at, const std::vector<std::int16_t>& samples,
                  std::size_t first, std::size_t count)
{
    for (std::size_t f = 0; f < count; ++f)
        for (unsigned int c = 0; c < 2; ++c)
            ASSERT_EQ(played.at(at + f, c), samples[(first + f) * 2 + c] / 32768.f)
                << "frame " << f << " of " << count << " from " << first;
}

// Sources are made at the output's own rate, so that one source frame can match one captured
// frame.
unsigned int outputRate()
{
    return zk::priv::getOutputFormat().sampleRate;
}

TEST(SoundStream, ASubclassesSamplesPlayBitExactAcrossChunksAndBlocks)
{
    const std::vector<std::int16_t> samples = audiotest::noise(2 * 20000, 3);
    {
        // Declared first and so destroyed last: it outlives the stream, and both are gone before
        // the capture is read.
        zk::Sound opener;
        SequenceStream stream(samples, 2, outputRate());
        EXPECT_EQ(stream.getChannelCount(), 2u);
        stream.play();
        EXPECT_EQ(stream.getStatus(), zk::SoundSource::Status::Playing);
        ASSERT_TRUE(audiotest::waitUntilStopped(stream));
        EXPECT_EQ(stream.getPlayingOffset(), zk::Time::Zero);
    }
    const Playback played = audiotest::readPlayback();
    const auto runs = played.runs();
    ASSERT_EQ(runs.size(), 1u);
    ASSERT_EQ(runs[0].second - runs[0].first, 20000u);
    expectFrames(played, runs[0].first, samples, 0, 20000);
}

// Has no samples (an empty chunk, more to come) until they arrive, as a network voice between
// packets; then hands them out like SequenceStream.
class WaitingStream : public SequenceStream
{
public:
    using SequenceStream::SequenceStream;
    // Needs a stop() of its own: in the base's destructor the atomics below are already destroyed
    // and onGetData() would resolve to SequenceStream's.
    ~WaitingStream() override { stop(); }

    void arrive() { m_arrived.store(true); }
    std::size_t emptyChunks() const { return m_emptyChunks.load(); }

protected:
    bool onGetData(Chunk& data) override
    {
        if (m_arrived.load())
            return SequenceStream::onGetData(data);
        m_emptyChunks.fetch_add(1);
        // True with no samples means "ask again"; false would end the stream, as it does after
        // SequenceStream's last chunk.
        return true;
    }

private:
    std::atomic<bool> m_arrived{false};
    std::atomic<std::size_t> m_emptyChunks{0};
};

TEST(SoundStream, AStreamWithNoSamplesYetPlaysSilenceUntilTheyComeThenPlaysThemAll)
{
    const std::vector<std::int16_t> samples = audiotest::noise(2 * 6000, 5);
    {
        zk::Sound opener;
        WaitingStream stream(samples, 2, outputRate());
        stream.play();
        EXPECT_EQ(stream.getStatus(), zk::SoundSource::Status::Playing);
        // At one request every 5 ms, 100 ms bring about 20 empty chunks, far from both limits
        // checked below.
        audiotest::pause(100);
        EXPECT_EQ(stream.getStatus(), zk::SoundSource::Status::Playing);
        // Asked again now and then, not in a busy loop: about every 5 ms.
        EXPECT_GT(stream.emptyChunks(), 2u);
        EXPECT_LT(stream.emptyChunks(), 1000u);
        stream.arrive();
        ASSERT_TRUE(audiotest::waitUntilStopped(stream));

        // One that never has any stops when asked.
        WaitingStream silent(samples, 2, outputRate());
        silent.play();
        audiotest::pause(30);
        silent.stop();
        EXPECT_EQ(silent.getStatus(), zk::SoundSource::Status::Stopped);
    }
    const Playback played = audiotest::readPlayback();
    const auto runs = played.runs();
    // One run also shows that the second stream stayed silent, since its samples never arrived.
    ASSERT_EQ(runs.size(), 1u) << audiotest::describe(runs);
    ASSERT_EQ(runs[0].second - runs[0].first, 6000u);
    expectFrames(played, runs[0].first, samples, 0, 6000);
}

TEST(SoundStream, ALoopingStreamGoesOnFromItsStartWithoutAGap)
{
    const std::vector<std::int16_t> samples = audiotest::noise(2 * 3000, 9);
    {
        zk::Sound opener;
        SequenceStream stream(samples, 2, outputRate());
        stream.setLoop(true);
        stream.play();
        audiotest::pause(150);
        EXPECT_EQ(stream.getStatus(), zk::SoundSource::Status::Playing);
        stream.stop();
        EXPECT_GT(stream.seeks(), 2u);
    }
    const Playback played = audiotest::readPlayback();
    const auto runs = played.runs();
    ASSERT_EQ(runs.size(), 1u);
    const std::size_t length = runs[0].second - runs[0].first;
    // More than two passes of 3000 frames, so the jump back to the start is heard at least twice:
    // captured frame 6000 must equal source frame 0 again. At 48000 Hz a pass lasts 62.5 ms, and
    // the 150 ms above hold two and part of a third.
    ASSERT_GT(length, 6000u);
    for (std::size_t f = 0; f < length; ++f)
        for (unsigned int c = 0; c < 2; ++c)
            ASSERT_EQ(played.at(runs[0].first + f, c), samples[f % 3000 * 2 + c] / 32768.f)
                << "frame " << f;
}

// A WAV file of the samples, in memory.
soundtest::Bytes wavOf(const std::vector<std::int16_t>& samples, unsigned int rate)
{
    soundtest::WavFormat format;
    format.rate = rate;
    soundtest::Bytes data(samples.size() * 2);
    std::memcpy(data.data(), samples.data(), data.size());
    return soundtest::wavFile(format, data);
}

TEST(Music, StreamsAFileBitExactAndBetweenItsLoopPoints)
{
    const std::vector<std::int16_t> samples = audiotest::noise(2 * 6000, 21);
    {
        zk::Sound opener;
        // Declared before the music, so the bytes stay valid for as long as it exists.
        const soundtest::Bytes file = wavOf(samples, outputRate());
        zk::Music music;
        ASSERT_TRUE(music.openFromMemory(file.data(), file.size()));
        EXPECT_EQ(music.getDuration(),
                  zk::microseconds(zk::priv::microsecondsFromFrames(6000, outputRate())));
        music.play();
        ASSERT_TRUE(audiotest::waitUntilStopped(music));
        // The silence of this pause is what splits the capture into two runs.
        audiotest::pause(30);

        music.setLoopSpan({1000, 2000});
        EXPECT_EQ(music.getLoopSpan().offset, 1000u);
        EXPECT_EQ(music.getLoopSpan().length, 2000u);
        music.setLoop(true);
        music.play();
        audiotest::pause(150);
        music.stop();
    }
    const Playback played = audiotest::readPlayback();
    const auto runs = played.runs();
    ASSERT_EQ(runs.size(), 2u);
    ASSERT_EQ(runs[0].second - runs[0].first, 6000u);
    expectFrames(played, runs[0].first, samples, 0, 6000);
    // The loop: the start up to the loop's end, then the loop again and again.
    const std::size_t length = runs[1].second - runs[1].first;
    // 3000 frames up to the loop's end and two loops of 2000 make 7000, so a longer run has begun
    // a third loop. Below, captured frame 4999 maps to source frame 2999, the span's last, and
    // 5000 maps back to 1000.
    ASSERT_GT(length, 7000u);
    expectFrames(played, runs[1].first, samples, 0, 3000);
    for (std::size_t f = 3000; f < length; ++f)
        ASSERT_EQ(played.at(runs[1].first + f, 0),
                  samples[(1000 + (f - 3000) % 2000) * 2] / 32768.f)
            << "frame " << f;
}

TEST(Music, SeekingWhilePlayingGoesOnFromTheSoughtSample)
{
    const std::vector<std::int16_t> samples = audiotest::noise(2 * 96000, 33);
    // The position travels as microseconds and must come back as this very frame. At 48000 Hz
    // frame 70001 lies at 1458354.17 µs, so the fraction is lost on the way.
    const std::size_t target = 70001;
    {
        zk::Sound opener;
        const soundtest::Bytes file = wavOf(samples, outputRate());
        zk::Music music;
        ASSERT_TRUE(music.openFromMemory(file.data(), file.size()));
        music.play();
        audiotest::pause(20);
        ASSERT_EQ(music.getStatus(), zk::SoundSource::Status::Playing);
        const zk::Time offset =
            zk::microseconds(zk::priv::microsecondsFromFrames(target, outputRate()));
        music.setPlayingOffset(offset);
        EXPECT_GE(music.getPlayingOffset(), offset);
        ASSERT_TRUE(audiotest::waitUntilStopped(music));
    }
    // What played before the seek is the file's start, what follows is the file from the
    // target, with at most one mixing block of silence between.
    const Playback played = audiotest::readPlayback();
    const auto runs = played.runs();
    ASSERT_GE(runs.size(), 1u);
    ASSERT_LE(runs.size(), 2u);
    Playback heard;
    heard.channels = 2;
    // Joins the runs without the silence between them; the factor 2 turns frame positions into
    // sample positions of stereo output.
    for (const auto& run : runs)
        heard.samples.insert(heard.samples.end(), played.samples.begin() + run.first * 2,
                             played.samples.begin() + run.second * 2);
    // Counts the frames heard before the seek: the seam is the first frame whose left sample
    // differs from the file's start. It relies on the noise at the target differing from the noise
    // at the seam.
    std::size_t seam = 0;
    while (seam < heard.frameCount() && heard.at(seam, 0) == samples[seam * 2] / 32768.f)
        ++seam;
    ASSERT_LT(seam, target);
    if (runs.size() == 2)
    {
        // A silence may fall only where the seek happened, not inside either part.
        EXPECT_EQ(seam, runs[0].second - runs[0].first);
    }
    ASSERT_EQ(heard.frameCount(), seam + 96000 - target);
    expectFrames(heard, seam, samples, target, 96000 - target);
}

TEST(Music, AStreamThatFailsWhilePlayingStopsTheMusicWithItsMessage)
{
    const std::vector<std::int16_t> samples = audiotest::noise(2 * 48000, 1);
    StderrCapture capture;
    {
        zk::Sound opener;
        const soundtest::Bytes file = wavOf(samples, outputRate());
        // The limit counts bytes of the file: 44 of header and 100000 of samples, which at 4 bytes
        // a frame are 25000 of the 48000 frames. Those read before the failure must still be heard
        // in full.
        soundtest::FaultyStream stream(file, soundtest::FaultyStream::Fault::ReadFailsAt, 100044);
        zk::Music music;
        ASSERT_TRUE(music.openFromStream(stream));
        music.play();
        ASSERT_TRUE(audiotest::waitUntilStopped(music));
    }
    EXPECT_EQ(capture.take(), "Failed to read sound file from stream. Reason: Failed to read the "
                              "stream after 100044 bytes\n");
    const Playback played = audiotest::readPlayback();
    const auto runs = played.runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].second - runs[0].first, 25000u);
    expectFrames(played, runs[0].first, samples, 0, 25000);
}

TEST(SoundBuffer, SavedAndLoadedAgainPlaysTheSameSamples)
{
    const std::vector<std::int16_t> samples = audiotest::noise(2 * 1000, 17);
    zk::SoundBuffer buffer;
    ASSERT_TRUE(buffer.loadFromSamples(samples.data(), samples.size(), 2, 44100));
    const std::string path = "sound-buffer-saved.flac";
    ASSERT_TRUE(buffer.saveToFile(path));
    zk::SoundBuffer loaded;
    ASSERT_TRUE(loaded.loadFromFile(path));
    std::remove(path.c_str());
    EXPECT_EQ(loaded.getSampleRate(), 44100u);
    EXPECT_EQ(loaded.getChannelCount(), 2u);
    // Must hold before the comparison below, which reads samples.size() values from a bare
    // pointer. FLAC is lossless, so the values can be compared exactly.
    ASSERT_EQ(loaded.getSampleCount(), samples.size());
    EXPECT_TRUE(std::equal(samples.begin(), samples.end(), loaded.getSamples()));
}

} // namespace
