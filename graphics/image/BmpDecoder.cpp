// BMP files: the headers (OS/2's 12-byte one and Windows' 40, 56, 108 and 124-byte ones) read
// and checked here, and the pixel data required whole before anything is allocated. Indexed
// pixels (1, 2, 4 and 8 bits) are decoded here: the palette holds the colours the header
// declares (2^bits when it says 0) that fit between the headers and the pixel data, in 3-byte
// entries after OS/2's header and 4-byte ones after the others, and a pixel whose index lies
// past it fails the load. Direct colour (16, 24 and 32 bits, masks included) goes to stb_image
// once checked. Run-length and embedded JPEG/PNG data are not supported.
#include "image/ImageDecoders.hpp"
#include "image/StbChecks.hpp"

#include <climits>

namespace zk::priv
{
namespace
{

constexpr std::size_t FileHeaderSize = 14;

struct BmpHeader
{
    std::uint32_t offset; // of the pixel data
    std::uint32_t headerSize;
    std::int64_t width;
    std::int64_t height; // negative when the rows go top to bottom
    unsigned int planes;
    unsigned int bits;
    std::uint32_t compression;
    std::uint32_t colours; // the palette's size as declared, 0 for the default
};

std::string readHeader(const unsigned char* data, std::size_t size, BmpHeader& header)
{
    const char* const cut = "BMP file ends inside its header";
    ByteCursor cursor(data, size, 10);
    if (!cursor.fits(8))
        return cut;
    header.offset = cursor.le32();
    header.headerSize = cursor.le32();
    const std::uint32_t h = header.headerSize;
    if (h != 12 && h != 40 && h != 56 && h != 108 && h != 124)
        return "BMP header of " + std::to_string(h) + " bytes is not supported";
    if (!cursor.fits(h - 4))
        return cut;
    if (h == 12)
    {
        header.width = cursor.le16();
        header.height = cursor.le16();
    }
    else
    {
        header.width = static_cast<std::int32_t>(cursor.le32());
        header.height = static_cast<std::int32_t>(cursor.le32());
    }
    header.planes = cursor.le16();
    header.bits = cursor.le16();
    if (h > 12)
    {
        header.compression = cursor.le32();
        cursor.skip(12); // image size, resolution
        header.colours = cursor.le32();
    }
    return {};
}

std::string checkHeader(const BmpHeader& header, std::size_t size)
{
    if (header.planes != 1)
        return "BMP has " + std::to_string(header.planes) + " planes (1 expected)";
    if (header.width < 0 || header.height == INT_MIN)
        return "BMP of " + std::to_string(header.width) + "x" + std::to_string(header.height) +
               " pixels has an impossible size";
    const unsigned int bits = header.bits;
    const bool indexed = bits == 1 || bits == 2 || bits == 4 || bits == 8;
    if (!indexed && bits != 16 && bits != 24 && bits != 32)
        return "BMP with " + std::to_string(bits) + " bits per pixel is not supported";
    if (header.compression == 1 || header.compression == 2)
        return "BMP with run-length compression is not supported";
    if (header.compression != 0 && !(header.compression == 3 && (bits == 16 || bits == 32)))
        return "BMP compression " + std::to_string(header.compression) + " is not supported at " +
               std::to_string(bits) + " bits per pixel";
    if (indexed && header.colours > (1u << bits))
        return "BMP palette of " + std::to_string(header.colours) + " colours is too large for " +
               std::to_string(bits) + "-bit pixels";
    if (std::uint64_t{header.colours} * 4 > size)
        return "BMP palette of " + std::to_string(header.colours) +
               " colours is larger than the file";
    return {};
}

std::uint64_t rowStride(const BmpHeader& header)
{
    return (static_cast<std::uint64_t>(header.width) * header.bits + 31) / 32 * 4;
}

// The pixel data must be in the file, the last row's padding aside; sizes within the pixel
// limit.
std::string checkPixelData(const BmpHeader& header, std::uint64_t height, std::size_t size)
{
    const std::uint64_t rowBytes = (static_cast<std::uint64_t>(header.width) * header.bits + 7) / 8;
    const std::uint64_t needed = rowStride(header) * (height - 1) + rowBytes;
    const std::uint64_t held = header.offset < size ? size - header.offset : 0;
    if (needed <= held)
        return {};
    return "BMP of " + std::to_string(header.width) + "x" + std::to_string(height) + " pixels at " +
           std::to_string(header.bits) + " bits needs " + std::to_string(needed) +
           " bytes of pixel data, the file holds " + std::to_string(held);
}

std::string decodeIndexed(const unsigned char* data, const BmpHeader& header, DecodeTarget& target)
{
    const std::size_t paletteStart = FileHeaderSize + header.headerSize;
    if (header.offset < paletteStart)
        return "BMP pixel data starts inside its header";
    const std::size_t entrySize = header.headerSize == 12 ? 3 : 4;
    const std::uint32_t declared = header.colours != 0 ? header.colours : 1u << header.bits;
    const std::size_t room = (header.offset - paletteStart) / entrySize;
    const std::size_t colours = declared < room ? declared : room;
    if (colours == 0)
        return "BMP palette holds no colours";

    const unsigned int width = target.size.x;
    const unsigned int height = target.size.y;
    const std::size_t stride = static_cast<std::size_t>(rowStride(header));
    const unsigned int bits = header.bits;
    const unsigned int mask = (1u << bits) - 1;
    for (unsigned int row = 0; row < height; ++row)
    {
        const unsigned char* in = data + header.offset + row * stride;
        const unsigned int y = header.height < 0 ? row : height - 1 - row;
        unsigned char* out = target.pixels.get() + std::size_t{y} * width * 4;
        for (unsigned int x = 0; x < width; ++x, out += 4)
        {
            const std::size_t bit = std::size_t{x} * bits;
            const unsigned int index = (in[bit / 8] >> (8 - bits - bit % 8)) & mask;
            if (index >= colours)
                return "BMP pixel at (" + std::to_string(x) + ", " + std::to_string(y) +
                       ") uses colour index " + std::to_string(index) + " of a palette of " +
                       std::to_string(colours) + " colours";
            const unsigned char* entry = data + paletteStart + index * entrySize;
            out[0] = entry[2];
            out[1] = entry[1];
            out[2] = entry[0];
            out[3] = 255;
        }
    }
    return {};
}

} // namespace

std::string decodeBmp(const unsigned char* data, std::size_t size, DecodeTarget target)
{
    BmpHeader header = {};
    std::string failure = readHeader(data, size, header);
    if (failure.empty())
        failure = checkHeader(header, size);
    const std::uint64_t height =
        static_cast<std::uint64_t>(header.height < 0 ? -header.height : header.height);
    if (failure.empty())
        failure = checkPictureSize(static_cast<std::uint64_t>(header.width), height,
                                   target.maximumPixels);
    if (failure.empty())
        failure = checkPixelData(header, height, size);
    if (!failure.empty())
        return failure;
    if (header.bits > 8)
        return decodeCheckedWithStb(StbInput{data, size, {}, false}, target);

    failure = prepareTarget(target, static_cast<unsigned int>(header.width),
                            static_cast<unsigned int>(height));
    if (failure.empty())
        failure = decodeIndexed(data, header, target);
    if (!failure.empty())
        clearTarget(target);
    return failure;
}

} // namespace zk::priv
