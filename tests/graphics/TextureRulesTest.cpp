/*
 * Checks the calculations behind textures as plain functions: storage size, limits, wrap mode,
 * load areas, texture matrix and row order. The driver's abilities and limits are passed in as
 * arguments, so no window or context is needed and drivers unlike the present one can be imitated.
 * Most tests walk a table of inputs and expected results, and messages are compared through
 * captured stderr. Together the rules follow a texture's life: an area is clipped, its storage is
 * sized and checked, coordinates are mapped onto that storage, and rows are read back from it.
 */
#include "graphics/TextureRules.hpp"

#include "CapturedStderr.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

namespace
{
using zk::IntRect;
using zk::Texture;
using zk::Vector2u;

// With support for other sizes the request passes through unchanged. Without it, 50 becomes 64 and
// 129 becomes 256, while 128 is already a power of two and stays. A size of 0 gives 1, the
// smallest power.
TEST(TextureRules, StorageIsRoundedUpToPowersOfTwoOnlyWithoutSupportForOtherSizes)
{
    struct Case
    {
        unsigned int size;
        bool nonPowerOfTwo;
        // Needs 64 bits: 0x80000001 rounds up to 0x100000000, which a 32-bit value would wrap to
        // 0.
        std::uint64_t storage;
    };
    const Case cases[] = {
        {0, false, 1},
        {1, false, 1},
        {2, false, 2},
        {3, false, 4},
        {50, false, 64},
        {100, false, 128},
        {128, false, 128},
        {129, false, 256},
        {0x80000000u, false, 0x80000000u},
        {0x80000001u, false, 0x100000000u},
        {0xFFFFFFFFu, false, 0x100000000u},
        {100, true, 100},
        {50, true, 50},
        {0xFFFFFFFFu, true, 0xFFFFFFFFu},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zk::priv::textureStorageSize(c.size, c.nonPowerOfTwo), c.storage)
            << c.size << (c.nonPowerOfTwo ? " with" : " without") << " support";
}

// The maximum is inclusive and applies to width and height separately, so 4096x4096 passes and
// 10x4097 does not. With a maximum of 0 even 1x1 is refused.
TEST(TextureRules, StorageAboveTheMaximumIsRefusedWithItsSizes)
{
    struct Case
    {
        // Takes the 64-bit result of the rounding. Narrowed to 32 bits, 0x100000000 would become 0
        // and slip under the limit.
        std::uint64_t width;
        std::uint64_t height;
        unsigned int maximum;
        bool fits;
        const char* message;
    };
    const Case cases[] = {
        {4096, 4096, 4096, true, ""},
        {1, 1, 1, true, ""},
        {5000, 10, 4096, false,
         "Failed to create texture, its internal size is too high (5000x10, maximum is "
         "4096x4096)\n"},
        {10, 4097, 4096, false,
         "Failed to create texture, its internal size is too high (10x4097, maximum is "
         "4096x4096)\n"},
        {0x100000000u, 1, 16384, false,
         "Failed to create texture, its internal size is too high (4294967296x1, maximum is "
         "16384x16384)\n"},
        {1, 1, 0, false,
         "Failed to create texture, its internal size is too high (1x1, maximum is 0x0)\n"},
    };
    for (const Case& c : cases)
    {
        bool fits = false;
        const std::string message = captureStderr(
            [&]
            {
                fits = zk::priv::checkTextureStorage(c.width, c.height, c.maximum);
            });
        EXPECT_EQ(fits, c.fits) << c.width << "x" << c.height;
        // A size that fits must write nothing, hence the empty strings in the table.
        EXPECT_EQ(message, c.message);
    }
}

// The first argument asks for repetition and wins whatever the second says. The second tells
// whether edge clamping is available and decides between the two clamp modes.
TEST(TextureRules, WrapModeRepeatsOrClampsAsTheDriverCan)
{
    EXPECT_EQ(zk::priv::textureWrapMode(true, true), zk::priv::GlRepeat);
    EXPECT_EQ(zk::priv::textureWrapMode(true, false), zk::priv::GlRepeat);
    EXPECT_EQ(zk::priv::textureWrapMode(false, true), zk::priv::GlClampToEdge);
    EXPECT_EQ(zk::priv::textureWrapMode(false, false), zk::priv::GlClamp);
}

// The calls share one flag and their order matters: the two silent ones come first to show that
// they leave the flag unset, then one that warns and sets it, then a repeat that the flag
// silences.
TEST(TextureRules, MissingEdgeClampIsReportedOncePerFlagAndOnlyForClampedTextures)
{
    const std::string warning = "OpenGL extension SGIS_texture_edge_clamp unavailable\n"
                                "Artifacts may occur along texture edges\n"
                                "Ensure that hardware acceleration is enabled if available\n";
    bool warned = false;
    EXPECT_EQ(captureStderr(
                  [&]
                  {
                      zk::priv::warnIfNoEdgeClamp(true, false, warned);
                  }),
              "");
    EXPECT_EQ(captureStderr(
                  [&]
                  {
                      zk::priv::warnIfNoEdgeClamp(false, true, warned);
                  }),
              "");
    // Had a silent call set the flag, the real warning below would be lost.
    EXPECT_FALSE(warned);
    EXPECT_EQ(captureStderr(
                  [&]
                  {
                      zk::priv::warnIfNoEdgeClamp(false, false, warned);
                  }),
              warning);
    EXPECT_TRUE(warned);
    EXPECT_EQ(captureStderr(
                  [&]
                  {
                      zk::priv::warnIfNoEdgeClamp(false, false, warned);
                  }),
              "");

    // A fresh flag brings the warning back, so the memory of having warned lies in the caller's
    // flag and not in the function.
    bool otherFlag = false;
    EXPECT_EQ(captureStderr(
                  [&]
                  {
                      zk::priv::warnIfNoEdgeClamp(false, false, otherFlag);
                  }),
              warning);
}

// Tests two functions on the same areas: one tells whether the whole image is meant, the other
// cuts the area to the image. An area with zero width or height stands for the whole image.
TEST(TextureRules, LoadAreasAreTheWholeImageOrClippedToIt)
{
    struct Case
    {
        IntRect area;
        bool whole;
        // The start is moved to 0 first and the size limited afterwards, so a negative start does
        // not shorten the area: left -5 with width 20 gives left 0 and still width 20. On the far
        // side, left 60 with width 10 leaves 64 - 60 = 4.
        IntRect clipped;
    };
    // A 64 x 64 image.
    const Case cases[] = {
        {IntRect(), true, IntRect()},
        {IntRect(10, 10, 0, 5), true, IntRect(10, 10, 0, 0)},
        {IntRect(10, 10, 5, 0), true, IntRect(10, 10, 0, 0)},
        {IntRect(-5, -5, 100, 100), true, IntRect(0, 0, 64, 64)},
        {IntRect(0, 0, 64, 64), true, IntRect(0, 0, 64, 64)},
        {IntRect(0, 0, 63, 64), false, IntRect(0, 0, 63, 64)},
        {IntRect(60, 60, 10, 10), false, IntRect(60, 60, 4, 4)},
        {IntRect(10, 20, 8, 6), false, IntRect(10, 20, 8, 6)},
        {IntRect(-5, 10, 20, 20), false, IntRect(0, 10, 20, 20)},
        {IntRect(1, -3, 100, 30), false, IntRect(1, 0, 63, 30)},
        // Beyond the image, or with a negative size: nothing of it is inside.
        {IntRect(70, 0, 10, 10), false, IntRect(70, 0, 0, 10)},
        {IntRect(64, 64, 5, 5), false, IntRect(64, 64, 0, 0)},
        {IntRect(5, 5, -3, 10), false, IntRect(5, 5, 0, 10)},
        // Sums beyond the int range do not wrap.
        {IntRect(10, 10, INT_MAX, 5), false, IntRect(10, 10, 54, 5)},
        {IntRect(INT_MAX, 0, INT_MAX, 5), false, IntRect(INT_MAX, 0, 0, 5)},
    };
    for (const Case& c : cases)
    {
        const IntRect& a = c.area;
        EXPECT_EQ(zk::priv::coversWholeImage(a, 64, 64), c.whole)
            << a.left << ", " << a.top << ", " << a.width << ", " << a.height;
        // Zero-sized areas mean the whole image and are not passed to the clipping, so the clipped
        // value in their rows is not checked.
        if (a.width != 0 && a.height != 0)
        {
            const IntRect clipped = zk::priv::clipLoadArea(a, 64, 64);
            EXPECT_EQ(clipped.left, c.clipped.left) << a.left << ", " << a.top;
            EXPECT_EQ(clipped.top, c.clipped.top) << a.left << ", " << a.top;
            EXPECT_EQ(clipped.width, c.clipped.width) << a.left << ", " << a.top;
            EXPECT_EQ(clipped.height, c.clipped.height) << a.left << ", " << a.top;
        }
    }
}

// (s, t) through a column-major texture matrix.
std::pair<float, float> mapCoordinates(const std::array<float, 16>& m, float s, float t)
{
    // Column-major order puts the s column in elements 0 and 1, the t column in 4 and 5 and the
    // translation in 12 and 13. The third coordinate is taken as 0 and the fourth as 1, so their
    // other terms drop out.
    return {m[0] * s + m[4] * t + m[12], m[1] * s + m[5] * t + m[13]};
}

// Pixel coordinates are divided by the storage size, not the image size: x = 64 gives 64 / 128 =
// 0.5. A flipped texture measures t back from the last used row, so y = 10 gives (50 - 10) / 64.
// Normalised coordinates keep their scale, and when flipped t becomes 50 / 64 - t.
TEST(TextureRules, TextureMatrixMapsCoordinatesOntoTheUsedStorage)
{
    struct Case
    {
        Texture::CoordinateType type;
        bool flipped;
        float s, t;
        float mappedS, mappedT;
    };
    // 100 x 50 pixels in 128 x 64 storage.
    const Case cases[] = {
        {Texture::PixelCoordinates, false, 0.f, 0.f, 0.f, 0.f},
        {Texture::PixelCoordinates, false, 100.f, 50.f, 100.f / 128, 50.f / 64},
        {Texture::PixelCoordinates, false, 64.f, 16.f, 0.5f, 0.25f},
        {Texture::PixelCoordinates, true, 0.f, 0.f, 0.f, 50.f / 64},
        {Texture::PixelCoordinates, true, 100.f, 50.f, 100.f / 128, 0.f},
        {Texture::PixelCoordinates, true, 32.f, 10.f, 0.25f, 40.f / 64},
        {Texture::NormalizedCoordinates, true, 0.f, 0.f, 0.f, 50.f / 64},
        {Texture::NormalizedCoordinates, true, 1.f, 0.5f, 1.f, 50.f / 64 - 0.5f},
        {Texture::NormalizedCoordinates, false, 0.3f, 0.7f, 0.3f, 0.7f},
    };
    for (const Case& c : cases)
    {
        const auto matrix =
            zk::priv::textureMatrix(c.type, Vector2u(100, 50), Vector2u(128, 64), c.flipped);
        const auto [s, t] = mapCoordinates(matrix, c.s, c.t);
        EXPECT_FLOAT_EQ(s, c.mappedS) << c.s << ", " << c.t << (c.flipped ? " flipped" : "");
        EXPECT_FLOAT_EQ(t, c.mappedT) << c.s << ", " << c.t << (c.flipped ? " flipped" : "");
        // Only the s and t scales and the t translation ever differ from the identity.
        for (int i : {1, 2, 3, 4, 6, 7, 8, 9, 11, 12, 14})
            EXPECT_EQ(matrix[i], 0.f) << i;
        // The third and fourth coordinates pass through unchanged.
        EXPECT_EQ(matrix[10], 1.f);
        EXPECT_EQ(matrix[15], 1.f);
    }
}

TEST(TextureRules, ReadBackTakesTheUsedRowsTopFirst)
{
    // 3 x 2 pixels in 4 x 4 storage; each storage byte tells its row and column.
    std::vector<unsigned char> storage(4 * 4 * 4);
    // A row takes 4 texels of 4 bytes, 16 in all. Row 3 would reach 300 to 315 and wraps to 44 to
    // 59, which still overlaps no other row, so each byte identifies its origin.
    for (std::size_t i = 0; i < storage.size(); ++i)
        storage[i] = static_cast<unsigned char>((i / 16) * 100 + i % 16);

    // Takes 12 of the 16 bytes: the 3 used pixels without the unused fourth column.
    const auto rowOf = [&](unsigned int row)
    {
        return std::vector<unsigned char>(storage.begin() + row * 16,
                                          storage.begin() + row * 16 + 12);
    };
    for (bool flipped : {false, true})
    {
        // The destination is packed tightly, 3 pixels to a row with no padding, 24 bytes in all.
        std::vector<unsigned char> image(3 * 2 * 4, 0);
        zk::priv::copyStorageRows(storage.data(), Vector2u(4, 4), Vector2u(3, 2), flipped,
                                  image.data());
        const std::vector<unsigned char> top(image.begin(), image.begin() + 12);
        const std::vector<unsigned char> bottom(image.begin() + 12, image.end());
        // When flipped, the top image row is storage row 1, the last used one, and not row 3 at
        // the end of the storage.
        EXPECT_EQ(top, rowOf(flipped ? 1 : 0)) << (flipped ? "flipped" : "");
        EXPECT_EQ(bottom, rowOf(flipped ? 0 : 1)) << (flipped ? "flipped" : "");
    }
}

} // namespace
