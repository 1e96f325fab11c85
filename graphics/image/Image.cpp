/*
 * Keeps a picture as one array of four bytes per pixel (red, green, blue, alpha) beside its size,
 * and creates, copies, edits and flips it. Creation and copy assignment go through resize, which
 * leaves array and size either both set or both empty, and then fill in the pixels. Loading and
 * saving are handed to the image loader, which receives the array and size directly. The edits
 * work in place on the array and never change the size.
 */
#include <zk/Image.hpp>

#include <zk/Err.hpp>

#include "image/ImageLoader.hpp"
#include "image/PixelBytes.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <ostream>
#include <utility>

namespace
{

// Blends source pixels over destination pixels by the source alpha a (integer arithmetic,
// each division truncating): colour (source * a + dest * (255 - a)) / 255, alpha
// a + dest alpha * (255 - a) / 255.
void blendRow(const unsigned char* from, unsigned char* to, std::size_t bytes)
{
    // Source 200 with alpha 128 over 100 gives (200 * 128 + 100 * 127) / 255 = 150. Over an alpha
    // of 64 the new alpha is 128 + 64 * 127 / 255 = 159. Neither formula can exceed 255, so the
    // casts lose nothing.
    for (std::size_t i = 0; i < bytes; i += 4, from += 4, to += 4)
    {
        const unsigned int alpha = from[3];
        for (int c = 0; c < 3; ++c)
            to[c] = static_cast<unsigned char>((from[c] * alpha + to[c] * (255 - alpha)) / 255);
        to[3] = static_cast<unsigned char>(alpha + to[3] * (255 - alpha) / 255);
    }
}

} // namespace

namespace zk
{

void Image::setMaximumPixelCount(std::uint64_t count)
{
    priv::ImageLoader::setMaximumPixelCount(count);
}

std::uint64_t Image::getMaximumPixelCount()
{
    return priv::ImageLoader::getMaximumPixelCount();
}

// Starts from an empty image, because the assignment reads the current array and size before
// replacing them.
Image::Image(const Image& other) : Image()
{
    *this = other;
}

Image::Image(Image&& other) noexcept : m_size(other.m_size), m_pixels(std::move(other.m_pixels))
{
    // The array has moved away, so a size left here would describe pixels that no longer exist.
    other.m_size = Vector2<unsigned int>();
}

Image& Image::operator=(const Image& other)
{
    if (&other == this)
        return *this;
    // If resize fails, this image ends up empty, not partly copied.
    if (!other.m_pixels)
        resize(0, 0);
    else if (resize(other.m_size.x, other.m_size.y))
        std::memcpy(m_pixels.get(), other.m_pixels.get(), byteCount());
    return *this;
}

Image& Image::operator=(Image&& other) noexcept
{
    m_pixels = std::move(other.m_pixels);
    m_size = other.m_size;
    // A self-move must not wipe the size of the pixels it still holds.
    if (&other != this)
        other.m_size = Vector2<unsigned int>();
    return *this;
}

Image::~Image() = default;

// Sets the size and makes room for the pixels without initialising them; callers fill them in
// afterwards. Returns false both for a zero side, silently, and for a size that cannot be
// allocated, with a message; the image is empty in either case.
bool Image::resize(unsigned int width, unsigned int height)
{
    if (width != 0 && height != 0)
    {
        // This product is relied on only when fits is true.
        const std::size_t count = static_cast<std::size_t>(width) * height * 4;
        const bool fits = priv::fitsPixelBytes(width, height);
        // An array of the same length is kept.
        if (fits && m_pixels && count == byteCount())
        {
            // Going from 4x6 to 8x3 keeps the same 96 bytes, old contents included.
            m_size = Vector2<unsigned int>(width, height);
            return true;
        }
        // Freeing the old array first avoids holding two pictures at once, at the price of losing
        // the old pixels when the allocation fails.
        m_pixels.reset();
        if (fits)
            m_pixels = priv::allocatePixelBytes(count);
        if (m_pixels)
        {
            m_size = Vector2<unsigned int>(width, height);
            return true;
        }
        err() << "Failed to create an image of " << width << "x" << height
              << " pixels, its size does not fit in memory" << std::endl;
    }
    m_size = Vector2<unsigned int>();
    m_pixels.reset();
    return false;
}

void Image::create(unsigned int width, unsigned int height, const Color& color)
{
    if (!resize(width, height))
        return;

    const std::size_t count = byteCount();
    for (std::size_t i = 0; i < count; i += 4)
    {
        m_pixels[i] = color.r;
        m_pixels[i + 1] = color.g;
        m_pixels[i + 2] = color.b;
        m_pixels[i + 3] = color.a;
    }
}

// The source must hold width * height * 4 bytes and must not point into this image, whose array
// resize may free before the copy. A null pointer empties the image.
void Image::create(unsigned int width, unsigned int height, const unsigned char* pixels)
{
    if (!pixels)
        resize(0, 0);
    else if (resize(width, height))
        std::memcpy(m_pixels.get(), pixels, byteCount());
}

// This and the two loads below bypass resize: the loader writes the array and size itself and has
// to keep them in step.
bool Image::loadFromFile(const std::string& filename)
{
    return priv::ImageLoader::getInstance().loadImageFromFile(filename, m_pixels, m_size);
}

bool Image::loadFromMemory(const void* data, std::size_t dataSize)
{
    return priv::ImageLoader::getInstance().loadImageFromMemory(data, dataSize, m_pixels, m_size);
}

bool Image::loadFromStream(InputStream& stream)
{
    return priv::ImageLoader::getInstance().loadImageFromStream(stream, m_pixels, m_size);
}

bool Image::saveToFile(const std::string& filename) const
{
    return priv::ImageLoader::getInstance().saveImageToFile(filename, m_pixels.get(), m_size);
}

// Only pixels equal in all four channels change, so one with the right colour but another alpha is
// left alone.
void Image::createMaskFromColor(const Color& color, unsigned char alpha)
{
    const std::size_t count = byteCount();
    for (std::size_t i = 0; i < count; i += 4)
    {
        unsigned char* pixel = &m_pixels[i];
        if (pixel[0] == color.r && pixel[1] == color.g && pixel[2] == color.b &&
            pixel[3] == color.a)
            pixel[3] = alpha;
    }
}

// Clips the area first to the source and then to this image, which never grows, and copies what
// remains row by row.
void Image::copy(const Image& source, unsigned int destX, unsigned int destY,
                 const Rect<int>& sourceRect, bool applyAlpha)
{
    if (source.m_size.x == 0 || source.m_size.y == 0 || m_size.x == 0 || m_size.y == 0)
        return;

    // From an image into itself the areas may overlap: copy from a duplicate.
    if (&source == this)
    {
        // If the duplicate cannot be allocated it is empty, and the inner call returns at its
        // first check.
        const Image duplicate = source;
        copy(duplicate, destX, destY, sourceRect, applyAlpha);
        return;
    }

    // Signed 64-bit arithmetic: no sum below can wrap around.
    const std::int64_t sourceWidth = source.m_size.x;
    const std::int64_t sourceHeight = source.m_size.y;
    std::int64_t left = 0;
    std::int64_t top = 0;
    std::int64_t width = sourceWidth;
    std::int64_t height = sourceHeight;
    // A rectangle with a zero side stands for the whole source.
    if (sourceRect.width != 0 && sourceRect.height != 0)
    {
        left = std::max<std::int64_t>(sourceRect.left, 0);
        top = std::max<std::int64_t>(sourceRect.top, 0);
        width = std::min<std::int64_t>(sourceRect.width, sourceWidth);
        height = std::min<std::int64_t>(sourceRect.height, sourceHeight);
        // With a source 10 wide, left 7 and width 5 leave 3 columns. A left past the edge makes
        // the width negative, which the check further down catches.
        if (left + width > sourceWidth)
            width = sourceWidth - left;
        if (top + height > sourceHeight)
            height = sourceHeight - top;
    }

    // Those 3 columns placed at destX 6 of an image 8 wide shrink to 2.
    if (destX + width > m_size.x)
        width = static_cast<std::int64_t>(m_size.x) - destX;
    if (destY + height > m_size.y)
        height = static_cast<std::int64_t>(m_size.y) - destY;
    // This must come before the offsets are taken: past it, both starting pixels lie inside their
    // images.
    if (width <= 0 || height <= 0)
        return;

    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    const std::size_t sourceStride = source.m_size.x * std::size_t{4};
    const std::size_t destStride = m_size.x * std::size_t{4};
    const unsigned char* sourceRow = &source.m_pixels[source.offsetOf(
        static_cast<unsigned int>(left), static_cast<unsigned int>(top))];
    unsigned char* destRow = &m_pixels[offsetOf(destX, destY)];

    for (std::int64_t row = 0; row < height; ++row)
    {
        // Without blending, the source's alpha replaces the destination's along with the colour.
        if (applyAlpha)
            blendRow(sourceRow, destRow, rowBytes);
        else
            std::memcpy(destRow, sourceRow, rowBytes);
        sourceRow += sourceStride;
        destRow += destStride;
    }
}

// The coordinates are not checked here or in getPixel: x and y must be below the image's width and
// height.
void Image::setPixel(unsigned int x, unsigned int y, const Color& color)
{
    unsigned char* pixel = &m_pixels[offsetOf(x, y)];
    pixel[0] = color.r;
    pixel[1] = color.g;
    pixel[2] = color.b;
    pixel[3] = color.a;
}

Color Image::getPixel(unsigned int x, unsigned int y) const
{
    const unsigned char* pixel = &m_pixels[offsetOf(x, y)];
    return Color(pixel[0], pixel[1], pixel[2], pixel[3]);
}

// The pointer refers to the image's own array, so it must not be used after a call that replaces
// or frees that array.
const unsigned char* Image::getPixelsPtr() const
{
    if (!m_pixels)
    {
        err() << "Trying to access the pixels of an empty image" << std::endl;
        return nullptr;
    }
    return m_pixels.get();
}

void Image::flipHorizontally()
{
    const std::size_t stride = m_size.x * std::size_t{4};
    const std::size_t count = byteCount();
    for (std::size_t row = 0; row < count; row += stride)
    {
        unsigned char* first = &m_pixels[row];
        // Whole pixels are swapped, keeping the channel order. At width 5, columns 0 and 4, then 1
        // and 3 change places, and column 2 stays.
        for (unsigned int j = 0; j < m_size.x / 2; ++j)
        {
            unsigned char* left = first + j * std::size_t{4};
            unsigned char* right = first + (m_size.x - 1 - j) * std::size_t{4};
            std::swap_ranges(left, left + 4, right);
        }
    }
}

void Image::flipVertically()
{
    const std::size_t stride = m_size.x * std::size_t{4};
    // Stopping at half the height matters: going on would swap the rows back. An empty image has
    // no rows to swap.
    for (unsigned int j = 0; j < m_size.y / 2; ++j)
    {
        unsigned char* top = &m_pixels[j * stride];
        unsigned char* bottom = &m_pixels[(m_size.y - 1 - j) * stride];
        std::swap_ranges(top, top + stride, bottom);
    }
}

} // namespace zk
