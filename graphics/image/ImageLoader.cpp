/*
 * Loads pictures from a file, memory or a stream and saves them, turning each failure text into a
 * false result and a line on err(). A load zeroes the size but holds on to the array, then passes
 * the whole encoded file to decode, which picks a decoder by the leading bytes; loading pictures
 * of equal byte count in turn can thus reuse one array. A save picks the encoder by the end of the
 * name and checks the picture before it opens the file. The pixel limit is the one changeable
 * value shared between calls, hence atomic.
 */
#include "image/ImageLoader.hpp"

#include "image/FileBytes.hpp"
#include "image/ImageDecoders.hpp"
#include "image/ImageEncoders.hpp"

#include <zk/Err.hpp>
#include <zk/InputStream.hpp>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <ostream>

namespace
{

std::atomic<std::uint64_t> maximumPixels{zk::priv::ImageLoader::DefaultMaximumPixelCount};

void makeEmpty(zk::priv::PixelBytes& pixels, zk::Vector2<unsigned int>& size)
{
    pixels.reset();
    size = zk::Vector2<unsigned int>();
}

bool startsWith(const unsigned char* data, std::size_t size, const char* signature,
                std::size_t length)
{
    // The length is tested first, so memcmp never reads past the end of a short file.
    return size >= length && std::memcmp(data, signature, length) == 0;
}

// Empties the image but keeps its array, whose length it returns, for a picture of the same
// byte count to be decoded into.
std::size_t emptyKeepingArray(const zk::priv::PixelBytes& pixels, zk::Vector2<unsigned int>& size)
{
    // Has to be computed before the size is zeroed, as the size is the only record of the array's
    // length: 100x50 gives 20000 bytes.
    const std::size_t length = pixels ? static_cast<std::size_t>(size.x) * size.y * 4 : 0;
    size = zk::Vector2<unsigned int>();
    return length;
}

// Decodes a whole encoded file with the decoder made for its format, known by its first bytes,
// into the image, whose array of reusableBytes may be kept; an empty text on success, else the
// reason.
std::string decode(const unsigned char* data, std::size_t size, zk::priv::PixelBytes& pixels,
                   zk::Vector2<unsigned int>& imageSize, std::size_t reusableBytes)
{
    // The target refers to the caller's pixels and size, so a decoder that takes it by value still
    // fills the caller's image. The limit is read once here, and a change made during a decode
    // applies from the next one.
    zk::priv::DecodeTarget target{pixels, imageSize, maximumPixels.load(), reusableBytes};
    std::string failure;
    try
    {
        if (startsWith(data, size, "\x89PNG\r\n\x1a\n", 8))
            failure = zk::priv::decodePng(data, size, target);
        else if (startsWith(data, size, "\xff\xd8\xff", 3))
            failure = zk::priv::decodeJpeg(data, size, target);
        else if (startsWith(data, size, "BM", 2))
            failure = zk::priv::decodeBmp(data, size, target);
        else if (size >= 2 && data[0] == 'P' && data[1] >= '1' && data[1] <= '6')
            failure = zk::priv::decodePnm(data, size, target);
        else
            failure = zk::priv::decodeWithStb(data, size, target);
    }
    catch (const std::bad_alloc&)
    {
        failure = "Out of memory";
    }
    // Needed even though decoders clear their target: decodePng, for one, returns early for a
    // picture over the limit without touching it, and the array kept for reuse would stay behind a
    // 0x0 size.
    if (!failure.empty())
        makeEmpty(pixels, imageSize);
    return failure;
}

enum class FileFormat
{
    Bmp,
    Tga,
    Png,
    Jpg,
    Unknown
};

// The format named by the last letters of a file name, compared case-insensitively: "jpeg",
// or the last three ("bmp", "tga", "png", "jpg").
FileFormat formatOf(const std::string& filename)
{
    struct Entry
    {
        const char* letters;
        FileFormat format;
    };
    static const Entry formats[] = {
        {"jpeg", FileFormat::Jpg}, {"bmp", FileFormat::Bmp}, {"tga", FileFormat::Tga},
        {"png", FileFormat::Png},  {"jpg", FileFormat::Jpg},
    };

    for (const Entry& entry : formats)
    {
        const std::size_t length = std::strlen(entry.letters);
        // At least one character must precede the letters, so a file named just "png" is Unknown.
        // No dot is looked for. The test also keeps the subtraction below from wrapping around.
        if (filename.size() <= length)
            continue;
        bool same = true;
        // Compares the tail from its first letter: for "a.PNG" the size is 5 and the length 3, so
        // it starts at index 2. The cast matters because tolower is undefined for negative char
        // values other than EOF.
        for (std::size_t i = 0; i < length && same; ++i)
            same =
                std::tolower(static_cast<unsigned char>(filename[filename.size() - length + i])) ==
                entry.letters[i];
        if (same)
            return entry.format;
    }
    return FileFormat::Unknown;
}

// Whether the picture's byte count is one the writers can handle (they count in int).
bool isWritable(const zk::Vector2<unsigned int>& size)
{
    // Widened before multiplying, or the product could wrap in 32 bits and pass. With a 32-bit int
    // the limit is 536870911 pixels: 23170x23170 is accepted, 23171x23171 is not.
    const std::uint64_t pixelCount = static_cast<std::uint64_t>(size.x) * size.y;
    return pixelCount > 0 && pixelCount <= INT_MAX / 4;
}

std::string encode(FileFormat format, std::FILE* file, const unsigned char* pixels,
                   const zk::Vector2<unsigned int>& size)
{
    switch (format)
    {
    case FileFormat::Bmp:
        return zk::priv::writeBmp(file, pixels, size.x, size.y);
    case FileFormat::Tga:
        return zk::priv::writeTga(file, pixels, size.x, size.y);
    case FileFormat::Png:
        return zk::priv::writePng(file, pixels, size.x, size.y);
    case FileFormat::Jpg:
        return zk::priv::writeJpeg(file, pixels, size.x, size.y);
    case FileFormat::Unknown:
        break;
    }
    // save turns Unknown away before opening a file, so this text only backs up that check.
    return "Unknown file extension";
}

// Writes the file; an empty text on success, else the reason. A file left half-written is
// removed.
std::string save(const std::string& filename, const unsigned char* pixels,
                 const zk::Vector2<unsigned int>& size)
{
    // Every check that needs no file comes before the opening, because mode "wb" truncates: a
    // refused picture or name leaves an existing file as it was.
    const FileFormat format = formatOf(filename);
    if (format == FileFormat::Unknown)
        return "Unknown file extension (supported: bmp, tga, png, jpg, jpeg)";
    if (!pixels || size.x == 0 || size.y == 0)
        return "The image is empty";
    if (!isWritable(size))
        return "The image is too large to be written";

    // Cleared because a failure that sets no errno would otherwise leave the value of some earlier
    // call in place.
    errno = 0;
    std::FILE* file = zk::priv::openFile(filename, "wb");
    if (!file)
        return "Failed to open the file for writing" + zk::priv::systemReason();
    std::string failure;
    // Running out of memory is caught here so that control still reaches the fclose and the
    // removal below.
    try
    {
        failure = encode(format, file, pixels, size);
    }
    catch (const std::bad_alloc&)
    {
        failure = "Out of memory";
    }
    errno = 0;
    // fclose stands first in the condition so that it runs even after a failed encode. Buffered
    // bytes may be written only now, so a full disk can show up here; an encoder's own reason is
    // kept over this one.
    if (std::fclose(file) != 0 && failure.empty())
        failure = "Failed to write the file" + zk::priv::systemReason();
    // Comes after the close, since Windows generally refuses to remove an open file.
    if (!failure.empty())
        zk::priv::removeFile(filename);
    return failure;
}

} // namespace

namespace zk
{
namespace priv
{

ImageLoader& ImageLoader::getInstance()
{
    // A local static is constructed on the first call, once only even when several threads arrive
    // together.
    static ImageLoader Instance;
    return Instance;
}

void ImageLoader::setMaximumPixelCount(std::uint64_t count)
{
    // Decodes already running keep the limit they read at their start.
    maximumPixels.store(count);
}

std::uint64_t ImageLoader::getMaximumPixelCount()
{
    return maximumPixels.load();
}

bool ImageLoader::loadImageFromFile(const std::string& filename, PixelBytes& pixels,
                                    Vector2<unsigned int>& size)
{
    const std::size_t reusableBytes = emptyKeepingArray(pixels, size);
    std::vector<unsigned char> bytes;
    std::string failure = priv::readFileBytes(filename, bytes);
    if (failure.empty())
        failure = decode(bytes.data(), bytes.size(), pixels, size, reusableBytes);
    if (failure.empty())
        return true;

    // When reading fails, decode never runs and the array kept for reuse is still held, so it is
    // freed here. After a failed decode this changes nothing.
    makeEmpty(pixels, size);
    err() << "Failed to load image \"" << filename << "\". Reason: " << failure << std::endl;
    return false;
}

bool ImageLoader::loadImageFromMemory(const void* data, std::size_t dataSize, PixelBytes& pixels,
                                      Vector2<unsigned int>& size)
{
    // Must stay ahead of emptyKeepingArray, which zeroes the size and would lose the caller's
    // picture.
    if (!data || dataSize == 0)
    {
        err() << "Failed to load image from memory, no data provided" << std::endl;
        return false;
    }
    const std::size_t reusableBytes = emptyKeepingArray(pixels, size);
    // decode empties the image itself when it fails, so the failure path below has only the
    // message to write.
    const std::string failure =
        decode(static_cast<const unsigned char*>(data), dataSize, pixels, size, reusableBytes);
    if (failure.empty())
        return true;

    err() << "Failed to load image from memory. Reason: " << failure << std::endl;
    return false;
}

bool ImageLoader::loadImageFromStream(InputStream& stream, PixelBytes& pixels,
                                      Vector2<unsigned int>& size)
{
    const std::size_t reusableBytes = emptyKeepingArray(pixels, size);
    std::vector<unsigned char> bytes;
    std::string failure;
    // Covers only the collecting of the stream's bytes; decode catches its own allocation
    // failures.
    try
    {
        failure = priv::readStreamBytes(stream, bytes);
    }
    catch (const std::bad_alloc&)
    {
        failure = "Out of memory";
    }
    if (failure.empty())
        failure = decode(bytes.data(), bytes.size(), pixels, size, reusableBytes);
    if (failure.empty())
        return true;

    // Frees the array kept for reuse when the stream could not be read and decode was skipped.
    makeEmpty(pixels, size);
    err() << "Failed to load image from stream. Reason: " << failure << std::endl;
    return false;
}

bool ImageLoader::saveImageToFile(const std::string& filename, const unsigned char* pixels,
                                  const Vector2<unsigned int>& size)
{
    const std::string failure = save(filename, pixels, size);
    if (failure.empty())
        return true;

    err() << "Failed to save image \"" << filename << "\". Reason: " << failure << std::endl;
    return false;
}

} // namespace priv
} // namespace zk
