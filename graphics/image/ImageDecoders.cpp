/*
 * Checks a picture's declared size and manages the array and size that decoders fill through a
 * DecodeTarget. checkPictureSize has to pass before prepareTarget runs, since fitsPixelBytes
 * divides by the height. The target refers to the caller's pixels and size, so changes made
 * through a copy of it reach the caller, while reusableBytes belongs to each copy.
 */
#include "image/ImageDecoders.hpp"
#include "image/PixelBytes.hpp"

#include <cstdint>
#include <utility>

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
    const bool fits = fitsPixelBytes(width, height);
    const std::size_t count = fits ? static_cast<std::size_t>(width) * height * 4 : 0;
    // Only an exact length is reused: 64x32 can take over the array of a 32x64 picture, both 8192
    // bytes.
    if (!target.pixels || target.reusableBytes != count)
    {
        // Freed before the new request, so the two arrays never coexist.
        target.pixels.reset();
        if (fits)
            target.pixels = allocatePixelBytes(count);
    }
    target.reusableBytes = 0;
    if (!target.pixels)
    {
        clearTarget(target);
        return "Out of memory for an image of " + std::to_string(width) + "x" +
               std::to_string(height) + " pixels";
    }
    target.size = Vector2<unsigned int>(width, height);
    return {};
}

void adoptPixels(DecodeTarget& target, PixelBytes pixels, unsigned int width, unsigned int height)
{
    // The assignment frees any array the target still held, which is the one reusableBytes
    // described.
    target.pixels = std::move(pixels);
    target.reusableBytes = 0;
    target.size = Vector2<unsigned int>(width, height);
}

void clearTarget(DecodeTarget& target)
{
    target.pixels.reset();
    target.reusableBytes = 0;
    target.size = Vector2<unsigned int>();
}

} // namespace zk::priv
