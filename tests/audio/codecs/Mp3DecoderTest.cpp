#include "audio/codecs/SoundFileReader.hpp"
#include "audio/codecs/SoundFiles.hpp"

#include "audio/codecs/SoundFixtures.hpp"
#include "support/StderrCapture.hpp"

#if defined(ZK_AUDIO_MP3)
#include "audio/codecs/Mp3Reference.hpp"
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using namespace soundtest;
using zk::priv::DecodedSound;

namespace
{

// The first bytes of an MPEG-1 layer III frame, 128 kbit/s at 44.1 kHz, then silence.
Bytes mpegFrameStart()
{
    Bytes bytes = {0xFF, 0xFB, 0x90, 0x64};
    bytes.resize(417, 0);
    return bytes;
}

} // namespace

#if defined(ZK_AUDIO_MP3)

namespace
{

// What libmpg123's own decoding gives, fed the whole file: 16-bit samples, gapless.
std::vector<std::int16_t> mpg123Decode(const Bytes& file, long& rate, int& channels)
{
    std::vector<std::int16_t> samples;
    mpg123_handle* handle = openFedMpg123(file);
    std::vector<std::int16_t> block(8192);
    int encoding = 0;
    for (;;)
    {
        std::size_t bytes = 0;
        const int status = mpg123_read(handle, block.data(), block.size() * 2, &bytes);
        samples.insert(samples.end(), block.begin(), block.begin() + static_cast<long>(bytes / 2));
        if (status == MPG123_NEW_FORMAT)
            mpg123_getformat(handle, &rate, &channels, &encoding);
        else if (status != MPG123_OK)
            break;
    }
    mpg123_delete(handle);
    return samples;
}

struct Mp3File
{
    const char* name;
    unsigned int channels;
    unsigned int rate;
    std::uint64_t frames; // what the encoder was given
};

const Mp3File Mp3Files[] = {
    {"sound-fixtures/stereo.mp3", 2, 44100, 88200},
    {"sound-fixtures/mono-tagged.mp3", 1, 22050, 33075},
};

} // namespace

// MP3 files, one behind an ID3v2 tag, decode as libmpg123's own loop decodes them (within a
// step), as long as the encoder's input (gapless), the same from a file, memory and a stream.
TEST(Mp3Decoder, DecodesAsTheLibraryDoes)
{
#if !defined(ZK_TEST_MP3_FILES)
    GTEST_SKIP() << "no MP3 test files (LAME was not found when the tests were built)";
#endif
    for (const Mp3File& mp3 : Mp3Files)
    {
        SCOPED_TRACE(mp3.name);
        const Bytes file = readBytes(mp3.name);
        ASSERT_FALSE(file.empty());
        long rate = 0;
        int channels = 0;
        const std::vector<std::int16_t> reference = mpg123Decode(file, rate, channels);
        for (LoadFrom from : {LoadFrom::File, LoadFrom::Memory, LoadFrom::Stream})
        {
            SCOPED_TRACE(nameOf(from));
            DecodedSound sound;
            StderrCapture capture;
            ASSERT_TRUE(loadSound(from, file, sound));
            EXPECT_EQ(capture.take(), "");
            EXPECT_EQ(sound.channelCount, mp3.channels);
            EXPECT_EQ(sound.sampleRate, mp3.rate);
            EXPECT_EQ(sound.samples.size(), mp3.frames * mp3.channels);
            ASSERT_EQ(sound.samples.size(), reference.size());
            // libmpg123 fed the whole file differs from it reading the file itself by a step in
            // a few samples (5 of the mono file's 33075).
            std::size_t differing = 0;
            int largest = 0;
            for (std::size_t i = 0; i < reference.size(); ++i)
                if (sound.samples[i] != reference[i])
                {
                    ++differing;
                    largest = std::max(largest, std::abs(sound.samples[i] - reference[i]));
                }
            EXPECT_LE(largest, 1);
            EXPECT_LE(differing, reference.size() / 1000);
        }
    }
}

// A seek lands on its frame: what follows is what a read from the start gives there.
TEST(Mp3Decoder, SeeksLandOnTheirFrame)
{
#if !defined(ZK_TEST_MP3_FILES)
    GTEST_SKIP() << "no MP3 test files (LAME was not found when the tests were built)";
#endif
    for (const Mp3File& mp3 : Mp3Files)
    {
        SCOPED_TRACE(mp3.name);
        const Bytes file = readBytes(mp3.name);
        DecodedSound whole;
        ASSERT_TRUE(zk::priv::loadSoundFromMemory(file.data(), file.size(), whole));
        zk::priv::SoundFileReader reader;
        ASSERT_TRUE(reader.openFromMemory(file.data(), file.size()));
        for (std::uint64_t target : {std::uint64_t(20000), std::uint64_t(1), std::uint64_t(1152),
                                     std::uint64_t(7777), mp3.frames - 500, std::uint64_t(0)})
        {
            SCOPED_TRACE(target);
            ASSERT_TRUE(reader.seek(target));
            std::vector<std::int16_t> read(500 * mp3.channels);
            ASSERT_EQ(reader.read(read.data(), 500), 500u);
            EXPECT_TRUE(
                std::equal(read.begin(), read.end(),
                           whole.samples.begin() + static_cast<long>(target * mp3.channels)));
        }
    }
}

// Damaged files whose seek index misleads mpg123 (a seek that lands elsewhere, decoding that
// stops short after a seek) still read from every frame to their end, saying nothing.
TEST(Mp3Decoder, DamagedFilesReadFromEverySoughtFrameToTheirEnd)
{
    for (const char* name : {"mp3-misleading-seek-index.mp3", "mp3-error-after-a-seek.mp3"})
    {
        SCOPED_TRACE(name);
        const Bytes file = readBytes(std::string(ZK_TEST_FUZZ_REGRESSIONS) + name);
        ASSERT_FALSE(file.empty());
        zk::priv::SoundFileReader reader;
        ASSERT_TRUE(reader.openFromMemory(file.data(), file.size()));
        const std::uint64_t frames = reader.getInfo().frameCount;
        std::vector<std::int16_t> read(frames * reader.getInfo().channelCount);
        StderrCapture capture;
        // From the last frame back to the first, 97 frames apart.
        for (std::uint64_t back = 0; back < frames; back += 97)
        {
            const std::uint64_t target = frames - 1 - back;
            SCOPED_TRACE(target);
            ASSERT_TRUE(reader.seek(target));
            EXPECT_EQ(reader.read(read.data(), frames - target), frames - target);
        }
        EXPECT_EQ(capture.take(), "");
    }
}

#else

// Without ZK_AUDIO_MP3 an MP3 file is refused, saying why.
TEST(Mp3Decoder, RefusedWithoutMp3Support)
{
    const Bytes file = mpegFrameStart();
    DecodedSound sound;
    StderrCapture capture;
    EXPECT_FALSE(zk::priv::loadSoundFromMemory(file.data(), file.size(), sound));
    EXPECT_EQ(capture.take(), "Failed to load sound file from memory. Reason: MP3 file, but this "
                              "build of the library has no MP3 support (ZK_AUDIO_MP3 is off)\n");
}

#endif

// Bytes that only begin like an MPEG frame fail with mpg123's reason, or as unsupported.
TEST(Mp3Decoder, NotQuiteMp3Fails)
{
    Bytes file = mpegFrameStart();
    file.resize(6);
    DecodedSound sound;
    StderrCapture capture;
    EXPECT_FALSE(zk::priv::loadSoundFromMemory(file.data(), file.size(), sound));
    const std::string message = capture.take();
    EXPECT_EQ(message.rfind("Failed to load sound file from memory. Reason: ", 0), 0u) << message;
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1);
    EXPECT_TRUE(sound.samples.empty());
}
