/*
 * Checks the conversions to 16-bit samples from unsigned 8-bit values, signed integers of a given
 * width and floating point. Each test walks a table of inputs and expected results, chosen around
 * zero, the rounding ties and both ends of the range. A failed check prints its input, so the row
 * can be found.
 */
#include "audio/codecs/SampleConversion.hpp"

#include <gtest/gtest.h>

#include <limits>

using zk::priv::sampleFromBits;
using zk::priv::sampleFromFloat;
using zk::priv::sampleFromUnsigned8;

// The midpoint 128 is silence and a step is worth 256: 255 gives (255 - 128) * 256 = 32512, so the
// top value stays short of 32767.
TEST(SampleConversion, Unsigned8)
{
    const struct
    {
        unsigned char value;
        std::int16_t expected;
    } cases[] = {{0, -32768}, {1, -32512}, {127, -256}, {128, 0}, {129, 256}, {255, 32512}};
    // The braces widen the byte to int, so that a failure prints a number and not a character.
    for (const auto& c : cases)
        EXPECT_EQ(sampleFromUnsigned8(c.value), c.expected) << int{c.value};
}

// Wider samples round to the nearest, halves upwards, and the top clips; narrower ones scale.
TEST(SampleConversion, IntegersOfEveryWidth)
{
    // At 24 bits a step is 256: 128 is 0.5 and gives 1, -128 is -0.5 and gives 0. 8388480 is
    // 32767.5, which would round to 32768 and clips. At 4 bits, 7 * 4096 = 28672.
    const struct
    {
        std::int32_t value;
        unsigned int bits;
        std::int16_t expected;
    } cases[] = {
        {0, 24, 0},
        {127, 24, 0},
        {128, 24, 1},
        {-128, 24, 0},
        {-129, 24, -1},
        {8388607, 24, 32767},
        {8388480, 24, 32767},
        {8388479, 24, 32767},
        {8388223, 24, 32766},
        {-8388608, 24, -32768},
        {std::numeric_limits<std::int32_t>::max(), 32, 32767},
        {std::numeric_limits<std::int32_t>::min(), 32, -32768},
        {32768, 32, 1},
        {-32768, 32, 0},
        {-32769, 32, -1},
        {1000, 16, 1000},
        {-32768, 16, -32768},
        {7, 4, 28672},
        {-8, 4, -32768},
        {255, 12, 4080},
        {2048, 20, 128},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sampleFromBits(c.value, c.bits), c.expected) << c.value << " of " << c.bits;
}

// Floats scale by 32768 and round to the nearest, halves to even, clipping outside the range.
TEST(SampleConversion, FloatsRoundAndClip)
{
    // Ties show the even rule: 1.5 and 2.5 both give 2, and 32766.5 gives 32766. NaN becomes
    // silence.
    const struct
    {
        double value;
        std::int16_t expected;
    } cases[] = {
        {0.0, 0},
        {1.0, 32767},
        {-1.0, -32768},
        {1e30, 32767},
        {-1e30, -32768},
        {std::numeric_limits<double>::infinity(), 32767},
        {-std::numeric_limits<double>::infinity(), -32768},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {0.5 / 32768, 0},
        {1.5 / 32768, 2},
        {2.5 / 32768, 2},
        {-2.5 / 32768, -2},
        {0.75 / 32768, 1},
        {32766.5 / 32768, 32766},
        {32766.51 / 32768, 32767},
        {-32767.5 / 32768, -32768},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sampleFromFloat(c.value), c.expected) << c.value;
}
