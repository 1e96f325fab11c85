// Radiance HDR files, checked before stb_image reads them: the pixel data is walked as stb
// walks it, scanline by scanline, and must all be in the file. stb reads zeros past the end,
// which a run-length scanline takes as empty packets forever (it never returns), and leaves
// flat pixels past the end unwritten. Headers stb refuses itself are left to it.
#include "image/StbChecks.hpp"

#include <cstdlib>
#include <cstring>

namespace zk::priv
{
namespace
{

// The next header line without its '\n', as stb reads it: its first 1023 characters, up to a
// NUL; false when the file ends before one.
bool readLine(ByteCursor& cursor, std::string& line)
{
    const void* end = std::memchr(cursor.here(), '\n', cursor.remaining());
    if (!end)
        return false;
    const auto* first = reinterpret_cast<const char*>(cursor.here());
    const std::size_t length = static_cast<std::size_t>(static_cast<const char*>(end) - first);
    const std::size_t kept = length < 1023 ? length : 1023;
    const void* nul = std::memchr(first, '\0', kept);
    line.assign(first,
                nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - first) : kept);
    cursor.skip(length + 1);
    return true;
}

enum class HeaderRead
{
    LeftToStb, // stb refuses it itself
    Cut,
    Read
};

// Reads the header up to the pixel data as stb does.
HeaderRead readHeader(ByteCursor& cursor, long& width, long& height)
{
    std::string line;
    bool format = false;
    for (;;)
    {
        if (!readLine(cursor, line))
            return format ? HeaderRead::Cut : HeaderRead::LeftToStb;
        if (line.empty())
            break;
        format = format || line == "FORMAT=32-bit_rle_rgbe";
    }
    if (!format)
        return HeaderRead::LeftToStb;
    if (!readLine(cursor, line))
        return HeaderRead::Cut;
    if (line.compare(0, 3, "-Y ") != 0)
        return HeaderRead::LeftToStb;
    char* rest = nullptr;
    height = std::strtol(line.c_str() + 3, &rest, 10);
    while (*rest == ' ')
        ++rest;
    if (std::strncmp(rest, "+X ", 3) != 0)
        return HeaderRead::LeftToStb;
    width = std::strtol(rest + 3, nullptr, 10);
    const bool usable = width > 0 && height > 0 && width <= (1 << 24) && height <= (1 << 24);
    return usable ? HeaderRead::Read : HeaderRead::LeftToStb;
}

// Walks one run-length scanline's four channels; false when it runs past the end. Packets
// overrunning the width are left to stb, which refuses them.
bool walkScanline(ByteCursor& cursor, long width)
{
    for (int channel = 0; channel < 4; ++channel)
        for (long done = 0; done < width;)
        {
            if (!cursor.fits(1))
                return false;
            unsigned int count = cursor.byte();
            const bool run = count > 128;
            if (run)
                count -= 128;
            if (count > static_cast<unsigned long>(width - done))
                return true;
            if (!cursor.skip(run ? 1 : count))
                return false;
            done += count;
        }
    return true;
}

} // namespace

std::string checkHdr(StbInput& input)
{
    ByteCursor cursor(input.data, input.size);
    long width = 0;
    long height = 0;
    const HeaderRead header = readHeader(cursor, width, height);
    if (header == HeaderRead::Cut)
        return "HDR file ends inside its header";
    if (header == HeaderRead::LeftToStb)
        return {};

    const std::string cut = "HDR pixel data of " + std::to_string(width) + "x" +
                            std::to_string(height) + " pixels runs past the end of the file";
    const std::uint64_t flatBytes = std::uint64_t(width) * std::uint64_t(height) * 4;
    if (width < 8 || width >= 32768)
        return cursor.fits(flatBytes) ? std::string() : cut;
    for (long y = 0; y < height; ++y)
    {
        if (!cursor.fits(4))
            return cut;
        const unsigned char* start = cursor.here();
        // Anything but a run-length marker makes stb read the whole picture flat from here.
        if (start[0] != 2 || start[1] != 2 || (start[2] & 0x80))
            return cursor.fits(flatBytes) ? std::string() : cut;
        if (((long{start[2]} << 8) | start[3]) != width)
            return {};
        cursor.skip(4);
        if (!walkScanline(cursor, width))
            return cut;
    }
    return {};
}

} // namespace zk::priv
