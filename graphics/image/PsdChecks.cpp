// PSD files, checked before stb_image reads their merged picture: the sections and the pixel
// data of every channel must be in the file (run-length data walked to the last byte of each
// channel stb reads), 16-bit run-length data is refused (stb would read it as 8-bit), and an
// RGB file needs three channels. A fourth channel is the picture's transparency only when the
// layer section says so (a negative layer count); otherwise it is an extra channel and stb
// reads a copy of the file that declares three, so that it neither takes that channel for alpha
// nor "removes the matte" from the colours with it. With transparency the merged picture is
// matted against white, and stb takes the white out again: a colour below 255 - alpha cannot be
// matted so and would come out below 0, so stb reads a copy of the four channels as plain 8-bit
// samples (as it reads them: run-length data unpacked, 16-bit samples cut to their high byte)
// with such colours raised to 255 - alpha, which come out black. Bytes after the pixel data are
// ignored.
// Headers stb refuses itself (version, depth, colour mode, compression) are left to it.
#include "image/StbChecks.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

namespace zk::priv
{
namespace
{

constexpr std::size_t ChannelCountOffset = 12;
constexpr std::size_t DepthOffset = 22;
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

// Walks one channel's PackBits data of `count` bytes as stb reads it, across rows, unpacking it
// into `samples` when given; the reason it is damaged or cut, else an empty text.
std::string walkPackBits(ByteCursor& cursor, std::uint64_t count, unsigned int channel,
                         unsigned char* samples)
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
        if (samples && cursor.fits(stored))
        {
            if (packet < 128)
                std::memcpy(samples + done, cursor.here(), length);
            else
                std::memset(samples + done, *cursor.here(), length);
        }
        if (!cursor.skip(stored))
            return "PSD run-length data of channel " + std::to_string(channel) + " ends after " +
                   std::to_string(done) + " of its " + std::to_string(count) + " bytes";
        done += length;
    }
    return {};
}

// The pixel data's checks; `readEnd` is set to the end of what stb reads of the first three
// channels. With `planes`, the first four channels go there as 8-bit samples, one plane each.
std::string checkPixelData(ByteCursor& cursor, const PsdHeader& header, std::size_t& readEnd,
                           unsigned char* planes)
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
        const std::size_t step = header.depth / 8; // the high byte first
        for (std::size_t i = 0; planes && i < pixels * 4; ++i)
            planes[i] = cursor.here()[i * step];
        return {};
    }
    if (header.depth == 16)
        return "PSD with 16-bit samples in run-length data is not supported";
    if (!cursor.skip(std::uint64_t{header.height} * header.channels * 2))
        return "PSD row lengths run past the end of the file";
    const unsigned int read = header.channels < 4 ? header.channels : 4;
    for (unsigned int channel = 0; channel < read; ++channel)
    {
        const std::string failure =
            walkPackBits(cursor, pixels, channel, planes ? planes + channel * pixels : nullptr);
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

// The file as stb is to read it with four plain 8-bit channels of the picture's samples, each
// colour raised to 255 - alpha where alpha is not 0.
std::vector<unsigned char> mattedCopy(const StbInput& input, std::size_t compressionEnd,
                                      std::vector<unsigned char> planes)
{
    const std::size_t pixels = planes.size() / 4;
    const unsigned char* alpha = planes.data() + pixels * 3;
    for (std::size_t i = 0; i < pixels; ++i)
        if (alpha[i] != 0)
            for (std::size_t channel = 0; channel < 3; ++channel)
            {
                unsigned char& colour = planes[channel * pixels + i];
                colour = std::max(colour, static_cast<unsigned char>(255 - alpha[i]));
            }

    std::vector<unsigned char> copy(input.data, input.data + compressionEnd);
    copy[ChannelCountOffset] = 0;
    copy[ChannelCountOffset + 1] = 4;
    copy[DepthOffset] = 0;
    copy[DepthOffset + 1] = 8;
    copy[compressionEnd - 2] = 0; // raw samples
    copy[compressionEnd - 1] = 0;
    copy.insert(copy.end(), planes.begin(), planes.end());
    return copy;
}

} // namespace

std::string checkPsd(StbInput& input, std::uint64_t maximumPixels)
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

    // The samples of a transparent picture are taken out, within the pixel limit.
    const bool transparent = header.channels >= 4 && header.transparency;
    std::vector<unsigned char> planes;
    if (transparent)
    {
        const std::string refused = checkPictureSize(header.width, header.height, maximumPixels);
        if (!refused.empty())
            return refused;
        planes.resize(std::size_t{header.width} * header.height * 4);
    }
    std::size_t readEnd = 0;
    const std::string failure =
        checkPixelData(cursor, header, readEnd, transparent ? planes.data() : nullptr);
    if (!failure.empty())
        return failure;
    if (transparent)
    {
        input.corrected = mattedCopy(input, compressionEnd, std::move(planes));
        input.useCorrected();
    }
    else if (header.channels >= 4)
    {
        input.corrected = threeChannelCopy(input, header, compressionEnd, readEnd);
        input.useCorrected();
    }
    return {};
}

} // namespace zk::priv
