#pragma once

#include "codecs/SoundDecoder.hpp"

#include <zk/SoundBuffer.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

namespace zk
{
class InputStream;

namespace priv
{

// A whole sound decoded: interleaved 16-bit samples, channelCount of them per frame. A load
// reuses the array a sound holds when it is large enough.
struct DecodedSound
{
    SampleArray samples;
    unsigned int channelCount = 0;
    unsigned int sampleRate = 0;
};

// Decodes the named file whole, in any format the library reads (known by its content); on
// failure returns false, saying why on zk::err(), and leaves the sound empty.
ZK_AUDIO_INTERNAL bool loadSoundFromFile(const std::string& filename, DecodedSound& sound);

// Decodes a file held in memory; false leaving the sound empty when it cannot be decoded, or
// false leaving it unchanged when there is no data.
ZK_AUDIO_INTERNAL bool loadSoundFromMemory(const void* data, std::size_t size, DecodedSound& sound);

// Decodes the stream from its start, whatever its position; false leaving the sound empty.
ZK_AUDIO_INTERNAL bool loadSoundFromStream(InputStream& stream, DecodedSound& sound);

// Writes `frameCount` frames of interleaved samples in the format named by the file name's
// extension (wav: 16-bit PCM, flac, ogg: Vorbis), in any case; false, saying why, for an empty
// sound, an unknown extension, channels or a rate the format cannot hold, a file that cannot be
// opened or an encoder's failure. A file left half-written is removed.
ZK_AUDIO_INTERNAL bool saveSoundToFile(const std::string& filename, const std::int16_t* samples,
                                       std::uint64_t frameCount, unsigned int channelCount,
                                       unsigned int sampleRate);

// The most samples (frames x channels) a file loaded whole may declare; a longer sound is
// refused before anything is allocated. Within the limit, memory is taken for no more samples
// than the file's size makes plausible (64 a byte, a million at least) until the data shows
// more. Shared by every thread; streamed reading has no limit.
constexpr std::uint64_t DefaultMaximumSampleCount = std::uint64_t(1) << 28;
ZK_AUDIO_INTERNAL void setMaximumSampleCount(std::uint64_t count);
ZK_AUDIO_INTERNAL std::uint64_t getMaximumSampleCount();

} // namespace priv
} // namespace zk
