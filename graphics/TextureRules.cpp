/*
 * Works out texture sizes, wrap modes, load areas, coordinate matrices and row copies from plain
 * arguments, without calling OpenGL itself. Nothing is kept between calls: the driver's answers
 * come in as parameters, and the `warned` flag belongs to the caller. Sizes travel as 64-bit
 * values from textureStorageSize to checkTextureStorage, so a rounded-up size is compared with the
 * maximum before anything narrows it.
 */
#include "TextureRules.hpp"

#include <zk/Err.hpp>

#include <cstring>
#include <ostream>

namespace zk::priv
{

std::uint64_t textureStorageSize(unsigned int size, bool nonPowerOfTwoSupported)
{
    if (nonPowerOfTwoSupported)
        return size;

    std::uint64_t powerOfTwo = 1;
    // A size of 100 passes 64 and stops at 128, while 128 stays 128. The 64-bit counter is what
    // ends the loop for sizes above 2^31, where a 32-bit one would wrap to 0 and keep going.
    while (powerOfTwo < size)
        powerOfTwo *= 2;
    return powerOfTwo;
}

bool checkTextureStorage(std::uint64_t width, std::uint64_t height, unsigned int maximum)
{
    if (width <= maximum && height <= maximum)
        return true;

    err() << "Failed to create texture, its internal size is too high "
          << "(" << width << "x" << height << ", "
          << "maximum is " << maximum << "x" << maximum << ")" << std::endl;
    return false;
}

int textureWrapMode(bool repeated, bool edgeClampSupported)
{
    if (repeated)
        return GlRepeat;
    return edgeClampSupported ? GlClampToEdge : GlClamp;
}

void warnIfNoEdgeClamp(bool repeated, bool edgeClampSupported, bool& warned)
{
    // Textures that repeat leave the flag untouched, so a later clamping texture can still trigger
    // the message.
    if (repeated || edgeClampSupported || warned)
        return;

    err() << "OpenGL extension SGIS_texture_edge_clamp unavailable" << std::endl;
    err() << "Artifacts may occur along texture edges" << std::endl;
    err() << "Ensure that hardware acceleration is enabled if available" << std::endl;
    warned = true;
}

bool coversWholeImage(const IntRect& area, int width, int height)
{
    // A zero width or height means the whole image here, whereas clipLoadArea returns 0 for an
    // area with nothing inside. Test the requested area, not the clipped one, or an area beyond
    // the image would count as all of it.
    return area.width == 0 || area.height == 0 ||
           (area.left <= 0 && area.top <= 0 && area.width >= width && area.height >= height);
}

namespace
{

// The length of an area along one axis, from `start` (not negative) over `length`, cut at
// `limit`; 0 when nothing of it lies inside.
int clippedLength(int start, int length, int limit)
{
    // Summed in 64 bits because start + length can exceed the int range. With start 90, length 20
    // and limit 100, the end is 110 and the result is 10.
    const std::int64_t end = static_cast<std::int64_t>(start) + length;
    const std::int64_t clipped = end > limit ? static_cast<std::int64_t>(limit) - start : length;
    return clipped > 0 ? static_cast<int>(clipped) : 0;
}

} // namespace

IntRect clipLoadArea(const IntRect& area, int width, int height)
{
    IntRect clipped = area;
    if (clipped.left < 0)
        clipped.left = 0;
    if (clipped.top < 0)
        clipped.top = 0;
    // Measured from the clamped left, so left -10 and width 50 in an image 100 wide become 0 and
    // 50.
    clipped.width = clippedLength(clipped.left, area.width, width);
    clipped.height = clippedLength(clipped.top, area.height, height);
    return clipped;
}

std::array<float, 16> textureMatrix(Texture::CoordinateType type, Vector2u size,
                                    Vector2u actualSize, bool flipped)
{
    std::array<float, 16> matrix = {1.f, 0.f, 0.f, 0.f, //
                                    0.f, 1.f, 0.f, 0.f, //
                                    0.f, 0.f, 1.f, 0.f, //
                                    0.f, 0.f, 0.f, 1.f};
    if (type == Texture::PixelCoordinates)
    {
        matrix[0] = 1.f / static_cast<float>(actualSize.x);
        matrix[5] = 1.f / static_cast<float>(actualSize.y);
    }
    if (flipped)
    {
        // Negates whatever scale is in place, so it must follow the pixel scaling. With 100 used
        // rows in a storage of 128, pixel y 0 maps to 100/128 and y 100 maps to 0.
        matrix[5] = -matrix[5];
        matrix[13] = static_cast<float>(size.y) / static_cast<float>(actualSize.y);
    }
    return matrix;
}

void copyStorageRows(const unsigned char* storage, Vector2u actualSize, Vector2u size, bool flipped,
                     unsigned char* image)
{
    const std::size_t sourceStride = static_cast<std::size_t>(actualSize.x) * 4;
    const std::size_t rowBytes = static_cast<std::size_t>(size.x) * 4;
    for (unsigned int row = 0; row < size.y; ++row)
    {
        // Counts back from the used height, not the storage height: with size.y 3 the source rows
        // are 2, 1, 0.
        const unsigned int sourceRow = flipped ? size.y - 1 - row : row;
        std::memcpy(image + rowBytes * row, storage + sourceStride * sourceRow, rowBytes);
    }
}

} // namespace zk::priv
