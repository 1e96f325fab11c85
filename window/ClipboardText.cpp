/*
 * Converts text between UTF-16 units and code points, one loop for each direction. Neither loop
 * fails on bad input: each puts U+FFFD in its place and goes on.
 */
#include "ClipboardText.hpp"

#include <cstdint>

namespace zk::priv
{
namespace
{

constexpr std::uint32_t replacementCharacter = 0xFFFD;

bool isHighSurrogate(unsigned int unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(unsigned int unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

String textFromUtf16(const unsigned short* begin, const unsigned short* end)
{
    std::basic_string<unsigned int> codePoints;
    for (const unsigned short* unit = begin; unit != end && *unit != 0; ++unit)
    {
        // The end is tested before unit[1] is read, so a high surrogate in last place counts as
        // unpaired.
        if (isHighSurrogate(*unit) && unit + 1 != end && isLowSurrogate(unit[1]))
        {
            // For example 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            codePoints += 0x10000 + ((*unit - 0xD800u) << 10) + (unit[1] - 0xDC00u);
            ++unit;
        }
        else if (isHighSurrogate(*unit) || isLowSurrogate(*unit))
        {
            codePoints += replacementCharacter;
        }
        else
        {
            codePoints += *unit;
        }
    }
    return String(codePoints);
}

std::basic_string<unsigned short> utf16FromText(const String& text)
{
    std::basic_string<unsigned short> units;
    for (unsigned int codePoint : text)
    {
        if (codePoint == 0)
            break;
        // Replaced before the size test below, so the replacement goes out as a single unit.
        if (isHighSurrogate(codePoint) || isLowSurrogate(codePoint) || codePoint > 0x10FFFF)
            codePoint = replacementCharacter;
        if (codePoint >= 0x10000)
        {
            // For example 0x1F600 leaves 0xF600, which splits into 0xD83D and 0xDE00.
            units += static_cast<unsigned short>(0xD800 + ((codePoint - 0x10000) >> 10));
            units += static_cast<unsigned short>(0xDC00 + ((codePoint - 0x10000) & 0x3FF));
        }
        else
        {
            units += static_cast<unsigned short>(codePoint);
        }
    }
    return units;
}

} // namespace zk::priv
