/*
 * Checks the conversions between UTF-8, UTF-16, UTF-32, wide and ANSI text against tables of
 * expected units, and runs the UTF-8 and UTF-16 encoders over the whole code point range. UTF-8
 * output goes back through a small strict reader kept here, so an encoder and a decoder that share
 * a mistake cannot hide it. The decoders are tested for the value they give and for how far they
 * move the iterator, since a caller's loop depends on both. The ANSI conversions depend on the C
 * runtime's locale, so those tests create a CLocaleGuard before they convert anything.
 */
#include <zk/Utf.hpp>

#include "support/CLocaleGuard.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

using zk::Utf;

namespace
{
using Bytes = std::vector<std::uint8_t>;
using Units = std::vector<std::uint16_t>;

// Collects what the encoder writes for one code point. With the default replacement of 0 an
// invalid code point writes nothing, so the result is empty rather than a zero byte.
Bytes encode8(std::uint32_t codePoint, std::uint8_t replacement = 0)
{
    Bytes bytes;
    Utf<8>::encode(codePoint, std::back_inserter(bytes), replacement);
    return bytes;
}

// The UTF-16 counterpart of encode8, with the same meaning for a replacement of 0.
Units encode16(std::uint32_t codePoint, std::uint16_t replacement = 0)
{
    Units units;
    Utf<16>::encode(codePoint, std::back_inserter(units), replacement);
    return units;
}

// A strict UTF-8 reader written apart from the encoder: it accepts only the shortest form of a
// scalar value and reports the bytes it consumed, or 0 for a malformed sequence.
std::size_t strictDecode8(const Bytes& bytes, std::size_t at, std::uint32_t& codePoint)
{
    // The caller must pass an offset below bytes.size(), as this first read is not checked.
    const std::uint8_t first = bytes[at];
    std::size_t count = 0;
    std::uint32_t minimum = 0;
    if (first < 0x80)
    {
        codePoint = first;
        return 1;
    }
    // The mask keeps the length marker and the branch keeps the payload bits: 0xC3 & 0xE0 is 0xC0,
    // so two bytes are expected and 0x03 is the start of the value.
    if ((first & 0xE0) == 0xC0)
    {
        count = 2;
        codePoint = first & 0x1Fu;
        // The smallest value that needs this length. 0xC1 0xBF would decode to 0x7F, which is
        // below 0x80 and so is refused as overlong.
        minimum = 0x80;
    }
    else if ((first & 0xF0) == 0xE0)
    {
        count = 3;
        codePoint = first & 0x0Fu;
        minimum = 0x800;
    }
    else if ((first & 0xF8) == 0xF0)
    {
        // Lead bytes 0xF5 to 0xF7 also pass this mask; the upper limit checked at the end refuses
        // them.
        count = 4;
        codePoint = first & 0x07u;
        minimum = 0x10000;
    }
    else
    {
        // Reached by continuation bytes (0x80 to 0xBF) and by 0xF8 to 0xFF, none of which can
        // start a sequence.
        return 0;
    }
    // Must come before the loop, which reads count - 1 further bytes without a bounds check of its
    // own.
    if (at + count > bytes.size())
        return 0;
    for (std::size_t i = 1; i < count; ++i)
    {
        if ((bytes[at + i] & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits. For 0xC3 0xA9, 0x03 << 6 is 0xC0, and 0xA9 & 0x3F
        // is 0x29, which together make 0xE9.
        codePoint = (codePoint << 6) | (bytes[at + i] & 0x3Fu);
    }
    // The value is known only once the whole sequence is read, so overlong forms, surrogates and
    // values past the last plane are refused here. By then codePoint has been written, so a caller
    // must look at the returned count first.
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return count;
}
} // namespace

// Compares the encoder with literal bytes, so a wrong boundary shows up as a named code point and
// not only as a failed round trip.
TEST(Utf8, EncodesEachLengthAndDropsInvalidCodePoints)
{
    struct Case
    {
        std::uint32_t codePoint;
        Bytes expected;
    };
    // The values sit on both sides of each change of length (0x7F and 0x80, 0x7FF and 0x800,
    // 0xFFFF and 0x10000) and of the surrogate range. An empty list means that nothing may be
    // written.
    const Case cases[] = {
        {0x00, {0x00}},
        {0x41, {0x41}},
        {0x7F, {0x7F}},
        {0x80, {0xC2, 0x80}},
        {0xE9, {0xC3, 0xA9}},
        {0x7FF, {0xDF, 0xBF}},
        {0x800, {0xE0, 0xA0, 0x80}},
        {0x20AC, {0xE2, 0x82, 0xAC}},
        {0xD7FF, {0xED, 0x9F, 0xBF}},
        {0xE000, {0xEE, 0x80, 0x80}},
        {0xFFFF, {0xEF, 0xBF, 0xBF}},
        {0x10000, {0xF0, 0x90, 0x80, 0x80}},
        {0x1F600, {0xF0, 0x9F, 0x98, 0x80}},
        {0x10FFFF, {0xF4, 0x8F, 0xBF, 0xBF}},
        {0xD800, {}},
        {0xDC00, {}},
        {0xDFFF, {}},
        {0x110000, {}},
        {0xFFFFFFFF, {}},
    };
    // A fresh vector per case keeps the output of one code point from mixing with the next;
    // std::hex prints the failing one in the form the table uses.
    for (const Case& c : cases)
        EXPECT_EQ(encode8(c.codePoint), c.expected) << std::hex << c.codePoint;
}

TEST(Utf8, WritesTheReplacementForInvalidCodePoints)
{
    EXPECT_EQ(encode8(0xD800, '?'), Bytes{'?'});
    EXPECT_EQ(encode8(0x110000, '?'), Bytes{'?'});
    // A valid code point must ignore the replacement.
    EXPECT_EQ(encode8(0x41, '?'), Bytes{0x41});
}

TEST(Utf8, RoundTripsEveryScalarValue)
{
    // Every code point outside the surrogates, encoded as one text and read back in order.
    Bytes text;
    // Counts what was encoded, so that a reader stopping early or splitting a sequence is noticed.
    // It ends at 0x110000 - 0x800, which is 1,112,064.
    std::uint32_t expectedCount = 0;
    for (std::uint32_t codePoint = 0; codePoint <= 0x10FFFF; ++codePoint)
    {
        if (codePoint >= 0xD800 && codePoint <= 0xDFFF)
            continue;
        // Nothing marks where one sequence ends and the next begins, so the reader has to find
        // each boundary from the lead bytes alone. The text grows to about 4.4 million bytes.
        Utf<8>::encode(codePoint, std::back_inserter(text));
        ++expectedCount;
    }

    std::uint32_t expected = 0;
    std::uint32_t decodedCount = 0;
    std::size_t at = 0;
    while (at < text.size())
    {
        std::uint32_t codePoint = 0;
        const std::size_t used = strictDecode8(text, at, codePoint);
        // Has to be an ASSERT: a count of 0 would leave at where it is and the loop would never
        // end.
        ASSERT_NE(used, 0u) << "malformed at byte " << at << " for U+" << std::hex << expected;
        ASSERT_EQ(codePoint, expected);
        at += used;
        ++decodedCount;
        // Steps over the surrogates just as the encoding loop does: 0xD7FF is followed by 0xE000.
        expected = expected == 0xD7FF ? 0xE000 : expected + 1;
    }
    EXPECT_EQ(decodedCount, expectedCount);
    // One past the last code point, which shows that the text did not end early.
    EXPECT_EQ(expected, 0x110000u);
}

// Each case's code points are what Python's bytes.decode("utf-8", "replace") gives, an
// independent decoder that substitutes maximal subparts as Unicode recommends.
struct Utf8DecodeCase
{
    const char* name;
    Bytes bytes;
    // What decoding gives with the default replacement, so each 0xFFFD stands for one ill-formed
    // piece.
    std::vector<std::uint32_t> expected;
};

// The number of 0xFFFD entries matters as much as their place. A truncated but so far valid start
// counts once, while a byte that cannot continue the sequence begins a new piece: 0xE1 0x80 | 0xE2
// | 0xF0 0x91 0x92 | 0xF1 0xBF | 0x41 gives four replacements and a letter. In 0xE0 0x80 0xAF the
// second byte is not allowed after 0xE0, so each of the three bytes is replaced by itself.
const Utf8DecodeCase utf8DecodeCases[] = {
    {"a word with an accent", {0x43, 0x61, 0x66, 0xC3, 0xA9}, {0x43, 0x61, 0x66, 0xE9}},
    {"one sequence of each length",
     {0x41, 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80},
     {0x41, 0xE9, 0x20AC, 0x1F600}},
    {"the bounds of each length",
     {0x00, 0x7F, 0xC2, 0x80, 0xDF, 0xBF, 0xE0, 0xA0, 0x80, 0xEF,
      0xBF, 0xBF, 0xF0, 0x90, 0x80, 0x80, 0xF4, 0x8F, 0xBF, 0xBF},
     {0x0, 0x7F, 0x80, 0x7FF, 0x800, 0xFFFF, 0x10000, 0x10FFFF}},
    {"either side of the surrogates", {0xED, 0x9F, 0xBF, 0xEE, 0x80, 0x80}, {0xD7FF, 0xE000}},
    {"a lone continuation byte", {0x80}, {0xFFFD}},
    {"continuation bytes, one each", {0x80, 0xBF, 0x80}, {0xFFFD, 0xFFFD, 0xFFFD}},
    {"an overlong slash", {0xC0, 0xAF}, {0xFFFD, 0xFFFD}},
    {"an overlong of two bytes", {0xC1, 0xBF}, {0xFFFD, 0xFFFD}},
    {"an overlong of three bytes", {0xE0, 0x80, 0xAF}, {0xFFFD, 0xFFFD, 0xFFFD}},
    {"the last overlong of three bytes", {0xE0, 0x9F, 0xBF}, {0xFFFD, 0xFFFD, 0xFFFD}},
    {"an overlong of four bytes", {0xF0, 0x80, 0x80, 0xAF}, {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},
    {"the last overlong of four bytes", {0xF0, 0x8F, 0xBF, 0xBF}, {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},
    {"an encoded high surrogate", {0xED, 0xA0, 0x80}, {0xFFFD, 0xFFFD, 0xFFFD}},
    {"an encoded low surrogate", {0xED, 0xBF, 0xBF}, {0xFFFD, 0xFFFD, 0xFFFD}},
    {"an encoded surrogate pair",
     {0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80},
     {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},
    {"just above U+10FFFF", {0xF4, 0x90, 0x80, 0x80}, {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},
    {"a lead byte above F4", {0xF5, 0x80, 0x80, 0x80}, {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},
    {"a five-byte form", {0xF8, 0x88, 0x80, 0x80, 0x80}, {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},
    {"a six-byte form",
     {0xFC, 0x84, 0x80, 0x80, 0x80, 0x80},
     {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},
    {"bytes never in UTF-8", {0xFE, 0xFF}, {0xFFFD, 0xFFFD}},
    {"a two-byte sequence cut at the end", {0xC3}, {0xFFFD}},
    {"a three-byte sequence cut at the end", {0xE2, 0x82}, {0xFFFD}},
    {"a four-byte sequence cut at the end", {0xF0, 0x9F, 0x98}, {0xFFFD}},
    {"a sequence cut by an ASCII byte", {0xE2, 0x82, 0x41}, {0xFFFD, 0x41}},
    {"a sequence cut by a new lead byte", {0xE2, 0xC3, 0xA9}, {0xFFFD, 0xE9}},
    {"a cut four-byte sequence, then a whole one",
     {0xF0, 0x9F, 0xE2, 0x82, 0xAC},
     {0xFFFD, 0x20AC}},
    {"three cut sequences, then a letter",
     {0xE1, 0x80, 0xE2, 0xF0, 0x91, 0x92, 0xF1, 0xBF, 0x41},
     {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0x41}},
    {"cut sequences and stray bytes between letters",
     {0x61, 0xF1, 0x80, 0x80, 0xE1, 0x80, 0xC2, 0x62, 0x80, 0x63, 0x80, 0xBF, 0x64},
     {0x61, 0xFFFD, 0xFFFD, 0xFFFD, 0x62, 0xFFFD, 0x63, 0xFFFD, 0xFFFD, 0x64}},
    {"a bad byte between good sequences", {0xC3, 0xA9, 0xFF, 0xC3, 0xA9}, {0xE9, 0xFFFD, 0xE9}},
    {"nothing", {}, {}},
};

TEST(Utf8, DecodesAsAnIndependentDecoderDoes)
{
    for (const Utf8DecodeCase& c : utf8DecodeCases)
    {
        std::vector<std::uint32_t> decoded;
        Utf<8>::toUtf32(c.bytes.begin(), c.bytes.end(), std::back_inserter(decoded));
        EXPECT_EQ(decoded, c.expected) << c.name;

        // Step by step: every step consumes at least one byte, and the steps give the same.
        std::vector<std::uint32_t> stepped;
        // The header has no increment, because the position moves only to where decode says it
        // stopped.
        for (auto at = c.bytes.begin(); at != c.bytes.end();)
        {
            std::uint32_t codePoint = 0;
            const auto next = Utf<8>::decode(at, c.bytes.end(), codePoint);
            // Stops the test on a step that makes no progress, which would otherwise repeat
            // forever.
            ASSERT_TRUE(next > at) << c.name;
            stepped.push_back(codePoint);
            at = next;
        }
        EXPECT_EQ(stepped, c.expected) << c.name;
    }
}

// Looks at a single decode call. A whole-text comparison can hide a step that consumes the wrong
// number of bytes, while here the returned iterator is checked directly.
TEST(Utf8, DecodingConsumesTheMaximalSubpartOnly)
{
    struct Case
    {
        Bytes bytes;
        std::uint32_t codePoint;
        // The distance from the start of bytes to the returned iterator. Several cases carry extra
        // bytes after the sequence to show that those are left alone.
        std::size_t consumed;
    };
    const Case cases[] = {
        {{0x41, 0x42}, 0x41, 1},
        {{0xC3, 0xA9, 0x41}, 0xE9, 2},
        {{0xF0, 0x9F, 0x98, 0x80, 0x41}, 0x1F600, 4},
        {{0xE2, 0x82, 0x41}, 0xFFFD, 2}, // the letter is read next
        {{0xF0, 0x9F, 0x98, 0x41}, 0xFFFD, 3},
        {{0xE0, 0x80, 0x80}, 0xFFFD, 1}, // no three-byte sequence starts E0 80
        {{0xED, 0xA0, 0x80}, 0xFFFD, 1}, // nor a surrogate's ED A0
        {{0xF4, 0x90, 0x80, 0x80}, 0xFFFD, 1},
        {{0xC0, 0x80}, 0xFFFD, 1},
        {{0x80, 0x80}, 0xFFFD, 1},
        {{0xE2, 0x82}, 0xFFFD, 2}, // cut at the end: the range is consumed
    };
    for (const Case& c : cases)
    {
        std::uint32_t codePoint = 0;
        const auto next = Utf<8>::decode(c.bytes.begin(), c.bytes.end(), codePoint);
        EXPECT_EQ(codePoint, c.codePoint) << ::testing::PrintToString(c.bytes);
        EXPECT_EQ(static_cast<std::size_t>(next - c.bytes.begin()), c.consumed)
            << ::testing::PrintToString(c.bytes);
    }

    // The replacement given, and an empty range, which gives it and consumes nothing.
    const Bytes bad = {0xFF};
    std::uint32_t codePoint = 0;
    Utf<8>::decode(bad.begin(), bad.end(), codePoint, '?');
    EXPECT_EQ(codePoint, static_cast<std::uint32_t>('?'));
    // codePoint still holds '?' from the call before, so finding 0xFFFD afterwards proves that an
    // empty range writes the value too.
    EXPECT_EQ(Utf<8>::decode(bad.end(), bad.end(), codePoint), bad.end());
    EXPECT_EQ(codePoint, 0xFFFDu);
}

TEST(Utf8, ConvertsToTheOtherEncodings)
{
    // "A", an ill-formed byte, U+00E9, U+20AC, U+1F600.
    const Bytes input = {0x41, 0xFF, 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80};

    std::vector<std::uint32_t> dropped;
    // A replacement of 0 leaves ill-formed input out of the result altogether, here the 0xFF byte.
    Utf<8>::toUtf32(input.begin(), input.end(), std::back_inserter(dropped), 0);
    EXPECT_EQ(dropped, (std::vector<std::uint32_t>{0x41, 0xE9, 0x20AC, 0x1F600}));

    Units utf16;
    Utf<8>::toUtf16(input.begin(), input.end(), std::back_inserter(utf16));
    // U+1F600 less 0x10000 is 0xF600; its upper ten bits are 0x3D and its lower ten 0x200, which
    // gives 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
    EXPECT_EQ(utf16, (Units{0x41, 0xFFFD, 0xE9, 0x20AC, 0xD83D, 0xDE00}));
    Units utf16Dropped;
    Utf<8>::toUtf16(input.begin(), input.end(), std::back_inserter(utf16Dropped), 0);
    EXPECT_EQ(utf16Dropped, (Units{0x41, 0xE9, 0x20AC, 0xD83D, 0xDE00}));

    // Wide text has one unit per code point: U+1F600 is replaced as well.
    std::wstring wide;
    Utf<8>::toWide(input.begin(), input.end(), std::back_inserter(wide));
    EXPECT_EQ(wide, (std::wstring{L'A', wchar_t(0xFFFD), wchar_t(0xE9), wchar_t(0x20AC),
                                  wchar_t(0xFFFD)}));
    std::wstring wideDropped;
    Utf<8>::toWide(input.begin(), input.end(), std::back_inserter(wideDropped), 0);
    EXPECT_EQ(wideDropped, (std::wstring{L'A', wchar_t(0xE9), wchar_t(0x20AC)}));

    // Back to UTF-8: wide units one by one (a surrogate dropped), UTF-16 with its pairs.
    const std::wstring wideInput = {L'A', wchar_t(0xE9), wchar_t(0xD83D), wchar_t(0xDE00)};
    Bytes fromWide;
    Utf<8>::fromWide(wideInput.begin(), wideInput.end(), std::back_inserter(fromWide));
    EXPECT_EQ(fromWide, (Bytes{0x41, 0xC3, 0xA9}));
    // A valid pair followed by a second low surrogate, which has no high one before it and must
    // not be joined to the pair.
    const Units utf16Input = {0x41, 0xD83D, 0xDE00, 0xDC00, 0x42};
    Bytes fromUtf16;
    Utf<8>::fromUtf16(utf16Input.begin(), utf16Input.end(), std::back_inserter(fromUtf16));
    // The stray 0xDC00 comes out as 0xEF 0xBF 0xBD, the UTF-8 form of U+FFFD: this direction
    // replaces by default, where fromWide above drops.
    EXPECT_EQ(fromUtf16, (Bytes{0x41, 0xF0, 0x9F, 0x98, 0x80, 0xEF, 0xBF, 0xBD, 0x42}));
}

TEST(Utf8, AnsiUnderTheCLocaleIsLatin1)
{
    // Declared first so that it is in place for every conversion below, all of which depend on the
    // locale.
    const CLocaleGuard locale("C");
    const Bytes input = {0x41, 0xFF, 0xC3, 0xA9, 0xE2, 0x82, 0xAC};
    std::string dropped;
    Utf<8>::toAnsi(input.begin(), input.end(), std::back_inserter(dropped));
    // Two things vanish by default: the ill-formed 0xFF, and U+20AC, which is well formed but has
    // no place in Latin-1.
    EXPECT_EQ(dropped, "A\xE9");
    std::string replaced;
    Utf<8>::toAnsi(input.begin(), input.end(), std::back_inserter(replaced), '?');
    // The first '?' stands for the ill-formed byte and the second for U+20AC.
    EXPECT_EQ(replaced, "A?\xE9?");

    const std::string ansi = "A\xE9";
    Bytes utf8;
    Utf<8>::fromAnsi(ansi.begin(), ansi.end(), std::back_inserter(utf8));
    EXPECT_EQ(utf8, (Bytes{0x41, 0xC3, 0xA9}));
}

TEST(Utf16, EncodesOneUnitOrAPair)
{
    struct Case
    {
        std::uint32_t codePoint;
        Units expected;
    };
    // The last valid value gives the highest pair: 0x10FFFF less 0x10000 is 0xFFFFF, so both
    // halves carry 0x3FF and become 0xDBFF and 0xDFFF.
    const Case cases[] = {
        {0x41, {0x41}},
        {0xD7FF, {0xD7FF}},
        {0xE000, {0xE000}},
        {0xFFFF, {0xFFFF}},
        {0x10000, {0xD800, 0xDC00}},
        {0x1F600, {0xD83D, 0xDE00}},
        {0x10FFFF, {0xDBFF, 0xDFFF}},
        {0xD800, {}},
        {0xDFFF, {}},
        {0x110000, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(encode16(c.codePoint), c.expected) << std::hex << c.codePoint;

    EXPECT_EQ(encode16(0xDFFF, 0xFFFD), Units{0xFFFD});
    EXPECT_EQ(encode16(0x110000, 0xFFFD), Units{0xFFFD});
}

TEST(Utf16, DecodesPairsAndReportsWhatItConsumed)
{
    struct Case
    {
        const char* what;
        Units units;
        std::uint32_t expected;
        std::size_t consumed;
    };
    const std::uint32_t r = 0xFFFD;
    // A high surrogate followed by something other than a low one yields the replacement, and both
    // units count as consumed. A low surrogate on its own is handed through as its own value,
    // consuming one unit.
    const Case cases[] = {
        {"pair", {0xD83D, 0xDE00}, 0x1F600, 2},
        {"lowest pair", {0xD800, 0xDC00, 0x41}, 0x10000, 2},
        {"highest pair", {0xDBFF, 0xDFFF}, 0x10FFFF, 2},
        {"high then letter", {0xD83D, 0x0041}, r, 2},
        {"high then high", {0xD83D, 0xD83D}, r, 2},
        {"lone high at the end", {0xD83D}, r, 1},
        {"lone low", {0xDC00, 0x41}, 0xDC00, 1},
        {"zero before a low", {0x0000, 0xDC00}, 0, 1},
        {"plain unit", {0x00E9, 0x41}, 0xE9, 1},
        {"highest unit", {0xFFFF}, 0xFFFF, 1},
    };
    for (const Case& c : cases)
    {
        // Starts from a value that no case expects, so a decode that leaves its output untouched
        // fails.
        std::uint32_t codePoint = 12345;
        const auto next = Utf<16>::decode(c.units.begin(), c.units.end(), codePoint, r);
        EXPECT_EQ(codePoint, c.expected) << c.what;
        EXPECT_EQ(static_cast<std::size_t>(next - c.units.begin()), c.consumed) << c.what;
    }

    const Units empty;
    std::uint32_t codePoint = 12345;
    // An empty range gives the replacement and returns the end it was passed, as the UTF-8 decoder
    // does.
    EXPECT_EQ(Utf<16>::decode(empty.begin(), empty.end(), codePoint, r), empty.end());
    EXPECT_EQ(codePoint, r);
}

// Writes all scalar values into one text and expects them back in order, which also covers the
// change from one unit to pairs at 0x10000.
TEST(Utf16, RoundTripsEveryScalarValue)
{
    Units text;
    for (std::uint32_t codePoint = 0; codePoint <= 0x10FFFF; ++codePoint)
        if (codePoint < 0xD800 || codePoint > 0xDFFF)
            Utf<16>::encode(codePoint, std::back_inserter(text));

    std::uint32_t expected = 0;
    for (auto it = text.cbegin(); it != text.cend();)
    {
        std::uint32_t codePoint = 0;
        it = Utf<16>::decode(it, text.cend(), codePoint);
        // Also ends the loop if decode stops advancing, since the same value read twice no longer
        // matches expected.
        ASSERT_EQ(codePoint, expected);
        expected = expected == 0xD7FF ? 0xE000 : expected + 1;
    }
    EXPECT_EQ(expected, 0x110000u);
}

TEST(Utf32, WideTextHoldsNoSurrogatePairs)
{
    // 0xD83D and 0xDE00 are two separate elements here, each a surrogate and so invalid in UTF-32,
    // even though they would form a pair in UTF-16.
    const std::vector<std::uint32_t> input = {0x41,   0xE9,    0xD83D,  0xDE00,
                                              0xFFFF, 0x1F600, 0x110000};
    std::wstring dropped;
    Utf<32>::toWide(input.begin(), input.end(), std::back_inserter(dropped));
    EXPECT_EQ(dropped, (std::wstring{L'A', wchar_t(0xE9), wchar_t(0xFFFF)}));

    std::wstring replaced;
    Utf<32>::toWide(input.begin(), input.end(), std::back_inserter(replaced), L'?');
    // With a replacement the length is kept, seven code points in and seven units out; 0xFFFF is
    // the largest value that still fits one unit.
    EXPECT_EQ(replaced, L"A\u00E9??\uFFFF??");
}

TEST(Utf32, WideUnitsDecodeOneByOne)
{
    const std::wstring wide = {wchar_t(0xD83D), wchar_t(0xDE00), L'A', wchar_t(0xFFFF)};
    std::vector<std::uint32_t> codePoints;
    Utf<32>::fromWide(wide.begin(), wide.end(), std::back_inserter(codePoints));
    // Unlike toWide, this direction checks nothing: surrogate units come through as they are and
    // are not joined.
    EXPECT_EQ(codePoints, (std::vector<std::uint32_t>{0xD83D, 0xDE00, 0x41, 0xFFFF}));
    EXPECT_EQ(Utf<32>::decodeWide(wchar_t(0xFFFF)), 0xFFFFu);
}

TEST(Utf32, Utf8AndUtf16DropWhatTheyCannotEncode)
{
    // One value each for a surrogate, a code point beyond the BMP and one past the last plane;
    // only the middle one can be encoded, along with the letter.
    const std::vector<std::uint32_t> input = {0x41, 0xD800, 0x1F600, 0x110000};
    Bytes bytes;
    Utf<32>::toUtf8(input.begin(), input.end(), std::back_inserter(bytes));
    EXPECT_EQ(bytes, (Bytes{0x41, 0xF0, 0x9F, 0x98, 0x80}));
    Units units;
    Utf<32>::toUtf16(input.begin(), input.end(), std::back_inserter(units));
    EXPECT_EQ(units, (Units{0x41, 0xD83D, 0xDE00}));
}

TEST(Utf32, AnsiUnderTheCLocaleIsLatin1)
{
    const CLocaleGuard locale("C");
    // 0x10041 has 0x41 as its low 16 bits, so cutting it down would produce a second 'A'. The
    // final zero shows that a null is converted like other characters.
    const std::vector<std::uint32_t> input = {0x41, 0xE9, 0xFF, 0x20AC, 0x10041, 0x00};
    std::string dropped;
    Utf<32>::toAnsi(input.begin(), input.end(), std::back_inserter(dropped));
    // The length is given because a string built from the literal alone would end before the null.
    EXPECT_EQ(dropped, std::string("A\xE9\xFF\0", 4));

    // A code point above 0xFFFF is not taken for the one sharing its low 16 bits.
    std::string replaced;
    Utf<32>::toAnsi(input.begin(), input.end(), std::back_inserter(replaced), '?');
    EXPECT_EQ(replaced, std::string("A\xE9\xFF??\0", 6));

    const std::string ansi("A\xE9\xFF\0B", 5);
    std::vector<std::uint32_t> decoded;
    Utf<32>::fromAnsi(ansi.begin(), ansi.end(), std::back_inserter(decoded));
    EXPECT_EQ(decoded, (std::vector<std::uint32_t>{0x41, 0xE9, 0xFF, 0x00, 0x42}));

    // Where char is signed, '\xE9' is negative; the result has to be 0xE9 and not a sign-extended
    // value.
    EXPECT_EQ(Utf<32>::decodeAnsi('\xE9'), 0xE9u);
    EXPECT_EQ(Utf<32>::decodeAnsi('\0'), 0u);
}

TEST(Utf32, AnsiKeepsDoubleByteCharactersWhole)
{
    // A Microsoft runtime locale name that selects a code page. A double-byte one is needed here,
    // as the C locale has no characters of two bytes.
    const CLocaleGuard locale(".932");
    ASSERT_TRUE(locale.isSet()) << "code page 932 is not available";

    // U+3042 (HIRAGANA LETTER A) is 0x82 0xA0 in code page 932.
    const std::vector<std::uint32_t> input = {0x41, 0x3042, 0x42};
    std::string ansi;
    Utf<32>::toAnsi(input.begin(), input.end(), std::back_inserter(ansi));
    // The literal is split because "\xA0B" would be read as one longer hexadecimal escape.
    EXPECT_EQ(ansi, "A\x82\xA0"
                    "B");

    std::vector<std::uint32_t> decoded;
    Utf<32>::fromAnsi(ansi.begin(), ansi.end(), std::back_inserter(decoded));
    EXPECT_EQ(decoded, input);

    // A lead byte with nothing after it is dropped and forgotten: the next text's first byte,
    // which could be its trail byte, starts a character of its own.
    const struct
    {
        const char* first;
        const char* next;
        // 'B' (0x42) is a valid trail byte in this code page, so a lead byte remembered from first
        // would swallow it and the result would lack 0x42.
        std::vector<std::uint32_t> nextDecoded;
    } incomplete[] = {
        {"A\x82", "B", {0x42}},
        {"\x82", "B\x82\xA0", {0x42, 0x3042}},
    };
    for (const auto& c : incomplete)
    {
        const std::string first = c.first;
        std::vector<std::uint32_t> ignored;
        // Run only for the state it might leave in the runtime; what it decodes is not checked.
        Utf<32>::fromAnsi(first.begin(), first.end(), std::back_inserter(ignored));
        const std::string next = c.next;
        std::vector<std::uint32_t> nextDecoded;
        Utf<32>::fromAnsi(next.begin(), next.end(), std::back_inserter(nextDecoded));
        EXPECT_EQ(nextDecoded, c.nextDecoded) << c.first;
    }
    // Whatever the runtime makes of a lone lead byte, the byte after it is decoded alone.
    Utf<32>::decodeAnsi('\x82');
    EXPECT_EQ(Utf<32>::decodeAnsi('B'), 0x42u);
}

// Tests the rule that turns an mbtowc result into a step, with plain numbers, so no locale is
// needed.
TEST(Utf32, AnsiStepFollowsTheRuntimeAnswer)
{
    struct Case
    {
        int mbtowcResult;
        // At least 1 in each case, even for results of 0 and -1, so a loop that advances by it
        // cannot stall.
        std::size_t consumed;
        bool decoded;
    };
    const Case cases[] = {
        {2, 2, true},  // a double-byte character
        {1, 1, true},  // a single byte
        {0, 1, true},  // the zero byte
        {-1, 1, false} // a byte that starts no character (an incomplete lead byte)
    };
    for (const Case& c : cases)
    {
        const zk::priv::AnsiStep step = zk::priv::ansiStep(c.mbtowcResult);
        EXPECT_EQ(step.consumed, c.consumed) << c.mbtowcResult;
        EXPECT_EQ(step.decoded, c.decoded) << c.mbtowcResult;
    }
}
