#pragma once

#include <zk/Font.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The fonts the text tests use: Debian's DejaVu fonts, installed by tools/setup.sh, reached
// through the folder the build names (a Wine drive path under Wine).
inline std::string fontPath(const std::string& name)
{
    return std::string(ZK_TEST_FONT_FOLDER) + name;
}

inline std::string sansPath()
{
    return fontPath("DejaVuSans.ttf");
}

inline std::uint32_t bigEndian32(const std::vector<unsigned char>& bytes, std::size_t at)
{
    return (std::uint32_t(bytes[at]) << 24) | (std::uint32_t(bytes[at + 1]) << 16) |
           (std::uint32_t(bytes[at + 2]) << 8) | bytes[at + 3];
}

// The offset of a table of a TrueType file, found in its directory; 0 when it has none.
inline std::size_t tableOffset(const std::vector<unsigned char>& bytes, const char* tag)
{
    const unsigned int tables = (unsigned(bytes[4]) << 8) | bytes[5];
    for (unsigned int i = 0; i < tables; ++i)
        if (std::string(bytes.begin() + 12 + i * 16, bytes.begin() + 16 + i * 16) == tag)
            return bigEndian32(bytes, 12 + i * 16 + 8);
    return 0;
}

// Where the last table of a TrueType file ends: a file cut anywhere before lacks some of it.
inline std::size_t tablesEnd(const std::vector<unsigned char>& bytes)
{
    const unsigned int tables = (unsigned(bytes[4]) << 8) | bytes[5];
    std::size_t end = 0;
    for (unsigned int i = 0; i < tables; ++i)
        end = std::max<std::size_t>(end, bigEndian32(bytes, 12 + i * 16 + 8) +
                                             bigEndian32(bytes, 12 + i * 16 + 12));
    return end;
}
