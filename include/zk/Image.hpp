#pragma once

#include <zk/Config.hpp>
#include <zk/Color.hpp>
#include <zk/Rect.hpp>
#include <zk/Vector2.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace zk
{
class InputStream;

namespace priv
{
// An image's pixel bytes, made by std::malloc: the decoders write every byte of a new array
// once, with nothing filled in before, and some hand over an array they made themselves.
struct FreePixelBytes
{
    void operator()(unsigned char* bytes) const noexcept { std::free(bytes); }
};
using PixelBytes = std::unique_ptr<unsigned char[], FreePixelBytes>;
} // namespace priv

/// A picture of 8-bit RGBA pixels in main memory: rows from top to bottom, each pixel four bytes
/// red, green, blue, alpha (255 opaque, 0 transparent), in one contiguous array. An image is
/// either empty (0x0, no bytes) or has a non-zero width and height. Copying an image copies its
/// pixels.
class ZK_GRAPHICS_API Image
{
public:
    /// An empty image.
    Image() = default;

    /// A copy of another image's pixels.
    /// \param other The image copied.
    Image(const Image& other);

    /// Takes another image's pixels, leaving it empty.
    /// \param other The image taken from.
    Image(Image&& other) noexcept;

    /// Replaces the pixels with a copy of another image's.
    /// \param other The image copied.
    /// \return This image.
    Image& operator=(const Image& other);

    /// Replaces the pixels with another image's, leaving it empty.
    /// \param other The image taken from.
    /// \return This image.
    Image& operator=(Image&& other) noexcept;

    /// Releases the pixels.
    ~Image();

    /// Makes a width x height image of one colour; with a zero dimension, or a size whose byte
    /// count does not fit in memory (then with a message), the image becomes empty.
    /// \param width The width in pixels.
    /// \param height The height in pixels.
    /// \param color The colour of every pixel.
    void create(unsigned int width, unsigned int height, const Color& color = Color(0, 0, 0));

    /// Makes a width x height image from width * height * 4 bytes in the layout above; with a null
    /// pointer, a zero dimension or a size that does not fit in memory, the image becomes empty.
    /// \param width The width in pixels.
    /// \param height The height in pixels.
    /// \param pixels The pixels, or null.
    void create(unsigned int width, unsigned int height, const unsigned char* pixels);

    /// Loads a BMP, PNG, JPEG, TGA, GIF, PSD, HDR, PIC or PNM file; on failure returns false,
    /// with a message, and the image is empty. The same bytes give the same result whether they
    /// come from a file, from memory or from a stream.
    /// The path is UTF-8 (or, when it is not well-formed UTF-8, in the system's ANSI encoding).
    /// \param filename The file's path.
    /// \return True on success, false on failure.
    bool loadFromFile(const std::string& filename);

    /// Loads an image file held in memory; on failure returns false with a message and the image
    /// is empty, except that without data (null or zero bytes) the image is left unchanged.
    /// \param data The file's bytes.
    /// \param dataSize The number of bytes.
    /// \return True on success, false on failure.
    bool loadFromMemory(const void* data, std::size_t dataSize);

    /// Loads an image file from the start of the stream, reading it whole; on failure returns
    /// false, with a message, and the image is empty. A read that fails, or a stream that ends
    /// before the size it announces, fails the load.
    /// \param stream The stream.
    /// \return True on success, false on failure.
    bool loadFromStream(InputStream& stream);

    /// Saves as BMP (24-bit, alpha dropped), TGA, PNG or JPEG (alpha dropped), by the name's
    /// extension: .bmp, .tga, .png, .jpg or .jpeg, in any case ("shot.png", "shot.JPG");
    /// returns false, with a message that says why, for an empty image, another extension, a file
    /// that cannot be opened for writing or an encoder's failure.
    /// The path is UTF-8 (or, when it is not well-formed UTF-8, in the system's ANSI encoding).
    /// \param filename The file's path, whose ending chooses the format.
    /// \return True on success, false on failure.
    bool saveToFile(const std::string& filename) const;

    /// Sets the most pixels a loaded file may declare, for every image of the program: a file
    /// asking for more is refused, with a message naming its size, before anything is allocated.
    /// The default, 2^28 (268 435 456, a picture of 16384 x 16384), fits real pictures.
    /// \param count The largest width x height accepted.
    static void setMaximumPixelCount(std::uint64_t count);

    /// The most pixels a loaded file may declare.
    /// \return The limit set by setMaximumPixelCount, 2^28 by default.
    static std::uint64_t getMaximumPixelCount();

    /// The size in pixels; (0, 0) for an empty image.
    /// \return The size.
    Vector2<unsigned int> getSize() const { return m_size; }

    /// Sets the alpha of every pixel exactly equal to `color` (alpha included) to `alpha`.
    /// \param color The colour made transparent.
    /// \param alpha The alpha those pixels get.
    void createMaskFromColor(const Color& color, unsigned char alpha = 0);

    /// Copies the `sourceRect` part of `source` (all of it when the rectangle has a zero width or
    /// height) with its top-left corner at (destX, destY), clipped to both images. With
    /// `applyAlpha` the source pixels are blended over this image's by their alpha; otherwise they
    /// replace them.
    /// \param source The image copied from.
    /// \param destX The left column of the copy in this image.
    /// \param destY The top row of the copy in this image.
    /// \param sourceRect The part of the source copied.
    /// \param applyAlpha Whether the source is blended by its alpha.
    void copy(const Image& source, unsigned int destX, unsigned int destY,
              const Rect<int>& sourceRect = Rect<int>(), bool applyAlpha = false);

    /// Sets the pixel at (x, y); the caller passes x < width and y < height.
    /// \param x The column.
    /// \param y The row.
    /// \param color The new colour.
    void setPixel(unsigned int x, unsigned int y, const Color& color);

    /// The pixel at (x, y); the caller passes x < width and y < height.
    /// \param x The column.
    /// \param y The row.
    /// \return The pixel's colour.
    Color getPixel(unsigned int x, unsigned int y) const;

    /// The first byte of the pixel array, valid until the image is resized or reloaded; null,
    /// with a message, for an empty image.
    /// \return The first byte, or null.
    const unsigned char* getPixelsPtr() const;

    /// Mirrors the image left to right.
    void flipHorizontally();

    /// Mirrors the image top to bottom.
    void flipVertically();

private:
    // Gives the image a size and its array of bytes; false, leaving it empty, when a dimension
    // is zero or the array cannot be made.
    bool resize(unsigned int width, unsigned int height);

    std::size_t offsetOf(unsigned int x, unsigned int y) const
    {
        return (static_cast<std::size_t>(y) * m_size.x + x) * 4;
    }

    std::size_t byteCount() const { return static_cast<std::size_t>(m_size.x) * m_size.y * 4; }

    Vector2<unsigned int> m_size;
    priv::PixelBytes m_pixels;
};

} // namespace zk
