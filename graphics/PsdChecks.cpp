// PSD files, checked before stb_image reads their merged picture: the sections and the pixel
// data of every channel must be in the file (run-length data walked to the last byte of each
// channel stb reads), 16-bit run-length data is refused (stb would read it as 8-bit), and an
// RGB file needs three channels. A fourth channel is the picture's transparency only when the
// layer section says so (a negative layer count); otherwise it is an extra channel and stb
// reads a copy of the file that declares three, so that it neither takes that channel for alpha
// nor "removes the matte" from the colours with it. Bytes after the pixel data are ignored.
// Headers stb refuses itself (version, depth, colour mode, compression) are left to it.
#include "graphics/StbChecks.hpp"

namespace zk::priv
{
namespace
{

constexpr std::size_t ChannelCountOffset = 12;
constexpr std::uint32_t LargestSide = 1u << 24; // stb's own limit, refused by it

struct PsdHeader
{
    unsigned int channels;
    std::uint32_t height;
    std::uint32_t width;
    unsigned int depth;
    bool transparency; // the fourth channel is the merged picture's alpha
    unsigned int compression;
};

// Steps over the three length-prefixed sections, reading the layer count on the way.
bool skipSections(ByteCursor& cursor, PsdHeader& header)
{
    for (int section = 0; section < 3; ++section)
    {
        if (!cursor.fits(4))
            return false;
        const std::uint32_t length = cursor.be32();
        if (section == 2 && length >= 6 && cursor.fits(6))
        {
            ByteCursor layers(cursor.here(), cursor.remaining());
            const bool counted = layers.be32() >= 2; // the layer information's length
            header.transparency = counted && (layers.be16() & 0x8000) != 0;
        }
        if (!cursor.skip(length))
            return false;
    }
    return true;
}

// Walks one channel's PackBits data of `count` bytes as stb reads it, across rows; the reason
// it is damaged or cut, else an empty text.
std::string walkPackBits(ByteCursor& cursor, std::uint64_t count, unsigned int channel)
{
    std::uint64_t done = 0;
    while (done < count)
    {
        if (!cursor.fits(1))
            return "PSD run-length data of channel " + std::to_string(channel) + " ends after " +
                   std::to_string(done) + " of its " + std::to_string(count) + " bytes";
        const unsigned int packet = cursor.byte();
        if (packet == 128)
            continue;
        const unsigned int length = packet < 128 ? packet + 1 : 257 - packet;
        const unsigned int stored = packet < 128 ? length : 1;
        if (length > count - done)
            return "PSD run-length data of channel " + std::to_string(channel) +
                   " runs past its pixels";
        if (!cursor.skip(stored))
            return "PSD run-length data of channel " + std::to_string(channel) + " ends after " +
                   std::to_string(done) + " of its " + std::to_string(count) + " bytes";
        done += length;
    }
    return {};
}

// The pixel data's checks; `readEnd` is set to the end of what stb reads of the first three
// channels.
std::string checkPixelData(ByteCursor& cursor, const PsdHeader& header, std::size_t& readEnd)
{
    const std::uint64_t pixels = std::uint64_t{header.width} * header.height;
    if (header.compression == 0)
    {
        const std::uint64_t plane = pixels * (header.depth / 8);
        if (!cursor.fits(plane * header.channels))
            return "PSD of " + std::to_string(header.width) + "x" + std::to_string(header.height) +
                   " pixels in " + std::to_string(header.channels) + " channels needs " +
                   std::to_string(plane * header.channels) +
                   " bytes of pixel data, the file holds " + std::to_string(cursor.remaining());
        readEnd = cursor.position() + static_cast<std::size_t>(plane * 3);
        return {};
    }
    if (header.depth == 16)
        return "PSD with 16-bit samples in run-length data is not supported";
    if (!cursor.skip(std::uint64_t{header.height} * header.channels * 2))
        return "PSD row lengths run past the end of the file";
    const unsigned int read = header.channels < 4 ? header.channels : 4;
    for (unsigned int channel = 0; channel < read; ++channel)
    {
        const std::string failure = walkPackBits(cursor, pixels, channel);
        if (!failure.empty())
            return failure;
        if (channel == 2)
            readEnd = cursor.position();
    }
    return {};
}

// The file as stb is to read it with three channels: the header declaring three, the row
// lengths of the first three channels, and their pixel data.
std::vector<unsigned char> threeChannelCopy(const StbInput& input, const PsdHeader& header,
                                            std::size_t compressionEnd, std::size_t readEnd)
{
    std::vector<unsigned char> copy(input.data, input.data + compressionEnd);
    copy[ChannelCountOffset] = 0;
    copy[ChannelCountOffset + 1] = 3;
    std::size_t dataStart = compressionEnd;
    if (header.compression == 1)
    {
        const std::size_t rowLengths = std::size_t{header.height} * 2;
        copy.insert(copy.end(), input.data + compressionEnd,
                    input.data + compressionEnd + rowLengths * 3);
        dataStart += rowLengths * header.channels;
    }
    copy.insert(copy.end(), input.data + dataStart, input.data + readEnd);
    return copy;
}

} // namespace

std::string checkPsd(StbInput& input)
{
    ByteCursor cursor(input.data, input.size, 4);
    if (!cursor.fits(22))
        return "PSD file ends inside its header";
    PsdHeader header = {};
    const unsigned int version = cursor.be16();
    cursor.skip(6);
    header.channels = cursor.be16();
    header.height = cursor.be32();
    header.width = cursor.be32();
    header.depth = cursor.be16();
    const unsigned int mode = cursor.be16();
    if (version != 1 || header.channels > 16 || header.height > LargestSide ||
        header.width > LargestSide || (header.depth != 8 && header.depth != 16) || mode != 3)
        return {};
    if (header.channels < 3)
        return "PSD in RGB colour has " + std::to_string(header.channels) +
               " channels (3 at least)";
    if (!skipSections(cursor, header) || !cursor.fits(2))
        return "PSD sections run past the end of the file";
    header.compression = cursor.be16();
    if (header.compression > 1)
        return {};
    const std::size_t compressionEnd = cursor.position();

    std::size_t readEnd = 0;
    const std::string failure = checkPixelData(cursor, header, readEnd);
    if (!failure.empty())
        return failure;
    if (header.channels >= 4 && !header.transparency)
    {
        input.corrected = threeChannelCopy(input, header, compressionEnd, readEnd);
        input.useCorrected();
    }
    return {};
}

} // namespace zk::priv
