/*
 * Runs a table of UTF-16 texts with a cursor through composedTextFromUtf16 and checks the code
 * points and the cursor that come back. The cursor goes in counted in units and comes out counted
 * in code points, so surrogate pairs shift it and lone surrogates, replaced by U+FFFD, do not.
 */
#include "window/TextComposition.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{

std::u32string codePoints(const zk::String& text)
{
    std::u32string result;
    for (std::size_t i = 0; i < text.getSize(); ++i)
        result.push_back(static_cast<char32_t>(text[i]));
    return result;
}

} // namespace

TEST(TextComposition, TranslatesUnitsAndCursorToCodePoints)
{
    struct Case
    {
        const char* what;
        std::vector<std::uint16_t> units;
        // Counted in 16-bit units; a negative value means none was given and puts the cursor at
        // the end.
        long cursor;
        std::u32string text;
        std::uint32_t expectedCursor;
    };
    // U+1F600 is the pair D83D DE00; U+304B is a kana.
    const Case cases[] = {
        {"empty", {}, 0, U"", 0},
        {"empty, no cursor", {}, -1, U"", 0},
        {"kana, cursor at the end", {0x304B, 0x3093}, 2, U"\u304B\u3093", 2},
        {"cursor in the middle", {0x304B, 0x3093}, 1, U"\u304B\u3093", 1},
        {"cursor at the start", {0x304B, 0x3093}, 0, U"\u304B\u3093", 0},
        {"no cursor given", {0x304B, 0x3093}, -1, U"\u304B\u3093", 2},
        {"cursor past the end", {0x304B}, 9, U"\u304B", 1},
        {"after a pair", {0xD83D, 0xDE00, 'a'}, 2, U"\U0001F600a", 1},
        {"inside a pair: after it", {0xD83D, 0xDE00, 'a'}, 1, U"\U0001F600a", 1},
        {"before a pair", {'a', 0xD83D, 0xDE00}, 1, U"a\U0001F600", 1},
        {"lone high surrogate", {0xD83D, 'a'}, 1, U"\uFFFDa", 1},
        {"lone high surrogate at the end", {'a', 0xD83D}, 2, U"a\uFFFD", 2},
        {"lone low surrogate", {0xDE00, 'a'}, 2, U"\uFFFDa", 2},
    };
    for (const Case& c : cases)
    {
        // For D83D DE00 'a' with cursor 2, the pair before the cursor is one code point, so the
        // result is 1.
        const zk::priv::ComposedText composed =
            zk::priv::composedTextFromUtf16(c.units.data(), c.units.size(), c.cursor);
        EXPECT_EQ(codePoints(composed.text), c.text) << c.what;
        EXPECT_EQ(composed.cursor, c.expectedCursor) << c.what;
    }
}
