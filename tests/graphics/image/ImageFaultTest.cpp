/*
 * Feeds a table of image files to zk::Image by path, from memory and from a stream, and checks
 * that the three routes agree on success, message, size and pixels. Each row is built by one of
 * two helpers, and its reason decides what is expected: null means the file loads silently, text
 * means it fails with exactly that text. The first test walks the whole table. The second reuses
 * the larger loading rows under a lowered pixel limit, a setting shared by all images that it puts
 * back when done.
 */
#include <zk/Image.hpp>

#include "graphics/CapturedStderr.hpp"
#include "graphics/ImageFiles.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using zk::Color;
using zk::Image;

namespace
{

// The damaged and unusual files made by fixtures/faults/make-faults.py, which says what each
// holds, beside this source file.
std::string faultFolder()
{
    // The folder is found from the path the compiler was given for this source, cut after its last
    // slash or backslash. With no separator, find_last_of returns npos, npos + 1 wraps to 0, and
    // the result is the relative "fixtures/faults/". A relative path therefore depends on the
    // working directory of the test run.
    const std::string source = __FILE__;
    return source.substr(0, source.find_last_of("/\\") + 1) + "fixtures/faults/";
}

// One expected pixel. x counts from the left and y from the top, as topDownQuad shows with red and
// green in row 0.
struct Pixel
{
    unsigned int x;
    unsigned int y;
    Color color;
};

// One row of the table. The helpers fill it by position, so a change in the order of these fields
// must be made in both of them too.
struct FaultCase
{
    const char* file;
    const char* reason; // null when the file loads
    // Compared for failing rows as well: there it is a default Vector2u, which the image must
    // report after a refused load.
    zk::Vector2u size;
    // May be a sample rather than the whole picture: the 16x8 JPEG rows name only two opposite
    // corners.
    std::vector<Pixel> pixels; // expected pixels of a file that loads
};

// Makes a row for a file that must load without writing anything to stderr.
FaultCase loads(const char* file, zk::Vector2u size, std::vector<Pixel> pixels)
{
    return {file, nullptr, size, std::move(pixels)};
}

// Makes a row for a file that must be refused. The reason is matched in full, not as a part of the
// message, and must not be null, or the row would count as one that loads.
FaultCase fails(const char* file, const char* reason)
{
    return {file, reason, {}, {}};
}

// These colours come before topDownQuad and faultCases because objects at namespace scope in one
// file are initialised from top to bottom, and both tables copy from them.
const Color Clear(0, 0, 0, 0);
const Color Grey(128, 128, 128);
const Color Black(0, 0, 0);
const Color White(255, 255, 255);
const Color Red(255, 0, 0);
const Color Green(0, 255, 0);
const Color Blue(0, 0, 255);

// Red and green over blue and white.
const std::vector<Pixel> topDownQuad = {{0, 0, Red}, {1, 0, Green}, {0, 1, Blue}, {1, 1, White}};

// File names are relative to the fault folder; the fuzzer's rows climb five levels out of it. Some
// expected values can be worked out: with maxval 15 a sample is scaled by 255 / 15 = 17, so 119
// stands for 7; half intensity in HDR gives 255 * 0.5^(1/2.2), about 186; a 4x4 BMP at 24 bits has
// rows of 12 bytes, which need no padding, so 48 in all.
const FaultCase faultCases[] = {
    // PNM, on the library's own decoder.
    loads("p6-16bit.ppm", {2, 1}, {{0, 0, Color(255, 0, 128)}, {1, 0, Color(1, 2, 4)}}),
    loads("p5-maxval15.pgm", {3, 1},
          {{0, 0, Color(0, 0, 0)}, {1, 0, Color(119, 119, 119)}, {2, 0, Color(255, 255, 255)}}),
    loads("p3-ascii.ppm", {2, 1}, {{0, 0, Color(255, 0, 0)}, {1, 0, Color(0, 0, 255)}}),
    loads(
        "p4-bitmap.pbm", {10, 1},
        {{0, 0, Black}, {1, 0, White}, {2, 0, Black}, {3, 0, White}, {8, 0, White}, {9, 0, Black}}),
    fails("p5-maxval0.pgm", "PNM maxval 0 is not a whole number from 1 to 65535"),
    fails("p5-maxval-negative.pgm", "PNM maxval -1 is not a whole number from 1 to 65535"),
    fails("p5-maxval70000.pgm", "PNM maxval 70000 is not a whole number from 1 to 65535"),
    fails("p6-short.ppm", "PNM pixel data holds 5 of the 12 bytes its header promises"),
    fails("p5-above-maxval.pgm", "PNM sample 101 is above the maxval 100"),

    // BMP: the palette on the library's own decoder, direct colour on stb after checks.
    fails("bmp-index-past-palette.bmp",
          "BMP pixel at (1, 0) uses colour index 5 of a palette of 2 colours"),
    loads("bmp-os2-palette.bmp", {4, 1},
          {{0, 0, Color(248, 7, 124)},
           {1, 0, Color(251, 4, 125)},
           {2, 0, Color(252, 3, 126)},
           {3, 0, Color(255, 0, 127)}}),
    fails("bmp-palette-305402420.bmp",
          "BMP palette of 305402420 colours is too large for 8-bit pixels"),
    fails("bmp-palette-2147483664.bmp",
          "BMP palette of 2147483664 colours is larger than the file"),
    fails("bmp-short-rows.bmp",
          "BMP of 4x4 pixels at 24 bits needs 48 bytes of pixel data, the file holds 24"),
    fails("bmp-huge-empty.bmp",
          "BMP of 16384x16384 pixels at 24 bits needs 805306368 bytes of pixel data, the file "
          "holds 0"),
    fails("bmp-18-bytes.bmp", "BMP file ends inside its header"),
    // Rows bottom to top and top to bottom, the last one without its padding.
    loads("bmp-8bit-bottom-up.bmp", {3, 2},
          {{0, 0, Blue}, {1, 0, Blue}, {2, 0, Red}, {0, 1, Red}, {1, 1, Green}, {2, 1, Blue}}),
    loads("bmp-8bit-top-down.bmp", {3, 2},
          {{0, 0, Red}, {1, 0, Green}, {2, 0, Blue}, {0, 1, Blue}, {1, 1, Blue}, {2, 1, Red}}),
    fails("bmp-index-at-palette-size.bmp",
          "BMP pixel at (1, 0) uses colour index 2 of a palette of 2 colours"),
    // Direct colour stored top to bottom, with and without masks.
    loads("bmp-16bit-top-down.bmp", {2, 2}, topDownQuad),
    loads("bmp-16bit-masks-top-down.bmp", {2, 2}, topDownQuad),
    loads("bmp-24bit-top-down.bmp", {2, 2}, topDownQuad),
    loads("bmp-32bit-top-down.bmp", {2, 2}, topDownQuad),
    loads("bmp-32bit-masks-top-down.bmp", {2, 2}, topDownQuad),

    // TGA.
    loads("tga-right-to-left.tga", {2, 2},
          {{0, 0, Color(40, 0, 0)},
           {1, 0, Color(30, 0, 0)},
           {0, 1, Color(20, 0, 0)},
           {1, 1, Color(10, 0, 0)}}),
    fails("tga-index-past-map.tga", "TGA colour index 7 is past the colour map of 2 entries"),
    fails("tga-short-raw.tga", "TGA of 4x4 pixels needs 48 bytes of pixel data, the file holds 10"),
    fails("tga-short-rle.tga", "TGA run-length data ends after 6 of its 16 pixels"),
    fails("tga-cut-header.tga", "TGA header ends after 17 of its 18 bytes"),
    fails("tga-rle-huge.tga",
          "TGA of 13049x10035 pixels cannot be held in 17 bytes of run-length data"),

    // GIF.
    loads("gif-uncovered.gif", {3, 2},
          {{0, 0, Clear},
           {1, 0, Color(255, 0, 0)},
           {2, 0, Color(0, 0, 255)},
           {0, 1, Clear},
           {1, 1, Clear},
           {2, 1, Clear}}),
    fails("gif-cut-in-frame.gif", "GIF file ends inside its first frame"),
    fails("gif-no-frame.gif", "GIF has no frame"),
    fails("gif-huge-canvas.gif",
          "GIF canvas of 16384x16384 pixels is larger than its frames' data can fill"),
    fails("gif-unknown-block.gif", "GIF holds a block of unknown kind 0x99"),
    fails("gif-frame-outside.gif",
          "GIF frame at (2, 0) of 2x1 pixels lies outside its canvas of 3x2 pixels"),
    fails("gif-no-colour-table.gif", "GIF frame has no colour table"),
    fails("gif-no-clear-code.gif", "Corrupt GIF"),

    // PSD.
    loads("psd-extra-channel.psd", {2, 1},
          {{0, 0, Color(200, 100, 50)}, {1, 0, Color(10, 20, 30)}}),
    loads("psd-transparency.psd", {2, 1},
          {{0, 0, Color(200, 100, 50)}, {1, 0, Color(10, 20, 30, 0)}}),
    loads("psd-trailing-bytes.psd", {2, 1},
          {{0, 0, Color(200, 100, 50)}, {1, 0, Color(10, 20, 30)}}),
    loads("psd-rle.psd", {2, 1}, {{0, 0, Color(200, 100, 50)}, {1, 0, Color(10, 20, 30)}}),
    fails("psd-short.psd",
          "PSD of 2x1 pixels in 3 channels needs 6 bytes of pixel data, the file holds 4"),
    fails("psd-rle-cut.psd", "PSD run-length data of channel 1 ends after 0 of its 2 bytes"),
    fails("psd-rle-16bit.psd", "PSD with 16-bit samples in run-length data is not supported"),

    // HDR: (1, 0.5, 0) comes out with stb's gamma of 2.2.
    loads("hdr-rle.hdr", {8, 1}, {{0, 0, Color(255, 186, 0)}, {7, 0, Color(255, 186, 0)}}),
    fails("hdr-cut-marker.hdr", "HDR pixel data of 8x1 pixels runs past the end of the file"),
    fails("hdr-cut-rle.hdr", "HDR pixel data of 8x1 pixels runs past the end of the file"),
    fails("hdr-flat-short.hdr", "HDR pixel data of 2x1 pixels runs past the end of the file"),

    // PNG and JPEG, on libspng and libjpeg.
    fails("png-bad-ihdr-crc.png", "Invalid PNG file (invalid chunk checksum)"),
    fails("png-bad-idat-crc.png", "Invalid PNG file (invalid chunk checksum)"),
    fails("png-bad-adler.png", "Invalid PNG file (IDAT stream error)"),
    fails("png-cgbi.png", "PNG file in Apple's CgBI form is not supported"),
    loads("jpeg-grey.jpg", {16, 8}, {{0, 0, Grey}, {15, 7, Grey}}),
    fails("jpeg-cut.jpg", "Premature end of JPEG file"),
    loads("jpeg-extraneous-bytes.jpg", {16, 8}, {{0, 0, Grey}, {15, 7, Grey}}),
    fails("jpeg-12bit.jpg", "Unsupported JPEG data precision 12"),

    // Inputs the fuzzer found, kept beside its harnesses.
    // FF FF D8: the start marker, first in the file, with a fill byte before its code.
    fails("../../../../../fuzz/regressions/image-load/jpeg-start-marker-with-fill-bytes.jpg",
          "JPEG start marker with fill bytes is not supported"),
    fails("../../../../../fuzz/regressions/image-load/hdr-format-line-with-nul.hdr",
          "HDR file ends inside its header"),
    // A nearly clear pixel darker than the white matte allows comes out black.
    loads("../../../../../fuzz/regressions/image-load/psd-colour-below-white-matte.psd", {13, 7},
          {{0, 0, Color(0, 0, 0, 9)}}),
};

// The message a failed load from file, memory or stream writes.
std::vector<std::string> failureMessages(const std::string& path, const std::string& reason)
{
    // The order is that of the source index in the test: 0 file, 1 memory, 2 stream. Only the
    // first message names the path.
    return {"Failed to load image \"" + path + "\". Reason: " + reason + "\n",
            "Failed to load image from memory. Reason: " + reason + "\n",
            "Failed to load image from stream. Reason: " + reason + "\n"};
}

} // namespace

TEST(ImageFault, EveryFileGivesItsResultFromFileMemoryAndStream)
{
    for (const FaultCase& c : faultCases)
    {
        const std::string path = faultFolder() + c.file;
        const std::vector<unsigned char> bytes = readFile(path);
        // An empty read ends the whole test here, so later rows go unchecked until the file is
        // back.
        ASSERT_FALSE(bytes.empty()) << path;

        Image images[3];
        bool loaded[3] = {};
        std::string output[3];
        // Made anew for each row and read by one load only, so no row starts from a position
        // another left behind.
        MemoryStream stream(bytes);
        for (int source = 0; source < 3; ++source)
        {
            // Each image starts as 2x2 red, so a load that fails but keeps the old picture shows
            // up in the size check, and one that succeeds without replacing it shows up in the
            // size or pixel checks.
            images[source].create(2, 2, Color::Red);
            output[source] = captureStderr(
                [&]
                {
                    Image& image = images[source];
                    loaded[source] = source == 0 ? image.loadFromFile(path)
                                     : source == 1
                                         ? image.loadFromMemory(bytes.data(), bytes.size())
                                         : image.loadFromStream(stream);
                });
        }

        // A row that loads expects three empty strings, so even a warning on stderr fails it.
        const std::vector<std::string> messages =
            c.reason ? failureMessages(path, c.reason) : std::vector<std::string>(3);
        for (int source = 0; source < 3; ++source)
        {
            EXPECT_EQ(loaded[source], c.reason == nullptr) << c.file << " source " << source;
            EXPECT_EQ(output[source], messages[source]) << c.file << " source " << source;
            EXPECT_EQ(images[source].getSize(), c.size) << c.file << " source " << source;
            // Ties the memory and stream results to the file's, pixel by pixel, which lets the
            // loop below look at images[0] alone. For source 0 the comparison is with itself.
            EXPECT_EQ(pixelsOf(images[source]), pixelsOf(images[0]))
                << c.file << " source " << source;
        }
        for (const Pixel& p : c.pixels)
        {
            // A wrong size has been reported above but does not stop the test, so this keeps
            // getPixel inside the image that was really loaded.
            if (p.x < images[0].getSize().x && p.y < images[0].getSize().y)
            {
                EXPECT_EQ(images[0].getPixel(p.x, p.y), p.color)
                    << c.file << " pixel (" << p.x << ", " << p.y << ")";
            }
        }
    }
}

TEST(ImageFault, ThePixelLimitRefusesEveryFormatBeforeDecoding)
{
    // The limit is static and outlives this test. The checks below are EXPECT, not ASSERT, so a
    // failed one still reaches the line that restores it.
    const std::uint64_t previous = Image::getMaximumPixelCount();
    Image::setMaximumPixelCount(3);
    for (const FaultCase& c : faultCases)
    {
        // Widened before multiplying, so the product is taken in 64 bits.
        const std::uint64_t pixels = std::uint64_t{c.size.x} * c.size.y;
        // Only rows that would otherwise load and exceed the limit are of use. The 3x1 PGM has
        // exactly 3 pixels and is skipped; the 4x1 BMP has 4 and must be refused. The 3 here, in
        // the setter and in the expected text must change together.
        if (c.reason || pixels <= 3)
            continue;
        const std::string path = faultFolder() + c.file;
        Image image;
        // The expected text carries the row's own size, for example 16x8, so the refusal must come
        // after the dimensions are read and must win over any message from a decoder.
        EXPECT_EQ(captureStderr(
                      [&]
                      {
                          EXPECT_FALSE(image.loadFromFile(path)) << c.file;
                      }),
                  "Failed to load image \"" + path + "\". Reason: Image of " +
                      std::to_string(c.size.x) + "x" + std::to_string(c.size.y) +
                      " pixels is larger than the limit of 3 pixels\n");
    }
    Image::setMaximumPixelCount(previous);
}
