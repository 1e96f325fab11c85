#pragma once

#include "system/InternalApi.hpp"

#include <zk/Vector2.hpp>

#include <cstddef>
#include <string>
#include <vector>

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
    bool loadImageFromFile(const std::string& filename, std::vector<unsigned char>& pixels,
                           Vector2<unsigned int>& size);

    // Decodes a file held in memory; returns false and leaves an empty image when it cannot be
    // decoded, or returns false and leaves both arguments unchanged when there is no data.
    bool loadImageFromMemory(const void* data, std::size_t dataSize,
                             std::vector<unsigned char>& pixels, Vector2<unsigned int>& size);

    // Decodes the stream from its start, whatever its position; on failure returns false and
    // leaves an empty image.
    bool loadImageFromStream(InputStream& stream, std::vector<unsigned char>& pixels,
                             Vector2<unsigned int>& size);

    // Writes the pixels in the format named by the last three letters of the file name (bmp,
    // tga, png or jpg, in any case); returns false for an empty image, an unknown format or a
    // write that fails.
    bool saveImageToFile(const std::string& filename, const std::vector<unsigned char>& pixels,
                         const Vector2<unsigned int>& size);

private:
    ImageLoader() = default;
    ~ImageLoader() = default;

    // Writes a baseline JPEG of quality 90 from the red, green and blue bytes (alpha dropped);
    // returns false, removing the partial file, when the file cannot be written or libjpeg
    // refuses the image.
    bool writeJpg(const std::string& filename, const std::vector<unsigned char>& pixels,
                  unsigned int width, unsigned int height);
};

} // namespace priv
} // namespace zk
