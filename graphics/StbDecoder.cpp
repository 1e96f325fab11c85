// The formats without a decoder of their own (BMP, TGA, GIF, PSD, HDR, PIC, PNM) through
// stb_image, from memory. The declared size is read first, so that the pixel limit holds
// before anything is allocated.
#include "graphics/ImageDecoders.hpp"

#include <stb_image.h>

#include <climits>
#include <cstring>

namespace zk::priv
{
namespace
{

std::string stbReason()
{
    const char* reason = stbi_failure_reason();
    return reason && *reason ? reason : "Image not of any known type, or corrupt";
}

} // namespace

std::string decodeWithStb(const unsigned char* data, std::size_t size, DecodeTarget target)
{
    // stb_image counts in int: a larger block is read only as far as that count reaches.
    const int length = size > INT_MAX ? INT_MAX : static_cast<int>(size);
    int width = 0;
    int height = 0;
    int channels = 0;
    if (!stbi_info_from_memory(data, length, &width, &height, &channels))
        return stbReason();
    const std::string refused =
        checkPictureSize(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height),
                         target.maximumPixels);
    if (!refused.empty())
        return refused;

    unsigned char* decoded = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
    if (!decoded || width <= 0 || height <= 0)
    {
        stbi_image_free(decoded);
        return stbReason();
    }
    std::string failure =
        checkPictureSize(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height),
                         target.maximumPixels);
    if (failure.empty())
        failure = prepareTarget(target, static_cast<unsigned int>(width),
                                static_cast<unsigned int>(height));
    if (failure.empty())
        std::memcpy(target.pixels.data(), decoded, target.pixels.size());
    stbi_image_free(decoded);
    return failure;
}

} // namespace zk::priv
