/*
 * Limits a picture's size and readies the four-bytes-per-pixel buffer for it. Failures come back
 * as text, empty meaning success. The size check belongs before the allocation, which applies no
 * limit itself.
 */
#include "graphics/ImageDecoders.hpp"

#include <new>

namespace zk::priv
{

std::string checkPictureSize(std::uint64_t width, std::uint64_t height, std::uint64_t maximumPixels)
{
    if (width == 0 || height == 0)
        return "Image of " + std::to_string(width) + "x" + std::to_string(height) +
               " pixels has no pixels";
    // Both sides below 2^32, so the product cannot overflow.
    if (width > 0xFFFFFFFFu || height > 0xFFFFFFFFu || width * height > maximumPixels)
        return "Image of " + std::to_string(width) + "x" + std::to_string(height) +
               " pixels is larger than the limit of " + std::to_string(maximumPixels) + " pixels";
    return {};
}

std::string prepareTarget(DecodeTarget& target, unsigned int width, unsigned int height)
{
    try
    {
        // Widened before multiplying: 40000x40000x4 is 6.4 billion, which 32 bits cannot hold.
        target.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    }
    catch (const std::bad_alloc&)
    {
        // A failed resize can leave earlier pixels behind, so they go together with their size.
        clearTarget(target);
        return "Out of memory for an image of " + std::to_string(width) + "x" +
               std::to_string(height) + " pixels";
    }
    target.size = Vector2<unsigned int>(width, height);
    return {};
}

void clearTarget(DecodeTarget& target)
{
    target.pixels.clear();
    target.size = Vector2<unsigned int>();
}

} // namespace zk::priv
