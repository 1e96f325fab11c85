#pragma once

#include <zk/priv/InternalApi.hpp>

#include <zk/Image.hpp>
#include <zk/Vector2.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

namespace zk
{
class InputStream;

namespace priv
{

// Decodes image files into 8-bit RGBA pixels (rows top to bottom, four bytes per pixel) and
// encodes such pixels into BMP, TGA, PNG or JPEG files. It keeps no state between calls, so it
// may be used from any thread. Every failure is reported on zk::err().
class ZK_GRAPHICS_INTERNAL ImageLoader
{
public:
    static ImageLoader& getInstance();

    ImageLoader(const ImageLoader&) = delete;
    ImageLoader& operator=(const ImageLoader&) = delete;

    // Decodes the named file; on failure returns false and leaves an empty image (0x0, no bytes).
    bool loadImageFromFile(const std::string& filename, PixelBytes& pixels,
                           Vector2<unsigned int>& size);

    // Decodes a file held in memory; returns false and leaves an empty image when it cannot be
    // decoded, or returns false and leaves both arguments unchanged when there is no data.
    bool loadImageFromMemory(const void* data, std::size_t dataSize, PixelBytes& pixels,
                             Vector2<unsigned int>& size);

    // Decodes the stream from its start, whatever its position; on failure returns false and
    // leaves an empty image.
    bool loadImageFromStream(InputStream& stream, PixelBytes& pixels, Vector2<unsigned int>& size);

    // Writes the pixels in the format named by the file name's extension (bmp, tga, png, jpg or
    // jpeg, in any case); returns false, saying why, for an empty image, an unknown format, a
    // file that cannot be opened or an encoder's failure.
    bool saveImageToFile(const std::string& filename, const unsigned char* pixels,
                         const Vector2<unsigned int>& size);

    // The most pixels a loaded file may declare; a larger picture is refused before anything is
    // allocated. Shared by every thread.
    static constexpr std::uint64_t DefaultMaximumPixelCount = std::uint64_t(1) << 28;
    static void setMaximumPixelCount(std::uint64_t count);
    static std::uint64_t getMaximumPixelCount();

private:
    ImageLoader() = default;
    ~ImageLoader() = default;
};

} // namespace priv
} // namespace zk
