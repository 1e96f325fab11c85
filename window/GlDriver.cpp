/*
 * Takes apart two texts an OpenGL driver returns, its extension list and its version string. Both
 * parsers read only the text they are given, so they need no current context.
 */
#include "window/GlDriver.hpp"

#include <cstring>

namespace zk::priv
{

std::vector<std::string> splitExtensionList(const char* list)
{
    std::vector<std::string> names;
    if (!list)
        return names;

    const char* position = list;
    while (*position != '\0')
    {
        const char* space = std::strchr(position, ' ');
        const char* end = space ? space : position + std::strlen(position);
        const std::size_t length = static_cast<std::size_t>(end - position);
        if (length > MaxExtensionNameLength)
            break;
        if (length > 0)
            names.emplace_back(position, length);
        // The last name ends at the terminator; stepping past that would read beyond the text.
        if (!space)
            break;
        position = space + 1;
    }
    return names;
}

namespace
{

bool isDigit(char character)
{
    return character >= '0' && character <= '9';
}

// The decimal value of the digits in [begin, end), saturating instead of overflowing.
int readDigits(const char* begin, const char* end)
{
    int value = 0;
    for (const char* digit = begin; digit != end; ++digit)
    {
        // Testing before multiplying keeps the result within an int: 99999999 can still grow to
        // 999999999, after which further digits are dropped.
        if (value < 100000000)
            value = value * 10 + (*digit - '0');
    }
    return value;
}

} // namespace

bool parseVersionString(const char* text, int& major, int& minor)
{
    major = 0;
    minor = 0;
    if (!text)
        return false;

    const char* dot = std::strchr(text, '.');
    if (!dot)
        return false;

    // Walking back from the dot skips any leading words: "ES 3.2 vendor" gives 3 and 2.
    const char* majorBegin = dot;
    while (majorBegin != text && isDigit(majorBegin[-1]))
        --majorBegin;
    const char* minorEnd = dot + 1;
    while (isDigit(*minorEnd))
        ++minorEnd;

    major = readDigits(majorBegin, dot);
    minor = readDigits(dot + 1, minorEnd);
    return true;
}

} // namespace zk::priv
