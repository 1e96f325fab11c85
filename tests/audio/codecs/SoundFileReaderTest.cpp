#include "audio/codecs/SoundFileReader.hpp"
#include "audio/codecs/SoundFiles.hpp"

#include "audio/codecs/OpusWriter.hpp"
#include "audio/codecs/SoundFixtures.hpp"
#include "support/StderrCapture.hpp"

#include <FLAC/stream_encoder.h>
#include <opusfile.h>
#include <vorbis/vorbisfile.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace soundtest;
using zk::priv::DecodedSound;
using zk::priv::SoundFileReader;

namespace
{

// A sound file made for the tests, and whether a seek must land on samples equal to those a
// read from the start gives (else within a small error: Opus decodes from a pre-roll).
struct Sample
{
    std::string name;
    Bytes file;
    bool exactAfterSeek;
};

// Each channel of an 8-channel Vorbis-ordered sound a tone of its own, 48 kHz.
std::vector<std::int16_t> tones(std::size_t frames, unsigned int channels)
{
    std::vector<std::int16_t> samples(frames * channels);
    for (std::size_t f = 0; f < frames; ++f)
        for (unsigned int c = 0; c < channels; ++c)
            samples[f * channels + c] = static_cast<std::int16_t>(
                std::lrint(10000 * std::sin(2 * 3.14159265358979 * (60.0 + 11 * c) *
                                            static_cast<double>(f) / 48000)));
    return samples;
}

Bytes saved(const char* extension, const std::vector<std::int16_t>& samples, unsigned int channels,
            unsigned int rate)
{
    const std::string path = std::string("reader-sample.") + extension;
    zk::priv::saveSoundToFile(path, samples.data(), samples.size() / channels, channels, rate);
    Bytes bytes = readBytes(path);
    std::remove(path.c_str());
    return bytes;
}

// FLAC in Ogg, written by libFLAC's encoder into memory.
FLAC__StreamEncoderWriteStatus appendBytes(const FLAC__StreamEncoder*, const FLAC__byte data[],
                                           std::size_t size, unsigned, unsigned, void* file)
{
    static_cast<Bytes*>(file)->insert(static_cast<Bytes*>(file)->end(), data, data + size);
    return FLAC__STREAM_ENCODER_WRITE_STATUS_OK;
}

Bytes oggFlac(const std::vector<std::int16_t>& samples, unsigned int channels, unsigned int rate)
{
    Bytes file;
    FLAC__StreamEncoder* encoder = FLAC__stream_encoder_new();
    FLAC__stream_encoder_set_channels(encoder, channels);
    FLAC__stream_encoder_set_bits_per_sample(encoder, 16);
    FLAC__stream_encoder_set_sample_rate(encoder, rate);
    FLAC__stream_encoder_set_total_samples_estimate(encoder, samples.size() / channels);
    FLAC__stream_encoder_set_ogg_serial_number(encoder, 3);
    if (FLAC__stream_encoder_init_ogg_stream(encoder, nullptr, &appendBytes, nullptr, nullptr,
                                             nullptr, &file) == FLAC__STREAM_ENCODER_INIT_STATUS_OK)
    {
        const std::vector<FLAC__int32> wide(samples.begin(), samples.end());
        FLAC__stream_encoder_process_interleaved(encoder, wide.data(),
                                                 static_cast<unsigned>(samples.size() / channels));
        FLAC__stream_encoder_finish(encoder);
    }
    FLAC__stream_encoder_delete(encoder);
    return file;
}

const std::vector<Sample>& samples()
{
    static const std::vector<Sample> all = []
    {
        std::vector<Sample> list;
        list.push_back({"WAV stereo", saved("wav", testSignal(30011, 2), 2, 44100), true});
        list.push_back({"FLAC 5.1", saved("flac", testSignal(20011, 6), 6, 48000), true});
        list.push_back({"FLAC mono", saved("flac", testSignal(50000, 1), 1, 22050), true});
        list.push_back({"Ogg FLAC stereo", oggFlac(testSignal(30011, 2), 2, 32000), true});
        list.push_back({"Vorbis stereo", saved("ogg", testSignal(30011, 2), 2, 44100), true});
        list.push_back({"Vorbis 7.1", saved("ogg", tones(20000, 8), 8, 48000), true});
        // Longer than what opusfile reads at once, so that a failing stream is met while it plays.
        list.push_back({"Opus mono", encodeOpus(testSignal(240011, 1, 48000), 1, 128000), false});
        list.push_back({"Opus 5.1", encodeOpus(testSignal(20000, 6, 48000), 6, 256000), false});
        return list;
    }();
    return all;
}

DecodedSound wholeLoad(const Bytes& file)
{
    DecodedSound sound;
    zk::priv::loadSoundFromMemory(file.data(), file.size(), sound);
    return sound;
}

// The largest difference between two runs of samples of one length.
int largestDifference(const std::int16_t* a, const std::int16_t* b, std::size_t count)
{
    int largest = 0;
    for (std::size_t i = 0; i < count; ++i)
        largest = std::max(largest, std::abs(int{a[i]} - int{b[i]}));
    return largest;
}

bool openOneWay(SoundFileReader& reader, LoadFrom from, const Bytes& file, MemoryStream& stream)
{
    switch (from)
    {
    case LoadFrom::File:
        writeBytes("reader-test.bin", file);
        return reader.openFromFile("reader-test.bin");
    case LoadFrom::Memory:
        return reader.openFromMemory(file.data(), file.size());
    case LoadFrom::Stream:
        return reader.openFromStream(stream);
    }
    return false;
}

} // namespace

// Read in pieces of every length, from a file, memory or a stream, each sound gives the samples
// of its whole load, then nothing.
TEST(SoundFileReader, PiecesGiveTheWholeLoad)
{
    for (const Sample& sample : samples())
        for (LoadFrom from : {LoadFrom::File, LoadFrom::Memory, LoadFrom::Stream})
        {
            SCOPED_TRACE(sample.name + " from " + nameOf(from));
            const DecodedSound whole = wholeLoad(sample.file);
            ASSERT_FALSE(whole.samples.empty());
            MemoryStream stream(sample.file);
            SoundFileReader reader;
            StderrCapture capture;
            ASSERT_TRUE(openOneWay(reader, from, sample.file, stream));
            const unsigned int channels = reader.getInfo().channelCount;
            EXPECT_EQ(channels, whole.channelCount);
            EXPECT_EQ(reader.getInfo().sampleRate, whole.sampleRate);
            ASSERT_EQ(reader.getInfo().frameCount * channels, whole.samples.size());
            std::vector<std::int16_t> read(whole.samples.size() + 64 * channels);
            std::size_t done = 0;
            for (std::size_t piece = 1; done < reader.getInfo().frameCount;
                 piece = piece * 3 % 4097)
            {
                const std::uint64_t count = reader.read(read.data() + done * channels, piece);
                ASSERT_GT(count, 0u);
                done += count;
                EXPECT_EQ(reader.getPosition(), done);
            }
            EXPECT_EQ(reader.read(read.data(), 64), 0u);
            read.resize(whole.samples.size());
            EXPECT_TRUE(read == plainSamples(whole.samples));
            EXPECT_EQ(capture.take(), "");
            EXPECT_FALSE(reader.hasFailed());
        }
}

// A seek lands on its frame: what follows is what a read from the start gives there, exactly
// for all but Opus, whose decoder starts again from a pre-roll and takes some 80 ms to come
// back to the samples of a read from the start: there the samples after the target are
// nearer those at the target than those a frame off, and much nearer after 75 ms. A seek at or
// past the end leaves nothing.
TEST(SoundFileReader, SeeksLandOnTheirFrame)
{
    for (const Sample& sample : samples())
    {
        SCOPED_TRACE(sample.name);
        const DecodedSound whole = wholeLoad(sample.file);
        SoundFileReader reader;
        ASSERT_TRUE(reader.openFromMemory(sample.file.data(), sample.file.size()));
        const std::uint64_t frames = reader.getInfo().frameCount;
        const unsigned int channels = reader.getInfo().channelCount;
        StderrCapture capture;
        for (std::uint64_t target :
             {frames / 2, std::uint64_t(0), std::uint64_t(1), std::uint64_t(4095),
              std::uint64_t(4096), frames - 4000, std::uint64_t(12345), frames - 1})
        {
            SCOPED_TRACE(target);
            ASSERT_TRUE(reader.seek(target));
            EXPECT_EQ(reader.getPosition(), target);
            const std::uint64_t count = std::min<std::uint64_t>(4000, frames - target);
            std::vector<std::int16_t> read(count * channels);
            ASSERT_EQ(reader.read(read.data(), count), count);
            if (sample.exactAfterSeek)
            {
                EXPECT_EQ(largestDifference(read.data(), whole.samples.data() + target * channels,
                                            read.size()),
                          0);
                continue;
            }
            if (count < 4000 || target < 1)
                continue;
            // The root mean square difference over frames from..to after the target from those
            // of the whole load `lag` frames away.
            const auto error = [&](std::size_t from, std::size_t to, std::int64_t lag)
            {
                double sum = 0;
                for (std::size_t i = from * channels; i < to * channels; ++i)
                {
                    const std::size_t at = static_cast<std::size_t>(
                        static_cast<std::int64_t>(target * channels + i) + lag * channels);
                    const double d = static_cast<double>(read[i]) - whole.samples[at];
                    sum += d * d;
                }
                return std::sqrt(sum / static_cast<double>((to - from) * channels));
            };
            EXPECT_LT(error(0, 2000, 0), 0.7 * std::min(error(0, 2000, -1), error(0, 2000, 1)));
            EXPECT_LT(error(3600, 3999, 0),
                      0.2 * std::min(error(3600, 3999, -1), error(3600, 3999, 1)));
        }
        std::int16_t spare[16];
        for (std::uint64_t target : {frames, frames + 1000})
        {
            ASSERT_TRUE(reader.seek(target));
            EXPECT_EQ(reader.read(spare, 1), 0u);
        }
        ASSERT_TRUE(reader.seek(0));
        EXPECT_EQ(reader.read(spare, 1), 1u);
        EXPECT_EQ(capture.take(), "");
    }
}

namespace
{

// The channel of the WAV order each Vorbis channel is, per channel count: the speakers by name
// in both orders, written out.
std::vector<unsigned int> wavChannelOfVorbis(unsigned int channels)
{
    const char* const wav[] = {"FL", "FR", "FC", "LFE", "BL", "BR", "SL", "SR"};
    const char* const vorbis[8][8] = {
        {"FC"},
        {"FL", "FR"},
        {"FL", "FC", "FR"},
        {"FL", "FR", "BL", "BR"},
        {"FL", "FC", "FR", "BL", "BR"},
        {"FL", "FC", "FR", "BL", "BR", "LFE"},
        {"FL", "FC", "FR", "SL", "SR", "BC", "LFE"},
        {"FL", "FC", "FR", "SL", "SR", "BL", "BR", "LFE"},
    };
    // 6.1's back centre takes the place of the back pair, first of them.
    const char* const wav61[] = {"FL", "FR", "FC", "LFE", "BC", "SL", "SR"};
    std::vector<unsigned int> result;
    for (unsigned int v = 0; v < channels; ++v)
    {
        const std::string speaker = channels == 1 ? "FL" : vorbis[channels - 1][v];
        for (unsigned int w = 0; w < channels; ++w)
        {
            const std::string name = channels == 7 ? wav61[w] : wav[w];
            if (name == speaker || (channels == 1 && w == 0))
            {
                result.push_back(w);
                break;
            }
        }
    }
    return result;
}

// What libvorbisfile's and libopusfile's own decode loops give for a file, in the WAV order.
std::vector<std::int16_t> libraryDecode(const Bytes& file, bool opus, unsigned int& channels)
{
    std::vector<std::int16_t> decoded;
    std::vector<std::int16_t> block(8 * 4096);
    if (opus)
    {
        OggOpusFile* of = op_open_memory(file.data(), file.size(), nullptr);
        if (!of)
            return {};
        op_set_dither_enabled(of, 0);
        channels = static_cast<unsigned int>(op_channel_count(of, -1));
        int count;
        while ((count = op_read(of, block.data(), static_cast<int>(block.size()), nullptr)) > 0)
            decoded.insert(decoded.end(), block.begin(),
                           block.begin() + count * static_cast<int>(channels));
        op_free(of);
    }
    else
    {
        OggVorbis_File vf;
        if (ov_open_callbacks(nullptr, &vf, reinterpret_cast<const char*>(file.data()),
                              static_cast<long>(file.size()), OV_CALLBACKS_NOCLOSE) != 0)
            return {};
        channels = static_cast<unsigned int>(ov_info(&vf, -1)->channels);
        long bytes;
        int section = 0;
        while ((bytes = ov_read(&vf, reinterpret_cast<char*>(block.data()),
                                static_cast<int>(block.size() * 2), 0, 2, 1, &section)) > 0)
            decoded.insert(decoded.end(), block.begin(), block.begin() + bytes / 2);
        ov_clear(&vf);
    }
    const std::vector<unsigned int> wavOf = wavChannelOfVorbis(channels);
    std::vector<std::int16_t> reordered(decoded.size());
    for (std::size_t f = 0; f < decoded.size() / channels; ++f)
        for (unsigned int v = 0; v < channels; ++v)
            reordered[f * channels + wavOf[v]] = decoded[f * channels + v];
    return reordered;
}

} // namespace

// Vorbis and Opus come out as their libraries' own decode loops give them, channels in the WAV
// order (the Opus surround encoder took its tones in the Vorbis order).
TEST(SoundFileReader, LossyFormatsAsTheirLibrariesDecodeThem)
{
    for (const Sample& sample : samples())
    {
        const bool opus = sample.name.rfind("Opus", 0) == 0;
        if (!opus && sample.name.rfind("Vorbis", 0) != 0)
            continue;
        SCOPED_TRACE(sample.name);
        unsigned int channels = 0;
        const std::vector<std::int16_t> reference = libraryDecode(sample.file, opus, channels);
        const DecodedSound whole = wholeLoad(sample.file);
        EXPECT_EQ(whole.channelCount, channels);
        EXPECT_TRUE(plainSamples(whole.samples) == reference);
        EXPECT_EQ(whole.sampleRate, opus ? 48000u : whole.sampleRate);
    }
    // Each channel of the 5.1 Opus file holds the tone its speaker was given.
    const DecodedSound surround = wholeLoad(encodeOpus(tones(9600, 6), 6, 256000));
    ASSERT_EQ(surround.channelCount, 6u);
    const std::vector<std::int16_t> original = tones(9600, 6);
    const std::vector<unsigned int> wavOf = wavChannelOfVorbis(6);
    for (unsigned int v = 0; v < 6; ++v)
    {
        double error = 0;
        double signal = 0;
        for (std::size_t f = 2000; f < 9000; ++f)
        {
            const double expected = original[f * 6 + v];
            const double got = surround.samples[f * 6 + wavOf[v]];
            signal += expected * expected;
            error += (got - expected) * (got - expected);
        }
        EXPECT_GT(10 * std::log10(signal / error), 12.0) << "Vorbis channel " << v;
    }
}

// A stream that fails while the sound plays stops it with one message; later reads and seeks
// give nothing and say nothing more.
TEST(SoundFileReader, AFailingStreamStopsWithOneMessage)
{
    for (const Sample& sample : samples())
    {
        SCOPED_TRACE(sample.name);
        FaultyStream stream(sample.file);
        SoundFileReader reader;
        StderrCapture capture;
        ASSERT_TRUE(reader.openFromStream(stream));
        EXPECT_EQ(capture.take(), "");
        stream.failReadsFromNow();
        const std::uint64_t frames = reader.getInfo().frameCount;
        std::vector<std::int16_t> read(frames * reader.getInfo().channelCount);
        const std::uint64_t count = reader.read(read.data(), frames);
        EXPECT_LT(count, frames);
        EXPECT_TRUE(reader.hasFailed());
        const std::string message = capture.take();
        EXPECT_EQ(message.rfind("Failed to read sound file from stream. Reason: Failed to read the "
                                "stream after ",
                                0),
                  0u)
            << message;
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1);
        EXPECT_EQ(reader.read(read.data(), 10), 0u);
        EXPECT_FALSE(reader.seek(0));
        EXPECT_EQ(capture.take(), "");
    }
}
