#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace zk::priv
{

// What an encoder writes: frameCount frames (at least one) of interleaved 16-bit samples, in
// the channel layout the decoders give, with 1 to 8 channels.
struct EncodeSource
{
    const std::int16_t* samples;
    std::uint64_t frameCount;
    unsigned int channelCount;
    unsigned int sampleRate;
};

// Encoders of one format each into an open file; each returns an empty text on success, else
// the reason.
std::string writeWav(std::FILE* file, const EncodeSource& sound);
std::string writeFlac(std::FILE* file, const EncodeSource& sound);
std::string writeVorbis(std::FILE* file, const EncodeSource& sound);

} // namespace zk::priv
