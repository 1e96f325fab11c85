#pragma once

// Unicode's encoding forms written out plainly, as the reference the string harness compares
// the library with: strict UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF),
// its reading with maximal subparts replaced, and UTF-16.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

namespace zk::fuzz
{

using Utf8Text = std::basic_string<unsigned char>;
using Utf16Text = std::basic_string<unsigned short>;
using Utf32Text = std::basic_string<unsigned int>;

// A Unicode scalar value: a code point up to U+10FFFF that is not a surrogate.
inline bool isScalar(std::uint32_t codePoint)
{
    return codePoint <= 0x10FFFF && (codePoint < 0xD800 || codePoint > 0xDFFF);
}

// The UTF-8 sequence starting at bytes[position], when it is a whole and valid one: its code
// point and its length.
inline bool readUtf8(const Utf8Text& bytes, std::size_t position, std::uint32_t& codePoint,
                     std::size_t& length)
{
    const unsigned int lead = bytes[position];
    // A sequence's length by its lead byte's top bits, and the smallest value of that length.
    struct Form
    {
        unsigned int mask, marks;
        std::size_t length;
        std::uint32_t smallest;
    };
    const Form forms[] = {{0x80, 0x00, 1, 0},
                          {0xE0, 0xC0, 2, 0x80},
                          {0xF0, 0xE0, 3, 0x800},
                          {0xF8, 0xF0, 4, 0x10000}};
    const Form* form = nullptr;
    for (const Form& candidate : forms)
        if ((lead & candidate.mask) == candidate.marks)
            form = &candidate;
    if (!form)
        return false;
    length = form->length;
    const std::uint32_t smallest = form->smallest;
    if (bytes.size() - position < length)
        return false;

    // The lead byte's payload bits, then six from each continuation byte.
    std::uint32_t value = length == 1 ? lead : lead & (0x7Fu >> length);
    for (std::size_t i = 1; i < length; ++i)
    {
        const unsigned int next = bytes[position + i];
        if ((next & 0xC0) != 0x80)
            return false;
        value = (value << 6) | (next & 0x3F);
    }
    if (value < smallest || !isScalar(value))
        return false;
    codePoint = value;
    return true;
}

// Appends the code point's UTF-8 bytes; a scalar value only.
inline void appendUtf8(std::uint32_t codePoint, Utf8Text& out)
{
    if (codePoint < 0x80)
    {
        out += static_cast<unsigned char>(codePoint);
        return;
    }
    const std::size_t length = codePoint < 0x800 ? 2 : codePoint < 0x10000 ? 3 : 4;
    const unsigned int leadMarks[] = {0, 0, 0xC0, 0xE0, 0xF0};
    out += static_cast<unsigned char>(leadMarks[length] | (codePoint >> (6 * (length - 1))));
    for (std::size_t i = length - 1; i > 0; --i)
        out += static_cast<unsigned char>(0x80 | ((codePoint >> (6 * (i - 1))) & 0x3F));
}

// Every proper prefix (one to three bytes) of the UTF-8 form of some scalar value, found by
// encoding them once. The 64 code points that differ only in their last 6 bits share every
// proper prefix, and the surrogates fill whole such blocks: the block's first one stands for
// them all.
inline const std::set<Utf8Text>& utf8Prefixes()
{
    static const std::set<Utf8Text> prefixes = []
    {
        std::set<Utf8Text> found;
        for (std::uint32_t codePoint = 0x80; codePoint <= 0x10FFFF; codePoint += 0x40)
        {
            if (!isScalar(codePoint))
                continue;
            Utf8Text form;
            appendUtf8(codePoint, form);
            for (std::size_t length = 1; length < form.size(); ++length)
                found.insert(form.substr(0, length));
        }
        return found;
    }();
    return prefixes;
}

// UTF-8 read as Unicode recommends: a whole valid sequence gives its code point; otherwise the
// maximal subpart, the longest run of bytes that begins some valid sequence (one byte when none
// does), gives one replacement, or nothing when the replacement is 0.
inline Utf32Text readUtf8Replacing(const Utf8Text& bytes, std::uint32_t replacement)
{
    Utf32Text codePoints;
    std::size_t position = 0;
    while (position < bytes.size())
    {
        std::uint32_t codePoint = 0;
        std::size_t length = 0;
        if (readUtf8(bytes, position, codePoint, length))
        {
            codePoints += codePoint;
            position += length;
            continue;
        }
        std::size_t subpart = 1;
        for (std::size_t tried = 2; tried <= 3 && position + tried <= bytes.size(); ++tried)
            if (utf8Prefixes().count(bytes.substr(position, tried)))
                subpart = tried;
        if (replacement)
            codePoints += replacement;
        position += subpart;
    }
    return codePoints;
}

// Appends the code point's UTF-16 units; a scalar value only.
inline void appendUtf16(std::uint32_t codePoint, Utf16Text& out)
{
    if (codePoint < 0x10000)
    {
        out += static_cast<unsigned short>(codePoint);
        return;
    }
    const std::uint32_t offset = codePoint - 0x10000;
    out += static_cast<unsigned short>(0xD800 | (offset >> 10));
    out += static_cast<unsigned short>(0xDC00 | (offset & 0x3FF));
}

} // namespace zk::fuzz
