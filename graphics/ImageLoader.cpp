#include "graphics/ImageLoader.hpp"

#include <zk/Err.hpp>
#include <zk/InputStream.hpp>

#include <stb_image.h>
#include <stb_image_write.h>

#include <cctype>
#include <climits>
#include <cstdint>
#include <new>
#include <ostream>

namespace
{

// Reading callbacks of the decoder over an InputStream (the user pointer is the stream).
// The decoder takes a short count for the end of the data, so reads are repeated until the
// request is filled or the stream has nothing more. A count outside 0..size (a failing or
// misbehaving stream) ends the data there: the decoder never sees a negative count nor more
// bytes than its buffer holds.
int readStream(void* user, char* data, int size)
{
    zk::InputStream& stream = *static_cast<zk::InputStream*>(user);
    int total = 0;
    while (total < size)
    {
        const int wanted = size - total;
        const std::int64_t count = stream.read(data + total, wanted);
        if (count <= 0)
            break;
        total += count > wanted ? wanted : static_cast<int>(count);
    }
    return total;
}

void skipStream(void* user, int size)
{
    zk::InputStream& stream = *static_cast<zk::InputStream*>(user);
    stream.seek(stream.tell() + size);
}

int streamAtEnd(void* user)
{
    zk::InputStream& stream = *static_cast<zk::InputStream*>(user);
    return stream.tell() >= stream.getSize() ? 1 : 0;
}

const char* failureReason()
{
    const char* reason = stbi_failure_reason();
    return reason ? reason : "";
}

void makeEmpty(std::vector<unsigned char>& pixels, zk::Vector2<unsigned int>& size)
{
    pixels.clear();
    size = zk::Vector2<unsigned int>();
}

// Takes over the decoder's buffer: returns null when it held a picture of non-zero size, now in
// `pixels` and `size`, else the reason of the failure.
const char* takeDecoded(unsigned char* decoded, int width, int height,
                        std::vector<unsigned char>& pixels, zk::Vector2<unsigned int>& size)
{
    if (!decoded || width <= 0 || height <= 0)
    {
        stbi_image_free(decoded);
        return failureReason();
    }

    const char* failure = nullptr;
    try
    {
        pixels.assign(decoded, decoded + static_cast<std::size_t>(width) * height * 4);
        size = zk::Vector2<unsigned int>(static_cast<unsigned int>(width),
                                         static_cast<unsigned int>(height));
    }
    catch (const std::bad_alloc&)
    {
        failure = "Out of memory";
    }
    stbi_image_free(decoded);
    return failure;
}

// Whether the array holds the pixels of a non-empty picture of that size, of a byte count the
// writers can handle (they count in int).
bool isWritable(const std::vector<unsigned char>& pixels, const zk::Vector2<unsigned int>& size)
{
    const std::uint64_t pixelCount = static_cast<std::uint64_t>(size.x) * size.y;
    return !pixels.empty() && pixelCount > 0 && pixelCount <= INT_MAX / 4 &&
           pixelCount * 4 == pixels.size();
}

enum class FileFormat
{
    Bmp,
    Tga,
    Png,
    Jpg,
    Unknown
};

// The format named by the last three letters of a file name, compared in this order.
FileFormat formatOf(const std::string& filename)
{
    struct Entry
    {
        const char* letters;
        FileFormat format;
    };
    static const Entry formats[] = {
        {"bmp", FileFormat::Bmp},
        {"tga", FileFormat::Tga},
        {"png", FileFormat::Png},
        {"jpg", FileFormat::Jpg},
    };

    if (filename.size() < 4)
        return FileFormat::Unknown;
    std::string last = filename.substr(filename.size() - 3);
    for (char& c : last)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const Entry& entry : formats)
        if (last == entry.letters)
            return entry.format;
    return FileFormat::Unknown;
}

} // namespace

namespace zk
{
namespace priv
{

ImageLoader& ImageLoader::getInstance()
{
    static ImageLoader Instance;
    return Instance;
}

bool ImageLoader::loadImageFromFile(const std::string& filename, std::vector<unsigned char>& pixels,
                                    Vector2<unsigned int>& size)
{
    makeEmpty(pixels, size);

    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* decoded = stbi_load(filename.c_str(), &width, &height, &channels, 4);
    const char* failure = takeDecoded(decoded, width, height, pixels, size);
    if (!failure)
        return true;

    err() << "Failed to load image \"" << filename << "\". Reason: " << failure << std::endl;
    return false;
}

bool ImageLoader::loadImageFromMemory(const void* data, std::size_t dataSize,
                                      std::vector<unsigned char>& pixels,
                                      Vector2<unsigned int>& size)
{
    if (!data || dataSize == 0)
    {
        err() << "Failed to load image from memory, no data provided" << std::endl;
        return false;
    }
    makeEmpty(pixels, size);

    // The decoder counts in int: a larger block is read only as far as that count reaches.
    const int length = dataSize > INT_MAX ? INT_MAX : static_cast<int>(dataSize);
    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* decoded = stbi_load_from_memory(static_cast<const stbi_uc*>(data), length,
                                                   &width, &height, &channels, 4);
    const char* failure = takeDecoded(decoded, width, height, pixels, size);
    if (!failure)
        return true;

    err() << "Failed to load image from memory. Reason: " << failure << std::endl;
    return false;
}

bool ImageLoader::loadImageFromStream(InputStream& stream, std::vector<unsigned char>& pixels,
                                      Vector2<unsigned int>& size)
{
    makeEmpty(pixels, size);
    stream.seek(0);

    const stbi_io_callbacks callbacks = {&readStream, &skipStream, &streamAtEnd};
    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* decoded =
        stbi_load_from_callbacks(&callbacks, &stream, &width, &height, &channels, 4);
    const char* failure = takeDecoded(decoded, width, height, pixels, size);
    if (!failure)
        return true;

    err() << "Failed to load image from stream. Reason: " << failure << std::endl;
    return false;
}

bool ImageLoader::saveImageToFile(const std::string& filename,
                                  const std::vector<unsigned char>& pixels,
                                  const Vector2<unsigned int>& size)
{
    if (isWritable(pixels, size))
    {
        const char* name = filename.c_str();
        const int width = static_cast<int>(size.x);
        const int height = static_cast<int>(size.y);
        bool written = false;
        switch (formatOf(filename))
        {
        case FileFormat::Bmp:
            written = stbi_write_bmp(name, width, height, 4, pixels.data()) != 0;
            break;
        case FileFormat::Tga:
            written = stbi_write_tga(name, width, height, 4, pixels.data()) != 0;
            break;
        case FileFormat::Png:
            written = stbi_write_png(name, width, height, 4, pixels.data(), 0) != 0;
            break;
        case FileFormat::Jpg:
            written = writeJpg(filename, pixels, size.x, size.y);
            break;
        case FileFormat::Unknown:
            break;
        }
        if (written)
            return true;
    }

    err() << "Failed to save image \"" << filename << "\"" << std::endl;
    return false;
}

} // namespace priv
} // namespace zk
