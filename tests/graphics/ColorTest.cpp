/*
 * Checks zk::Color: its construction, named constants, 32-bit packing, comparison and saturating
 * arithmetic. Most results pass through channelsAre, which compares the channels as plain integers
 * and so doesn't depend on the colour's own operator==. Size and compile-time packing are checked
 * while building, the rest at run time. The expected numbers are written out by hand rather than
 * computed, so they fix the rounding and clamping rules as well as the channel order.
 */
#include <zk/Color.hpp>

#include <gtest/gtest.h>

#include <cstdint>

using zk::Color;

namespace
{

// Read during the program's dynamic initialisation, before main: the named colours must
// already hold their values whatever order the initialisers run in.
const Color redSeenBeforeMain = Color::Red;

::testing::AssertionResult channelsAre(Color color, int r, int g, int b, int a)
{
    if (color.r == r && color.g == g && color.b == b && color.a == a)
        return ::testing::AssertionSuccess();
    // The channels are widened to int because a stream would print an 8-bit value as a character.
    return ::testing::AssertionFailure()
           << "got (" << int{color.r} << ", " << int{color.g} << ", " << int{color.b} << ", "
           << int{color.a} << "), expected (" << r << ", " << g << ", " << b << ", " << a << ")";
}

} // namespace

static_assert(sizeof(Color) == 4, "four 8-bit channels with nothing between them");
// Needs both the packing constructor and toInteger to stay constexpr; losing either stops the
// build.
static_assert(Color(0x11223344u).toInteger() == 0x11223344u, "packing is a constant expression");

TEST(Color, Construction)
{
    EXPECT_TRUE(channelsAre(Color(), 0, 0, 0, 255));
    EXPECT_TRUE(channelsAre(Color(1, 2, 3, 4), 1, 2, 3, 4));
    // Without a fourth argument alpha must be 255, that is, opaque.
    EXPECT_TRUE(channelsAre(Color(1, 2, 3), 1, 2, 3, 255));
}

TEST(Color, NamedColors)
{
    struct Case
    {
        const char* name;
        Color color;
        int r, g, b, a;
    };
    // Transparent and Black differ only in alpha, so the alpha column is what tells them apart.
    const Case cases[] = {
        {"Black", Color::Black, 0, 0, 0, 255},
        {"White", Color::White, 255, 255, 255, 255},
        {"Red", Color::Red, 255, 0, 0, 255},
        {"Green", Color::Green, 0, 255, 0, 255},
        {"Blue", Color::Blue, 0, 0, 255, 255},
        {"Yellow", Color::Yellow, 255, 255, 0, 255},
        {"Magenta", Color::Magenta, 255, 0, 255, 255},
        {"Cyan", Color::Cyan, 0, 255, 255, 255},
        {"Transparent", Color::Transparent, 0, 0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(channelsAre(c.color, c.r, c.g, c.b, c.a)) << c.name;
    EXPECT_TRUE(channelsAre(redSeenBeforeMain, 255, 0, 0, 255));
}

TEST(Color, Packing)
{
    struct Case
    {
        std::uint32_t packed;
        int r, g, b, a;
    };
    // Red sits in the highest byte and alpha in the lowest: 0xFF000080 is red 255, alpha 128. The
    // four different bytes of 0x11223344 reveal any swapped channels, which 0 and 0xFFFFFFFF
    // can't.
    const Case cases[] = {
        {0x11223344u, 0x11, 0x22, 0x33, 0x44}, {0x00000000u, 0, 0, 0, 0},
        {0xFFFFFFFFu, 255, 255, 255, 255},     {0xFF000080u, 255, 0, 0, 128},
        {0x000000FFu, 0, 0, 0, 255},
    };
    for (const Case& c : cases)
    {
        const Color color(c.packed);
        EXPECT_TRUE(channelsAre(color, c.r, c.g, c.b, c.a)) << std::hex << c.packed;
        // Packing again must return the very number the colour was made from.
        EXPECT_EQ(color.toInteger(), c.packed) << std::hex << c.packed;
    }
    EXPECT_EQ(Color::Red.toInteger(), 0xFF0000FFu);
}

TEST(Color, Comparison)
{
    EXPECT_TRUE(Color(1, 2, 3, 4) == Color(1, 2, 3, 4));
    EXPECT_FALSE(Color(1, 2, 3, 4) != Color(1, 2, 3, 4));
    // Any single channel makes two colours different.
    const Color base(10, 20, 30, 40);
    const Color others[] = {Color(11, 20, 30, 40), Color(10, 21, 30, 40), Color(10, 20, 31, 40),
                            Color(10, 20, 30, 41)};
    for (const Color& other : others)
    {
        // Both operators are asked, since one could be right while the other ignores a channel.
        EXPECT_FALSE(base == other);
        EXPECT_TRUE(base != other);
    }
}

TEST(Color, SaturatingArithmetic)
{
    struct Case
    {
        const char* what;
        Color result;
        int r, g, b, a;
    };
    // Alpha follows the same rules as the other channels. Sums stop at 255: 255 + 1 stays 255
    // instead of wrapping to 0. Products are x * y / 255 with the fraction dropped: 128 x 128
    // gives 16384 / 255 = 64.25, so 64, and 254 x 1 gives 0 where rounding would give 1.
    // Multiplying by white must change nothing, which a division by 256 would break: 12 would
    // become 11.
    const Case cases[] = {
        {"sum clamps at 255", Color(200, 100, 50, 255) + Color(100, 200, 250, 1), 255, 255, 255,
         255},
        {"sum below 255", Color(1, 2, 3, 4) + Color(10, 20, 30, 40), 11, 22, 33, 44},
        {"difference clamps at 0", Color(10, 20, 30, 40) - Color(20, 10, 40, 30), 0, 10, 0, 10},
        {"product truncates", Color(255, 128, 1, 0) * Color(255, 255, 254, 255), 255, 128, 0, 0},
        {"product 254 x 1", Color(254, 254, 254, 254) * Color(1, 1, 1, 1), 0, 0, 0, 0},
        {"product by white", Color(12, 34, 56, 78) * Color::White, 12, 34, 56, 78},
        {"product 128 x 128", Color(128, 128, 128, 128) * Color(128, 128, 128, 128), 64, 64, 64,
         64},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(channelsAre(c.result, c.r, c.g, c.b, c.a)) << c.what;
}

TEST(Color, CompoundAssignmentStoresAndReturnsTheLeftOperand)
{
    Color color(200, 100, 50, 255);
    // Comparing addresses shows that the operator returns the left operand itself and not a copy.
    // The steps build on each other, each starting from the colour the previous one stored.
    Color& sum = (color += Color(100, 200, 250, 1));
    EXPECT_EQ(&sum, &color);
    EXPECT_TRUE(channelsAre(color, 255, 255, 255, 255));

    // From 255 in every channel: 255 - 55 = 200, 255 - 255 = 0, 255 - 0 = 255 and 255 - 5 = 250.
    Color& difference = (color -= Color(55, 255, 0, 5));
    EXPECT_EQ(&difference, &color);
    EXPECT_TRUE(channelsAre(color, 200, 0, 255, 250));

    // Red is 200 * 128 / 255 = 100.39, cut to 100; blue is 255 * 1 / 255 = 1; alpha times 255
    // keeps its 250.
    Color& product = (color *= Color(128, 255, 1, 255));
    EXPECT_EQ(&product, &color);
    EXPECT_TRUE(channelsAre(color, 100, 0, 1, 250));
}
