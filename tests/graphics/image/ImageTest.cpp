/*
 * Checks how zk::Image creates, copies, moves, masks, blends and flips pixels held in memory,
 * without reading a picture from disk. Tests that need recognisable content start from
 * patternImage, whose pixels encode their own coordinates, so the expected colour at any place can
 * be recomputed with patternColor rather than stored. Colours are compared through sameColor,
 * which reports the channels on a mismatch, and emptiness through isEmpty, which also checks the
 * message on stderr. The tests share no state: each builds its own images, and captureStderr wraps
 * the calls whose messages, or silence, matter.
 */
#include <zk/Image.hpp>

#include "graphics/CapturedStderr.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

using zk::Color;
using zk::Image;
using zk::IntRect;

namespace
{

::testing::AssertionResult sameColor(Color actual, Color expected)
{
    if (actual == expected)
        return ::testing::AssertionSuccess();
    // The channels are widened to int because a stream prints an unsigned char as a character, not
    // as a number.
    return ::testing::AssertionFailure()
           << "got (" << int{actual.r} << ", " << int{actual.g} << ", " << int{actual.b} << ", "
           << int{actual.a} << "), expected (" << int{expected.r} << ", " << int{expected.g} << ", "
           << int{expected.b} << ", " << int{expected.a} << ")";
}

// A colour that differs for every pixel of images up to 64 x 64.
Color patternColor(unsigned int x, unsigned int y, unsigned char tag)
{
    // Red holds the column and green the row: x = 3, y = 2 gives (13, 10, tag, 255). From 64 on
    // the cast wraps, so column 64 would repeat column 0. The tag in blue tells apart two images
    // with the same coordinates, and alpha 255 keeps the pattern opaque, which the blending cases
    // of the copy test depend on.
    return Color(static_cast<unsigned char>(x * 4 + 1), static_cast<unsigned char>(y * 4 + 2), tag,
                 255);
}

Image patternImage(unsigned int width, unsigned int height, unsigned char tag)
{
    Image image;
    // The size has to be set before setPixel has any pixels to write to; the fill colour is then
    // overwritten everywhere.
    image.create(width, height, Color());
    for (unsigned int y = 0; y < height; ++y)
        for (unsigned int x = 0; x < width; ++x)
            image.setPixel(x, y, patternColor(x, y, tag));
    return image;
}

// An image counts as empty when its size is 0 x 0, its pixel pointer is null and asking for that
// pointer prints the message exactly once. The size is tested first, so the pointer of a non-empty
// image is not requested. A non-null pointer is reported by the inner EXPECT_EQ as a failure of
// its own, not through the returned value.
bool isEmpty(const Image& image)
{
    return image.getSize() == zk::Vector2u(0, 0) &&
           captureStderr(
               [&]
               {
                   EXPECT_EQ(image.getPixelsPtr(), nullptr);
               }) == "Trying to access the pixels of an empty image\n";
}

} // namespace

TEST(Image, DefaultImageIsEmpty)
{
    EXPECT_TRUE(isEmpty(Image()));
}

TEST(Image, CreateFillsEveryPixel)
{
    Image image;
    image.create(2, 2, Color(10, 20, 30, 40));
    // Stops the test on a wrong size, as the memcmp below reads 16 bytes and would run past a
    // smaller array.
    ASSERT_EQ(image.getSize(), zk::Vector2u(2, 2));
    const unsigned char expected[] = {10, 20, 30, 40, 10, 20, 30, 40,
                                      10, 20, 30, 40, 10, 20, 30, 40};
    EXPECT_EQ(std::memcmp(image.getPixelsPtr(), expected, sizeof(expected)), 0);

    // Growing fills the new pixels too.
    image.create(3, 5, Color(1, 2, 3, 4));
    for (unsigned int y = 0; y < 5; ++y)
        for (unsigned int x = 0; x < 3; ++x)
            EXPECT_TRUE(sameColor(image.getPixel(x, y), Color(1, 2, 3, 4))) << x << ", " << y;
}

TEST(Image, CreateCopiesThePixelBytes)
{
    const unsigned char bytes[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                   13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
    Image image;
    image.create(3, 2, bytes);
    ASSERT_EQ(image.getSize(), zk::Vector2u(3, 2));
    EXPECT_EQ(std::memcmp(image.getPixelsPtr(), bytes, sizeof(bytes)), 0);
    // Pixel (1, 1) of a 3-wide image is number 1 + 1 * 3 = 4, so its bytes start at offset 16,
    // where the array holds 17 to 20.
    EXPECT_TRUE(sameColor(image.getPixel(1, 1), Color(17, 18, 19, 20)));
}

TEST(Image, CreateWithAZeroSizeOrNoPixelsGivesAnEmptyImage)
{
    const unsigned char bytes[16] = {};
    struct Case
    {
        unsigned int width;
        unsigned int height;
        bool nullPointer;
    };
    // The pointer matters only to the overload taking pixels. In the last case the size is valid
    // but the pointer is null: the colour image becomes 2 x 2 while the pixel image becomes empty.
    // A zero in either dimension must give 0 x 0, not a size such as 0 x 5.
    const Case cases[] = {
        {0, 5, false}, {5, 0, false}, {0, 0, false}, {0, 5, true}, {5, 0, true}, {2, 2, true},
    };
    for (const Case& c : cases)
    {
        // Made empty from a non-empty image, silently.
        Image colorImage = patternImage(4, 4, 0);
        Image pixelImage = patternImage(4, 4, 0);
        const std::string output = captureStderr(
            [&]
            {
                colorImage.create(c.width, c.height, Color::Red);
                pixelImage.create(c.width, c.height, c.nullPointer ? nullptr : bytes);
            });
        EXPECT_EQ(output, "");
        if (c.width == 0 || c.height == 0)
            EXPECT_TRUE(isEmpty(colorImage)) << c.width << " x " << c.height;
        else
            EXPECT_EQ(colorImage.getSize(), zk::Vector2u(c.width, c.height));
        EXPECT_TRUE(isEmpty(pixelImage)) << c.width << " x " << c.height;
    }
}

TEST(Image, EmptyImagePixelsMessageComesWithEveryCall)
{
    Image image;
    image.create(0, 5, Color::Red);
    const std::string output = captureStderr(
        [&]
        {
            EXPECT_EQ(image.getPixelsPtr(), nullptr);
            EXPECT_EQ(image.getPixelsPtr(), nullptr);
        });
    // The message is expected twice, so it must not be limited to the first call on an image.
    EXPECT_EQ(output, "Trying to access the pixels of an empty image\n"
                      "Trying to access the pixels of an empty image\n");
}

// The byte count is width * height * 4. For 2^31 x 2^31 it is 2^64, which wraps to 0 in 64 bits,
// so a check made after multiplying would miss it. For 2^31 x 2^30 it is 2^63, which fits an
// unsigned 64-bit number but is one more than the largest signed one.
TEST(Image, CreateRefusesASizeWhoseByteCountDoesNotFit)
{
    struct Case
    {
        unsigned int width;
        unsigned int height;
        const char* message;
    };
    // Byte counts of 2^66 - ..., 2^64 and 2^63: beyond what an array can hold, so nothing is
    // allocated.
    const Case cases[] = {
        {4294967295u, 4294967295u,
         "Failed to create an image of 4294967295x4294967295 pixels, its size does not fit in "
         "memory\n"},
        {2147483648u, 2147483648u,
         "Failed to create an image of 2147483648x2147483648 pixels, its size does not fit in "
         "memory\n"},
        {2147483648u, 1073741824u,
         "Failed to create an image of 2147483648x1073741824 pixels, its size does not fit in "
         "memory\n"},
    };
    // Only four bytes stand behind the pointer, so the size has to be refused before any pixel is
    // read from it.
    const unsigned char bytes[4] = {};
    for (const Case& c : cases)
    {
        Image colorImage = patternImage(3, 3, 0);
        Image pixelImage = patternImage(3, 3, 0);
        EXPECT_EQ(captureStderr(
                      [&]
                      {
                          colorImage.create(c.width, c.height, Color::Red);
                      }),
                  c.message);
        EXPECT_EQ(captureStderr(
                      [&]
                      {
                          pixelImage.create(c.width, c.height, bytes);
                      }),
                  c.message);
        // A refused size doesn't leave the earlier 3 x 3 pixels in place: both images end up
        // empty.
        EXPECT_TRUE(isEmpty(colorImage));
        EXPECT_TRUE(isEmpty(pixelImage));
    }
}

TEST(Image, PixelsAreStoredRowByRow)
{
    Image image;
    image.create(5, 3, Color());
    image.setPixel(3, 2, Color(11, 22, 33, 44));
    // Row 2 of a 5-wide image starts at pixel 10, so (3, 2) is pixel 13, at byte 52. The image
    // isn't square, so storage by columns would put it elsewhere, at pixel 3 * 3 + 2 = 11.
    const unsigned char* pixel = image.getPixelsPtr() + (3 + 2 * 5) * 4;
    EXPECT_EQ(pixel[0], 11);
    EXPECT_EQ(pixel[1], 22);
    EXPECT_EQ(pixel[2], 33);
    EXPECT_EQ(pixel[3], 44);
    EXPECT_TRUE(sameColor(image.getPixel(3, 2), Color(11, 22, 33, 44)));
    EXPECT_TRUE(sameColor(image.getPixel(2, 3 - 1), Color()));
}

TEST(Image, CopiesAreIndependent)
{
    Image original = patternImage(4, 3, 7);
    Image copy = original;
    copy.setPixel(1, 1, Color::Transparent);
    EXPECT_TRUE(sameColor(original.getPixel(1, 1), patternColor(1, 1, 7)));
    EXPECT_TRUE(sameColor(copy.getPixel(1, 1), Color::Transparent));
    original = copy;
    EXPECT_TRUE(sameColor(original.getPixel(1, 1), Color::Transparent));

    // Into an image of another size, and from an empty one.
    Image other = patternImage(2, 5, 9);
    // The target goes from 2 x 5 to 4 x 3, so both its size and its pixel count have to change.
    // Pixel (3, 2), read below, lies outside the old width.
    other = original;
    ASSERT_EQ(other.getSize(), zk::Vector2u(4, 3));
    EXPECT_TRUE(sameColor(other.getPixel(3, 2), patternColor(3, 2, 7)));
    other = Image();
    EXPECT_TRUE(isEmpty(other));
}

TEST(Image, MovesTakeThePixelsAndLeaveTheSourceEmpty)
{
    Image source = patternImage(4, 3, 7);
    // Taken before the move, so that the same address afterwards proves the array changed hands
    // instead of being copied.
    const unsigned char* const array = source.getPixelsPtr();
    Image moved = std::move(source);
    EXPECT_EQ(moved.getPixelsPtr(), array);
    EXPECT_TRUE(isEmpty(source));

    Image assigned = patternImage(2, 2, 1);
    assigned = std::move(moved);
    EXPECT_EQ(assigned.getSize(), zk::Vector2u(4, 3));
    EXPECT_TRUE(sameColor(assigned.getPixel(3, 2), patternColor(3, 2, 7)));
    // The moved-from image is read on purpose: being empty after a move is part of what is tested,
    // for assignment as for construction.
    EXPECT_TRUE(isEmpty(moved));
}

TEST(Image, MaskMatchesAllFourChannels)
{
    const Color magenta(255, 0, 255, 255);
    Image image;
    // Pixel 0 matches the mask colour exactly, pixel 1 differs from it only in alpha and pixel 2
    // only by one in blue, so a comparison that skipped a channel or allowed a margin would change
    // one of the last two.
    image.create(3, 1, magenta);
    image.setPixel(1, 0, Color(255, 0, 255, 128));
    image.setPixel(2, 0, Color(255, 0, 254, 255));

    image.createMaskFromColor(magenta, 0);
    EXPECT_TRUE(sameColor(image.getPixel(0, 0), Color(255, 0, 255, 0)));
    EXPECT_TRUE(sameColor(image.getPixel(1, 0), Color(255, 0, 255, 128)));
    EXPECT_TRUE(sameColor(image.getPixel(2, 0), Color(255, 0, 254, 255)));

    // The pixel made transparent no longer matches the opaque colour.
    image.createMaskFromColor(magenta, 77);
    EXPECT_TRUE(sameColor(image.getPixel(0, 0), Color(255, 0, 255, 0)));
    // Given with its present alpha of 0 the pixel matches again, and its alpha goes up to 77: the
    // mask sets the alpha, it doesn't only lower it.
    image.createMaskFromColor(Color(255, 0, 255, 0), 77);
    EXPECT_TRUE(sameColor(image.getPixel(0, 0), Color(255, 0, 255, 77)));

    Image empty;
    EXPECT_EQ(captureStderr(
                  [&]
                  {
                      empty.createMaskFromColor(magenta, 0);
                  }),
              "");
}

TEST(Image, CopyClipsTheRectangleToBothImages)
{
    // The expected block: destination pixels [destX, destX + width) x [destY, destY + height)
    // come from the source from (left, top) on; every other pixel keeps its value.
    struct Case
    {
        const char* name;
        unsigned int sourceWidth, sourceHeight, destWidth, destHeight;
        unsigned int destX, destY;
        IntRect rect;
        int left, top, width, height;
    };
    const unsigned int lastColumn = 4294967295u;
    // Each row gives the image sizes, the destination position and the rectangle, then the block
    // expected after clipping. A zero width or height selects the whole source and ignores left
    // and top. A negative left or top moves to 0 without shortening the block: left -5 with width
    // 3 still copies columns 0 to 2. With destX at 4294967295, adding the width of 10 in 32 bits
    // would wrap to 9 and look as if it lay inside the image.
    const Case cases[] = {
        {"zero width takes the whole source", 4, 3, 6, 5, 1, 1, {2, 1, 0, 2}, 0, 0, 4, 3},
        {"zero height takes the whole source", 4, 3, 6, 5, 2, 0, {2, 1, 3, 0}, 0, 0, 4, 3},
        {"left -5 starts at column 0", 10, 10, 10, 10, 0, 0, {-5, 0, 3, 2}, 0, 0, 3, 2},
        {"top -2 starts at row 0", 10, 10, 10, 10, 1, 2, {1, -2, 4, 4}, 1, 0, 4, 4},
        {"destX at the width copies nothing", 10, 10, 10, 10, 10, 0, {}, 0, 0, 0, 0},
        {"destY past the height copies nothing", 10, 10, 10, 10, 0, 11, {}, 0, 0, 0, 0},
        {"destX near 2^32 copies nothing", 10, 10, 10, 10, lastColumn, 0, {}, 0, 0, 0, 0},
        {"destY near 2^32 copies nothing", 10, 10, 10, 10, 0, lastColumn - 3, {}, 0, 0, 0, 0},
        {"10x10 at (5, 5) fills the bottom right", 10, 10, 10, 10, 5, 5, {}, 0, 0, 5, 5},
        {"left 8 width 10 copies two columns", 10, 10, 10, 10, 0, 0, {8, 0, 10, 10}, 8, 0, 2, 10},
        {"oversized rectangle is the source", 4, 3, 6, 5, 0, 1, {0, 0, 50, 50}, 0, 0, 4, 3},
        {"inner rectangle", 6, 5, 8, 8, 3, 2, {1, 2, 3, 2}, 1, 2, 3, 2},
        {"left past the source copies nothing", 10, 10, 10, 10, 0, 0, {12, 0, 5, 5}, 0, 0, 0, 0},
        {"negative width copies nothing", 10, 10, 10, 10, 0, 0, {2, 2, -3, 4}, 0, 0, 0, 0},
        {"source larger than the destination", 9, 9, 4, 3, 1, 1, {}, 0, 0, 3, 2},
    };

    for (const Case& c : cases)
        for (bool applyAlpha : {false, true})
        {
            // Opaque source pixels: blending gives the same result as replacing.
            const Image source = patternImage(c.sourceWidth, c.sourceHeight, 1);
            Image dest = patternImage(c.destWidth, c.destHeight, 2);
            const std::string output = captureStderr(
                [&]
                {
                    dest.copy(source, c.destX, c.destY, c.rect, applyAlpha);
                });
            EXPECT_EQ(output, "") << c.name;

            // A signed 64-bit value holds every destX and destY, so the sums and differences with
            // the int fields below neither wrap nor turn unsigned.
            const long long blockX = c.destX;
            const long long blockY = c.destY;
            // Ends both loops at the first wrong pixel, so a broken case reports one failure
            // rather than one for each pixel.
            bool same = true;
            for (unsigned int y = 0; y < c.destHeight && same; ++y)
                for (unsigned int x = 0; x < c.destWidth && same; ++x)
                {
                    const bool inside =
                        x >= blockX && x < blockX + c.width && y >= blockY && y < blockY + c.height;
                    // Inside the block, the distance from its corner is added to the source
                    // corner. For the inner rectangle, destination (4, 3) is one right of and one
                    // below (3, 2), so it shows source pixel (2, 3).
                    const Color expected =
                        inside ? patternColor(static_cast<unsigned int>(x - blockX + c.left),
                                              static_cast<unsigned int>(y - blockY + c.top), 1)
                               : patternColor(x, y, 2);
                    same = sameColor(dest.getPixel(x, y), expected);
                    EXPECT_TRUE(sameColor(dest.getPixel(x, y), expected))
                        << c.name << (applyAlpha ? " (blending)" : "") << " at " << x << ", " << y;
                }
        }
}

TEST(Image, CopyWithinOneImageReadsThePixelsAsTheyWere)
{
    for (bool applyAlpha : {false, true})
    {
        Image image = patternImage(6, 5, 4);
        // The source block, columns 0 to 3 and rows 0 to 2, overlaps the target, columns 1 to 4
        // and rows 1 to 3. A plain forward copy would overwrite (1, 1) with (0, 0) and later read
        // it back for (2, 2), spreading the first pixel down the diagonal.
        image.copy(image, 1, 1, IntRect(0, 0, 4, 3), applyAlpha);
        for (unsigned int y = 0; y < 5; ++y)
            for (unsigned int x = 0; x < 6; ++x)
            {
                const bool inside = x >= 1 && x < 5 && y >= 1 && y < 4;
                const Color expected =
                    inside ? patternColor(x - 1, y - 1, 4) : patternColor(x, y, 4);
                EXPECT_TRUE(sameColor(image.getPixel(x, y), expected)) << x << ", " << y;
            }
    }
}

TEST(Image, CopyWithAnEmptyImageDoesNothing)
{
    Image empty;
    Image image = patternImage(3, 3, 5);
    const std::string output = captureStderr(
        [&]
        {
            // An empty source leaves the destination alone, even when the rectangle asks for 2 x 2
            // pixels, and an empty destination does not grow to take the source.
            image.copy(empty, 0, 0);
            empty.copy(image, 0, 0);
            image.copy(empty, 0, 0, IntRect(0, 0, 2, 2), true);
        });
    EXPECT_EQ(output, "");
    EXPECT_EQ(empty.getSize(), zk::Vector2u(0, 0));
    for (unsigned int y = 0; y < 3; ++y)
        for (unsigned int x = 0; x < 3; ++x)
            EXPECT_TRUE(sameColor(image.getPixel(x, y), patternColor(x, y, 5)));
}

TEST(Image, CopyBlendsByTheSourceAlpha)
{
    struct Case
    {
        Color source;
        Color dest;
        bool applyAlpha;
        Color expected;
    };
    // Colour is (source * alpha + dest * (255 - alpha)) / 255 and alpha is alpha + dest alpha *
    // (255 - alpha) / 255, both cut down to whole numbers: 23100 / 255 is 90.6 and gives 90. The
    // destination's own alpha does not weight its colour, so 255 at alpha 128 over transparent
    // black gives 128. Source alpha 1 with colour 1 gives colour 0 but alpha 1.
    const Case cases[] = {
        {{255, 0, 0, 128}, {0, 0, 0, 0}, true, {128, 0, 0, 128}},
        {{10, 20, 30, 0}, {40, 50, 60, 70}, true, {40, 50, 60, 70}},
        {{10, 20, 30, 255}, {40, 50, 60, 70}, true, {10, 20, 30, 255}},
        // (200*100 + 20*155) / 255 = 90, 16200 / 255 = 63, 14300 / 255 = 56,
        // 100 + 200*155 / 255 = 100 + 121.
        {{200, 100, 50, 100}, {20, 40, 60, 200}, true, {90, 63, 56, 221}},
        {{1, 1, 1, 1}, {0, 0, 0, 0}, true, {0, 0, 0, 1}},
        {{255, 255, 255, 254}, {255, 255, 255, 255}, true, {255, 255, 255, 255}},
        {{0, 0, 0, 254}, {255, 255, 255, 255}, true, {1, 1, 1, 255}},
        // Without blending the destination alpha is replaced too.
        {{1, 2, 3, 4}, {9, 9, 9, 255}, false, {1, 2, 3, 4}},
    };
    for (const Case& c : cases)
    {
        Image source;
        source.create(1, 1, c.source);
        Image dest;
        // Two pixels wide, with the copy going to the second, so that the first shows whether the
        // blend touched a neighbour.
        dest.create(2, 1, c.dest);
        dest.copy(source, 1, 0, IntRect(), c.applyAlpha);
        EXPECT_TRUE(sameColor(dest.getPixel(1, 0), c.expected));
        EXPECT_TRUE(sameColor(dest.getPixel(0, 0), c.dest));
    }
}

TEST(Image, FlipsMirrorWholePixels)
{
    struct Case
    {
        unsigned int width;
        unsigned int height;
    };
    // Odd lengths have a middle column or row that must stay in place, even ones have none, and a
    // length of 1 makes that flip change nothing. In the 5 x 3 image, column 0 trades with 4 and 1
    // with 3, while 2 stays.
    const Case sizes[] = {{1, 1}, {1, 4}, {4, 1}, {2, 2}, {3, 2}, {5, 3}, {4, 6}};
    for (const Case& c : sizes)
    {
        Image horizontal = patternImage(c.width, c.height, 3);
        Image vertical = horizontal;
        horizontal.flipHorizontally();
        vertical.flipVertically();
        for (unsigned int y = 0; y < c.height; ++y)
            for (unsigned int x = 0; x < c.width; ++x)
            {
                EXPECT_TRUE(
                    sameColor(horizontal.getPixel(x, y), patternColor(c.width - 1 - x, y, 3)))
                    << c.width << " x " << c.height << " at " << x << ", " << y;
                EXPECT_TRUE(
                    sameColor(vertical.getPixel(x, y), patternColor(x, c.height - 1 - y, 3)))
                    << c.width << " x " << c.height << " at " << x << ", " << y;
            }

        // Twice restores the image.
        horizontal.flipHorizontally();
        vertical.flipVertically();
        // The first factor is widened so that the whole product is computed as std::size_t.
        const std::size_t bytes = std::size_t{c.width} * c.height * 4;
        const Image original = patternImage(c.width, c.height, 3);
        EXPECT_EQ(std::memcmp(horizontal.getPixelsPtr(), original.getPixelsPtr(), bytes), 0);
        EXPECT_EQ(std::memcmp(vertical.getPixelsPtr(), original.getPixelsPtr(), bytes), 0);
    }

    Image empty;
    EXPECT_EQ(captureStderr(
                  [&]
                  {
                      empty.flipHorizontally();
                      empty.flipVertically();
                  }),
              "");
}
