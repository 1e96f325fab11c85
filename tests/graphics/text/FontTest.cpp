/*
 * Tests Font against FreeType itself: FreeTypeReference opens the same font file, and its metrics,
 * kerning and coverage are what Font must give back. The helpers at the top make damaged variants
 * of DejaVu Sans by changing bytes in memory, and temporary files carry them to the loads that
 * need a path. Glyph pictures live in one atlas texture per character size, so tests ask for a
 * glyph first and then copy the texture of that size to read its pixels. Later tests cover refused
 * sizes, growth of the atlas and the memory the process commits.
 */
#include "graphics/CapturedStderr.hpp"
#include "graphics/text/FontFiles.hpp"
#include "graphics/text/FreeTypeReference.hpp"
#include "graphics/ImageFiles.hpp"

#include <zk/Font.hpp>
#include <zk/Image.hpp>
#include <zk/Texture.hpp>

#include "support/ProcessObjects.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <regex>
#include <string>
#include <vector>

using zk::FloatRect;
using zk::Font;
using zk::IntRect;

namespace
{

// The font with every character map marked as Apple Roman (platform 1, encoding 0), and
// without glyph names (a version 3 'post' table), from which FreeType would make a Unicode map.
std::vector<unsigned char> withoutUnicodeMap(std::vector<unsigned char> bytes)
{
    // tableOffset gives 0 for a table the font lacks, and the writes below would then land in the
    // file's header, so the font passed in must have both 'post' and 'cmap'.
    const std::size_t post = tableOffset(bytes, "post");
    // The version is a big-endian 16.16 number whose high half ends in this byte, so 3 here and
    // zeros in the next two bytes read as 3.0.
    bytes[post + 1] = 3;
    bytes[post + 2] = bytes[post + 3] = 0;
    const std::size_t cmap = tableOffset(bytes, "cmap");
    // The count of maps follows the table's two-byte version, and the records of 8 bytes each
    // start at offset 4.
    const unsigned int maps = (unsigned(bytes[cmap + 2]) << 8) | bytes[cmap + 3];
    for (unsigned int i = 0; i < maps; ++i)
    {
        // A record holds the platform, the encoding and a four-byte offset. The offset is left
        // alone, so each map can still be read and just its label changes.
        unsigned char* record = &bytes[cmap + 4 + i * 8];
        record[0] = 0;
        record[1] = 1;
        record[2] = 0;
        record[3] = 0;
    }
    return bytes;
}

// The font without its hinting programs, which FreeType then hints with its auto-hinter: that
// moves the glyphs' sides, and says by how much in their deltas.
std::vector<unsigned char> withoutHintingPrograms(std::vector<unsigned char> bytes)
{
    const std::size_t maxp = tableOffset(bytes, "maxp");
    bytes[maxp + 26] = bytes[maxp + 27] = 0; // the largest glyph program
    const unsigned int tables = (unsigned(bytes[4]) << 8) | bytes[5];
    for (unsigned int i = 0; i < tables; ++i)
    {
        // Renaming the last letter, as in 'fpgm' to 'fpgx', hides the table from a search by tag.
        // Removing it instead would move the tables behind it and make their offsets wrong.
        unsigned char* tag = &bytes[12 + i * 16];
        if (std::string(tag, tag + 4) == "fpgm" || std::string(tag, tag + 4) == "prep")
            tag[3] = 'x';
    }
    return bytes;
}

// Returns the name it was given, so a test can write the file and keep its path in one expression.
// The file lands in the working directory, and the calling test removes it.
std::string writeTemporary(const std::string& name, const std::vector<unsigned char>& bytes)
{
    std::FILE* file = std::fopen(name.c_str(), "wb");
    if (file)
    {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    return name;
}

// Compares the size of the picture but not its place, since each font packs an atlas of its own.
void expectSameGlyph(const zk::Glyph& actual, const zk::Glyph& expected)
{
    EXPECT_EQ(actual.advance, expected.advance);
    EXPECT_EQ(actual.bounds, expected.bounds);
    EXPECT_EQ(actual.textureRect.width, expected.textureRect.width);
    EXPECT_EQ(actual.textureRect.height, expected.textureRect.height);
}

// A stream that says it holds more bytes than FreeType's sizes (32-bit longs on Windows) can
// count, and counts the reads asked of it.
class HugeStream : public zk::InputStream
{
public:
    // Gives no bytes, but counts the call: the test expects the size alone to refuse the stream,
    // before any read.
    std::int64_t read(void*, std::int64_t) override
    {
        ++reads;
        return 0;
    }
    std::int64_t seek(std::int64_t position) override { return position; }
    std::int64_t tell() override { return 0; }
    // This is 3221225472, above the 2147483647 a signed 32-bit long can hold. The cast comes
    // before the shift because 3 << 30 does not fit an int either.
    std::int64_t getSize() override { return std::int64_t(3) << 30; }

    int reads = 0;
};

// The bytes the process committed, which the pictures kept in memory count in.
std::size_t committedBytes()
{
    return countProcessObjects().committedBytes;
}

// Reads row by row from the top left, the order in which the reference's coverage is compared. A
// rectangle of zero size gives an empty list.
std::vector<unsigned char> alphaOf(const zk::Image& image, const IntRect& rect)
{
    std::vector<unsigned char> alpha;
    for (int y = rect.top; y < rect.top + rect.height; ++y)
        for (int x = rect.left; x < rect.left + rect.width; ++x)
            alpha.push_back(image.getPixel(unsigned(x), unsigned(y)).a);
    return alpha;
}

} // namespace

TEST(Font, FileMemoryAndStreamGiveTheSameFont)
{
    const std::vector<unsigned char> bytes = readFile(sansPath());
    ASSERT_FALSE(bytes.empty()) << sansPath();

    Font fromFile;
    Font fromMemory;
    Font fromStream;
    MemoryStream stream(bytes);
    ASSERT_TRUE(fromFile.loadFromFile(sansPath()));
    ASSERT_TRUE(fromMemory.loadFromMemory(bytes.data(), bytes.size()));
    ASSERT_TRUE(fromStream.loadFromStream(stream));

    const FreeTypeReference reference(sansPath(), 32);
    ASSERT_TRUE(reference.isOpen());
    // The font loaded from a file is the yardstick for the glyphs of the other two, while the
    // family name is checked against FreeType for all three.
    for (const Font* font : {&fromFile, &fromMemory, &fromStream})
    {
        EXPECT_EQ(font->getInfo().family, "DejaVu Sans");
        EXPECT_EQ(font->getInfo().family, reference.familyName());
        expectSameGlyph(font->getGlyph(U'g', 32, false), fromFile.getGlyph(U'g', 32, false));
    }
}

TEST(Font, FilesNamedInUtf8AreRead)
{
    // The name is spelled in UTF-8 bytes, so it does not depend on the encoding of the source. The
    // hyphen before "caf" also ends the escape: c, a and f are hexadecimal digits and would
    // otherwise be read as part of it.
    const std::string name = "zk-font-\xE6\x97\xA5\xE6\x9C\xAC-caf\xC3\xA9.ttf";
    const std::filesystem::path unicode = std::filesystem::u8path(name);
    // The copy goes through a filesystem path, which converts the name to the platform's own form,
    // while the font below gets the raw UTF-8 string. Overwriting lets the test run again after
    // one that stopped before the removal.
    std::filesystem::copy_file(std::filesystem::u8path(sansPath()), unicode,
                               std::filesystem::copy_options::overwrite_existing);
    Font font;
    EXPECT_TRUE(font.loadFromFile(name));
    EXPECT_EQ(font.getInfo().family, "DejaVu Sans");
    std::filesystem::remove(unicode);
}

TEST(Font, FailuresEmptyTheFontAndSayWhy)
{
    const std::vector<unsigned char> bytes = readFile(sansPath());
    ASSERT_GT(bytes.size(), 1000u);
    const std::vector<unsigned char> text = {'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'};
    // The directory takes 12 bytes and 16 more for each table, so 100 bytes hold five whole
    // entries and part of a sixth.
    const std::vector<unsigned char> head(bytes.begin(), bytes.begin() + 100);
    const std::vector<unsigned char> tail(bytes.begin(), bytes.end() - 1);
    const std::vector<unsigned char> noUnicode = withoutUnicodeMap(bytes);
    // The table that ends at the end of the file, which the last byte less cuts.
    std::string lastTable;
    // The count of tables is a big-endian 16-bit number at byte 4. In each 16-byte entry the tag
    // comes first, the offset at byte 8 and the length at byte 12.
    const unsigned int tables = (unsigned(bytes[4]) << 8) | bytes[5];
    for (unsigned int i = 0; i < tables; ++i)
        if (bigEndian32(bytes, 12 + i * 16 + 8) + bigEndian32(bytes, 12 + i * 16 + 12) ==
            bytes.size())
            lastTable = std::string(bytes.begin() + 12 + i * 16, bytes.begin() + 16 + i * 16);
    // The expected messages name this table. In a font file that ended in padding no table would
    // end at the last byte, and the test stops here.
    ASSERT_FALSE(lastTable.empty());

    struct Case
    {
        const char* what;
        std::function<bool(Font&)> load;
        std::string message;
    };
    // A WOFF2 header: its signature, flavour and length, then zeros.
    std::vector<unsigned char> woff2 = {'w', 'O', 'F', '2', 0, 1, 0, 0, 0, 0, 0, 48};
    // The length written in the header is 48 too, so the size of the data agrees with it and the
    // format is what gets refused.
    woff2.resize(48, 0);
    const std::string missing = "no-such-font.ttf";
    const std::string textFile = writeTemporary("font-test-text.ttf", text);
    const std::string noUnicodeFile = writeTemporary("font-test-roman.ttf", noUnicode);
    // The loads refer to the data and file names above, which therefore have to stay alive and on
    // disk until the loop has run them all.
    const Case cases[] = {
        {"a missing file",
         [&](Font& font)
         {
             return font.loadFromFile(missing);
         },
         "Failed to load font \"no-such-font.ttf\" (Unable to open file (No such file or "
         "directory))\n"},
        {"a text file",
         [&](Font& font)
         {
             return font.loadFromFile(textFile);
         },
         "Failed to load font \"font-test-text.ttf\" (not a font file)\n"},
        {"a font without a Unicode map, from a file",
         [&](Font& font)
         {
             return font.loadFromFile(noUnicodeFile);
         },
         "Failed to load font \"font-test-roman.ttf\" (no Unicode character map)\n"},
        {"a font without a Unicode map",
         [&](Font& font)
         {
             return font.loadFromMemory(noUnicode.data(), noUnicode.size());
         },
         "Failed to load font from memory (no Unicode character map)\n"},
        {"no bytes",
         [&](Font& font)
         {
             return font.loadFromMemory(nullptr, 0);
         },
         "Failed to load font from memory (no data)\n"},
        {"the first 100 bytes",
         [&](Font& font)
         {
             return font.loadFromMemory(head.data(), head.size());
         },
         "Failed to load font from memory (truncated table directory)\n"},
        {"all but the last byte",
         [&](Font& font)
         {
             return font.loadFromMemory(tail.data(), tail.size());
         },
         "Failed to load font from memory (truncated file: table '" + lastTable +
             "' ends at byte " + std::to_string(bytes.size()) + " of " +
             std::to_string(tail.size()) + ")\n"},
        {"a WOFF2 file",
         [&](Font& font)
         {
             return font.loadFromMemory(woff2.data(), woff2.size());
         },
         "Failed to load font from memory (WOFF2 font, which this build cannot read)\n"},
        {"a stream larger than FreeType can read",
         [&](Font& font)
         {
             HugeStream stream;
             // The result is kept so that the count of reads can be checked after the load and
             // before returning.
             const bool loaded = font.loadFromStream(stream);
             EXPECT_EQ(stream.reads, 0);
             return loaded;
         },
         "Failed to load font from stream (stream of 3221225472 bytes too large for "
         "FreeType)\n"},
        {"all but the last byte, from a stream",
         [&](Font& font)
         {
             // A new stream for the load, so that reading starts at the first byte.
             MemoryStream stream(tail);
             return font.loadFromStream(stream);
         },
         "Failed to load font from stream (truncated file: table '" + lastTable +
             "' ends at byte " + std::to_string(bytes.size()) + " of " +
             std::to_string(tail.size()) + ")\n"},
    };
    for (const Case& test : cases)
    {
        Font font;
        // The font holds a good face before each failing load; otherwise the checks for emptiness
        // below would pass on a font that had never held anything.
        ASSERT_TRUE(font.loadFromFile(sansPath()));
        // Starts as true, so a load that did not run would fail the test.
        bool loaded = true;
        const std::string messages = captureStderr(
            [&]
            {
                loaded = test.load(font);
            });
        EXPECT_FALSE(loaded) << test.what;
        EXPECT_EQ(messages, test.message) << test.what;
        // What the font held is gone: an empty font has no glyphs and no metrics.
        EXPECT_EQ(font.getInfo().family, "") << test.what;
        EXPECT_FALSE(font.hasGlyph(U'A')) << test.what;
        EXPECT_EQ(font.getGlyph(U'A', 20, false).advance, 0.f) << test.what;
        EXPECT_EQ(font.getLineSpacing(20), 0.f) << test.what;
    }
    // Removed after the loop, since the cases open these files by name.
    std::remove(textFile.c_str());
    std::remove(noUnicodeFile.c_str());
}

TEST(Font, GlyphsHaveFreeTypesMetrics)
{
    Font font;
    ASSERT_TRUE(font.loadFromFile(sansPath()));
    for (unsigned int size : {9u, 16u, 32u, 75u})
    {
        const FreeTypeReference reference(sansPath(), size);
        // Going through a string literal also visits its terminating zero, which the test below
        // skips. The characters include a descender, a comma, an accented letter and the euro
        // sign.
        for (const std::uint32_t character : U"AgWj,\u00e9\u20ac")
        {
            if (character == 0)
                continue;
            const FreeTypeReference::Glyph expected = reference.glyph(character);
            const zk::Glyph& glyph = font.getGlyph(character, size, false);
            // FreeType counts advances in 64ths of a pixel: 640 there is 10 pixels here.
            EXPECT_EQ(glyph.advance, static_cast<float>(expected.advance) / 64.f)
                << character << " at " << size;
            // FreeType measures the top upwards from the baseline, while bounds grow downwards,
            // hence the sign: a glyph rising 12 pixels has its top at -12.
            EXPECT_EQ(glyph.bounds, FloatRect(float(expected.left), float(-expected.top),
                                              float(expected.width), float(expected.rows)))
                << character << " at " << size;
            // The deltas stay in 64ths of a pixel, unlike the advance, because the kerning rule
            // compares them with limits in that unit.
            EXPECT_EQ(glyph.lsbDelta, expected.lsbDelta);
            EXPECT_EQ(glyph.rsbDelta, expected.rsbDelta);
            EXPECT_EQ(glyph.textureRect.width, expected.width);
            EXPECT_EQ(glyph.textureRect.height, expected.rows);
        }
        EXPECT_EQ(font.getLineSpacing(size), static_cast<float>(reference.lineHeight()) / 64.f);
        EXPECT_GT(font.getUnderlinePosition(size), 0.f);
        EXPECT_GT(font.getUnderlineThickness(size), 0.f);
    }

    // Bold thickens and widens; an outline surrounds the glyph by its thickness.
    const zk::Glyph& regular = font.getGlyph(U'H', 40, false);
    // These are references into the font, read after further glyphs were added, so a glyph must
    // stay where it is when others of its size arrive.
    const zk::Glyph& bold = font.getGlyph(U'H', 40, true);
    const zk::Glyph& outlined = font.getGlyph(U'H', 40, false, 3.f);
    EXPECT_GT(bold.advance, regular.advance);
    EXPECT_GT(bold.bounds.width, regular.bounds.width);
    EXPECT_NEAR(outlined.bounds.left, regular.bounds.left - 3.f, 1.f);
    // An outline of 3 adds its thickness on both sides, 6 in all. The tolerance leaves room for
    // edges rounded to whole pixels.
    EXPECT_NEAR(outlined.bounds.width, regular.bounds.width + 6.f, 2.f);
    EXPECT_NEAR(outlined.bounds.height, regular.bounds.height + 6.f, 2.f);
}

TEST(Font, PicturesInTheAtlasAreFreeTypesCoverage)
{
    Font font;
    ASSERT_TRUE(font.loadFromFile(sansPath()));
    const FreeTypeReference reference(sansPath(), 48);
    const zk::Glyph& glyph = font.getGlyph(U'&', 48, false);
    // Copied after the glyph was asked for, as that is what puts its picture on the page. Coverage
    // is kept in the alpha channel.
    const zk::Image atlas = font.getTexture(48).copyToImage();
    EXPECT_EQ(alphaOf(atlas, glyph.textureRect), reference.glyph(U'&').coverage);
    // The white block for lines at the top left corner.
    EXPECT_EQ(atlas.getPixel(0, 0), zk::Color::White);
    EXPECT_EQ(atlas.getPixel(1, 1), zk::Color::White);
}

TEST(Font, KerningIsFreeTypesWithTheHintingShifts)
{
    Font font;
    ASSERT_TRUE(font.loadFromFile(sansPath()));
    const unsigned int size = 48;
    const FreeTypeReference reference(sansPath(), size);
    const std::u32string pairs[] = {U"AV", U"To", U"LT", U"Ty", U"AA", U"ll", U"r."};
    for (const std::u32string& pair : pairs)
    {
        long expected = reference.kerning(pair[0], pair[1]);
        const long shift = reference.glyph(pair[0]).rsbDelta - reference.glyph(pair[1]).lsbDelta;
        // The shift is in 64ths of a pixel. Deltas of 20 on the left glyph and -20 on the right
        // give 40, more than half a pixel, so the pair closes by one pixel (-64). A shift from -31
        // to 32 changes nothing.
        expected += shift > 32 ? -64 : (shift < -31 ? 64 : 0);
        EXPECT_EQ(font.getKerning(pair[0], pair[1], size), static_cast<float>(expected) / 64.f)
            << char(pair[0]) << char(pair[1]);
    }
    // Makes sure this font really kerns the pair, so that the comparisons above are not all
    // between zeros.
    EXPECT_LT(reference.kerning(U'A', U'V'), 0);
    EXPECT_LT(font.getKerning(U'A', U'V', size), 0.f);
    // Character 0 on the left stands for no character, and gives no kerning although V has
    // partners it kerns with.
    EXPECT_EQ(font.getKerning(0, U'V', size), 0.f);
}

TEST(Font, KerningMovesByAPixelWhereTheHintingShiftedTheSides)
{
    // The font and the reference both read this one file, so they see the same hinting.
    const std::string path =
        writeTemporary("font-test-autohinted.ttf", withoutHintingPrograms(readFile(sansPath())));
    Font font;
    ASSERT_TRUE(font.loadFromFile(path));
    // Pairs whose facing sides the hinting moved more than half a pixel apart (the second
    // drawn a pixel closer) or together (a pixel further), found at sizes where it happens.
    const std::u32string letters = U"AVTWYLPaeovwyr.,";
    // Counts how often each branch ran. Without the counts the test would pass untouched if no
    // pair were shifted.
    int closer = 0;
    int further = 0;
    for (unsigned int size = 11; size <= 40; ++size)
    {
        // The deltas depend on the size, so each size needs a reference of its own.
        const FreeTypeReference reference(path, size);
        ASSERT_TRUE(reference.isOpen());
        for (const char32_t first : letters)
            for (const char32_t second : letters)
            {
                // The right side of the first glyph against the left side of the second, in 64ths.
                // A result of 40 expects one pixel less than the plain kerning, and -40 one pixel
                // more.
                const long shift =
                    reference.glyph(first).rsbDelta - reference.glyph(second).lsbDelta;
                const float kerning = float(reference.kerning(first, second)) / 64.f;
                if (shift > 32)
                {
                    ++closer;
                    EXPECT_EQ(font.getKerning(first, second, size), kerning - 1.f)
                        << char(first) << char(second) << " at " << size;
                }
                else if (shift < -31)
                {
                    ++further;
                    EXPECT_EQ(font.getKerning(first, second, size), kerning + 1.f)
                        << char(first) << char(second) << " at " << size;
                }
            }
    }
    EXPECT_GT(closer, 10);
    EXPECT_GT(further, 10);
    std::remove(path.c_str());
}

TEST(Font, MissingCharactersGiveTheMissingGlyph)
{
    Font font;
    ASSERT_TRUE(font.loadFromFile(sansPath()));
    const FreeTypeReference reference(sansPath(), 30);
    const FreeTypeReference::Glyph missing = reference.glyph(0xE000);
    // Index 0 is the glyph a TrueType font keeps for characters it lacks. This confirms that the
    // chosen character is really missing here.
    ASSERT_EQ(missing.index, 0u);
    EXPECT_FALSE(font.hasGlyph(0xE000));
    EXPECT_TRUE(font.hasGlyph(U'A'));
    // A private-use character, one near the very end of Unicode, and a number far above its last
    // code point 0x10FFFF. All must give the same glyph.
    for (const std::uint32_t character : {0xE000u, 0x10FFFDu, 0x7FFFFFFFu})
    {
        const zk::Glyph& glyph = font.getGlyph(character, 30, false);
        EXPECT_EQ(glyph.advance, static_cast<float>(missing.advance) / 64.f);
        EXPECT_EQ(glyph.bounds, FloatRect(float(missing.left), float(-missing.top),
                                          float(missing.width), float(missing.rows)));
        // The missing glyph has a picture to draw; a blank would leave the reader unaware of the
        // gap.
        EXPECT_GT(glyph.textureRect.width, 0);
    }
}

TEST(Font, AtlasGrowsAndKeepsEarlierPictures)
{
    Font font;
    ASSERT_TRUE(font.loadFromFile(sansPath()));
    const unsigned int size = 64;
    // Copied rather than referenced, so that the comparison further down is with the rectangle as
    // it was before the atlas grew.
    const zk::Glyph first = font.getGlyph(U'A', size, false);
    const std::vector<unsigned char> before =
        alphaOf(font.getTexture(size).copyToImage(), first.textureRect);
    const zk::Vector2u startSize = font.getTexture(size).getSize();

    std::vector<zk::Glyph> glyphs;
    // The 400 characters run from 0x21 to 0x1B0 and include 'A' again, which must not be given a
    // new place.
    for (std::uint32_t character = 0x21; character < 0x21 + 400; ++character)
        glyphs.push_back(font.getGlyph(character, size, false));
    const zk::Vector2u grownSize = font.getTexture(size).getSize();
    EXPECT_GT(grownSize.x * grownSize.y, startSize.x * startSize.y);

    // No two pictures overlap, and the first one kept its place and pixels.
    const zk::Image atlas = font.getTexture(size).copyToImage();
    EXPECT_EQ(font.getGlyph(U'A', size, false).textureRect, first.textureRect);
    EXPECT_EQ(alphaOf(atlas, first.textureRect), before);
    // The inner loop starts after the outer index, so each pair is compared once and no glyph with
    // itself.
    for (std::size_t i = 0; i < glyphs.size(); ++i)
        for (std::size_t j = i + 1; j < glyphs.size(); ++j)
        {
            const IntRect& a = glyphs[i].textureRect;
            const IntRect& b = glyphs[j].textureRect;
            // Characters without a picture, such as spaces, have a rectangle of no width and
            // cannot overlap anything.
            if (a.width == 0 || b.width == 0)
                continue;
            EXPECT_FALSE(a.intersects(b)) << i << " and " << j;
        }

    // Other sizes have pages of their own.
    EXPECT_NE(&font.getTexture(size), &font.getTexture(size + 1));
}

TEST(Font, SmoothingReachesEveryPage)
{
    Font font;
    ASSERT_TRUE(font.loadFromFile(sansPath()));
    EXPECT_TRUE(font.isSmooth());
    EXPECT_TRUE(font.getTexture(20).isSmooth());
    // Size 20 already has its page at this point and size 21 does not, so the setting has to reach
    // existing pages as well as those made later.
    font.setSmooth(false);
    EXPECT_FALSE(font.getTexture(20).isSmooth());
    EXPECT_FALSE(font.getTexture(21).isSmooth());
}

TEST(Font, AMovedFontKeepsItsGlyphsAndLeavesAnEmptyOne)
{
    Font font;
    ASSERT_TRUE(font.loadFromFile(sansPath()));
    // Copied before the move, because a reference would point into a font that has given up its
    // glyphs.
    const zk::Glyph glyph = font.getGlyph(U'Q', 25, false);
    Font moved(std::move(font));
    expectSameGlyph(moved.getGlyph(U'Q', 25, false), glyph);
    EXPECT_EQ(font.getInfo().family, ""); // NOLINT(bugprone-use-after-move): empty on purpose
    // The moved-from font answers like one that was not loaded: no family name, and glyphs without
    // an advance.
    EXPECT_EQ(font.getGlyph(U'Q', 25, false).advance, 0.f);
}

TEST(Font, SizesBeyondTheLargestGiveEmptyGlyphsAndOneMessage)
{
    Font font;
    ASSERT_TRUE(font.loadFromFile(sansPath()));
    const std::string messages = captureStderr(
        [&]
        {
            // Three calls ask for the refused size, through glyphs and through the line spacing,
            // but the message is expected once.
            EXPECT_EQ(font.getGlyph(U'A', 5000, false).advance, 0.f);
            EXPECT_EQ(font.getGlyph(U'B', 5000, false).textureRect, IntRect());
            EXPECT_EQ(font.getLineSpacing(5000), 0.f);
        });
    EXPECT_EQ(messages, "Failed to set the font's character size to 5000 (the largest is 4096)\n");
    // The largest size itself is drawn.
    const zk::Glyph& large = font.getGlyph(U'.', 4096, false);
    EXPECT_GT(large.textureRect.width, 300);
    // A refused size must not spoil the font for the sizes it can draw.
    EXPECT_GT(font.getGlyph(U'A', 12, false).advance, 0.f);
}

TEST(Font, RefusedSizesAndOutlinesAllocateNothing)
{
    Font font;
    ASSERT_TRUE(font.loadFromFile(sansPath()));
    // Creates the page for size 30 before memory is measured, so that its cost is not counted
    // against the refused requests.
    EXPECT_GT(font.getGlyph(U'A', 30, false).advance, 0.f);
    const std::size_t before = committedBytes();
    const std::string messages = captureStderr(
        [&]
        {
            EXPECT_EQ(font.getGlyph(U'A', 5000, false).textureRect, IntRect());
            // Asking for the texture of a refused size gives an empty one, without a page being
            // set aside.
            EXPECT_EQ(font.getTexture(5000).getSize(), zk::Vector2u());
            // Thicker than the size: refused for the size and thickness, once.
            for (std::uint32_t capital = U'A'; capital <= U'Z'; ++capital)
                EXPECT_EQ(font.getGlyph(capital, 30, false, 5000.f).textureRect, IntRect());
            // A picture larger than the glyph memory, refused before it is rendered.
            EXPECT_EQ(font.getGlyph(U'W', 4096, false, 4096.f).textureRect, IntRect());
        });
    const std::string sizeRefused =
        "Failed to set the font's character size to 5000 (the largest is 4096)\n";
    // The limit follows the size: at 30 an outline of 30 is still drawn. All 26 capitals ask for
    // 5000, and one line is expected for them together.
    const std::string outlineRefused = "Failed to outline the font's glyphs at size 30 with a "
                                       "thickness of 5000 (the thickest is 30)\n";
    ASSERT_EQ(messages.substr(0, sizeRefused.size() + outlineRefused.size()),
              sizeRefused + outlineRefused);
    // 57 is hexadecimal for 'W'. The picture's size is matched as digits, since it depends on how
    // FreeType outlines the letter.
    EXPECT_TRUE(std::regex_match(messages.substr(sizeRefused.size() + outlineRefused.size()),
                                 std::regex("Failed to rasterise character U\\+57 at size 4096 "
                                            "\\(its picture of [0-9]+x[0-9]+ pixels would "
                                            "exceed the font's glyph memory\\)\n")))
        << messages;
    // The outline of 4096 alone adds 8192 pixels to each side of the refused picture. At one byte
    // per pixel, 8192 x 8192 is already the 64 MiB allowed here, so rendering it would break the
    // bound.
    EXPECT_LT(committedBytes(), before + (64u << 20));
    // The outline within its bound is drawn.
    EXPECT_GT(font.getGlyph(U'A', 30, false, 30.f).textureRect.width, 60);
}

TEST(Font, PagesStartSmall)
{
    Font font;
    ASSERT_TRUE(font.loadFromFile(sansPath()));
    for (unsigned int size : {12u, 30u, 60u})
    {
        font.getGlyph(U'A', size, false);
        const zk::Vector2u page = font.getTexture(size).getSize();
        // For size 12 the limit is 16 * 16 * 16 * 4 = 16384 texels, a page of 128 x 128, and for
        // size 60 it is 512 x 512. The product is taken in 64 bits so that a large page cannot
        // wrap round.
        EXPECT_LE(std::uint64_t(page.x) * page.y, 16ull * (size + 4) * (size + 4) * 4) << size;
    }
}

TEST(Font, GlyphMemoryStaysWithinItsBudget)
{
    Font font;
    ASSERT_TRUE(font.loadFromFile(sansPath()));
    // 256 sizes, each with a page of a mebitexel or more: a gibibyte together. Under Wine the
    // driver's copies of the textures are committed by the process too.
    const std::size_t before = committedBytes();
    for (unsigned int size = 150; size < 150 + 256; ++size)
    {
        EXPECT_GT(font.getGlyph(U'W', size, false).textureRect.width, 0) << size;
        // The texture is requested as well as the glyph, so that what it costs counts towards the
        // measure too.
        font.getTexture(size);
    }
    // 320 MiB is less than a third of what all the pages would take together, so the bound holds
    // only if earlier pages are released along the way.
    EXPECT_LT(committedBytes(), before + (320u << 20));

    // The sizes dropped first come back as they were.
    const FreeTypeReference reference(sansPath(), 150);
    const FreeTypeReference::Glyph expected = reference.glyph(U'W');
    // Size 150 was the first one asked for in the loop. Its glyph is requested again before the
    // texture, so that its picture is on the page when the pixels are compared.
    const zk::Glyph& glyph = font.getGlyph(U'W', 150, false);
    EXPECT_EQ(glyph.bounds, FloatRect(float(expected.left), float(-expected.top),
                                      float(expected.width), float(expected.rows)));
    EXPECT_EQ(alphaOf(font.getTexture(150).copyToImage(), glyph.textureRect), expected.coverage);
}
