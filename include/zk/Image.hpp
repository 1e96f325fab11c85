#pragma once

#include <zk/Config.hpp>
#include <zk/Color.hpp>
#include <zk/Rect.hpp>
#include <zk/Vector2.hpp>

#include <cstddef>
#include <string>
#include <vector>

namespace zk
{
class InputStream;

// A picture of 8-bit RGBA pixels in main memory: rows from top to bottom, each pixel four bytes
// red, green, blue, alpha (255 opaque, 0 transparent), in one contiguous array. An image is
// either empty (0x0, no bytes) or has a non-zero width and height. Copying an image copies its
// pixels.
class ZK_GRAPHICS_API Image
{
public:
    // An empty image.
    Image() = default;

    // Makes a width x height image of one colour; with a zero dimension, or a size whose byte
    // count does not fit in memory (then with a message), the image becomes empty.
    void create(unsigned int width, unsigned int height, const Color& color = Color(0, 0, 0));

    // Makes a width x height image from width * height * 4 bytes in the layout above; with a null
    // pointer, a zero dimension or a size that does not fit in memory, the image becomes empty.
    void create(unsigned int width, unsigned int height, const unsigned char* pixels);

    // Loads a BMP, PNG, JPEG, TGA, GIF, PSD, HDR, PIC or PNM file; on failure returns false,
    // with a message, and the image is empty.
    bool loadFromFile(const std::string& filename);

    // Loads an image file held in memory; on failure returns false with a message and the image
    // is empty, except that without data (null or zero bytes) the image is left unchanged.
    bool loadFromMemory(const void* data, std::size_t dataSize);

    // Loads an image file from the start of the stream; on failure returns false, with a
    // message, and the image is empty.
    bool loadFromStream(InputStream& stream);

    // Saves as BMP, TGA, PNG or JPEG, by the last three letters of the name ("shot.png",
    // "shot.JPG"); returns false, with a message, for an empty image, another name or a failed
    // write.
    bool saveToFile(const std::string& filename) const;

    // The size in pixels; (0, 0) for an empty image.
    Vector2<unsigned int> getSize() const { return m_size; }

    // Sets the alpha of every pixel exactly equal to `color` (alpha included) to `alpha`.
    void createMaskFromColor(const Color& color, unsigned char alpha = 0);

    // Copies the `sourceRect` part of `source` (all of it when the rectangle has a zero width or
    // height) with its top-left corner at (destX, destY), clipped to both images. With
    // `applyAlpha` the source pixels are blended over this image's by their alpha; otherwise they
    // replace them.
    void copy(const Image& source, unsigned int destX, unsigned int destY,
              const Rect<int>& sourceRect = Rect<int>(), bool applyAlpha = false);

    // Sets the pixel at (x, y); the caller passes x < width and y < height.
    void setPixel(unsigned int x, unsigned int y, const Color& color);

    // The pixel at (x, y); the caller passes x < width and y < height.
    Color getPixel(unsigned int x, unsigned int y) const;

    // The first byte of the pixel array, valid until the image is resized or reloaded; null,
    // with a message, for an empty image.
    const unsigned char* getPixelsPtr() const;

    // Mirrors the image left to right.
    void flipHorizontally();

    // Mirrors the image top to bottom.
    void flipVertically();

private:
    // Gives the image a size and its array of bytes; false, leaving it empty, when a dimension
    // is zero or the array cannot be made.
    bool resize(unsigned int width, unsigned int height);

    std::size_t offsetOf(unsigned int x, unsigned int y) const
    {
        return (static_cast<std::size_t>(y) * m_size.x + x) * 4;
    }

    Vector2<unsigned int> m_size;
    std::vector<unsigned char> m_pixels;
};

} // namespace zk
