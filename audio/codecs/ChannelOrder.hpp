#pragma once

// Vorbis and Opus order the channels of 3 to 8 channel sounds in their own way (front left,
// centre, front right, ...) where the library follows WAVE_FORMAT_EXTENSIBLE's standard
// layouts; these tables move samples between the two.

#include <cstddef>
#include <cstdint>

namespace zk::priv
{

// For `channels` channels (1 to 8): the Vorbis channel that holds each WAV channel in turn.
inline const unsigned char* vorbisChannelOfWav(unsigned int channels)
{
    static const unsigned char orders[8][8] = {
        {0},
        {0, 1},
        {0, 2, 1},
        {0, 1, 2, 3},
        {0, 2, 1, 3, 4},
        {0, 2, 1, 5, 3, 4},
        {0, 2, 1, 6, 5, 3, 4},
        {0, 2, 1, 7, 5, 6, 3, 4},
    };
    return orders[channels - 1];
}

// Reorders `frameCount` frames of interleaved samples in place from the Vorbis order to the WAV
// order.
inline void vorbisToWavOrder(std::int16_t* samples, std::size_t frameCount, unsigned int channels)
{
    if (channels < 3 || channels == 4)
        return;
    const unsigned char* source = vorbisChannelOfWav(channels);
    std::int16_t frame[8];
    for (std::size_t f = 0; f < frameCount; ++f, samples += channels)
    {
        for (unsigned int c = 0; c < channels; ++c)
            frame[c] = samples[source[c]];
        for (unsigned int c = 0; c < channels; ++c)
            samples[c] = frame[c];
    }
}

} // namespace zk::priv
