/*
 * Opens, removes and reads files by name, and reads whole streams into byte vectors. On Windows,
 * opening and removing pass the name through the same conversion, so both reach the same file;
 * elsewhere the name goes to the C runtime unchanged. The two readers return an empty text on
 * success and a reason otherwise, and they size their buffers by what is known of the data's
 * length.
 */
#include "image/FileBytes.hpp"

#include <zk/InputStream.hpp>
#include <zk/Utf.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

namespace zk
{
namespace priv
{
namespace
{

#ifdef _WIN32
// The path in UTF-16 when it holds a byte above 0x7F and is well-formed UTF-8, else empty: a
// path of ASCII or in the narrow encoding goes to the C runtime as it is.
std::wstring widePath(const std::string& path)
{
    const bool ascii = std::all_of(path.begin(), path.end(),
                                   [](char c)
                                   {
                                       // Where char is signed, a byte such as 0xC3 is negative and
                                       // would pass for ASCII without the cast.
                                       return static_cast<unsigned char>(c) < 0x80;
                                   });
    if (ascii)
        return {};
    // One past the last Unicode code point, 0x10FFFF, so no decoded character can be mistaken for
    // it.
    const std::uint32_t illFormed = 0x110000;
    std::wstring wide;
    for (auto it = path.begin(); it != path.end();)
    {
        std::uint32_t codePoint = 0;
        it = Utf<8>::decode(it, path.end(), codePoint, illFormed);
        if (codePoint == illFormed)
            return {};
        // Code points above 0xFFFF take two units: U+1F600 becomes D83D DE00.
        std::uint16_t units[2] = {};
        const std::uint16_t* const unitsEnd = Utf<16>::encode(codePoint, units);
        for (const std::uint16_t* unit = units; unit != unitsEnd; ++unit)
            wide.push_back(static_cast<wchar_t>(*unit));
    }
    return wide;
}
#endif

} // namespace

std::FILE* openFile(const std::string& path, const char* mode)
{
#ifdef _WIN32
    const std::wstring wide = widePath(path);
    if (!wide.empty())
    {
        const std::wstring wideMode(mode, mode + std::strlen(mode));
        return _wfopen(wide.c_str(), wideMode.c_str());
    }
#endif
    return std::fopen(path.c_str(), mode);
}

int removeFile(const std::string& path)
{
#ifdef _WIN32
    const std::wstring wide = widePath(path);
    if (!wide.empty())
        return _wremove(wide.c_str());
#endif
    return std::remove(path.c_str());
}

std::string systemReason()
{
    return std::string(" (") + std::strerror(errno != 0 ? errno : EIO) + ")";
}

std::string readFileBytes(const std::string& filename, std::vector<unsigned char>& bytes)
{
    // Without this, systemReason could report an error left by an earlier call.
    errno = 0;
    std::FILE* file = openFile(filename, "rb");
    if (!file)
        return "Unable to open file" + systemReason();
    // Read straight into the array: once, when the file tells its size (a byte more, to meet
    // its end), else in steps that grow with the data.
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0)
        size = std::ftell(file);
    // Besides going back to the start, this clears the error indicator, so a failed seek is not
    // taken for a read error by ferror below.
    std::rewind(file);
    // A file of 1000 bytes asks for 1001, and the short count ends the loop after one read. With
    // an empty or unknown size the first step is 65536 bytes.
    std::size_t step = size > 0 ? static_cast<std::size_t>(size) + 1 : std::size_t(1) << 16;
    std::size_t received = 0;
    std::string failure;
    try
    {
        for (;;)
        {
            bytes.resize(received + step);
            const std::size_t count = std::fread(bytes.data() + received, 1, step, file);
            received += count;
            if (count < step)
                break;
            // From here each full read doubles the buffer: 65536 bytes, then 131072, then 262144.
            step = std::max(step, received);
        }
        bytes.resize(received);
        if (std::ferror(file))
            failure = "Failed to read the file";
    }
    catch (const std::bad_alloc&)
    {
        // Catching the exception here lets the fclose below run.
        bytes.clear();
        failure = "Out of memory for the file's " + std::to_string(received) + " bytes";
    }
    std::fclose(file);
    return failure;
}

std::string readStreamBytes(InputStream& stream, std::vector<unsigned char>& bytes)
{
    if (stream.seek(0) != 0)
        return "Failed to seek the stream to its start";
    const std::int64_t size = stream.getSize();
    if (size < 0)
        return "Failed to get the stream's size";
    if (static_cast<std::uint64_t>(size) > bytes.max_size())
        return "The stream is larger than memory can hold";

    // The buffer grows with the data that actually arrives, not with the size announced.
    const std::size_t total = static_cast<std::size_t>(size);
    std::size_t received = 0;
    while (received < total)
    {
        // At most 1 MiB is added per turn, so a stream announcing 1 GiB but holding 10 bytes costs
        // little.
        const std::size_t wanted = std::min<std::size_t>(total - received, std::size_t(1) << 20);
        bytes.resize(received + wanted);
        const std::int64_t count =
            stream.read(bytes.data() + received, static_cast<std::int64_t>(wanted));
        if (count < 0)
        {
            bytes.resize(received);
            return "Failed to read the stream after " + std::to_string(received) + " bytes";
        }
        if (count == 0)
        {
            bytes.resize(received);
            return "The stream ended after " + std::to_string(received) + " of its " +
                   std::to_string(total) + " bytes";
        }
        received +=
            static_cast<std::uint64_t>(count) > wanted ? wanted : static_cast<std::size_t>(count);
    }
    // For an announced size of 0 the loop never runs, and this empties whatever the vector held
    // before.
    bytes.resize(received);
    return {};
}

} // namespace priv
} // namespace zk
