#pragma once

// How samples of other formats become the 16-bit samples every decoder gives:
// - unsigned 8-bit: the offset of 128 taken away, then scaled by 256 (exact);
// - signed integers wider than 16 bits: rounded to the nearest 16-bit value (halves upwards),
//   the largest ones clipped to 32767;
// - signed integers narrower than 16 bits (FLAC's 4 to 15): scaled up, exact;
// - floating point: scaled by 32768, rounded to the nearest integer (halves to even), clipped
//   to -32768..32767; not-a-number gives 0.

#include <cmath>
#include <cstdint>
#include <cstring>

namespace zk::priv
{

// Whether the machine stores the low byte of a number first.
inline bool hostIsLittleEndian()
{
    const std::uint16_t probe = 1;
    unsigned char first;
    std::memcpy(&first, &probe, 1);
    return first == 1;
}

inline std::int16_t sampleFromUnsigned8(unsigned char value)
{
    return static_cast<std::int16_t>((int{value} - 128) * 256);
}

// A signed sample of `bits` bits (1 to 32) held in an int32.
inline std::int16_t sampleFromBits(std::int32_t value, unsigned int bits)
{
    if (bits <= 16)
        return static_cast<std::int16_t>(value * (std::int32_t{1} << (16 - bits)));
    const unsigned int shift = bits - 16;
    // Arithmetic shifts on a 64-bit value: no overflow, and floor division for negatives.
    const std::int64_t rounded = (std::int64_t{value} + (std::int64_t{1} << (shift - 1))) >> shift;
    return static_cast<std::int16_t>(rounded > 32767 ? 32767 : rounded);
}

inline std::int16_t sampleFromFloat(double value)
{
    if (!(value == value))
        return 0;
    const double scaled = value * 32768.0;
    if (scaled >= 32767.0)
        return 32767;
    if (scaled <= -32768.0)
        return -32768;
    return static_cast<std::int16_t>(std::lrint(scaled));
}

} // namespace zk::priv
