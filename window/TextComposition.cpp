/*
 * Decodes UTF-16 units into code points in a single pass and converts the cursor from a unit
 * offset to a code point count on the way.
 */
#include "TextComposition.hpp"

#include <zk/Utf.hpp>

#include <algorithm>
#include <string>

namespace zk::priv
{

ComposedText composedTextFromUtf16(const std::uint16_t* units, std::size_t count, long cursor)
{
    const std::size_t cursorUnit =
        cursor < 0 ? count : std::min(static_cast<std::size_t>(cursor), count);

    std::basic_string<unsigned int> codePoints;
    ComposedText composed;
    bool cursorPlaced = false;
    const std::uint16_t* const end = units + count;
    for (const std::uint16_t* unit = units; unit < end;)
    {
        // The test runs only where a code point starts. For units D83D DE00 0041 and cursor 1,
        // offset 0 is too early and offset 2 matches, so the cursor becomes 1, after the pair.
        if (!cursorPlaced && static_cast<std::size_t>(unit - units) >= cursorUnit)
        {
            composed.cursor = static_cast<std::uint32_t>(codePoints.size());
            cursorPlaced = true;
        }
        std::uint32_t codePoint = 0;
        // A high surrogate followed by a unit that is not a low one stands alone.
        const std::uint16_t* next = Utf<16>::decode(unit, end, codePoint, 0xFFFD);
        // Stepping on by one unit leaves the second one to be decoded by itself in the next round.
        if (*unit >= 0xD800 && *unit <= 0xDBFF && next - unit == 2 &&
            (unit[1] < 0xDC00 || unit[1] > 0xDFFF))
            next = unit + 1;
        else if (*unit >= 0xDC00 && *unit <= 0xDFFF)
            codePoint = 0xFFFD;
        codePoints.push_back(codePoint);
        unit = next;
    }
    // A cursor at the very end is not met inside the loop.
    if (!cursorPlaced)
        composed.cursor = static_cast<std::uint32_t>(codePoints.size());
    composed.text = String(codePoints);
    return composed;
}

} // namespace zk::priv
