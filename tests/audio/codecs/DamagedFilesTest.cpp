/*
 * Makes one good file each of FLAC, Ogg Vorbis and Opus, derives damaged variants from them and
 * checks how loading each one fails. The helpers take their bytes by value and return the changed
 * copy, so one good file serves many cases. A table pairs each variant with its reason, and a loop
 * loads it from a file, from memory and from a stream, comparing the captured stderr text.
 */
#include "audio/codecs/SoundFiles.hpp"

#include "audio/codecs/OpusWriter.hpp"
#include "audio/codecs/SoundFixtures.hpp"
#include "support/StderrCapture.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace soundtest;
using zk::priv::DecodedSound;

namespace
{

// The extension selects the format. The sound takes a detour through a file in the working
// directory, which is removed once its bytes are read.
Bytes saved(const char* extension, std::size_t frames, unsigned int channels)
{
    const std::string path = std::string("damaged-sample.") + extension;
    const std::vector<std::int16_t> samples = testSignal(frames, channels);
    zk::priv::saveSoundToFile(path, samples.data(), frames, channels, 44100);
    Bytes bytes = readBytes(path);
    std::remove(path.c_str());
    return bytes;
}

// Keeps the first `size` bytes; a size beyond the end would pad with zeros instead of cutting.
Bytes cut(Bytes bytes, std::size_t size)
{
    bytes.resize(size);
    return bytes;
}

Bytes flipped(Bytes bytes, std::size_t at)
{
    // XOR with a nonzero value changes the byte whatever it held, so the damage is certain; `at`
    // must lie inside the file.
    bytes[at] ^= 0x5A;
    return bytes;
}

// The bytes with some that are no Ogg page after them.
Bytes withTail(Bytes bytes)
{
    // An Ogg page starts with "OggS", so the reader finds none here and names the offset where the
    // tail begins, the untouched file's size.
    bytes.insert(bytes.end(), {'T', 'A', 'G', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                               0,   0,   0,   0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    return bytes;
}

// A FLAC file of the library's whose stream information states `frames` frames: the count's
// 36 bits end the 8 bytes after the rate, channels and sample size, from byte 18 on.
Bytes flacStating(Bytes bytes, std::uint64_t frames)
{
    // Byte 21 is shared: its high half belongs to the sample size and is kept, its low half takes
    // the count's top 4 bits. The other 32 bits follow, highest byte first: 1000000 is 0xF4240 and
    // is stored as 0, then 00 0F 42 40.
    bytes[21] = static_cast<unsigned char>((bytes[21] & 0xF0) | ((frames >> 32) & 0x0F));
    for (int i = 0; i < 4; ++i)
        bytes[22 + static_cast<std::size_t>(i)] =
            static_cast<unsigned char>((frames >> (24 - 8 * i)) & 0xFF);
    return bytes;
}

} // namespace

// Damaged, truncated and lying FLAC, Ogg Vorbis and Opus files fail with their reason, the
// same through a file, memory or a stream, and leave the sound empty.
TEST(DamagedFiles, FailWithTheirReason)
{
    const Bytes flac = saved("flac", 20000, 2);
    const Bytes vorbis = saved("ogg", 20000, 2);
    const Bytes opus = encodeOpus(testSignal(20000, 2, 48000), 2, 96000);
    // The page offsets in the reasons depend on the exact bytes the encoders write, so another
    // signal, length or encoder setting can move them. Limits count samples, not frames: 2^36 - 1
    // frames of two channels are 137438953470. A FLAC count of 0 means "unknown" in the format.
    const struct
    {
        const char* name;
        Bytes file;
        // Only the cause; loadFailure() builds the full message for each way of loading.
        std::string reason;
    } cases[] = {
        {"FLAC stating more frames", flacStating(flac, 1000000),
         "The data ends after 20000 of its 1000000 frames"},
        {"FLAC stating too many frames", flacStating(flac, (std::uint64_t(1) << 36) - 1),
         "The file declares 137438953470 samples, more than the limit of 268435456"},
        {"FLAC stating no length", flacStating(flac, 0),
         "FLAC files that do not state their length are not supported"},
        {"FLAC cut in its stream information", cut(flac, 30),
         "Invalid FLAC file (damaged or missing stream information)"},
        {"FLAC cut in its frames", cut(flac, flac.size() / 2), "Invalid FLAC file (lost sync)"},
        {"FLAC with a damaged frame", flipped(flac, flac.size() / 2),
         "Invalid FLAC file (frame checksum mismatch)"},
        {"Vorbis cut in its headers", cut(vorbis, 100),
         "Invalid Ogg file (cut short in the page at byte 58)"},
        {"Vorbis cut in its packets", cut(vorbis, vorbis.size() / 2),
         "Invalid Ogg file (cut short in the page at byte 4396)"},
        {"Vorbis with a damaged header", flipped(vorbis, 40),
         "Invalid Ogg file (damaged page at byte 0)"},
        {"Vorbis with a damaged page", flipped(vorbis, vorbis.size() / 2),
         "Invalid Ogg file (damaged page at byte 4396)"},
        {"Vorbis with other data after its pages", withTail(vorbis),
         "Invalid Ogg file (no page at byte " + std::to_string(vorbis.size()) + ")"},
        {"Opus cut in its headers", cut(opus, 40),
         "Invalid Ogg file (cut short in the page at byte 0)"},
        {"Opus cut in its packets", cut(opus, opus.size() / 2),
         "Invalid Ogg file (cut short in the page at byte 93)"},
        {"Opus with a damaged header", flipped(opus, 37),
         "Invalid Ogg file (damaged page at byte 0)"},
        {"Opus with a damaged page", flipped(opus, opus.size() / 2),
         "Invalid Ogg file (damaged page at byte 93)"},
    };
    for (const auto& entry : cases)
        for (LoadFrom from : {LoadFrom::File, LoadFrom::Memory, LoadFrom::Stream})
        {
            SCOPED_TRACE(std::string(entry.name) + ", from " + nameOf(from));
            // A new sound for each load, so samples found in it afterwards can only come from the
            // failed load, for instance the 20000 frames that precede a missing end.
            DecodedSound sound;
            StderrCapture capture;
            const bool loaded = loadSound(from, entry.file, sound);
            const std::string message = capture.take();
            EXPECT_FALSE(loaded);
            EXPECT_EQ(message, loadFailure(from, entry.reason));
            EXPECT_TRUE(sound.samples.empty());
        }
}
