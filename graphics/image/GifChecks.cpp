// GIF files, checked before stb_image reads their first frame: the header, colour tables and
// blocks up to the end of the first frame must all be in the file, the frame must have a
// colour table and lie inside the canvas, and the canvas may not be larger than the image data
// of all the file's frames could fill (LZW codes of at least min + 1 bits, each at most one
// pixel longer than the one before, as the code table grows, and never more than 4096), so a
// tiny file cannot give a giant blank picture. Pixels the first frame leaves undrawn are
// transparent black: stb gives them the background colour, opaque and with red and blue
// swapped, so it reads a copy whose background index is 0, for which it fills nothing.
#include "image/StbChecks.hpp"

namespace zk::priv
{
namespace
{

constexpr std::size_t BackgroundIndexOffset = 11;

std::string hexByte(unsigned int value)
{
    const char digits[] = "0123456789ABCDEF";
    return std::string("0x") + digits[(value >> 4) & 15] + digits[value & 15];
}

// The most pixels LZW data of `bytes` bytes with codes starting at `minimum` + 1 bits can give.
std::uint64_t lzwCapacity(std::uint64_t bytes, unsigned int minimum)
{
    const std::uint64_t codes = bytes * 8 / (minimum + 1);
    const std::uint64_t longest = 4096;
    if (codes <= longest)
        return codes * (codes + 1) / 2;
    return longest * (longest + 1) / 2 + (codes - longest) * longest;
}

// Steps over a chain of data sub-blocks, adding their sizes; false when it runs past the end.
bool skipSubBlocks(ByteCursor& cursor, std::uint64_t& dataBytes)
{
    for (;;)
    {
        if (!cursor.fits(1))
            return false;
        const unsigned int length = cursor.byte();
        if (length == 0)
            return true;
        if (!cursor.skip(length))
            return false;
        dataBytes += length;
    }
}

struct GifCanvas
{
    unsigned int width;
    unsigned int height;
    bool globalTable;
};

// Reads one frame from its descriptor's first byte after the 0x2C; the reason it is unusable,
// else an empty text, with the LZW capacity of its data added to `capacity`.
std::string readFrame(ByteCursor& cursor, const GifCanvas& canvas, std::uint64_t& capacity)
{
    const char* const cut = "GIF file ends inside its first frame";
    if (!cursor.fits(10))
        return cut;
    const unsigned int x = cursor.le16();
    const unsigned int y = cursor.le16();
    const unsigned int width = cursor.le16();
    const unsigned int height = cursor.le16();
    const unsigned int flags = cursor.byte();
    if (x + width > canvas.width || y + height > canvas.height)
        return "GIF frame at (" + std::to_string(x) + ", " + std::to_string(y) + ") of " +
               std::to_string(width) + "x" + std::to_string(height) +
               " pixels lies outside its canvas of " + std::to_string(canvas.width) + "x" +
               std::to_string(canvas.height) + " pixels";
    if ((flags & 0x80) && !cursor.skip(3u << ((flags & 7) + 1)))
        return "GIF colour table runs past the end of the file";
    if (!(flags & 0x80) && !canvas.globalTable)
        return "GIF frame has no colour table";
    if (!cursor.fits(1))
        return cut;
    const unsigned int minimum = cursor.byte();
    if (minimum > 8)
        return "GIF frame has an LZW code size of " + std::to_string(minimum) + " (at most 8)";
    std::uint64_t dataBytes = 0;
    if (!skipSubBlocks(cursor, dataBytes))
        return cut;
    capacity += lzwCapacity(dataBytes, minimum);
    return {};
}

// Steps over an extension from its label on; false when it runs past the end. A graphic
// control block must be 4 bytes, as stb reads it.
std::string skipExtension(ByteCursor& cursor)
{
    const char* const cut = "GIF file ends before its first frame";
    if (!cursor.fits(2))
        return cut;
    const unsigned int label = cursor.byte();
    if (label == 0xF9 && *cursor.here() != 4)
        return "GIF graphic control block of " + std::to_string(*cursor.here()) +
               " bytes (4 expected)";
    std::uint64_t ignored = 0;
    return skipSubBlocks(cursor, ignored) ? std::string() : cut;
}

} // namespace

std::string checkGif(StbInput& input)
{
    ByteCursor cursor(input.data, input.size, 6);
    if (!cursor.fits(7))
        return "GIF file ends inside its header";
    GifCanvas canvas = {};
    canvas.width = cursor.le16();
    canvas.height = cursor.le16();
    const unsigned int flags = cursor.byte();
    canvas.globalTable = (flags & 0x80) != 0;
    const unsigned int background = cursor.byte();
    cursor.skip(1);
    if (canvas.globalTable && !cursor.skip(3u << ((flags & 7) + 1)))
        return "GIF colour table runs past the end of the file";

    // Up to the end of the first frame every block must be whole; after it, frames are only
    // counted for the data they hold, as far as they are readable.
    std::uint64_t capacity = 0;
    bool first = true;
    while (cursor.fits(1))
    {
        const unsigned int kind = cursor.byte();
        std::string failure;
        if (kind == 0x2C)
            failure = readFrame(cursor, canvas, capacity);
        else if (kind == 0x21)
            failure = skipExtension(cursor);
        else if (kind == 0x3B)
            failure = first ? "GIF has no frame" : "";
        else
            failure = "GIF holds a block of unknown kind " + hexByte(kind);
        if (!failure.empty() && first)
            return failure;
        if (!failure.empty() || kind == 0x3B)
            break;
        first = first && kind != 0x2C;
    }
    if (first)
        return "GIF file ends before its first frame";
    const std::uint64_t pixels = std::uint64_t{canvas.width} * canvas.height;
    if (pixels > capacity)
        return "GIF canvas of " + std::to_string(canvas.width) + "x" +
               std::to_string(canvas.height) + " pixels is larger than its frames' data can fill";

    if (background != 0)
    {
        input.corrected.assign(input.data, input.data + input.size);
        input.corrected[BackgroundIndexOffset] = 0;
        input.useCorrected();
    }
    return {};
}

} // namespace zk::priv
