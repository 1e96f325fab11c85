// TGA files, checked before stb_image reads them: the pixel data must be all there (raw, or
// run-length packets walked to the last pixel), a colour map must start at entry 0 and hold
// every index the pixels use, a header cut short is refused (stb reads its missing bytes as
// zeros, and then pixels that are not there), and a picture stored right to left is turned
// round after decoding (stb ignores that bit of the descriptor). Files stb would not take as
// TGA are left to it.
#include "image/StbChecks.hpp"

#include <cstring>
#include <initializer_list>

namespace zk::priv
{
namespace
{

constexpr std::size_t headerBytes = 18;

struct TgaHeader
{
    unsigned int idLength;
    unsigned int mapType;
    unsigned int imageType;
    unsigned int mapFirst;
    unsigned int mapLength;
    unsigned int mapBits;
    unsigned int width;
    unsigned int height;
    unsigned int bits;
    unsigned int descriptor;
};

TgaHeader readHeader(ByteCursor& cursor)
{
    TgaHeader header = {};
    header.idLength = cursor.byte();
    header.mapType = cursor.byte();
    header.imageType = cursor.byte();
    header.mapFirst = cursor.le16();
    header.mapLength = cursor.le16();
    header.mapBits = cursor.byte();
    cursor.skip(4); // origin
    header.width = cursor.le16();
    header.height = cursor.le16();
    header.bits = cursor.byte();
    header.descriptor = cursor.byte();
    return header;
}

bool isOneOf(unsigned int value, std::initializer_list<unsigned int> values)
{
    for (const unsigned int v : values)
        if (value == v)
            return true;
    return false;
}

// Whether stb_image takes the header as a TGA's (its own test, field by field).
bool stbTakesAsTga(const TgaHeader& h)
{
    if (h.mapType > 1 || h.width < 1 || h.height < 1)
        return false;
    if (h.mapType == 1)
        return isOneOf(h.imageType, {1, 9}) && isOneOf(h.mapBits, {8, 15, 16, 24, 32}) &&
               isOneOf(h.bits, {8, 16});
    return isOneOf(h.imageType, {2, 3, 10, 11}) && isOneOf(h.bits, {8, 15, 16, 24, 32});
}

// Walks the pixel values, raw or in run-length packets, checking that each is there and that a
// colour index lies in the map; the reason when not, else an empty text.
class TgaWalk
{
public:
    TgaWalk(ByteCursor& cursor, const TgaHeader& header)
        : m_cursor(cursor), m_header(header),
          m_valueBytes(header.mapType == 1 ? header.bits / 8 : (header.bits + 7) / 8),
          m_pixelCount(std::uint64_t{header.width} * header.height)
    {
    }

    std::string run()
    {
        const std::size_t available = m_cursor.remaining();
        const std::string size =
            std::to_string(m_header.width) + "x" + std::to_string(m_header.height);
        if (m_header.imageType < 8)
        {
            if (m_cursor.fits(m_pixelCount * m_valueBytes))
                return values(m_pixelCount);
            return "TGA of " + size + " pixels needs " +
                   std::to_string(m_pixelCount * m_valueBytes) +
                   " bytes of pixel data, the file holds " + std::to_string(available);
        }
        // A packet of one header byte and one value gives at most 128 pixels.
        if (m_pixelCount > std::uint64_t{available} / (1 + m_valueBytes) * 128)
            return "TGA of " + size + " pixels cannot be held in " + std::to_string(available) +
                   " bytes of run-length data";
        std::uint64_t done = 0;
        while (done < m_pixelCount)
        {
            if (!m_cursor.fits(1))
                return ended(done);
            const unsigned int packet = m_cursor.byte();
            const unsigned int count = (packet & 127) + 1;
            const unsigned int stored = (packet & 128) ? 1 : count;
            if (!m_cursor.fits(std::uint64_t{stored} * m_valueBytes))
                return ended(done);
            const std::string failure = values(stored);
            if (!failure.empty())
                return failure;
            done += count;
        }
        return {};
    }

private:
    // Steps over `count` values known to be there, checking colour indices (of one or two bytes).
    std::string values(std::uint64_t count)
    {
        if (m_header.mapType != 1)
        {
            m_cursor.skip(count * m_valueBytes);
            return {};
        }
        for (std::uint64_t i = 0; i < count; ++i)
        {
            const unsigned int index = m_valueBytes == 1 ? m_cursor.byte() : m_cursor.le16();
            if (index >= m_header.mapLength)
                return "TGA colour index " + std::to_string(index) + " is past the colour map of " +
                       std::to_string(m_header.mapLength) + " entries";
        }
        return {};
    }

    std::string ended(std::uint64_t done) const
    {
        return "TGA run-length data ends after " + std::to_string(done) + " of its " +
               std::to_string(m_pixelCount) + " pixels";
    }

    ByteCursor& m_cursor;
    const TgaHeader& m_header;
    unsigned int m_valueBytes;
    std::uint64_t m_pixelCount;
};

} // namespace

std::string checkTga(StbInput& input)
{
    ByteCursor cursor(input.data, input.size);
    if (!cursor.fits(headerBytes))
    {
        unsigned char padded[headerBytes] = {};
        if (input.size > 0)
            std::memcpy(padded, input.data, input.size);
        ByteCursor paddedCursor(padded, headerBytes);
        if (stbTakesAsTga(readHeader(paddedCursor)))
            return "TGA header ends after " + std::to_string(input.size) + " of its " +
                   std::to_string(headerBytes) + " bytes";
        return {};
    }
    const TgaHeader header = readHeader(cursor);
    if (!stbTakesAsTga(header))
        return {};

    if (header.mapType == 1)
    {
        if (header.mapFirst != 0)
            return "TGA colour map starting at entry " + std::to_string(header.mapFirst) +
                   " is not supported";
        if (header.mapLength == 0)
            return "TGA colour map has no entries";
    }
    const std::uint64_t mapBytes =
        header.mapType == 1 ? std::uint64_t{header.mapLength} * ((header.mapBits + 7) / 8) : 0;
    if (!cursor.skip(header.idLength) || !cursor.skip(mapBytes))
        return "TGA colour map runs past the end of the file";

    input.mirrored = (header.descriptor & 0x10) != 0;
    return TgaWalk(cursor, header).run();
}

} // namespace zk::priv
