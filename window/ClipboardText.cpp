#include "window/ClipboardText.hpp"

#include <algorithm>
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
        if (isHighSurrogate(*unit) && unit + 1 != end && isLowSurrogate(unit[1]))
        {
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
    std::basic_string<unsigned short> units = text.toUtf16();
    units.erase(std::find(units.begin(), units.end(), 0), units.end());
    return units;
}

} // namespace zk::priv
