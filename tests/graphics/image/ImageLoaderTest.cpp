#include <zk/Image.hpp>

#include "graphics/image/ImageLoader.hpp"

#include "graphics/ImageFiles.hpp"
#include "graphics/CapturedStderr.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using zk::Color;
using zk::Image;

namespace
{

// Saved files go to this folder, with a manifest that check-saved-images.sh reads after this
// program: each line names a file, the format and size an independent decoder must find, and
// how its pixels must compare with the bytes stored beside it (exactly, or within an error).
const char* const SavedFolder = "saved-images";

class SavedFolderEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        std::filesystem::remove_all(SavedFolder);
        std::filesystem::create_directory(SavedFolder);
    }
};

const ::testing::Environment* const savedFolderEnvironment =
    ::testing::AddGlobalTestEnvironment(new SavedFolderEnvironment);

// Runs the tests' saves with the saved folder as the working folder, so that names as short as
// "bmp" can be given.
class InSavedFolder
{
public:
    InSavedFolder() : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(SavedFolder);
    }
    ~InSavedFolder() { std::filesystem::current_path(m_previous); }
    InSavedFolder(const InSavedFolder&) = delete;
    InSavedFolder& operator=(const InSavedFolder&) = delete;

private:
    std::filesystem::path m_previous;
};

// Records a file saved in the saved folder (the current folder) for the independent check:
// `tolerance` < 0 for an exact RGBA comparison, else the largest error allowed on red, green
// and blue.
void recordSaved(const std::string& name, const char* format, const Image& expected, int tolerance)
{
    const std::vector<unsigned char> rgba = pixelsOf(expected);
    std::vector<unsigned char> bytes;
    for (std::size_t i = 0; i < rgba.size(); ++i)
        if (tolerance < 0 || i % 4 != 3)
            bytes.push_back(rgba[i]);
    std::ofstream(name + (tolerance < 0 ? ".rgba" : ".rgb"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    std::ofstream("manifest.txt", std::ios::app | std::ios::binary)
        << name << ' ' << format << ' ' << expected.getSize().x << ' ' << expected.getSize().y
        << ' ' << (tolerance < 0 ? std::string("exact") : "near:" + std::to_string(tolerance))
        << '\n';
}

bool fileExists(const std::string& name)
{
    return std::filesystem::exists(name);
}

Image fixtureImage(const std::string& name)
{
    const std::vector<unsigned char> rgba = readFile(std::string(FixtureFolder) + name);
    Image image;
    if (rgba.size() == std::size_t{FixtureWidth} * FixtureHeight * 4)
        image.create(FixtureWidth, FixtureHeight, rgba.data());
    return image;
}

// The largest difference between two images of one size on red, green and blue, or INT_MAX
// when the sizes differ; with `freeTransparent`, pixels expected fully transparent need only be
// transparent.
int largestError(const Image& actual, const Image& expected, bool freeTransparent = false)
{
    if (actual.getSize() != expected.getSize() || expected.getSize().x == 0)
        return INT_MAX;
    const std::vector<unsigned char> a = pixelsOf(actual);
    const std::vector<unsigned char> e = pixelsOf(expected);
    int largest = 0;
    for (std::size_t i = 0; i < a.size(); i += 4)
    {
        if (freeTransparent && e[i + 3] == 0)
        {
            largest = a[i + 3] == 0 ? largest : INT_MAX;
            continue;
        }
        if (a[i + 3] != e[i + 3])
            return INT_MAX;
        for (std::size_t c = 0; c < 3; ++c)
            largest = std::max(largest, std::abs(int{a[i + c]} - int{e[i + c]}));
    }
    return largest;
}

// The image with every alpha set to 255.
Image opaque(const Image& image)
{
    Image result = image;
    for (unsigned int y = 0; y < image.getSize().y; ++y)
        for (unsigned int x = 0; x < image.getSize().x; ++x)
        {
            Color c = image.getPixel(x, y);
            c.a = 255;
            result.setPixel(x, y, c);
        }
    return result;
}

bool samePixels(const Image& left, const Image& right)
{
    return left.getSize() == right.getSize() && pixelsOf(left) == pixelsOf(right);
}

Image smoothImage(unsigned int width, unsigned int height, unsigned char alpha)
{
    Image image;
    image.create(width, height, Color());
    for (unsigned int y = 0; y < height; ++y)
        for (unsigned int x = 0; x < width; ++x)
            image.setPixel(x, y,
                           Color(static_cast<unsigned char>(30 + x * 3),
                                 static_cast<unsigned char>(200 - y * 2),
                                 static_cast<unsigned char>(90 + (x + y)), alpha));
    return image;
}

// A stream whose reads give at most a few bytes each.
class TricklingStream : public MemoryStream
{
public:
    using MemoryStream::MemoryStream;
    std::int64_t read(void* data, std::int64_t size) override
    {
        m_next = m_next % 7 + 1;
        return MemoryStream::read(data, size < m_next ? size : m_next);
    }

private:
    std::int64_t m_next = 0;
};

// A stream that reports an error on every read.
class FailingStream : public MemoryStream
{
public:
    using MemoryStream::MemoryStream;
    std::int64_t read(void*, std::int64_t) override { return -1; }
};

// A stream that delivers the bytes asked for but reports more than it was asked for.
class OverReportingStream : public MemoryStream
{
public:
    using MemoryStream::MemoryStream;
    std::int64_t read(void* data, std::int64_t size) override
    {
        const std::int64_t count = MemoryStream::read(data, size);
        return count > 0 ? count + 1000 : count;
    }
};

// A stream over real bytes whose answers to some calls are replaced, for values at the ends of
// the range of std::int64_t.
class ReplacedAnswersStream : public zk::InputStream
{
public:
    struct Answers
    {
        std::optional<std::int64_t> size;
        std::optional<std::int64_t> seek;
        std::optional<std::int64_t> tell;
        std::optional<std::int64_t> read; // after reading as asked
    };

    ReplacedAnswersStream(std::vector<unsigned char> bytes, const Answers& answers)
        : m_bytes(std::move(bytes)), m_answers(answers)
    {
    }

    std::int64_t read(void* data, std::int64_t size) override
    {
        const std::int64_t count = m_bytes.read(data, size);
        return count > 0 ? m_answers.read.value_or(count) : count;
    }

    std::int64_t seek(std::int64_t position) override
    {
        return m_answers.seek.value_or(m_bytes.seek(position));
    }

    std::int64_t tell() override { return m_answers.tell.value_or(m_bytes.tell()); }

    std::int64_t getSize() override { return m_answers.size.value_or(m_bytes.getSize()); }

private:
    MemoryStream m_bytes;
    Answers m_answers;
};

struct Fixture
{
    const char* file;
    int tolerance;
    bool freeTransparent;
};

const Fixture fixtures[] = {
    {"gray.png", 0, false},       {"palette.png", 0, false}, {"rgba.png", 0, false},
    {"interlaced.png", 0, false}, {"photo.jpg", 6, false},   {"image.bmp", 0, false},
    {"image.tga", 0, false},      {"topdown.tga", 0, false}, {"image.gif", 0, true},
};

// The pixels encoded in a fixture.
Image fixturePixels(const std::string& file)
{
    return fixtureImage(file + ".rgba");
}

} // namespace

TEST(ImageLoader, FixturesArePresent)
{
    for (const Fixture& f : fixtures)
    {
        EXPECT_FALSE(readFile(std::string(FixtureFolder) + f.file).empty()) << f.file;
        EXPECT_EQ(fixturePixels(f.file).getSize(), zk::Vector2u(FixtureWidth, FixtureHeight))
            << f.file;
    }
}

TEST(ImageLoader, DecodesEveryFixtureFromFileMemoryAndStream)
{
    for (const Fixture& f : fixtures)
    {
        const std::string path = std::string(FixtureFolder) + f.file;
        const Image expected = fixturePixels(f.file);
        const std::vector<unsigned char> bytes = readFile(path);

        Image fromFile;
        Image fromMemory;
        Image fromStream;
        Image fromStreamAgain;
        MemoryStream stream(bytes);
        const std::string output = captureStderr(
            [&]
            {
                EXPECT_TRUE(fromFile.loadFromFile(path)) << f.file;
                EXPECT_TRUE(fromMemory.loadFromMemory(bytes.data(), bytes.size())) << f.file;
                // A stream left in the middle is read from its start.
                stream.seek(stream.getSize() / 2);
                EXPECT_TRUE(fromStream.loadFromStream(stream)) << f.file;
                EXPECT_TRUE(fromStreamAgain.loadFromStream(stream)) << f.file;
            });
        EXPECT_EQ(output, "") << f.file;

        EXPECT_LE(largestError(fromFile, expected, f.freeTransparent), f.tolerance) << f.file;
        EXPECT_TRUE(samePixels(fromMemory, fromFile)) << f.file;
        EXPECT_TRUE(samePixels(fromStream, fromFile)) << f.file;
        EXPECT_TRUE(samePixels(fromStreamAgain, fromFile)) << f.file;
    }
}

// An image loaded again keeps its array when the byte count is the same: the new picture must
// still get its own size and every one of its pixels, whichever decoder wrote them.
TEST(ImageLoader, OneImageLoadedAgainAndAgainHoldsEachPictureWhole)
{
    Image reused;
    reused.create(FixtureHeight, FixtureWidth, Color(1, 2, 3, 4)); // the same bytes, turned
    for (int pass = 0; pass < 2; ++pass)
        for (const Fixture& f : fixtures)
        {
            const std::string path = std::string(FixtureFolder) + f.file;
            Image fresh;
            const std::string output = captureStderr(
                [&]
                {
                    EXPECT_TRUE(reused.loadFromFile(path)) << f.file;
                    EXPECT_TRUE(fresh.loadFromFile(path)) << f.file;
                });
            EXPECT_EQ(output, "") << f.file;
            EXPECT_TRUE(samePixels(reused, fresh)) << f.file << " in pass " << pass;
        }
}

TEST(ImageLoader, GreyAndPaletteFilesBecomeOpaqueRgba)
{
    for (const char* file : {"gray.png", "palette.png"})
    {
        Image image;
        ASSERT_TRUE(image.loadFromFile(std::string(FixtureFolder) + file));
        const std::vector<unsigned char> pixels = pixelsOf(image);
        ASSERT_EQ(pixels.size(), std::size_t{FixtureWidth} * FixtureHeight * 4);
        for (std::size_t i = 3; i < pixels.size(); i += 4)
            EXPECT_EQ(pixels[i], 255) << file << " byte " << i;
    }
    Image gray;
    ASSERT_TRUE(gray.loadFromFile(std::string(FixtureFolder) + "gray.png"));
    const Color pixel = gray.getPixel(2, 1); // (2 * 19 + 31) = 69
    EXPECT_EQ(pixel, Color(69, 69, 69, 255));
}

TEST(ImageLoader, StreamsMayDeliverFewBytesPerRead)
{
    const std::vector<unsigned char> bytes =
        readFile(std::string(FixtureFolder) + "interlaced.png");
    TricklingStream stream(bytes);
    Image fromStream;
    ASSERT_TRUE(fromStream.loadFromStream(stream));
    EXPECT_EQ(largestError(fromStream, fixturePixels("interlaced.png")), 0);
}

TEST(ImageLoader, StreamCountsOutsideTheRequestAreNotPassedOn)
{
    for (const Fixture& f : fixtures)
    {
        const std::vector<unsigned char> bytes = readFile(std::string(FixtureFolder) + f.file);
        Image image;
        image.create(2, 2, Color::Red);
        FailingStream failing(bytes);
        EXPECT_EQ(captureStderr(
                      [&]
                      {
                          EXPECT_FALSE(image.loadFromStream(failing));
                      }),
                  "Failed to load image from stream. Reason: Failed to read the stream after 0 "
                  "bytes\n")
            << f.file;
        EXPECT_EQ(image.getSize(), zk::Vector2u(0, 0));

        // Counts beyond what was asked are taken as the count asked for.
        OverReportingStream overReporting(bytes);
        Image fromFile;
        ASSERT_TRUE(fromFile.loadFromFile(std::string(FixtureFolder) + f.file));
        EXPECT_TRUE(image.loadFromStream(overReporting)) << f.file;
        EXPECT_TRUE(samePixels(image, fromFile)) << f.file;
    }
}

// Sizes, positions and counts near the ends of the range of std::int64_t are compared, never
// added up: a stream announcing the largest size fails where its data ends.
TEST(ImageLoader, StreamAnswersNearTheInt64LimitsNeitherOverflowNorPass)
{
    const std::int64_t max = std::numeric_limits<std::int64_t>::max();
    const std::int64_t min = std::numeric_limits<std::int64_t>::min();
    const std::vector<unsigned char> bytes = readFile(std::string(FixtureFolder) + "rgba.png");
    ASSERT_FALSE(bytes.empty());
    const std::string reason = "Failed to load image from stream. Reason: ";
    struct Case
    {
        const char* what;
        ReplacedAnswersStream::Answers answers;
        std::string message; // empty when the load succeeds
    };
    const Case cases[] = {
        {"largest size",
         {max, {}, {}, {}},
         reason + "The stream ended after " + std::to_string(bytes.size()) +
             " of its 9223372036854775807 bytes\n"},
        {"largest size, one below",
         {max - 1, {}, {}, {}},
         reason + "The stream ended after " + std::to_string(bytes.size()) +
             " of its 9223372036854775806 bytes\n"},
        {"lowest size", {min, {}, {}, {}}, reason + "Failed to get the stream's size\n"},
        {"seek answers the largest position",
         {{}, max, {}, {}},
         reason + "Failed to seek the stream to its start\n"},
        {"seek answers the lowest position",
         {{}, min, {}, {}},
         reason + "Failed to seek the stream to its start\n"},
        {"tell answers the largest position", {{}, {}, max, {}}, ""},
        {"tell answers the lowest position", {{}, {}, min, {}}, ""},
        {"reads answer the largest count", {{}, {}, {}, max}, ""},
        {"reads answer the largest count, one below", {{}, {}, {}, max - 1}, ""},
    };
    Image reference;
    ASSERT_TRUE(reference.loadFromMemory(bytes.data(), bytes.size()));
    for (const Case& c : cases)
    {
        ReplacedAnswersStream stream(bytes, c.answers);
        Image image;
        image.create(2, 2, Color::Red);
        bool loaded = false;
        EXPECT_EQ(captureStderr(
                      [&]
                      {
                          loaded = image.loadFromStream(stream);
                      }),
                  c.message)
            << c.what;
        EXPECT_EQ(loaded, c.message.empty()) << c.what;
        if (loaded)
            EXPECT_TRUE(samePixels(image, reference)) << c.what;
        else
            EXPECT_EQ(image.getSize(), zk::Vector2u(0, 0)) << c.what;
    }
}

TEST(ImageLoader, FailedLoadsLeaveAnEmptyImageAndSayWhy)
{
    const std::string text = "This is a text, not a picture.";
    const char* const textFile = "not-an-image.png";
    std::ofstream(textFile, std::ios::binary) << text;
    MemoryStream emptyStream({});
    MemoryStream textStream(std::vector<unsigned char>(text.begin(), text.end()));
    const char* const unknown = "Image not of any known type, or corrupt\n";

    struct Case
    {
        std::function<bool(Image&)> load;
        std::string message;
    };
    const Case cases[] = {
        {[](Image& image)
         {
             return image.loadFromFile("missing.png");
         },
         "Failed to load image \"missing.png\". Reason: Unable to open file (No such file or "
         "directory)\n"},
        {[&](Image& image)
         {
             return image.loadFromFile(textFile);
         },
         "Failed to load image \"not-an-image.png\". Reason: " + std::string(unknown)},
        {[&](Image& image)
         {
             return image.loadFromMemory(text.data(), text.size());
         },
         "Failed to load image from memory. Reason: " + std::string(unknown)},
        {[&](Image& image)
         {
             return image.loadFromStream(emptyStream);
         },
         "Failed to load image from stream. Reason: " + std::string(unknown)},
        {[&](Image& image)
         {
             return image.loadFromStream(textStream);
         },
         "Failed to load image from stream. Reason: " + std::string(unknown)},
    };
    for (const Case& c : cases)
    {
        Image image;
        image.create(3, 3, Color::Red);
        bool loaded = true;
        EXPECT_EQ(captureStderr(
                      [&]
                      {
                          loaded = c.load(image);
                      }),
                  c.message);
        EXPECT_FALSE(loaded) << c.message;
        EXPECT_EQ(image.getSize(), zk::Vector2u(0, 0)) << c.message;
    }
    std::remove(textFile);
}

TEST(ImageLoader, MemoryWithoutDataLeavesTheImageAlone)
{
    const std::vector<unsigned char> bytes = readFile(std::string(FixtureFolder) + "rgba.png");
    Image image;
    image.create(2, 3, Color(1, 2, 3, 4));
    const Image before = image;
    EXPECT_EQ(captureStderr(
                  [&]
                  {
                      EXPECT_FALSE(image.loadFromMemory(nullptr, 10));
                      EXPECT_FALSE(image.loadFromMemory(bytes.data(), 0));
                  }),
              "Failed to load image from memory, no data provided\n"
              "Failed to load image from memory, no data provided\n");
    EXPECT_TRUE(samePixels(image, before));

    // The loader's own arrays are untouched too, even when they disagree.
    zk::priv::PixelBytes pixels(static_cast<unsigned char*>(std::malloc(5)));
    ASSERT_TRUE(pixels);
    std::memset(pixels.get(), 9, 5);
    unsigned char* const array = pixels.get();
    zk::Vector2u size(7, 8);
    captureStderr(
        [&]
        {
            EXPECT_FALSE(
                zk::priv::ImageLoader::getInstance().loadImageFromMemory(nullptr, 0, pixels, size));
        });
    EXPECT_EQ(pixels.get(), array);
    EXPECT_EQ(std::vector<unsigned char>(array, array + 5), std::vector<unsigned char>(5, 9));
    EXPECT_EQ(size, zk::Vector2u(7, 8));
}

TEST(ImageLoader, MemoryBlocksBeyondTheDecodersCountAreReadAsFarAsItReaches)
{
    // The decoder counts bytes in int; a larger block must not reach it as a negative count.
    // A PNG ends at its last chunk, so the decoder reads no further than the file.
    const std::vector<unsigned char> bytes = readFile(std::string(FixtureFolder) + "rgba.png");
    const std::size_t claimed = (std::size_t{1} << 31) + bytes.size();
    Image image;
    ASSERT_TRUE(image.loadFromMemory(bytes.data(), claimed));
    EXPECT_EQ(largestError(image, fixturePixels("rgba.png")), 0);
}

TEST(ImageLoader, SavedFilesReloadAndAreRecordedForTheIndependentCheck)
{
    const Image rgba = fixturePixels("rgba.png");
    const Image smooth = smoothImage(40, 24, 255);
    const Image transparent = smoothImage(40, 24, 0);
    const Image transparentOpaque = opaque(transparent);
    const Image rgbaOpaque = opaque(rgba);

    struct Case
    {
        const char* name;
        const Image& image;
        const char* format;
        const Image& expected;
        int tolerance; // < 0: exact
    };
    const Case cases[] = {
        {"rgba.png", rgba, "PNG", rgba, -1},
        {"shot.PNG", rgba, "PNG", rgba, -1},
        {"rgba.tga", rgba, "TGA", rgba, -1},
        {"Upper.TgA", rgba, "TGA", rgba, -1},
        // A BMP is 24-bit, with the version 3 header: the alpha is dropped.
        {"rgba.bmp", rgba, "BMP3", rgbaOpaque, -1},
        {"abmp", rgba, "BMP3", rgbaOpaque, -1},
        {"smooth.jpg", smooth, "JPEG", smooth, 6},
        {"upper.JPG", smooth, "JPEG", smooth, 6},
        {"smooth.jpeg", smooth, "JPEG", smooth, 6},
        {"Upper.JPEG", smooth, "JPEG", smooth, 6},
        // Transparent pixels keep their colour bytes, with no background mixed in.
        {"transparent.jpg", transparent, "JPEG", transparentOpaque, 6},
    };

    InSavedFolder inSavedFolder;
    for (const Case& c : cases)
    {
        EXPECT_EQ(captureStderr(
                      [&]
                      {
                          EXPECT_TRUE(c.image.saveToFile(c.name)) << c.name;
                      }),
                  "")
            << c.name;
        Image reloaded;
        ASSERT_TRUE(reloaded.loadFromFile(c.name)) << c.name;
        EXPECT_LE(largestError(reloaded, c.expected), c.tolerance < 0 ? 0 : c.tolerance) << c.name;
        recordSaved(c.name, c.format, c.expected, c.tolerance);
    }
}

namespace
{

// The quantisation tables of a JPEG file (its DQT segments, 8-bit entries), by table number,
// each in the file's zigzag order; empty when the file has none or is cut.
std::vector<std::vector<int>> quantisationTables(const std::vector<unsigned char>& file)
{
    std::vector<std::vector<int>> tables(4);
    std::size_t at = 2;
    while (at + 4 <= file.size() && file[at] == 0xFF && file[at + 1] != 0xDA)
    {
        const std::size_t length = std::size_t{file[at + 2]} << 8 | file[at + 3];
        const std::size_t end = at + 2 + length;
        if (length < 2 || end > file.size())
            return {};
        if (file[at + 1] == 0xDB)
            for (std::size_t table = at + 4; table + 65 <= end; table += 65)
            {
                if (file[table] >> 4 != 0 || (file[table] & 15) > 3)
                    return {};
                tables[file[table] & 15].assign(file.begin() + static_cast<long>(table) + 1,
                                                file.begin() + static_cast<long>(table) + 65);
            }
        at = end;
    }
    return tables;
}

// The example tables of the JPEG standard (its annex K) in zigzag order, scaled as libjpeg scales
// them for a quality (5000 / quality percent below 50, 200 - 2 x quality above), each entry
// within 1 and 255.
std::vector<int> scaledTable(const int (&natural)[64], int quality)
{
    static const int zigzag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                   12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                   35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                   58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};
    const int scale = quality < 50 ? 5000 / quality : 200 - quality * 2;
    std::vector<int> table;
    for (int position : zigzag)
    {
        const int entry = (natural[position] * scale + 50) / 100;
        table.push_back(entry < 1 ? 1 : entry > 255 ? 255 : entry);
    }
    return table;
}

const int LuminanceTable[64] = {16,  11,  10,  16,  24, 40, 51,  61,  12,  12,  14,  19,  26,
                                58,  60,  55,  14,  13, 16, 24,  40,  57,  69,  56,  14,  17,
                                22,  29,  51,  87,  80, 62, 18,  22,  37,  56,  68,  109, 103,
                                77,  24,  35,  55,  64, 81, 104, 113, 92,  49,  64,  78,  87,
                                103, 121, 120, 101, 72, 92, 95,  98,  112, 100, 103, 99};
const int ChrominanceTable[64] = {17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
                                  24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
                                  99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                                  99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

} // namespace

TEST(ImageLoader, SavedJpegsAreOfQuality90)
{
    InSavedFolder inSavedFolder;
    ASSERT_TRUE(smoothImage(40, 24, 255).saveToFile("quality.jpg"));
    const std::vector<std::vector<int>> tables = quantisationTables(readFile("quality.jpg"));
    ASSERT_EQ(tables.size(), 4u);
    EXPECT_EQ(tables[0], scaledTable(LuminanceTable, 90));
    EXPECT_EQ(tables[1], scaledTable(ChrominanceTable, 90));
    // Neighbouring qualities give other tables.
    EXPECT_NE(scaledTable(LuminanceTable, 89), scaledTable(LuminanceTable, 90));
    EXPECT_NE(scaledTable(LuminanceTable, 91), scaledTable(LuminanceTable, 90));
}

TEST(ImageLoader, FileNamesInUtf8ReachTheSystemWhole)
{
    Image image;
    image.create(3, 2, Color(200, 100, 50, 255));
    image.setPixel(2, 1, Color::Blue);
    InSavedFolder inSavedFolder;
    // Latin, CJK and a character beyond U+FFFF (a surrogate pair in the system's names), and a
    // name that is not UTF-8, which keeps the narrow encoding of the C runtime.
    const char* const names[] = {"caf\xC3\xA9.png", "\xE6\x97\xA5\xE6\x9C\xAC.bmp",
                                 "\xF0\x9F\x98\x80.tga", "caf\xE9.png"};
    for (const char* name : names)
    {
        ASSERT_TRUE(image.saveToFile(name)) << name;
        Image loaded;
        ASSERT_TRUE(loaded.loadFromFile(name)) << name;
        EXPECT_EQ(loaded.getSize(), image.getSize()) << name;
        EXPECT_EQ(loaded.getPixel(2, 1), Color::Blue) << name;
        EXPECT_EQ(loaded.getPixel(0, 0), Color(200, 100, 50, 255)) << name;
    }
    for (const char* name : {names[0], names[1], names[2]})
    {
        // The file bears the name in Unicode, as every other program sees it.
        const std::filesystem::path unicode = std::filesystem::u8path(name);
        EXPECT_TRUE(std::filesystem::exists(unicode)) << name;
        const std::filesystem::path copy = std::filesystem::u8path(std::string("copy-") + name);
        std::filesystem::copy_file(unicode, copy,
                                   std::filesystem::copy_options::overwrite_existing);
        Image loaded;
        EXPECT_TRUE(loaded.loadFromFile(std::string("copy-") + name)) << name;
        std::filesystem::remove(copy);
        std::filesystem::remove(unicode);
    }
    std::remove(names[3]);
}

TEST(ImageLoader, RefusedSavesReportTheFileAndCreateNothing)
{
    Image image;
    image.create(5, 4, Color(10, 20, 30, 40));
    Image empty;
    Image wide;
    wide.create(65501, 1, Color::Red);
    Image tall;
    tall.create(2, 65501, Color::Blue);

    const std::string unknown = "Unknown file extension (supported: bmp, tga, png, jpg, jpeg)";
    const std::string missing = "Failed to open the file for writing (No such file or directory)";
    const std::string tooLarge =
        "The JPEG encoder refused the image (Maximum supported image dimension is 65500 pixels)";
    InSavedFolder inSavedFolder;
    std::filesystem::create_directory("folder.png");
    // The C runtime's own reason for refusing to open a folder for writing ("Permission
    // denied" on Windows, "Is a directory" elsewhere).
    std::FILE* const folder = std::fopen("folder.png", "wb");
    const std::string folderReason = folder ? "opened" : std::strerror(errno);
    if (folder)
        std::fclose(folder);
    struct Case
    {
        const char* name;
        const Image& image;
        std::string reason;
    };
    const Case cases[] = {
        {"bmp", image, unknown},
        {"png", image, unknown},
        {"shot.gif", image, unknown},
        {"shot", image, unknown},
        {"refused.png.", image, unknown},
        {"empty.png", empty, "The image is empty"},
        {"empty.jpg", empty, "The image is empty"},
        {"missing-folder/shot.png", image, missing},
        {"missing-folder/shot.bmp", image, missing},
        {"missing-folder/shot.tga", image, missing},
        {"missing-folder/shot.jpg", image, missing},
        // A folder cannot be opened as a file.
        {"folder.png", image, "Failed to open the file for writing (" + folderReason + ")"},
        // Beyond JPEG's 65500 pixels: libjpeg refuses the image, the process goes on.
        {"wide.jpg", wide, tooLarge},
        {"tall.jpg", tall, tooLarge},
    };

    for (const Case& c : cases)
    {
        EXPECT_EQ(captureStderr(
                      [&]
                      {
                          EXPECT_FALSE(c.image.saveToFile(c.name)) << c.name;
                      }),
                  "Failed to save image \"" + std::string(c.name) + "\". Reason: " + c.reason +
                      "\n");
        if (std::string(c.name) != "folder.png")
        {
            EXPECT_FALSE(fileExists(c.name)) << c.name;
        }
    }
    std::filesystem::remove("folder.png");

    // libjpeg is still usable after a refused image.
    EXPECT_TRUE(image.saveToFile("after-refusal.jpg"));
    Image reloaded;
    EXPECT_TRUE(reloaded.loadFromFile("after-refusal.jpg"));
    EXPECT_EQ(reloaded.getSize(), zk::Vector2u(5, 4));
}

namespace
{

// Decodes every file ten times from memory and from a stream, then saves and reloads a PNG and
// a JPEG named after the thread; returns the number of results that differ from the references.
int loadAndSaveMismatches(const std::vector<std::vector<unsigned char>>& files,
                          const std::vector<Image>& references, int thread)
{
    int mismatches = 0;
    for (int round = 0; round < 10; ++round)
        for (std::size_t i = 0; i < files.size(); ++i)
        {
            Image fromMemory;
            Image fromStream;
            MemoryStream stream(files[i]);
            fromMemory.loadFromMemory(files[i].data(), files[i].size());
            fromStream.loadFromStream(stream);
            mismatches += samePixels(fromMemory, references[i]) ? 0 : 1;
            mismatches += samePixels(fromStream, references[i]) ? 0 : 1;
        }
    for (const char* extension : {".png", ".jpg"})
    {
        const std::string name = "thread-" + std::to_string(thread) + extension;
        Image reloaded;
        const bool reloadedAsSaved = references[0].saveToFile(name) &&
                                     reloaded.loadFromFile(name) &&
                                     reloaded.getSize() == references[0].getSize();
        mismatches += reloadedAsSaved ? 0 : 1;
    }
    return mismatches;
}

} // namespace

TEST(ImageLoader, LoadsAndSavesRunOnSeveralThreadsAtOnce)
{
    std::vector<std::vector<unsigned char>> files;
    std::vector<Image> references;
    for (const Fixture& f : fixtures)
    {
        files.push_back(readFile(std::string(FixtureFolder) + f.file));
        references.emplace_back();
        ASSERT_TRUE(references.back().loadFromMemory(files.back().data(), files.back().size()));
    }

    constexpr int ThreadCount = 4;
    std::vector<int> mismatches(ThreadCount, 0);
    std::vector<std::thread> threads;
    InSavedFolder inSavedFolder;
    for (int t = 0; t < ThreadCount; ++t)
        threads.emplace_back(
            [&, t]
            {
                mismatches[t] = loadAndSaveMismatches(files, references, t);
            });
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < ThreadCount; ++t)
        EXPECT_EQ(mismatches[t], 0) << "thread " << t;
}
