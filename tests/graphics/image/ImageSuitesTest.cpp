// The public image test suites that tools/setup.sh unpacks into deps/corpus (PngSuite, whole
// and as libpng ships it, and libjpeg-turbo's test pictures), each file decoded by the library
// and compared with what ImageMagick decodes of it at build time; the corrupt files and the
// 12-bit JPEG must fail with their reason. A program of its own, as it depends on the set-up's
// corpus rather than on the project's own fixtures.
#include <zk/Image.hpp>

#include "graphics/CapturedStderr.hpp"
#include "graphics/ImageFiles.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{

// The public test suites unpacked by tools/setup.sh, and the list the build writes beside this
// program of what ImageMagick decodes of each file (tools/make-corpus-expectations.py).
const std::string CorpusFolder = ZK_IMAGE_CORPUS_FOLDER;
const std::string ExpectationFolder = "image-corpus/";

struct CorpusFile
{
    std::string kind;
    std::string name; // relative to the corpus folder
    unsigned int width;
    unsigned int height;
};

std::vector<CorpusFile> readManifest()
{
    std::vector<CorpusFile> files;
    std::ifstream manifest(ExpectationFolder + "manifest.txt");
    CorpusFile file;
    while (manifest >> file.kind >> file.name >> file.width >> file.height)
        files.push_back(file);
    return files;
}

// The largest difference allowed between a sample of the library's and ImageMagick's, by kind
// of file. 16-bit PNG samples are reduced to their high byte by libspng and rounded by
// ImageMagick. ImageMagick's JPEG decoder is libjpeg-turbo too (Debian's build, where ours is
// cross-built with its SIMD code) and both give the same pixels here; 2 leaves room for an
// IDCT of another build.
struct Tolerance
{
    const char* kind;
    int largestDifference;
};
const Tolerance Tolerances[] = {
    {"png", 0}, {"png16", 1}, {"jpeg", 2}, {"bmp", 0}, {"ppm", 0},
};

const Tolerance* toleranceOf(const std::string& kind)
{
    for (const Tolerance& tolerance : Tolerances)
        if (kind == tolerance.kind)
            return &tolerance;
    return nullptr;
}

// The files that must not load, with the reason the library gives: PngSuite's corrupt files
// (the damaged signatures are not taken for PNG files at all, so stb_image gives the reason)
// and the 12-bit JPEG.
struct Refusal
{
    const char* name;
    const char* reason;
};
const Refusal Refusals[] = {
    {"pngsuite/xc1n0g08.png", "Invalid PNG file (invalid color type)"},
    {"pngsuite/xc9n2c08.png", "Invalid PNG file (invalid color type)"},
    {"pngsuite/xcrn0g04.png", "Image not of any known type, or corrupt"},
    {"pngsuite/xcsn0g01.png", "Invalid PNG file (invalid chunk checksum)"},
    {"pngsuite/xd0n2c08.png", "Invalid PNG file (invalid bit depth)"},
    {"pngsuite/xd3n2c08.png", "Invalid PNG file (invalid bit depth)"},
    {"pngsuite/xd9n2c08.png", "Invalid PNG file (invalid bit depth)"},
    {"pngsuite/xdtn0g01.png", "Invalid PNG file (invalid chunk position)"},
    {"pngsuite/xhdn0g08.png", "Invalid PNG file (invalid chunk checksum)"},
    {"pngsuite/xlfn0g04.png", "Image not of any known type, or corrupt"},
    {"pngsuite/xs1n0g01.png", "Image not of any known type, or corrupt"},
    {"pngsuite/xs2n0g01.png", "Image not of any known type, or corrupt"},
    {"pngsuite/xs4n0g01.png", "Image not of any known type, or corrupt"},
    {"pngsuite/xs7n0g01.png", "Image not of any known type, or corrupt"},
    {"jpeg/testorig12.jpg", "Unsupported JPEG data precision 12"},
};

const Refusal* refusalOf(const std::string& name)
{
    for (const Refusal& refusal : Refusals)
        if (name == refusal.name)
            return &refusal;
    return nullptr;
}

// The manifest, or a failure saying where the corpus should be.
::testing::AssertionResult readCorpus(std::vector<CorpusFile>& files)
{
    files = readManifest();
    for (const char* suite : {"pngsuite/", "libpng/", "jpeg/"})
    {
        bool present = false;
        for (const CorpusFile& file : files)
            present = present || file.name.compare(0, std::strlen(suite), suite) == 0;
        if (!present)
            return ::testing::AssertionFailure()
                   << "the image corpus has no " << suite << " folder in " << CorpusFolder
                   << " (tools/setup.sh unpacks it there; the build then lists it in "
                   << ExpectationFolder << "manifest.txt)";
    }
    return ::testing::AssertionSuccess();
}

// The largest difference between two equally long sample arrays, and where it is.
std::pair<int, std::size_t> largestDifference(const std::vector<unsigned char>& actual,
                                              const std::vector<unsigned char>& expected)
{
    std::pair<int, std::size_t> largest(0, 0);
    for (std::size_t i = 0; i < actual.size(); ++i)
    {
        const int difference = std::abs(int{actual[i]} - int{expected[i]});
        if (difference > largest.first)
            largest = {difference, i};
    }
    return largest;
}

} // namespace

TEST(ImageSuites, EveryValidPictureDecodesAsImageMagickDecodesIt)
{
    std::vector<CorpusFile> files;
    ASSERT_TRUE(readCorpus(files));
    std::map<std::string, std::pair<std::size_t, int>> byKind; // files, largest difference
    for (const CorpusFile& file : files)
    {
        const Tolerance* tolerance = toleranceOf(file.kind);
        if (!tolerance)
            continue;
        zk::Image image;
        bool loaded = false;
        const std::string output = captureStderr(
            [&]
            {
                loaded = image.loadFromFile(CorpusFolder + file.name);
            });
        EXPECT_TRUE(loaded) << file.name;
        EXPECT_EQ(output, "") << file.name;
        EXPECT_EQ(image.getSize(), zk::Vector2u(file.width, file.height)) << file.name;

        const std::vector<unsigned char> expected =
            readFile(ExpectationFolder + file.name + ".rgba");
        const std::vector<unsigned char> actual = pixelsOf(image);
        if (actual.size() != expected.size() || expected.empty())
        {
            ADD_FAILURE() << file.name << ": " << actual.size() << " bytes of pixels, "
                          << expected.size() << " expected";
            continue;
        }
        const std::pair<int, std::size_t> largest = largestDifference(actual, expected);
        const std::size_t pixel = largest.second / 4;
        EXPECT_LE(largest.first, tolerance->largestDifference)
            << file.name << ": sample " << largest.second % 4 << " of pixel (" << pixel % file.width
            << ", " << pixel / file.width << ") is " << int{actual[largest.second]}
            << ", ImageMagick's " << int{expected[largest.second]};
        std::pair<std::size_t, int>& summary = byKind[file.kind];
        ++summary.first;
        summary.second = std::max(summary.second, largest.first);
    }
    for (const auto& [kind, summary] : byKind)
        std::cout << kind << ": " << summary.first << " files decoded, largest difference "
                  << summary.second << "\n";
}

TEST(ImageSuites, CorruptAndTwelveBitPicturesFailWithTheirReason)
{
    std::vector<CorpusFile> files;
    ASSERT_TRUE(readCorpus(files));
    std::set<std::string> refused;
    for (const CorpusFile& file : files)
    {
        if (toleranceOf(file.kind))
            continue;
        const Refusal* refusal = refusalOf(file.name);
        ASSERT_NE(refusal, nullptr)
            << file.name << " (" << file.kind << ") is neither expected to decode nor to fail";
        zk::Image image;
        bool loaded = true;
        const std::string path = CorpusFolder + file.name;
        const std::string output = captureStderr(
            [&]
            {
                loaded = image.loadFromFile(path);
            });
        EXPECT_FALSE(loaded) << file.name;
        EXPECT_EQ(image.getSize(), zk::Vector2u()) << file.name;
        EXPECT_EQ(output,
                  "Failed to load image \"" + path + "\". Reason: " + refusal->reason + "\n");
        refused.insert(file.name);
    }
    for (const Refusal& refusal : Refusals)
        EXPECT_EQ(refused.count(refusal.name), 1u) << refusal.name << " is not in the corpus";
}
