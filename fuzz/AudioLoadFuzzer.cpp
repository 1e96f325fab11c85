// Loads the fuzzed bytes as a sound file from memory, from a file and from streams that hand
// them over in short reads, and checks what the loaders promise: the same result every way, an
// empty sound after a failure, whole frames after a success, one message per failure. Streams
// that fail (a read error partway, a seek that fails, no size) fail the load; one whose reads
// claim more than was asked loads as memory does; one that announces fewer bytes than it holds
// loads as its first bytes do from memory, and one that announces more fails or loads as memory
// does. A sound that loads is then read again frame by frame, in pieces of varying length and
// from a sought frame, which must give the same samples for the lossless formats and as many
// frames for every format. MP3 files are compared by their shape alone: libmpg123 decodes some
// damaged layer III frames from bytes of its own buffer that it never wrote (inside its
// allocation, so no sanitizer sees it), and their samples can differ from one decode to the next.
#include "FuzzStream.hpp"
#include "FuzzSupport.hpp"

#include "audio/codecs/SoundDecoder.hpp"
#include "audio/codecs/SoundFileReader.hpp"
#include "audio/codecs/SoundFiles.hpp"

#include <zk/InputStream.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

using zk::fuzz::require;
using zk::priv::DecodedSound;

zk::fuzz::MessageCounter* messages = nullptr;

// Whether the input's samples come out the same on every decode (all but MP3).
bool samplesRepeat = true;

using zk::fuzz::FuzzStream;

// A sound holding samples, so that a failed load has something to clear.
DecodedSound filledSound()
{
    DecodedSound sound;
    sound.samples = {1, 2, 3, 4};
    sound.channelCount = 2;
    sound.sampleRate = 100;
    return sound;
}

bool isEmpty(const DecodedSound& sound)
{
    return sound.samples.empty() && sound.channelCount == 0 && sound.sampleRate == 0;
}

// Checks a sound after a load against the promises for success and failure.
DecodedSound checked(DecodedSound sound, bool succeeded)
{
    const unsigned int written = messages->take();
    if (!succeeded)
    {
        require(written == 1, "a failed load writes one message");
        require(isEmpty(sound), "a failed load leaves an empty sound");
        return DecodedSound();
    }
    require(written == 0, "a successful load writes nothing");
    require(sound.channelCount >= 1 && sound.channelCount <= 8,
            "a loaded sound has 1 to 8 channels");
    require(sound.sampleRate >= 1 && sound.sampleRate <= 384000, "a loaded sound has a rate");
    require(!sound.samples.empty() && sound.samples.size() % sound.channelCount == 0,
            "a loaded sound has whole frames");
    return sound;
}

bool same(const DecodedSound& a, const DecodedSound& b)
{
    const bool sameSamples =
        samplesRepeat ? a.samples == b.samples : a.samples.size() == b.samples.size();
    return sameSamples && a.channelCount == b.channelCount && a.sampleRate == b.sampleRate;
}

DecodedSound loadFromMemory(const std::uint8_t* data, std::size_t size)
{
    DecodedSound sound = filledSound();
    const bool succeeded = zk::priv::loadSoundFromMemory(data, size, sound);
    if (size == 0)
    {
        require(!succeeded && messages->take() == 1, "no data fails with one message");
        return DecodedSound();
    }
    return checked(std::move(sound), succeeded);
}

DecodedSound loadFromStream(const std::uint8_t* data, std::size_t size, FuzzStream::Fault fault,
                            std::size_t cut)
{
    FuzzStream stream(data, size, fault, cut);
    DecodedSound sound = filledSound();
    const bool succeeded = zk::priv::loadSoundFromStream(stream, sound);
    return checked(std::move(sound), succeeded);
}

DecodedSound loadFromFile(const std::uint8_t* data, std::size_t size)
{
    const std::string& path = zk::fuzz::writeFuzzFile("audio-load", data, size);
    DecodedSound sound = filledSound();
    const bool succeeded = zk::priv::loadSoundFromFile(path, sound);
    return checked(std::move(sound), succeeded);
}

void loadFromFailingStreams(const std::uint8_t* data, std::size_t size)
{
    const std::size_t cut = size == 0 ? 0 : data[size - 1] % size;
    const struct
    {
        FuzzStream::Fault fault;
        std::size_t cut;
    } cases[] = {
        {FuzzStream::Fault::ReadError, cut},
        {FuzzStream::Fault::SeekFails, 0},
        {FuzzStream::Fault::NoSize, 0},
    };
    for (const auto& entry : cases)
    {
        // A read error is no error when the data is over before it, or when what is decoded
        // lies before it: only the failures before the first byte are certain.
        if (entry.fault == FuzzStream::Fault::ReadError && (size == 0 || entry.cut > 0))
            continue;
        FuzzStream stream(data, size, entry.fault, entry.cut);
        DecodedSound sound = filledSound();
        require(!zk::priv::loadSoundFromStream(stream, sound), "a failing stream fails the load");
        require(messages->take() == 1, "a failed load writes one message");
        require(isEmpty(sound), "a failed load leaves an empty sound");
    }
}

// Whether the bytes are a format whose decoding does not depend on where it started: WAV and
// FLAC, known by their first bytes.
bool isLossless(const std::uint8_t* data, std::size_t size)
{
    return size >= 4 && (std::memcmp(data, "RIFF", 4) == 0 || std::memcmp(data, "RIFX", 4) == 0 ||
                         std::memcmp(data, "fLaC", 4) == 0);
}

// Reads the loaded sound again frame by frame: in pieces of the lengths the data chooses, then
// from a frame it chooses.
void readFrameByFrame(const std::uint8_t* data, std::size_t size, const DecodedSound& loaded)
{
    zk::priv::SoundFileReader reader;
    require(reader.openFromMemory(data, size), "a loaded sound can be opened");
    const unsigned int channels = reader.getInfo().channelCount;
    const std::uint64_t frames = reader.getInfo().frameCount;
    require(channels == loaded.channelCount && frames * channels == loaded.samples.size(),
            "the reader sees the sound that was loaded");
    std::vector<std::int16_t> samples(loaded.samples.size());
    std::uint64_t done = 0;
    for (std::size_t i = 0; done < frames; ++i)
    {
        const std::uint64_t piece = 1 + data[i % size] % 97;
        const std::uint64_t count =
            reader.read(samples.data() + done * channels, std::min(piece, frames - done));
        require(count == std::min(piece, frames - done), "every frame can be read again");
        done += count;
    }
    require(reader.read(samples.data(), 1) == 0, "nothing is read past the end");
    require(messages->take() == 0, "reading a loaded sound writes nothing");
    const bool lossless = isLossless(data, size);
    if (lossless)
        require(std::equal(samples.begin(), samples.end(), loaded.samples.begin()),
                "pieces give the samples of the whole load");

    const std::uint64_t start = (std::uint64_t{data[0]} << 8 | data[size / 2]) % frames;
    require(reader.seek(start), "a loaded sound can be sought");
    const std::uint64_t wanted = std::min<std::uint64_t>(frames - start, 300);
    std::vector<std::int16_t> sought(static_cast<std::size_t>(wanted * channels));
    require(reader.read(sought.data(), wanted) == wanted, "a sought sound reads to its end");
    if (lossless)
        require(std::equal(sought.begin(), sought.end(),
                           loaded.samples.begin() + static_cast<std::ptrdiff_t>(start * channels)),
                "a seek lands on its frame");
    require(messages->take() == 0, "seeking a loaded sound writes nothing");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    messages = &zk::fuzz::MessageCounter::install();
    // Sounds of up to 4 million samples: longer ones are legitimate for small compressed files
    // and would only slow the run; the limit's own checks run at any value.
    zk::priv::setMaximumSampleCount(std::uint64_t(1) << 22);

    zk::fuzz::fuzzFile("audio-load");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    messages->take();
    samplesRepeat = zk::priv::sniffSoundFormat(data, std::min<std::size_t>(size, 64)) !=
                    zk::priv::SoundFormat::Mp3;
    const DecodedSound fromMemory = loadFromMemory(data, size);
    require(same(fromMemory, loadFromFile(data, size)), "memory and file give the same result");

    using Fault = FuzzStream::Fault;
    const std::size_t cut = size == 0 ? 0 : 1 + data[size - 1] % size;
    require(same(fromMemory, loadFromStream(data, size, Fault::None, 0)),
            "memory and a stream of short reads give the same result");
    require(same(fromMemory, loadFromStream(data, size, Fault::TellFails, 0)),
            "a stream whose tell fails loads as memory does");
    require(same(fromMemory, loadFromStream(data, size, Fault::OverReports, cut)),
            "a read that claims more than was asked counts as the bytes asked for");
    if (size > 0)
    {
        const std::vector<std::uint8_t> start(data, data + (size - cut));
        require(same(start.empty() ? DecodedSound() : loadFromMemory(start.data(), start.size()),
                     loadFromStream(data, size, Fault::SizeTooSmall, cut)),
                "a stream loads the bytes it announces, as memory does");
        const DecodedSound larger = loadFromStream(data, size, Fault::SizeTooLarge, cut);
        require(isEmpty(larger) || same(fromMemory, larger),
                "a stream announcing more than it holds fails or loads as memory does");
    }
    if (!isEmpty(fromMemory))
        readFrameByFrame(data, size, fromMemory);

    loadFromFailingStreams(data, size);
    return 0;
}
