/*
 * Builds WAV files in memory, loads each from a file, from memory and from a stream, and checks
 * the decoded samples or the exact failure message. For the format test, valuesOf pairs raw values
 * with expected 16-bit samples, encodeValues turns the raw side into bytes, wavFile wraps them in
 * chunks, and expectedOf supplies the list to compare with. The chunk and damage tests assemble
 * their files from small chunk builders instead, so that a single field or length can be wrong.
 * The value list must stay in one order throughout, since samples are compared by position.
 */
#include "audio/codecs/SoundFiles.hpp"

#include "audio/codecs/SoundFixtures.hpp"
#include "support/StderrCapture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace soundtest;
using zk::priv::DecodedSound;

namespace
{

// Raw samples of one WAV sample format and the 16-bit samples they must give, worked out here
// from the values rather than from the library's conversion.
struct FormatCase
{
    // Not just a label: the format test searches it for "float" to tell extensible float from
    // extensible integer, so renaming a case can change how its file is encoded.
    const char* name;
    std::uint16_t tag;
    unsigned int bits;
};

// The plain tags 1 and 3 state the encoding themselves; the 0xFFFE entries carry it in the subtag,
// so they take the decoder's other route to the same sample formats.
const FormatCase Formats[] = {
    {"8-bit", 1, 8},
    {"16-bit", 1, 16},
    {"24-bit", 1, 24},
    {"32-bit", 1, 32},
    {"float", 3, 32},
    {"double", 3, 64},
    {"extensible 24-bit", 0xFFFE, 24},
    {"extensible float", 0xFFFE, 32},
};

// Values of the format, each with the 16-bit sample it must come out as: the ends of the range,
// zero, the halves that rounding decides, then a ramp through the range.
struct Value
{
    // A double holds every 32-bit integer exactly, so one field serves all formats without loss.
    double raw; // the integer value, or the float
    std::int16_t expected;
};

// The fixed edge values come first and the rest is filled up to `count`. A `count` below the fixed
// part (12 for float, 9 for integers above 16 bits) gives a longer list than asked for, which need
// not fill whole frames.
std::vector<Value> valuesOf(bool isFloat, unsigned int bits, std::size_t count)
{
    std::vector<Value> values;
    if (isFloat)
    {
        // Values at or beyond full scale clip: 2.5 gives 32767 and -7.0 gives -32768. Halves go to
        // the even neighbour, so 1.5 / 32768 and 2.5 / 32768 both give 2, unlike the integer
        // formats below, where halves go upwards.
        const double table[][2] = {{0.0, 0},           {1.0, 32767},     {-1.0, -32768},
                                   {2.5, 32767},       {-7.0, -32768},   {0.5, 16384},
                                   {-0.5, -16384},     {1.5 / 32768, 2}, {2.5 / 32768, 2},
                                   {-1.5 / 32768, -2}, {0.999, 32735},   {-0.25, -8192}};
        for (const auto& row : table)
            values.push_back({row[0], static_cast<std::int16_t>(row[1])});
        for (std::size_t i = values.size(); i < count; ++i)
        {
            // The factor 0.9 keeps the ramp within about 29491 of zero, so no clipping is needed
            // here.
            const double v = std::sin(0.37 * static_cast<double>(i)) * 0.9;
            // The expectation comes from the double, while encodeValues narrows it to a float for
            // 32-bit files. That moves the scaled value by at most about 0.001, which matters only
            // for a value lying that close to a half.
            values.push_back({v, static_cast<std::int16_t>(std::lrint(v * 32768.0))});
        }
        return values;
    }
    if (bits == 8)
    {
        // Unsigned: 128 is zero.
        for (std::size_t i = 0; i < count; ++i)
        {
            // 37 shares no factor with 256, so 256 steps visit every byte value once; 37 frames
            // reach that from 7 channels on. For example i = 1 gives 37, expected as (37 - 128) *
            // 256 = -23296.
            const int v = static_cast<int>((i * 37) % 256);
            values.push_back({static_cast<double>(v), static_cast<std::int16_t>((v - 128) * 256)});
        }
        return values;
    }
    // `top` is one past the largest value and `scale` is the number of raw steps in one 16-bit
    // step: 8388608 and 256 for 24 bits, 32768 and 1 for 16 bits.
    const double top = std::ldexp(1.0, static_cast<int>(bits) - 1);
    const double scale = std::ldexp(1.0, static_cast<int>(bits) - 16);
    // The largest value clips, halves round upwards.
    const auto expect = [&](double v)
    {
        // For 24 bits, 8388607 / 256 + 0.5 floors to 32768 and must be clipped to 32767. The lower
        // end needs no clip, as -top gives exactly -32768.
        const double rounded = std::floor(v / scale + 0.5);
        return static_cast<std::int16_t>(rounded > 32767 ? 32767 : rounded);
    };
    for (double v : {0.0, top - 1, -top, 1.0, -1.0})
        values.push_back({v, expect(v)});
    // Both halves and the values just below them: for 24 bits, 128 gives 1, 127 gives 0, -128
    // gives 0 and -129 gives -1. At 16 bits `scale / 2` is 0.5, which is no integer sample, so
    // these are left out.
    if (bits > 16)
        for (double v : {scale / 2, -scale / 2, scale / 2 - 1, -scale / 2 - 1})
            values.push_back({v, expect(v)});
    for (std::size_t i = values.size(); i < count; ++i)
    {
        const double v = std::floor(std::sin(0.37 * static_cast<double>(i)) * (top - 1));
        values.push_back({v, expect(v)});
    }
    return values;
}

// Integers go through a signed 64-bit type first, because converting a negative double straight to
// unsigned is undefined. The low bytes are then the two's complement form: -1 in 24 bits becomes
// FF FF FF.
Bytes encodeValues(const std::vector<Value>& values, bool isFloat, unsigned int bits,
                   bool bigEndian)
{
    ByteWriter writer(bigEndian);
    for (const Value& v : values)
    {
        if (isFloat && bits == 32)
        {
            const float single = static_cast<float>(v.raw);
            // The bits are copied into an integer so that the writer can put them out in either
            // byte order, whatever the order of the machine.
            std::uint32_t pattern;
            std::memcpy(&pattern, &single, 4);
            writer.u32(pattern);
        }
        else if (isFloat)
        {
            std::uint64_t pattern;
            std::memcpy(&pattern, &v.raw, 8);
            writer.value(pattern, 8);
        }
        else
            writer.value(static_cast<std::uint64_t>(static_cast<std::int64_t>(v.raw)), bits / 8);
    }
    return writer.get();
}

std::vector<std::int16_t> expectedOf(const std::vector<Value>& values)
{
    std::vector<std::int16_t> samples;
    for (const Value& v : values)
        samples.push_back(v.expected);
    return samples;
}

const LoadFrom Ways[] = {LoadFrom::File, LoadFrom::Memory, LoadFrom::Stream};

} // namespace

// Every sample format, in every channel count from mono to 7.1 and in both byte orders, gives
// the expected 16-bit samples, loaded from a file, from memory and from a stream alike.
TEST(WavDecoder, EverySampleFormatAndLayout)
{
    for (const FormatCase& format : Formats)
        for (unsigned int channels = 1; channels <= 8; ++channels)
            for (bool bigEndian : {false, true})
            {
                const bool isFloat =
                    format.tag == 3 || (format.tag == 0xFFFE && format.bits == 32 &&
                                        std::strstr(format.name, "float"));
                // 37 values per channel cover the fixed edge values even in mono. Being odd, it
                // also gives 8-bit and 24-bit mono a data chunk of odd length, which needs a pad
                // byte.
                const std::size_t frames = 37;
                const std::vector<Value> values = valuesOf(isFloat, format.bits, frames * channels);
                WavFormat wav;
                wav.tag = format.tag;
                wav.subtag = isFloat ? 3 : 1;
                wav.channels = channels;
                // A rate that differs with the channel count shows that it is read from the file.
                wav.rate = 22050 + channels;
                wav.bits = format.bits;
                wav.bigEndian = bigEndian;
                const Bytes file =
                    wavFile(wav, encodeValues(values, isFloat, format.bits, bigEndian));
                for (LoadFrom from : Ways)
                {
                    SCOPED_TRACE(std::string(format.name) + ", " + std::to_string(channels) +
                                 " channels, " + (bigEndian ? "RIFX" : "RIFF") + ", from " +
                                 nameOf(from));
                    DecodedSound sound;
                    StderrCapture capture;
                    ASSERT_TRUE(loadSound(from, file, sound));
                    EXPECT_EQ(capture.take(), "");
                    EXPECT_EQ(sound.channelCount, channels);
                    EXPECT_EQ(sound.sampleRate, 22050 + channels);
                    EXPECT_EQ(plainSamples(sound.samples), expectedOf(values));
                }
            }
}

// Chunks before, between and after the format and the data are skipped, odd ones with their
// pad byte; a partial last frame is left out, whether its bytes are there or not.
TEST(WavDecoder, SkipsOtherChunksAndPartialFrames)
{
    WavFormat format;
    format.channels = 2;
    // Stereo 16-bit frames take 4 bytes, so these 11 bytes hold two frames and 3 bytes left over.
    const Bytes data = {1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6};
    const Bytes file =
        riffFile({chunk("LIST", {'a', 'b', 'c'}), chunk("fmt ", formatChunkBody(format)),
                  chunk("fact", {4, 0, 0, 0}), chunk("data", data), chunk("id3 ", {1, 2, 3})});
    // The missing bytes of a last partial frame do not matter either.
    const Bytes cut =
        riffFile({chunk("fmt ", formatChunkBody(format)),
                  ByteWriter().text("data").u32(11).bytes({1, 0, 2, 0, 3, 0, 4, 0}).get()});
    for (LoadFrom from : Ways)
        for (const Bytes* bytes : {&file, &cut})
        {
            DecodedSound sound;
            ASSERT_TRUE(loadSound(from, *bytes, sound)) << nameOf(from);
            EXPECT_EQ(plainSamples(sound.samples), (std::vector<std::int16_t>{1, 2, 3, 4}));
        }
}

namespace
{

// A valid file's pieces, for the cases to break.
Bytes goodFormat(WavFormat format = {})
{
    return chunk("fmt ", formatChunkBody(format));
}

Bytes someData()
{
    // 40 bytes are exactly ten frames of goodFormat, so losing even one byte damages a whole frame
    // and must fail, unlike a missing partial frame.
    return chunk("data", Bytes(40, 7));
}

// Sizes already written inside the bytes stay as they were, which is what makes the file lie.
// `count` must not exceed the length, or the unsigned subtraction wraps.
Bytes withoutEnd(Bytes bytes, std::size_t count)
{
    bytes.resize(bytes.size() - count);
    return bytes;
}

// A `block` of 0 means the size computed from channels and bits, so a block size of zero cannot be
// asked for here.
Bytes formatWith(std::uint16_t tag, unsigned int channels, std::uint32_t rate, unsigned int bits,
                 unsigned int block = 0, std::uint16_t subtag = 1)
{
    WavFormat format;
    format.tag = tag;
    format.channels = channels;
    format.rate = rate;
    format.bits = bits;
    format.subtag = subtag;
    return chunk("fmt ", formatChunkBody(format, block));
}

// The declared size is independent of the bytes held, and no pad byte is added for an odd length.
Bytes dataOfSize(std::uint32_t declared, std::size_t held)
{
    return ByteWriter().text("data").u32(declared).bytes(Bytes(held, 1)).get();
}

} // namespace

// Damaged, truncated and lying files fail with their reason, the same from a file, from
// memory and from a stream, on one line of the error stream each, and leave the sound empty.
TEST(WavDecoder, DamagedFilesFailWithTheirReason)
{
    const Bytes good = riffFile({goodFormat(), someData()});
    Bytes shortFormat = goodFormat();
    // Byte 4 is the low byte of the chunk's size, right after its name; the body itself keeps its
    // 16 bytes.
    shortFormat[4] = 14;
    // The full extensible body is 40 bytes, so 18 remain: the basic fields and the extension's own
    // size.
    Bytes extensibleShort = chunk("fmt ", withoutEnd(formatChunkBody({0xFFFE}), 22));
    Bytes badGuid = chunk("fmt ", formatChunkBody({0xFFFE}));
    // The body has an even length, so the last byte belongs to the subformat identifier and is not
    // padding.
    badGuid.back() ^= 1;
    Bytes validBits = chunk("fmt ", formatChunkBody({0xFFFE}));
    // 8 bytes of chunk header, then offset 18 in the body, where the valid bits follow the
    // extension's size.
    validBits[8 + 18] = 24;

    const struct
    {
        const char* name;
        Bytes file;
        std::string reason;
    } cases[] = {
        {"cut in the RIFF header", withoutEnd(good, good.size() - 11),
         "Unknown audio format (supported: WAV, FLAC, Ogg Vorbis, Ogg FLAC, Opus, MP3)"},
        {"cut in the format chunk", withoutEnd(riffFile({goodFormat()}), 6),
         "The file ends inside its format chunk"},
        {"format chunk too short", riffFile({shortFormat, someData()}),
         "The format chunk is 14 bytes long, less than 16"},
        {"ADPCM", riffFile({formatWith(2, 2, 44100, 16), someData()}),
         "Unsupported WAV encoding 0x0002 (integer and float PCM are supported)"},
        {"no channels", riffFile({formatWith(1, 0, 44100, 16, 2), someData()}),
         "Unsupported channel count 0 (1 to 8 are supported)"},
        {"nine channels", riffFile({formatWith(1, 9, 44100, 16), someData()}),
         "Unsupported channel count 9 (1 to 8 are supported)"},
        {"no rate", riffFile({formatWith(1, 2, 0, 16), someData()}),
         "Unsupported sample rate 0 Hz (1 to 384000 are supported)"},
        {"huge rate", riffFile({formatWith(1, 2, 4000000000u, 16), someData()}),
         "Unsupported sample rate 4000000000 Hz (1 to 384000 are supported)"},
        {"12-bit", riffFile({formatWith(1, 2, 44100, 12, 4), someData()}),
         "Unsupported sample size of 12 bits in integer PCM (integer: 8, 16, 24, 32; float: 32, "
         "64)"},
        {"16-bit float", riffFile({formatWith(3, 2, 44100, 16), someData()}),
         "Unsupported sample size of 16 bits in float PCM (integer: 8, 16, 24, 32; float: 32, "
         "64)"},
        {"wrong block size", riffFile({formatWith(1, 2, 44100, 16, 3), someData()}),
         "The block size of 3 bytes does not match 2 channels of 16 bits"},
        {"extensible too short", riffFile({extensibleShort, someData()}),
         "The extensible format chunk is too short (18 bytes)"},
        {"extensible of another kind", riffFile({badGuid, someData()}),
         "Unsupported WAV extensible subformat"},
        {"extensible ADPCM", riffFile({formatWith(0xFFFE, 2, 44100, 16, 0, 2), someData()}),
         "Unsupported WAV encoding 0x0002 (integer and float PCM are supported)"},
        {"more valid bits than stored", riffFile({validBits, someData()}),
         "The format chunk declares 24 valid bits in samples of 16"},
        {"two format chunks", riffFile({goodFormat(), goodFormat(), someData()}),
         "The file has two format chunks"},
        {"data first", riffFile({someData(), goodFormat()}),
         "The data chunk comes before the format chunk"},
        {"no format chunk", riffFile({chunk("LIST", {1, 2})}), "The file has no format chunk"},
        {"no data chunk", riffFile({goodFormat(), chunk("LIST", {1, 2})}),
         "The file has no data chunk"},
        {"a chunk past the end", riffFile({goodFormat(), withoutEnd(chunk("LIST", Bytes(20)), 5)}),
         "The file has no data chunk"},
        {"data cut short", withoutEnd(good, 1),
         "The data chunk declares 40 bytes, but the file ends 39 bytes after its start"},
        {"data lying", riffFile({goodFormat(), dataOfSize(0xFFFFFFF0u, 8)}),
         "The data chunk declares 4294967280 bytes, but the file ends 8 bytes after its start"},
        {"no samples", riffFile({goodFormat(), dataOfSize(0, 0)}), "The file holds no samples"},
        {"less than a frame", riffFile({goodFormat(), dataOfSize(3, 3)}),
         "The file holds no samples"},
    };
    for (const auto& entry : cases)
        for (LoadFrom from : Ways)
        {
            SCOPED_TRACE(std::string(entry.name) + ", from " + nameOf(from));
            DecodedSound sound;
            // Filled beforehand so that the checks below prove the failed load cleared the sound,
            // rather than finding it empty from the start.
            sound.samples = {1, 2, 3};
            sound.channelCount = 1;
            StderrCapture capture;
            EXPECT_FALSE(loadSound(from, entry.file, sound));
            // The whole captured text is compared, so an extra line fails too. For files the match
            // relies on loadSound and loadFailure sharing the same default path.
            EXPECT_EQ(capture.take(), loadFailure(from, entry.reason));
            EXPECT_TRUE(sound.samples.empty());
            EXPECT_EQ(sound.channelCount, 0u);
            EXPECT_EQ(sound.sampleRate, 0u);
        }
}
