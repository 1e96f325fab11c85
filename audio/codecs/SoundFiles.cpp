#include "codecs/SoundFiles.hpp"
#include "codecs/SoundEncoders.hpp"
#include "codecs/SoundMessages.hpp"

#include <zk/Err.hpp>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <ostream>

namespace zk::priv
{
namespace
{

std::atomic<std::uint64_t> maximumSamples{DefaultMaximumSampleCount};

void makeEmpty(DecodedSound& sound)
{
    sound.samples = SampleArray();
    sound.channelCount = 0;
    sound.sampleRate = 0;
}

// How many samples a file of `bytes` bytes is taken to hold at most before its data shows
// more: 64 a byte (Opus at 16 kbit/s holds 48), and a million at least.
std::uint64_t plausibleSamples(std::uint64_t bytes)
{
    return std::max<std::uint64_t>(std::uint64_t(1) << 20,
                                   bytes < (std::uint64_t(1) << 56) ? bytes * 64 : bytes);
}

// Decodes every frame of the source's sound straight into `sound`'s array, which is reused when
// it is large enough and is not filled before the decoder writes it; an empty text on success,
// else the reason. The array is made for the frames the file declares, but for no more samples
// than its size makes plausible: beyond those it grows with the frames decoded, in steps that
// double, so that a header declaring more than the data holds costs no more than the data.
std::string decodeAll(std::unique_ptr<ByteSource> source, DecodedSound& sound)
{
    const std::uint64_t bytes = source->size();
    std::string failure;
    const std::unique_ptr<SoundDecoder> decoder = openSoundDecoder(std::move(source), failure);
    if (!decoder)
        return failure;
    const SoundInfo& info = decoder->getInfo();
    const std::uint64_t limit = maximumSamples.load();
    // The channel count is at most 8, so the product cannot overflow.
    if (info.frameCount > limit || info.frameCount * info.channelCount > limit)
        return soundMessages::sampleLimit(info.frameCount * info.channelCount, limit);

    SampleArray& samples = sound.samples;
    // Emptied first, so that an array too small for the sound is not copied when it grows.
    samples.clear();
    const std::uint64_t channels = info.channelCount;
    std::uint64_t done = 0;
    std::uint64_t step = std::min(info.frameCount, plausibleSamples(bytes) / channels + 1);
    while (done < info.frameCount)
    {
        const std::uint64_t frames = std::min(step, info.frameCount - done);
        samples.resize(static_cast<std::size_t>((done + frames) * channels));
        const std::uint64_t count = decoder->read(samples.data() + done * channels, frames);
        done += count;
        if (count < frames)
        {
            failure = decoder->failure();
            return failure.empty() ? soundMessages::endedEarly(done, info.frameCount) : failure;
        }
        step = done;
    }
    sound.channelCount = info.channelCount;
    sound.sampleRate = info.sampleRate;
    return {};
}

// Opens the source and decodes it into the sound, saying why on err() when it cannot; `failure`
// is the reason the source could not be opened, when it could not.
bool load(std::unique_ptr<ByteSource> source, std::string failure, const std::string& subject,
          DecodedSound& sound)
{
    sound.channelCount = 0;
    sound.sampleRate = 0;
    if (source)
    {
        try
        {
            failure = decodeAll(std::move(source), sound);
        }
        catch (const std::bad_alloc&)
        {
            failure = soundMessages::outOfMemory();
        }
    }
    if (failure.empty())
        return true;
    makeEmpty(sound);
    err() << soundMessages::failed("load", subject, failure) << std::endl;
    return false;
}

enum class FileFormat
{
    Wav,
    Flac,
    Vorbis,
    Unknown
};

// The format named by the file name's extension, the letters after its last dot in any case.
FileFormat formatOf(const std::string& filename)
{
    const std::size_t dot = filename.find_last_of("./\\");
    if (dot == std::string::npos || filename[dot] != '.')
        return FileFormat::Unknown;
    std::string extension = filename.substr(dot + 1);
    for (char& letter : extension)
        letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    if (extension == "wav")
        return FileFormat::Wav;
    if (extension == "flac")
        return FileFormat::Flac;
    if (extension == "ogg")
        return FileFormat::Vorbis;
    return FileFormat::Unknown;
}

std::string encode(FileFormat format, std::FILE* file, const EncodeSource& sound)
{
    switch (format)
    {
    case FileFormat::Wav:
        return writeWav(file, sound);
    case FileFormat::Flac:
        return writeFlac(file, sound);
    case FileFormat::Vorbis:
        return writeVorbis(file, sound);
    case FileFormat::Unknown:
        break;
    }
    return soundMessages::unknownExtension();
}

std::string save(const std::string& filename, const EncodeSource& sound)
{
    const FileFormat format = formatOf(filename);
    if (format == FileFormat::Unknown)
        return soundMessages::unknownExtension();
    if (!sound.samples || sound.frameCount == 0)
        return soundMessages::emptySound();
    const std::string refused =
        checkSoundInfo({sound.frameCount, sound.channelCount, sound.sampleRate});
    if (!refused.empty())
        return refused;

    errno = 0;
    std::FILE* file = std::fopen(filename.c_str(), "wb");
    if (!file)
        return soundMessages::openForWriting(std::strerror(errno != 0 ? errno : EIO));
    std::string failure;
    try
    {
        failure = encode(format, file, sound);
    }
    catch (const std::bad_alloc&)
    {
        failure = soundMessages::outOfMemory();
    }
    errno = 0;
    if (std::fclose(file) != 0 && failure.empty())
        failure = soundMessages::writeFailed(std::strerror(errno != 0 ? errno : EIO));
    if (!failure.empty())
        std::remove(filename.c_str());
    return failure;
}

} // namespace

bool loadSoundFromFile(const std::string& filename, DecodedSound& sound)
{
    std::string failure;
    std::unique_ptr<ByteSource> source = openFileSource(filename, failure);
    return load(std::move(source), failure, soundMessages::fileSubject(filename), sound);
}

bool loadSoundFromMemory(const void* data, std::size_t size, DecodedSound& sound)
{
    if (!data || size == 0)
    {
        err() << soundMessages::noMemoryData() << std::endl;
        return false;
    }
    std::string failure;
    std::unique_ptr<ByteSource> source = openMemorySource(data, size, failure);
    return load(std::move(source), failure, soundMessages::memorySubject(), sound);
}

bool loadSoundFromStream(InputStream& stream, DecodedSound& sound)
{
    std::string failure;
    std::unique_ptr<ByteSource> source = openStreamSource(stream, failure);
    return load(std::move(source), failure, soundMessages::streamSubject(), sound);
}

bool saveSoundToFile(const std::string& filename, const std::int16_t* samples,
                     std::uint64_t frameCount, unsigned int channelCount, unsigned int sampleRate)
{
    const std::string failure = save(filename, {samples, frameCount, channelCount, sampleRate});
    if (failure.empty())
        return true;
    err() << soundMessages::failed("save", soundMessages::fileSubject(filename), failure)
          << std::endl;
    return false;
}

void setMaximumSampleCount(std::uint64_t count)
{
    maximumSamples.store(count);
}

std::uint64_t getMaximumSampleCount()
{
    return maximumSamples.load();
}

} // namespace zk::priv
