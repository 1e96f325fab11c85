#include "graphics/CapturedStderr.hpp"
#include "graphics/text/FontFiles.hpp"
#include "graphics/ImageFiles.hpp"

#include <zk/Font.hpp>
#include <zk/Text.hpp>

#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

using zk::Font;

namespace
{

// Loads damaged bytes: the load either fails with one line saying why, or succeeds; a font
// that loads then lays out and rasterises every printable ASCII character, bold and outlined
// too. Returns the failure's reason, or "" when it loaded.
std::string loadDamaged(const std::vector<unsigned char>& bytes, const std::string& what)
{
    static const std::regex message("Failed to load font from memory \\((.+)\\)\n");
    Font font;
    bool loaded = false;
    const std::string messages = captureStderr(
        [&]
        {
            loaded = font.loadFromMemory(bytes.data(), bytes.size());
        });
    if (!loaded)
    {
        std::smatch reason;
        EXPECT_TRUE(std::regex_match(messages, reason, message)) << what << ": " << messages;
        return reason.size() > 1 ? reason[1].str() : messages;
    }
    std::basic_string<unsigned int> ascii;
    for (unsigned int character = 0x20; character < 0x7F; ++character)
        ascii += character;
    ascii += U'\n';
    ascii += 0xE000;
    captureStderr(
        [&]
        {
            zk::Text text(ascii, font, 18);
            text.getLocalBounds();
            text.setStyle(zk::Text::Bold | zk::Text::Underlined);
            text.setOutlineThickness(1.f);
            text.getLocalBounds();
            text.findCharacterPos(50);
            font.getKerning(U'A', U'V', 18);
        });
    return {};
}

} // namespace

TEST(FontCorpus, TruncatedCopiesFailAsTruncated)
{
    for (const char* name : {"DejaVuSans.ttf", "DejaVuSerif-Bold.ttf", "DejaVuSansMono.ttf"})
    {
        const std::vector<unsigned char> bytes = readFile(fontPath(name));
        ASSERT_GT(bytes.size(), 10000u) << name;
        // Every length of the header and directory, then lengths spread over the whole file.
        const std::size_t end = tablesEnd(bytes);
        ASSERT_LE(end, bytes.size());
        std::set<std::size_t> lengths;
        for (std::size_t length = 1; length < 400; ++length)
            lengths.insert(length);
        for (std::size_t step = 1; step < 300; ++step)
            lengths.insert(end * step / 300);
        lengths.insert(end - 1);
        for (const std::size_t length : lengths)
        {
            const std::vector<unsigned char> head(bytes.begin(), bytes.begin() + length);
            const std::string reason =
                loadDamaged(head, name + (" cut to " + std::to_string(length)));
            // Too short to show what it was.
            if (length < 4)
                EXPECT_EQ(reason, "not a font file") << name << " cut to " << length;
            else
                EXPECT_NE(reason.find("truncated"), std::string::npos)
                    << name << " cut to " << length << ": " << reason;
        }
    }
}

TEST(FontCorpus, RandomBytesAreNotAFont)
{
    std::mt19937 random(20261221);
    for (int round = 0; round < 300; ++round)
    {
        std::vector<unsigned char> bytes(1 + random() % 5000);
        for (unsigned char& byte : bytes)
            byte = static_cast<unsigned char>(random());
        const std::string reason = loadDamaged(bytes, "random " + std::to_string(round));
        EXPECT_EQ(reason, "not a font file") << "round " << round;
    }
}

// Random tables behind a valid header, and real fonts with bytes changed at random: whatever
// FreeType makes of them, nothing crashes or hangs.
TEST(FontCorpus, DamagedTablesLoadOrFailWithoutHarm)
{
    std::mt19937 random(4242);
    for (int round = 0; round < 100; ++round)
    {
        std::vector<unsigned char> bytes(12 + 16 * 8 + random() % 4000);
        for (unsigned char& byte : bytes)
            byte = static_cast<unsigned char>(random());
        const unsigned char header[] = {0, 1, 0, 0, 0, 8};
        std::copy(std::begin(header), std::end(header), bytes.begin());
        const char* tags[] = {"cmap", "glyf", "head", "hhea", "hmtx", "loca", "maxp", "name"};
        for (int table = 0; table < 8; ++table)
        {
            unsigned char* entry = &bytes[12 + table * 16];
            std::copy(tags[table], tags[table] + 4, entry);
            const std::uint32_t offset = 140 + random() % std::uint32_t(bytes.size() - 140);
            const std::uint32_t length = random() % std::uint32_t(bytes.size() - offset + 1);
            for (int i = 0; i < 4; ++i)
            {
                entry[8 + i] = static_cast<unsigned char>(offset >> (24 - 8 * i));
                entry[12 + i] = static_cast<unsigned char>(length >> (24 - 8 * i));
            }
        }
        loadDamaged(bytes, "random tables " + std::to_string(round));
    }

    int loaded = 0;
    const std::vector<unsigned char> original = readFile(sansPath());
    ASSERT_FALSE(original.empty());
    for (int round = 0; round < 60; ++round)
    {
        std::vector<unsigned char> bytes = original;
        const int changes = 1 + round % 40;
        for (int i = 0; i < changes; ++i)
            bytes[random() % bytes.size()] = static_cast<unsigned char>(random());
        loaded += loadDamaged(bytes, "changed bytes " + std::to_string(round)).empty();
    }
    // Most changes hit glyph data, which loads: the layout above ran on those.
    EXPECT_GT(loaded, 10);
}
