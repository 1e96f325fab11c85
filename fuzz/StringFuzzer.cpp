// Reads the fuzzed bytes as UTF-8, UTF-16, UTF-32, wide and ANSI text and checks zk::String and
// zk::Utf against the plain model of UnicodeModel.hpp: decoding stays inside its input (a
// checked forward iterator), valid text of each form comes back exactly, invalid units become
// the documented replacement or are dropped, and ANSI text round-trips through String under
// the C locale, a UTF-8 locale and a Latin-1 one (when the machine has one) wherever the locale
// can represent the text.
#include "CheckedIterator.hpp"
#include "FuzzInput.hpp"
#include "FuzzSupport.hpp"
#include "UnicodeModel.hpp"

#include <zk/String.hpp>
#include <zk/Utf.hpp>

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using zk::fuzz::checkedBegin;
using zk::fuzz::checkedEnd;
using zk::fuzz::isScalar;
using zk::fuzz::require;
using zk::fuzz::Utf16Text;
using zk::fuzz::Utf32Text;
using zk::fuzz::Utf8Text;

zk::fuzz::MessageCounter* messages = nullptr;

// What a locale's characters are, for the model of its ANSI text.
enum class Charset
{
    Ascii,  // bytes 0-127, each one character
    Latin1, // every byte one character, its code point the byte's value
    Utf8,
};

struct Locale
{
    std::string name;
    Charset charset;
};

std::vector<Locale> locales;

// Finds the locales to test: "C" and a UTF-8 one are required, a Latin-1 one is taken when the
// machine has one (./zk fuzz makes one with localedef).
void chooseLocales()
{
    const Locale candidates[] = {
        {"C", Charset::Ascii},
        {"C.UTF-8", Charset::Utf8},
        {"en_US.ISO-8859-1", Charset::Latin1},
        {"en_US.iso88591", Charset::Latin1},
        {"de_DE.ISO-8859-1", Charset::Latin1},
        {"fr_FR.ISO-8859-1", Charset::Latin1},
    };
    bool latin1 = false;
    for (const Locale& locale : candidates)
    {
        if (locale.charset == Charset::Latin1 && latin1)
            continue;
        if (!std::setlocale(LC_ALL, locale.name.c_str()))
        {
            require(locale.charset == Charset::Latin1, "the C and C.UTF-8 locales exist");
            continue;
        }
        latin1 = latin1 || locale.charset == Charset::Latin1;
        locales.push_back(locale);
    }
    std::setlocale(LC_ALL, "C");
    std::fprintf(stderr, "string: ANSI text under the locales");
    for (const Locale& locale : locales)
        std::fprintf(stderr, " %s", locale.name.c_str());
    std::fprintf(stderr, "%s\n", latin1 ? "" : " (no Latin-1 locale on this machine)");
}

// The little-endian units of `bytes`, Unit bytes each; a partial last unit is left out.
template <typename Unit> std::basic_string<Unit> unitsOf(const Utf8Text& bytes)
{
    std::basic_string<Unit> units;
    for (std::size_t i = 0; i + sizeof(Unit) <= bytes.size(); i += sizeof(Unit))
    {
        std::uint64_t value = 0;
        for (std::size_t b = 0; b < sizeof(Unit); ++b)
            value |= std::uint64_t{bytes[i + b]} << (8 * b);
        units += static_cast<Unit>(value);
    }
    return units;
}

// The code points of valid UTF-8, or false.
bool decodeUtf8(const Utf8Text& bytes, Utf32Text& codePoints)
{
    std::size_t length = 0;
    std::uint32_t codePoint = 0;
    for (std::size_t i = 0; i < bytes.size(); i += length)
    {
        if (!zk::fuzz::readUtf8(bytes, i, codePoint, length))
            return false;
        codePoints += codePoint;
    }
    return true;
}

// The scalar values among the code points, encoded by the model's `append`; the rest dropped.
template <typename Text>
Text encodeScalars(const Utf32Text& codePoints, void (*append)(std::uint32_t, Text&))
{
    Text encoded;
    for (const std::uint32_t codePoint : codePoints)
        if (isScalar(codePoint))
            append(codePoint, encoded);
    return encoded;
}

Utf8Text utf8Of(const Utf32Text& codePoints)
{
    return encodeScalars(codePoints, &zk::fuzz::appendUtf8);
}

Utf16Text utf16Of(const Utf32Text& codePoints)
{
    return encodeScalars(codePoints, &zk::fuzz::appendUtf16);
}

// Valid UTF-8 goes into a String as its code points and comes back byte for byte; each code
// point's encoding alone is its own bytes.
void checkUtf8(const Utf8Text& bytes)
{
    Utf32Text codePoints;
    if (!decodeUtf8(bytes, codePoints))
        return;
    const zk::String string(codePoints);
    require(string.toUtf8() == bytes, "valid UTF-8 round-trips through String");
    require(string.toUtf16() == utf16Of(codePoints), "valid UTF-8 gives its UTF-16");
    require(string.toUtf32() == codePoints, "valid UTF-8 gives its code points");

    Utf8Text encoded;
    for (const std::uint32_t codePoint : codePoints)
        zk::Utf<8>::encode(codePoint, std::back_inserter(encoded), '?');
    require(encoded == bytes, "Utf<8>::encode writes each code point's bytes");
    require(zk::String::fromUtf8(bytes.begin(), bytes.end()) == string,
            "valid UTF-8 decodes to its code points");
}

// Any bytes read as UTF-8: each maximal subpart of an ill-formed sequence gives one
// replacement, as the model reads them, step by step through a checked iterator and whole.
void checkUtf8Decoding(const Utf8Text& bytes)
{
    const Utf32Text expected = zk::fuzz::readUtf8Replacing(bytes, 0xFFFD);
    const unsigned char* data = bytes.data();
    Utf32Text stepped;
    for (auto position = checkedBegin(data, bytes.size()), end = checkedEnd(data, bytes.size());
         position != end;)
    {
        std::uint32_t codePoint = 0;
        const auto next = zk::Utf<8>::decode(position, end, codePoint);
        require(next.position() > position.position(), "UTF-8 decoding consumes a byte or more");
        stepped += codePoint;
        position = next;
    }
    require(stepped == expected, "UTF-8 decodes with maximal subparts replaced");
    require(zk::String::fromUtf8(checkedBegin(data, bytes.size()), checkedEnd(data, bytes.size()))
                    .toUtf32() == expected,
            "String::fromUtf8 decodes as Utf<8>");

    Utf32Text dropped;
    zk::Utf<8>::toUtf32(bytes.begin(), bytes.end(), std::back_inserter(dropped), 0);
    require(dropped == zk::fuzz::readUtf8Replacing(bytes, 0), "a replacement of 0 drops");
    Utf16Text units;
    zk::Utf<8>::toUtf16(bytes.begin(), bytes.end(), std::back_inserter(units));
    require(units == utf16Of(expected), "UTF-8 to UTF-16 keeps the decoded code points");
}

// One step of UTF-16 decoding as documented: the code point, the units consumed, and whether
// they were valid UTF-16 (a scalar value, or a high surrogate followed by a low one).
std::size_t modelDecodeUtf16(const Utf16Text& units, std::size_t position,
                             std::uint32_t replacement, std::uint32_t& codePoint, bool& valid)
{
    valid = false;
    codePoint = replacement;
    if (position == units.size())
        return 0;
    const std::uint32_t first = units[position];
    if (first < 0xD800 || first > 0xDBFF)
    {
        codePoint = first;
        valid = isScalar(first);
        return 1;
    }
    if (position + 1 == units.size())
        return 1;
    const std::uint32_t second = units[position + 1];
    valid = second >= 0xDC00 && second <= 0xDFFF;
    if (valid)
        codePoint = 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00);
    return 2;
}

// UTF-16 decoding step by step through a checked iterator, compared with the model; valid
// UTF-16 round-trips through String.
void checkUtf16(const Utf16Text& units)
{
    const unsigned short* data = units.data();
    for (const std::uint32_t replacement : {0u, 0xFFFDu})
    {
        auto position = checkedBegin(data, units.size());
        const auto end = checkedEnd(data, units.size());
        Utf32Text decoded;
        bool valid = true;
        for (;;)
        {
            std::uint32_t expected = 0;
            bool validStep = false;
            const std::size_t index = static_cast<std::size_t>(position.position() - data);
            const std::size_t consumed =
                modelDecodeUtf16(units, index, replacement, expected, validStep);
            std::uint32_t codePoint = 1;
            const auto next = zk::Utf<16>::decode(position, end, codePoint, replacement);
            require(codePoint == expected, "UTF-16 decodes as documented");
            require(next.position() == position.position() + consumed,
                    "UTF-16 decoding consumes the documented units");
            if (consumed == 0)
                break;
            valid = valid && validStep;
            decoded += expected;
            position = next;
        }
        if (!valid || replacement != 0)
            continue;
        const zk::String string(decoded);
        require(string.toUtf16() == units, "valid UTF-16 round-trips through String");
        require(string.toUtf8() == utf8Of(decoded), "valid UTF-16 gives its UTF-8");
        Utf16Text encoded;
        for (const std::uint32_t codePoint : decoded)
            zk::Utf<16>::encode(codePoint, std::back_inserter(encoded), 0xFFFD);
        require(encoded == units, "Utf<16>::encode writes each code point's units");
    }
}

// 16-bit wide text: each unit is a code point, surrogates included, and comes back unchanged
// except for the surrogates, which toWideString drops and toWide replaces.
void checkWide(const Utf16Text& units)
{
    const std::wstring wide(units.begin(), units.end());
    const Utf32Text codePoints(units.begin(), units.end());
    const zk::String string(wide);
    require(string.toUtf32() == codePoints, "wide text gives its units as code points");
    const std::size_t firstZero = std::min(codePoints.find(0u), codePoints.size());
    require(zk::String(wide.c_str()).toUtf32() == codePoints.substr(0, firstZero),
            "zero-terminated wide text stops at its zero");

    std::wstring kept;
    std::wstring replaced;
    for (const wchar_t unit : wide)
    {
        const bool surrogate = unit >= 0xD800 && unit <= 0xDFFF;
        if (!surrogate)
            kept += unit;
        replaced += surrogate ? L'?' : unit;
    }
    require(string.toWideString() == kept, "toWideString drops the surrogates");
    std::wstring converted;
    zk::Utf<32>::toWide(string.begin(), string.end(), std::back_inserter(converted), L'?');
    require(converted == replaced, "toWide writes the replacement for a surrogate");

    Utf32Text fromWide;
    zk::Utf<32>::fromWide(checkedBegin(wide.data(), wide.size()),
                          checkedEnd(wide.data(), wide.size()), std::back_inserter(fromWide));
    require(fromWide == codePoints, "fromWide gives each unit as a code point");
}

// Any 32-bit values: kept as they are, each encoding gives the scalar values and drops or
// replaces the rest, and what is encoded decodes back to the scalar values.
void checkUtf32(const Utf32Text& values)
{
    const zk::String string(values);
    require(string.toUtf32() == values, "code points are kept unchanged");
    const std::size_t firstZero = std::min(values.find(0u), values.size());
    require(zk::String(values.c_str()).toUtf32() == values.substr(0, firstZero),
            "zero-terminated code points stop at their zero");

    Utf32Text scalars;
    std::copy_if(values.begin(), values.end(), std::back_inserter(scalars), &isScalar);
    const Utf8Text utf8 = string.toUtf8();
    require(utf8 == utf8Of(values), "toUtf8 encodes the scalar values and drops the rest");
    Utf32Text decoded;
    require(decodeUtf8(utf8, decoded) && decoded == scalars, "toUtf8's bytes decode back");
    require(string.toUtf16() == utf16Of(values), "toUtf16 encodes the scalar values");

    Utf8Text utf8Replaced;
    Utf16Text utf16Replaced;
    Utf8Text utf8Expected;
    Utf16Text utf16Expected;
    for (const std::uint32_t value : values)
    {
        zk::Utf<8>::encode(value, std::back_inserter(utf8Replaced), '?');
        zk::Utf<16>::encode(value, std::back_inserter(utf16Replaced), 0xFFFD);
        if (isScalar(value))
        {
            zk::fuzz::appendUtf8(value, utf8Expected);
            zk::fuzz::appendUtf16(value, utf16Expected);
        }
        else
        {
            utf8Expected += '?';
            utf16Expected += 0xFFFD;
        }
    }
    require(utf8Replaced == utf8Expected, "Utf<8>::encode writes the replacement byte");
    require(utf16Replaced == utf16Expected, "Utf<16>::encode writes the replacement unit");

    std::wstring wideExpected;
    for (const std::uint32_t value : values)
        if (value <= 0xFFFF && isScalar(value))
            wideExpected += static_cast<wchar_t>(value);
    require(string.toWideString() == wideExpected,
            "toWideString keeps one unit per BMP code point");
}

// The code points the locale's ANSI text holds, by the model: undecodable bytes are dropped.
Utf32Text modelFromAnsi(const Utf8Text& bytes, Charset charset)
{
    Utf32Text codePoints;
    for (std::size_t i = 0; i < bytes.size();)
    {
        std::size_t length = 1;
        std::uint32_t codePoint = 0;
        if (charset == Charset::Utf8)
        {
            if (zk::fuzz::readUtf8(bytes, i, codePoint, length))
                codePoints += codePoint;
            else
                length = 1;
        }
        else if (charset == Charset::Latin1 || bytes[i] < 0x80)
        {
            codePoints += bytes[i];
        }
        i += length;
    }
    return codePoints;
}

bool representable(std::uint32_t codePoint, Charset charset)
{
    switch (charset)
    {
    case Charset::Ascii:
        return codePoint < 0x80;
    case Charset::Latin1:
        return codePoint <= 0xFF;
    case Charset::Utf8:
        return codePoint <= 0xFFFF && isScalar(codePoint);
    }
    return false;
}

std::string modelToAnsi(const Utf32Text& codePoints, Charset charset, char replacement)
{
    std::string text;
    for (const std::uint32_t codePoint : codePoints)
    {
        if (!representable(codePoint, charset))
        {
            if (replacement)
                text += replacement;
        }
        else if (charset == Charset::Utf8)
        {
            Utf8Text bytes;
            zk::fuzz::appendUtf8(codePoint, bytes);
            text.append(bytes.begin(), bytes.end());
        }
        else
        {
            text += static_cast<char>(codePoint);
        }
    }
    return text;
}

// ANSI text under the current locale: bytes decode as the model says (the C runtime may know
// UTF-8 forms beyond U+10FFFF, which the model leaves out), the locale's characters round-trip,
// and code points it cannot hold give the replacement.
void checkAnsi(const Utf8Text& bytes, const Utf32Text& values, Charset charset)
{
    const std::string text(bytes.begin(), bytes.end());
    Utf32Text decoded;
    zk::Utf<32>::fromAnsi(checkedBegin(text.data(), text.size()),
                          checkedEnd(text.data(), text.size()), std::back_inserter(decoded));
    Utf32Text known;
    std::copy_if(decoded.begin(), decoded.end(), std::back_inserter(known),
                 [](std::uint32_t codePoint)
                 {
                     return codePoint <= 0x10FFFF;
                 });
    const Utf32Text expected = modelFromAnsi(bytes, charset);
    require(known == expected, "ANSI text decodes to the locale's characters");
    require(zk::String(text).toUtf32() == decoded, "String decodes ANSI text as fromAnsi does");
    require(zk::String(text.c_str()) == zk::String(std::string(text.c_str())),
            "zero-terminated ANSI text stops at its zero");

    for (std::size_t i = 0; i < std::min<std::size_t>(bytes.size(), 8); ++i)
    {
        const bool whole = charset == Charset::Latin1 || bytes[i] < 0x80;
        require(zk::String(static_cast<char>(bytes[i])).toUtf32() ==
                    Utf32Text(1, whole ? bytes[i] : 0),
                "one ANSI byte gives its character or 0");
    }

    // The locale's characters come back exactly.
    Utf32Text held;
    std::copy_if(expected.begin(), expected.end(), std::back_inserter(held),
                 [charset](std::uint32_t codePoint)
                 {
                     return representable(codePoint, charset);
                 });
    const zk::String string(held);
    const std::string ansi = string.toAnsiString();
    require(ansi == modelToAnsi(held, charset, 0), "toAnsiString writes the locale's bytes");
    require(zk::String(ansi) == string, "the locale's characters round-trip through ANSI text");

    std::string replaced;
    zk::Utf<32>::toAnsi(values.begin(), values.end(), std::back_inserter(replaced), '?');
    require(replaced == modelToAnsi(values, charset, '?'),
            "code points the locale cannot hold give the replacement");
    require(zk::String(values).toAnsiString() == modelToAnsi(values, charset, 0),
            "code points the locale cannot hold are dropped");
}

// Replacing every occurrence, left to right and without overlap, written out plainly.
Utf32Text modelReplace(const Utf32Text& text, const Utf32Text& searchFor, const Utf32Text& with)
{
    if (searchFor.empty())
        return text;
    Utf32Text result;
    for (std::size_t i = 0; i < text.size();)
    {
        if (text.compare(i, searchFor.size(), searchFor) == 0)
        {
            result += with;
            i += searchFor.size();
        }
        else
        {
            result += text[i++];
        }
    }
    return result;
}

template <typename Operation> bool throwsOutOfRange(Operation operation)
{
    try
    {
        operation();
    }
    catch (const std::out_of_range&)
    {
        return true;
    }
    return false;
}

// Search, replacement and the positions checked at the size and past it.
void checkEditing(const Utf32Text& values, zk::fuzz::FuzzInput& input)
{
    // Small code points, so that searches find something.
    Utf32Text text;
    for (const std::uint32_t value : values)
        text += value % 4;
    const std::size_t size = text.size();
    const std::size_t start = input.takeBelow(static_cast<unsigned int>(size + 1));
    const std::size_t length = input.takeBelow(4);
    const Utf32Text searchFor = text.substr(start, length);
    const Utf32Text with = text.substr(0, input.takeBelow(5));

    zk::String string(text);
    require(string.find(zk::String(searchFor), start) == text.find(searchFor, start),
            "find gives the first occurrence");
    string.replace(zk::String(searchFor), zk::String(with));
    require(string.toUtf32() == modelReplace(text, searchFor, with),
            "replace changes every occurrence left to right");

    zk::String edited(text);
    require(edited.substring(size).isEmpty(), "the substring at the size is empty");
    require(throwsOutOfRange(
                [&]
                {
                    edited.erase(size + 1);
                }) &&
                throwsOutOfRange(
                    [&]
                    {
                        edited.insert(size + 1, zk::String(with));
                    }) &&
                throwsOutOfRange(
                    [&]
                    {
                        edited.substring(size + 1);
                    }) &&
                throwsOutOfRange(
                    [&]
                    {
                        edited.replace(size + 1, 1, zk::String(with));
                    }),
            "a position past the size throws std::out_of_range");
    require(edited.toUtf32() == text, "a refused edit changes nothing");

    const zk::String left(text.substr(0, start));
    const zk::String right(searchFor);
    require((left < right) == (text.substr(0, start) < searchFor) &&
                (left == right) == (text.substr(0, start) == searchFor),
            "strings compare by code-point value");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    messages = &zk::fuzz::MessageCounter::install();
    chooseLocales();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // An array of exactly the input's length: reading past it is caught by the sanitizer.
    const Utf8Text bytes(data, data + size);
    const Utf16Text units16 = unitsOf<unsigned short>(bytes);
    const Utf32Text values = unitsOf<unsigned int>(bytes);
    // The same values folded near Unicode's range, where the encodings have most to decide.
    Utf32Text folded;
    for (const std::uint32_t value : values)
        folded += value % 0x120000;

    checkUtf8(bytes);
    checkUtf8Decoding(bytes);
    checkUtf16(units16);
    checkWide(units16);
    checkUtf32(values);
    checkUtf32(folded);
    for (const Locale& locale : locales)
    {
        std::setlocale(LC_ALL, locale.name.c_str());
        checkAnsi(bytes, folded, locale.charset);
    }
    std::setlocale(LC_ALL, "C");
    zk::fuzz::FuzzInput input(data, size);
    checkEditing(folded, input);
    require(messages->take() == 0, "text operations write no message");
    return 0;
}
