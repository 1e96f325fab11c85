// Decoding speed of each sound format the library saves or the tests make, through the
// library's whole load (loadSoundFromMemory, into a sound loaded before, whose array is reused,
// and into a new one) and through its frame-by-frame reader in blocks of 4096 frames (as music
// streams), side by side with the codec library's own decode loop writing into a plain array of
// the right size on the same bytes: a copy of the samples for WAV, libFLAC's stream decoder,
// ov_read, op_read (without dithering, as the library reads) and, with ZK_AUDIO_MP3, libmpg123
// fed the file (the MP3 is the tests' 2 s LAME file ten times over). The reused load and the
// reader are set against the loop into an array made once before the rounds; the load into a
// new sound against the loop into a new array (allocated, not filled), as any program loading a
// sound pays for the memory it decodes into. The sound is 30 s of a stereo test signal at
// 44.1 kHz (Opus: 48 kHz). A ratio is the codec loop's time over the library's (above 1 the
// library is faster), taken in each round, printed as its median and quartiles; the target is
// 0.95 on the median.
#include "audio/codecs/SoundFileReader.hpp"
#include "audio/codecs/SoundFiles.hpp"

#include "audio/codecs/OpusWriter.hpp"
#include "audio/codecs/SoundFixtures.hpp"
#include "support/BenchmarkTiming.hpp"

#include <FLAC/stream_decoder.h>
#include <opusfile.h>
#include <vorbis/vorbisfile.h>
#if defined(ZK_AUDIO_MP3)
#include "audio/codecs/Mp3Reference.hpp"
#endif

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace soundtest;

namespace
{

// At least 15 rounds, and for a format decoded in a few milliseconds as many more as its codec
// loop's half second holds (up to 301): a WAV copy takes half a millisecond, and one of the
// machine's other tasks moves a single one by a fifth.
constexpr int FewestRounds = 15;
constexpr int MostRounds = 301;
constexpr double SecondsOfRounds = 0.5;
constexpr double Target = 0.95;

// The array one codec loop decodes into, of `room` samples, and the frames it wrote there.
struct PlainArray
{
    std::unique_ptr<std::int16_t[]> samples;
    std::size_t room = 0;
    std::size_t frames = 0;

    // An array of `size` samples, not filled first.
    explicit PlainArray(std::size_t size) : samples(new std::int16_t[size]), room(size) {}

    std::int16_t* data() { return samples.get(); }
};

// WAV: the data chunk's samples copied, the header's 44 bytes (the library's own save) skipped.
void copyWav(const Bytes& file, PlainArray& out)
{
    const std::size_t count = (file.size() - 44) / 2;
    std::memcpy(out.data(), file.data() + 44, count * 2);
    out.frames = count / 2;
}

struct FlacInput
{
    const Bytes* file;
    std::size_t offset;
    PlainArray* out;
};

FLAC__StreamDecoderReadStatus flacRead(const FLAC__StreamDecoder*, FLAC__byte data[],
                                       std::size_t* size, void* self)
{
    FlacInput& input = *static_cast<FlacInput*>(self);
    const std::size_t left = input.file->size() - input.offset;
    *size = std::min(*size, left);
    std::memcpy(data, input.file->data() + input.offset, *size);
    input.offset += *size;
    return *size == 0 ? FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM
                      : FLAC__STREAM_DECODER_READ_STATUS_CONTINUE;
}

FLAC__StreamDecoderWriteStatus flacWrite(const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                         const FLAC__int32* const channels[], void* self)
{
    PlainArray& out = *static_cast<FlacInput*>(self)->out;
    const unsigned int count = frame->header.channels;
    std::int16_t* target = out.data() + out.frames * count;
    for (unsigned int i = 0; i < frame->header.blocksize; ++i)
        for (unsigned int c = 0; c < count; ++c)
            target[i * count + c] = static_cast<std::int16_t>(channels[c][i]);
    out.frames += frame->header.blocksize;
    return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
}

void flacError(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void*)
{
}

void decodeFlac(const Bytes& file, PlainArray& out)
{
    FlacInput input{&file, 0, &out};
    out.frames = 0;
    FLAC__StreamDecoder* decoder = FLAC__stream_decoder_new();
    FLAC__stream_decoder_init_stream(decoder, &flacRead, nullptr, nullptr, nullptr, nullptr,
                                     &flacWrite, nullptr, &flacError, &input);
    FLAC__stream_decoder_process_until_end_of_stream(decoder);
    FLAC__stream_decoder_delete(decoder);
}

void decodeVorbis(const Bytes& file, PlainArray& out)
{
    OggVorbis_File vf;
    out.frames = 0;
    if (ov_open_callbacks(nullptr, &vf, reinterpret_cast<const char*>(file.data()),
                          static_cast<long>(file.size()), OV_CALLBACKS_NOCLOSE) != 0)
        return;
    const std::size_t channels = static_cast<std::size_t>(ov_info(&vf, -1)->channels);
    const std::size_t room = out.room * 2;
    int section = 0;
    long bytes;
    while ((bytes = ov_read(
                &vf, reinterpret_cast<char*>(out.data()) + out.frames * channels * 2,
                static_cast<int>(std::min<std::size_t>(room - out.frames * channels * 2, 1 << 16)),
                0, 2, 1, &section)) > 0)
        out.frames += static_cast<std::size_t>(bytes) / (2 * channels);
    ov_clear(&vf);
}

void decodeOpus(const Bytes& file, PlainArray& out)
{
    out.frames = 0;
    OggOpusFile* of = op_open_memory(file.data(), file.size(), nullptr);
    if (!of)
        return;
    op_set_dither_enabled(of, 0);
    const std::size_t channels = static_cast<std::size_t>(op_channel_count(of, -1));
    int count;
    while ((count = op_read(
                of, out.data() + out.frames * channels,
                static_cast<int>(std::min<std::size_t>(out.room - out.frames * channels, 1 << 16)),
                nullptr)) > 0)
        out.frames += static_cast<std::size_t>(count);
    op_free(of);
}

#if defined(ZK_AUDIO_MP3)
// libmpg123 fed the whole file, as the library asks for its samples: 16-bit, gapless.
void decodeMp3(const Bytes& file, PlainArray& out)
{
    out.frames = 0;
    mpg123_handle* handle = openFedMpg123(file);
    long rate = 0;
    int channels = 2;
    int encoding = 0;
    std::size_t written = 0;
    for (;;)
    {
        std::size_t bytes = 0;
        const int status =
            mpg123_read(handle, out.data() + written,
                        std::min<std::size_t>(out.room - written, 1 << 16) * 2, &bytes);
        written += bytes / 2;
        if (status == MPG123_NEW_FORMAT)
            mpg123_getformat(handle, &rate, &channels, &encoding);
        else if (status != MPG123_OK)
            break;
    }
    out.frames = written / static_cast<std::size_t>(channels);
    mpg123_delete(handle);
}
#endif

// The library's whole load.
bool loadWhole(const Bytes& file, zk::priv::DecodedSound& sound)
{
    return zk::priv::loadSoundFromMemory(file.data(), file.size(), sound);
}

// The library's reader, in blocks of 4096 frames, into an array of the right size.
bool readInBlocks(const Bytes& file, std::vector<std::int16_t>& samples)
{
    zk::priv::SoundFileReader reader;
    if (!reader.openFromMemory(file.data(), file.size()))
        return false;
    const unsigned int channels = reader.getInfo().channelCount;
    std::uint64_t done = 0;
    std::uint64_t count;
    while ((count = reader.read(samples.data() + done * channels, 4096)) > 0)
        done += count;
    return done == reader.getInfo().frameCount;
}

double seconds(const std::function<void()>& action)
{
    const std::int64_t start = zk::bench::counterNow();
    action();
    return zk::bench::microsecondsPerCall(start, zk::bench::counterNow(), 1) / 1e6;
}

std::string headline;

void measure(const char* format, const Bytes& file,
             const std::function<void(const Bytes&, PlainArray&)>& codecLoop)
{
    zk::priv::DecodedSound sound;
    if (!loadWhole(file, sound))
    {
        std::printf("%s: the library fails to decode the file\n", format);
        return;
    }
    // Room for the frames the sound has, and for a few blocks more than a decoder may give.
    const std::size_t room = sound.samples.size() + 8 * 4096;
    PlainArray plain(room);
    codecLoop(file, plain);
    const bool same = plain.frames * sound.channelCount == sound.samples.size() &&
                      std::equal(sound.samples.begin(), sound.samples.end(), plain.data());
    std::vector<std::int16_t> blocks(sound.samples.size());
    // The reader's anchor has an array of its own, as the reader has: one array shared by two
    // anchors would stay in the cache more than the library's do.
    PlainArray plainForReader(room);
    codecLoop(file, plainForReader);
    const std::function<void()> variants[] = {
        [&]
        {
            loadWhole(file, sound);
        },
        [&]
        {
            zk::priv::DecodedSound fresh;
            loadWhole(file, fresh);
        },
        [&]
        {
            readInBlocks(file, blocks);
        },
    };
    // The anchor of each variant: the codec loop into an array made before the rounds, and for
    // a new sound into a new array, whose making it pays as the library does.
    const std::function<void()> anchors[] = {
        [&]
        {
            codecLoop(file, plain);
        },
        [&]
        {
            PlainArray fresh(room);
            codecLoop(file, fresh);
        },
        [&]
        {
            codecLoop(file, plainForReader);
        },
    };
    const char* const names[] = {"whole load, reused", "whole load, new", "reader, 4096 frames"};
    // Each variant's rounds, each beside its anchor's: the library first in even rounds, the
    // codec loop first in odd ones, so that neither always finds the file's bytes where the
    // other has just left them in the cache (which moves a WAV copy by a tenth or more).
    std::vector<double> library[3], codec[3], all;
    const int rounds = static_cast<int>(std::min<double>(
        MostRounds, std::max<double>(FewestRounds, SecondsOfRounds / seconds(anchors[0]))));
    for (int round = 0; round < rounds; ++round)
        for (int v = 0; v < 3; ++v)
        {
            if (round % 2 == 0)
                library[v].push_back(seconds(variants[v]));
            codec[v].push_back(seconds(anchors[v]));
            if (round % 2 != 0)
                library[v].push_back(seconds(variants[v]));
            if (v != 1)
                all.push_back(codec[v].back());
        }
    const double samples = static_cast<double>(sound.samples.size());
    std::printf("%s (%zu bytes, %s samples as the codec loop's, %d rounds)\n", format, file.size(),
                same ? "the same" : "OTHER", rounds);
    std::printf("  %-20s %8.1f Msamples/s\n", "codec loop", samples / zk::bench::median(all) / 1e6);
    double ratios[3];
    for (int v = 0; v < 3; ++v)
    {
        const zk::bench::Spread ratio =
            zk::bench::spreadOf(zk::bench::ratiosOf(codec[v], library[v]));
        ratios[v] = ratio.median;
        std::printf("  %-20s %8.1f Msamples/s  ratio %s  (target %.2f: %s)\n", names[v],
                    samples / zk::bench::median(library[v]) / 1e6,
                    zk::bench::formatRatio(ratio).c_str(), Target,
                    ratio.median >= Target ? "reached" : "missed");
    }
    char figures[96];
    std::snprintf(figures, sizeof(figures), "%s %.2f/%.2f/%.2f, ", format, ratios[0], ratios[1],
                  ratios[2]);
    headline += figures;
}

Bytes savedFile(const char* extension, const std::vector<std::int16_t>& samples, unsigned int rate)
{
    const std::string path = std::string("audio-decode-benchmark.") + extension;
    Bytes bytes;
    if (zk::priv::saveSoundToFile(path, samples.data(), samples.size() / 2, 2, rate))
        bytes = readBytes(path);
    std::remove(path.c_str());
    return bytes;
}

} // namespace

int main()
{
    const std::vector<std::int16_t> signal = testSignal(30 * 44100, 2, 44100);
    std::printf("30 s of stereo; ratio = codec loop's time / library's time, median (quartiles) "
                "of each format's rounds\n");
    measure("WAV", savedFile("wav", signal, 44100), &copyWav);
    measure("FLAC", savedFile("flac", signal, 44100), &decodeFlac);
    measure("Vorbis", savedFile("ogg", signal, 44100), &decodeVorbis);
    measure("Opus", encodeOpus(testSignal(30 * 48000, 2, 48000), 2, 128000), &decodeOpus);
#if defined(ZK_AUDIO_MP3)
    // LAME's 2 s of stereo made for the tests, ten times over: MP3 frames follow each other.
    const Bytes mp3 = readBytes(ZK_BENCHMARK_SOUND_FOLDER "stereo.mp3");
    Bytes longer;
    for (int i = 0; i < 10; ++i)
        longer.insert(longer.end(), mp3.begin(), mp3.end());
    if (mp3.empty())
        std::printf("MP3: no test file in %s\n", ZK_BENCHMARK_SOUND_FOLDER);
    else
        measure("MP3", longer, &decodeMp3);
#endif
    if (headline.size() > 2)
        headline.resize(headline.size() - 2);
    std::printf("headline: decoding against the codec loop, reused/new/reader: %s\n",
                headline.c_str());
    return 0;
}
