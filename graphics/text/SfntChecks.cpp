/*
 * Follows the header and table directory of an sfnt font, comparing each position with the size of
 * the data before reading there. A collection is first followed to its first font, whose directory
 * entries are then tested one after another. The first failure returns its reason, and an empty
 * string means no objection.
 */
#include "text/SfntChecks.hpp"

#include <cstdint>

namespace zk
{
namespace priv
{
namespace
{

std::uint32_t readBigEndian32(const unsigned char* bytes)
{
    return (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) |
           (std::uint32_t(bytes[2]) << 8) | std::uint32_t(bytes[3]);
}

bool isSfntVersion(std::uint32_t tag)
{
    return tag == 0x00010000u || tag == 0x4F54544Fu /* OTTO */ || tag == 0x74727565u /* true */;
}

std::string tagName(const unsigned char* bytes)
{
    std::string name;
    // Bytes outside printable ASCII become '?', so a damaged tag still gives a readable message.
    for (int i = 0; i < 4; ++i)
        name += bytes[i] >= 0x20 && bytes[i] < 0x7F ? static_cast<char>(bytes[i]) : '?';
    return name;
}

} // namespace

std::string checkSfntTables(const unsigned char* data, std::size_t size)
{
    if (size < 4)
        return {};
    // Held in 64 bits so that sums such as start + 12 cannot wrap at 2^32.
    std::uint64_t start = 0;
    if (readBigEndian32(data) == 0x74746366u) // ttcf: the first font's offset follows
    {
        if (size < 16)
            return "truncated font collection header";
        start = readBigEndian32(data + 12);
        if (start + 12 > size)
            return "truncated font collection: its first font lies past the end of the file";
    }
    if (!isSfntVersion(readBigEndian32(data + start)))
        return {};
    if (start + 12 > size)
        return "truncated table directory";
    const unsigned int tables = (unsigned(data[start + 4]) << 8) | data[start + 5];
    // Entries of 16 bytes follow a 12-byte header: 10 tables at start 0 end at byte 172.
    const std::uint64_t directoryEnd = start + 12 + std::uint64_t(tables) * 16;
    if (directoryEnd > size)
        return "truncated table directory";
    for (unsigned int i = 0; i < tables; ++i)
    {
        const unsigned char* entry = data + start + 12 + std::size_t(i) * 16;
        const std::uint64_t offset = readBigEndian32(entry + 8);
        const std::uint64_t length = readBigEndian32(entry + 12);
        if (offset + length > size)
            return "truncated file: table '" + tagName(entry) + "' ends at byte " +
                   std::to_string(offset + length) + " of " + std::to_string(size);
    }
    return {};
}

} // namespace priv
} // namespace zk
