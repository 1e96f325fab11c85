/*
 * Checks zk::String as a sequence of 32-bit values that are stored as given, even when they are
 * not valid Unicode. Validity matters only on the way out: the UTF-8, UTF-16, wide and ANSI
 * conversions leave out what the target cannot hold, whereas decoding UTF-8 puts U+FFFD in place
 * of a broken sequence. Expected texts are therefore compared as code points wherever a conversion
 * could hide a difference. ANSI text depends on the C locale, so tests whose result rests on it
 * set one first through CLocaleGuard.
 */
#include <zk/String.hpp>

#include "support/CLocaleGuard.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <stdexcept>
#include <string>

using zk::String;

namespace
{
using Utf32 = std::basic_string<unsigned int>;

// Takes the length from the list, so zeros and surrogates can stand anywhere in the text.
String codePoints(std::initializer_list<unsigned int> values)
{
    return String(Utf32(values));
}
} // namespace

TEST(String, NullAndEmptyTextsGiveAnEmptyString)
{
    // The casts pick the constructor; a bare nullptr would fit several of them.
    const String strings[] = {
        String(),
        String(static_cast<const char*>(nullptr)),
        String(static_cast<const wchar_t*>(nullptr)),
        String(static_cast<const unsigned int*>(nullptr)),
        String(""),
        String(L""),
        String(std::string()),
        String(std::wstring()),
        String(Utf32()),
    };
    for (const String& s : strings)
    {
        EXPECT_TRUE(s.isEmpty());
        EXPECT_EQ(s.getSize(), 0u);
        // Even an empty text has a readable terminating zero.
        EXPECT_EQ(s.getData()[0], 0u);
    }
}

TEST(String, ConstructorsKeepTheCodePoints)
{
    const CLocaleGuard locale("C");
    // The zero ends the text for the pointer constructor and is not part of it.
    const unsigned int utf32[] = {0x1F600, 0x41, 0};
    struct Case
    {
        const char* what;
        String string;
        Utf32 expected;
    };
    // A lone surrogate and 0x110000, one past the last code point, are kept. The sized strings
    // keep their inner zeros, while the pointer forms stop at the first one.
    const Case cases[] = {
        {"wchar_t", String(wchar_t(0xD83D)), {0xD83D}},
        {"unsigned int", String(0x110000u), {0x110000}},
        {"std::string with a zero byte", String(std::string("a\0b", 3)), {0x61, 0, 0x62}},
        {"const wchar_t*", String(L"\u00E9t\u00E9"), {0xE9, 0x74, 0xE9}},
        {"std::wstring", String(std::wstring(L"x\0y", 3)), {0x78, 0, 0x79}},
        {"const unsigned int*", String(utf32), {0x1F600, 0x41}},
        {"std::basic_string<unsigned int>", String(Utf32{0xD800, 0}), {0xD800, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.string.toUtf32(), c.expected) << c.what;
}

TEST(String, AnsiConstructorsReadLatin1UnderTheCLocale)
{
    const CLocaleGuard locale("C");
    // As a signed char this byte is -23; sign extension would give 0xFFFFFFE9 instead of 0xE9.
    EXPECT_EQ(String('\xE9').toUtf32(), Utf32{0xE9});
    EXPECT_EQ(String("A\xE9").toUtf32(), (Utf32{0x41, 0xE9}));
}

TEST(String, EncodesToUtf8)
{
    struct Case
    {
        unsigned int codePoint;
        std::basic_string<unsigned char> expected;
    };
    // One case for each encoded length from one to four bytes, then values that have no encoding
    // and give nothing. 0xE9 is 00011 101001 in binary, which makes 0xC3 0xA9.
    const Case cases[] = {
        {0x41, {0x41}},
        {0xE9, {0xC3, 0xA9}},
        {0x20AC, {0xE2, 0x82, 0xAC}},
        {0x1F600, {0xF0, 0x9F, 0x98, 0x80}},
        {0xD800, {}},
        {0xDC00, {}},
        {0x110000, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(String(c.codePoint).toUtf8(), c.expected) << std::hex << c.codePoint;

    const std::basic_string<unsigned char> expected = {0x41, 0xC3, 0xA9, 0x42};
    // The surrogate vanishes without a placeholder and its neighbours stay.
    EXPECT_EQ(codePoints({0x41, 0xE9, 0xD800, 0x42}).toUtf8(), expected);
}

TEST(String, DecodesUtf8)
{
    // From char text, whose bytes above 0x7F are negative: "Café", then a cut sequence.
    const std::string text = "Caf\xC3\xA9\xE2\x82";
    // The two bytes left of a three-byte sequence give a single U+FFFD, not one for each byte.
    EXPECT_EQ(String::fromUtf8(text.begin(), text.end()),
              codePoints({0x43, 0x61, 0x66, 0xE9, 0xFFFD}));
    const unsigned char emoji[] = {0xF0, 0x9F, 0x98, 0x80};
    const String decoded = String::fromUtf8(std::begin(emoji), std::end(emoji));
    EXPECT_EQ(decoded, codePoints({0x1F600}));
    EXPECT_EQ(decoded.toUtf8(), std::basic_string<unsigned char>(emoji, emoji + 4));
    EXPECT_TRUE(String::fromUtf8(text.end(), text.end()).isEmpty());
}

TEST(String, EncodesToUtf16)
{
    struct Case
    {
        unsigned int codePoint;
        std::basic_string<unsigned short> expected;
    };
    // 0x1F600 less 0x10000 is 0xF600: its upper ten bits, 0x3D, give 0xD83D and its lower ten,
    // 0x200, give 0xDE00. 0xFFFF and 0x10000 stand on either side of the step from one unit to
    // two.
    const Case cases[] = {
        {0x1F600, {0xD83D, 0xDE00}},
        {0xFFFF, {0xFFFF}},
        {0x10000, {0xD800, 0xDC00}},
        {0xDFFF, {}},
        {0x110000, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(String(c.codePoint).toUtf16(), c.expected) << std::hex << c.codePoint;
}

TEST(String, WideTextIsNeverCombinedNorSplit)
{
    // A value above 0xFFFF is dropped rather than written as a surrogate pair.
    EXPECT_EQ(String(0x1F600u).toWideString(), L"");
    EXPECT_EQ(String(0xE9u).toWideString(), std::wstring(1, wchar_t(0xE9)));

    const std::wstring pair = {wchar_t(0xD83D), wchar_t(0xDE00)};
    const String fromPair(pair);
    // The two halves stay separate code points, and on the way back each is dropped as a
    // surrogate, so such a text does not survive the round trip.
    EXPECT_EQ(fromPair.toUtf32(), (Utf32{0xD83D, 0xDE00}));
    EXPECT_EQ(fromPair.toWideString(), L"");

    const std::wstring converted = codePoints({0x41, 0x1F600, 0xFFFF, 0x42});
    EXPECT_EQ(converted, L"A\uFFFFB");
}

TEST(String, AnsiConversionDropsWhatTheLocaleCannotHold)
{
    const CLocaleGuard locale("C");
    // 0x10041 has the low 16 bits of 'A': cutting it down to a wide character would wrongly yield
    // a second A. The euro sign has no place in this locale, while 0xE9 does.
    const std::string ansi = codePoints({0x41, 0x20AC, 0xE9, 0x10041, 0x42});
    // The literal is split because "\xE9B" would be read as one longer hexadecimal escape.
    EXPECT_EQ(ansi, "A\xE9"
                    "B");
    EXPECT_EQ(String(0x10041u).toAnsiString(), "");
    EXPECT_EQ(String(0x41u).toAnsiString(), "A");
    EXPECT_EQ(String(std::string("x\0y", 3)).toAnsiString(), std::string("x\0y", 3));
}

TEST(String, AnsiConversionUnderADoubleByteLocale)
{
    const CLocaleGuard locale(".932");
    ASSERT_TRUE(locale.isSet()) << "code page 932 is not available";
    // The first two bytes form one character, U+3042, so the conversion has to read by character
    // and not by byte.
    const String text("\x82\xA0"
                      "A");
    EXPECT_EQ(text.toUtf32(), (Utf32{0x3042, 0x41}));
    EXPECT_EQ(text.toAnsiString(), "\x82\xA0"
                                   "A");
}

TEST(String, OrdersByCodePointValue)
{
    struct Case
    {
        String left;
        String right;
    };
    // The first difference decides before the length does, as in "abc" and "b". 0xFFFF against
    // 0x10000 would come out reversed if UTF-16 units were compared, and the last pair would if
    // the values were compared as signed.
    const Case ascending[] = {
        {"ab", "abc"},
        {"abc", "b"},
        {"", "a"},
        {String(0x41u), String(0xFFu)},
        {String(0xFFFFu), String(0x10000u)},
        {String(0x7FFFFFFFu), String(0x80000000u)},
    };
    for (const Case& c : ascending)
    {
        EXPECT_TRUE(c.left < c.right);
        EXPECT_TRUE(c.left <= c.right);
        EXPECT_TRUE(c.right > c.left);
        EXPECT_TRUE(c.right >= c.left);
        EXPECT_TRUE(c.left != c.right);
        EXPECT_FALSE(c.left == c.right);
        // The operators are also asked the opposite question, so one that merely answers true is
        // caught.
        EXPECT_FALSE(c.right < c.left);
        EXPECT_FALSE(c.left >= c.right);
    }
    EXPECT_TRUE(String("abc") == String(L"abc"));
    EXPECT_TRUE(String("abc") <= String("abc"));
    EXPECT_TRUE(String("abc") >= String("abc"));
    EXPECT_FALSE(String("abc") < String("abc"));
}

TEST(String, FindsFromAStartPosition)
{
    struct Case
    {
        String text;
        String str;
        std::size_t start;
        std::size_t expected;
    };
    const std::size_t none = String::InvalidPos;
    // An empty string is found at any start up to and including the size, so at 3 in "abc" but not
    // at 4. A start beyond the end gives InvalidPos instead of throwing, and the last case may
    // begin inside an earlier match.
    const Case cases[] = {
        {"hello world", "o", 0, 4},
        {"hello world", "o", 5, 7},
        {"hello world", "world", 0, 6},
        {"hello world", "world", 7, none},
        {"hello world", "xyz", 0, none},
        {"abc", "abcd", 0, none},
        {"abc", "c", 2, 2},
        {"abc", "c", 3, none},
        {"abc", "c", 100, none},
        {"abc", "", 0, 0},
        {"abc", "", 2, 2},
        {"abc", "", 3, 3},
        {"abc", "", 4, none},
        {"", "", 0, 0},
        {"", "a", 0, none},
        {"aaa", "aa", 1, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text.find(c.str, c.start), c.expected)
            << c.text.toAnsiString() << " / " << c.str.toAnsiString() << " from " << c.start;

    EXPECT_EQ(String::InvalidPos, ~std::size_t{0});
}

TEST(String, ReplacesEveryOccurrenceWithoutSearchingTheInsertedText)
{
    struct Case
    {
        String text;
        String searchFor;
        String replaceWith;
        String expected;
    };
    // Matches are taken from the left without overlap: "aaa" loses its first two letters to "b"
    // and keeps the third. Replacing "a" by "aa" gives six letters and ends, because the search
    // resumes after the inserted text.
    const Case cases[] = {
        {"aaa", "aa", "b", "ba"},
        {"aaaa", "aa", "b", "bb"},
        {"aaa", "a", "aa", "aaaaaa"},
        {"abcabc", "b", "", "acac"},
        {"abab", "ab", "ab", "abab"},
        {"one two one", "one", "three", "three two three"},
        {"abc", "x", "y", "abc"},
        {"abc", "abc", "", ""},
        {"abc", "abcd", "x", "abc"},
        {"", "a", "b", ""},
        // An empty search string occurs nowhere: the text is left unchanged.
        {"abc", "", "x", "abc"},
        {"abc", "", "", "abc"},
        {"", "", "x", ""},
    };
    for (const Case& c : cases)
    {
        // replace changes the text in place; the copy keeps the original for the failure message.
        String text = c.text;
        text.replace(c.searchFor, c.replaceWith);
        EXPECT_EQ(text, c.expected) << c.text.toAnsiString() << ": " << c.searchFor.toAnsiString()
                                    << " -> " << c.replaceWith.toAnsiString();
    }
}

TEST(String, EditsClampTheirCounts)
{
    String text("abcdef");
    // Only two code points follow position 4, so the count of 100 is cut to 2.
    text.erase(4, 100);
    EXPECT_EQ(text, "abcd");
    text.erase(1, 2);
    EXPECT_EQ(text, "ad");
    // A position equal to the size is valid and leaves nothing to erase.
    text.erase(2, 5);
    EXPECT_EQ(text, "ad");

    text.insert(1, "bc");
    EXPECT_EQ(text, "abcd");
    text.insert(4, "!");
    EXPECT_EQ(text, "abcd!");
    text.insert(0, "");
    EXPECT_EQ(text, "abcd!");

    text.replace(1, 2, "XYZ");
    EXPECT_EQ(text, "aXYZd!");
    text.replace(4, 100, "");
    EXPECT_EQ(text, "aXYZ");
    // At the end there is nothing to replace, so this appends.
    text.replace(4, 1, "?");
    EXPECT_EQ(text, "aXYZ?");

    const String source("hello");
    EXPECT_EQ(source.substring(1, 3), "ell");
    EXPECT_EQ(source.substring(2, 100), "llo");
    // Starting at the size gives an empty text, not an exception.
    EXPECT_EQ(source.substring(5, 1), "");
    EXPECT_EQ(source.substring(0), "hello");
}

TEST(String, PositionsBeyondTheSizeThrowOutOfRange)
{
    // The size 3 is still a valid position, so 4 is the first one that throws.
    String text("abc");
    EXPECT_THROW(text.erase(4, 1), std::out_of_range);
    EXPECT_THROW(text.insert(4, "x"), std::out_of_range);
    EXPECT_THROW(text.replace(4, 1, "x"), std::out_of_range);
    EXPECT_THROW(text.substring(4, 1), std::out_of_range);
    // The failed edits must leave the text as it was.
    EXPECT_EQ(text, "abc");
}

TEST(String, AccessAndConcatenation)
{
    String text("abc");
    EXPECT_EQ(text[1], static_cast<unsigned int>('b'));
    text[1] = 0x1F600;
    EXPECT_EQ(text.toUtf32(), (Utf32{'a', 0x1F600, 'c'}));

    const unsigned int* data = text.getData();
    EXPECT_EQ(data[2], static_cast<unsigned int>('c'));
    // The terminating zero lies one past the last code point.
    EXPECT_EQ(data[3], 0u);

    Utf32 visited;
    for (unsigned int codePoint : text)
        visited += codePoint;
    EXPECT_EQ(visited, text.toUtf32());
    for (unsigned int& codePoint : text)
        codePoint = 'z';
    EXPECT_EQ(text, "zzz");

    const String left("ab");
    const String sum = left + String(L"cd");
    EXPECT_EQ(sum, "abcd");
    EXPECT_EQ(left, "ab");

    String copy = sum;
    copy += "e";
    EXPECT_EQ(copy, "abcde");
    // Appending to the copy must not reach the text it was made from.
    EXPECT_EQ(sum, "abcd");

    copy.clear();
    EXPECT_TRUE(copy.isEmpty());
}
