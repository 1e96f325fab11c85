// The formats without a decoder of their own (TGA, GIF, PSD, HDR, PIC, and BMP's direct-colour
// pixels) through stb_image, from memory, once the library's own checks of the format
// (StbChecks.hpp) have passed. The declared size is read first, so that the pixel limit holds
// before anything is allocated.
#include "image/ImageDecoders.hpp"
#include "image/StbChecks.hpp"

#include <stb_image.h>

#include <climits>
#include <cstring>
#include <utility>

namespace zk::priv
{
namespace
{

std::string stbReason()
{
    const char* reason = stbi_failure_reason();
    return reason && *reason ? reason : "Image not of any known type, or corrupt";
}

bool startsWith(const unsigned char* data, std::size_t size, const char* signature)
{
    const std::size_t length = std::strlen(signature);
    return size >= length && std::memcmp(data, signature, length) == 0;
}

// Whether stb would take the file for a JPEG: it skips 0xFF fill bytes between the start
// marker's 0xFF and its code (FF FF D8), which libjpeg does not, and would decode it with its own
// JPEG decoder, which the library leaves unused.
bool stbTakesAsJpeg(const unsigned char* data, std::size_t size)
{
    std::size_t fill = 0;
    while (fill < size && data[fill] == 0xFF)
        ++fill;
    return fill > 0 && fill < size && data[fill] == 0xD8;
}

// The pixel limit over the sides stb reports, a negative side counting as none.
std::string checkStbSize(int width, int height, std::uint64_t maximumPixels)
{
    return checkPictureSize(width < 0 ? 0 : static_cast<std::uint64_t>(width),
                            height < 0 ? 0 : static_cast<std::uint64_t>(height), maximumPixels);
}

// Turns every row round, for pictures stored right to left.
void mirrorRows(DecodeTarget& target)
{
    const std::size_t width = target.size.x;
    for (std::size_t y = 0; y < target.size.y; ++y)
    {
        unsigned char* row = target.pixels.get() + y * width * 4;
        for (std::size_t left = 0, right = width - 1; left < right; ++left, --right)
            for (std::size_t c = 0; c < 4; ++c)
                std::swap(row[left * 4 + c], row[right * 4 + c]);
    }
}

} // namespace

std::string decodeWithStb(const unsigned char* data, std::size_t size, DecodeTarget target)
{
    // The formats in stb_image's own order of trying them; TGA, which has no signature, last.
    StbInput input{data, size, {}, false};
    std::string failure;
    if (stbTakesAsJpeg(data, size))
        return "JPEG start marker with fill bytes is not supported";
    if (startsWith(data, size, "GIF87a") || startsWith(data, size, "GIF89a"))
        failure = checkGif(input);
    else if (startsWith(data, size, "8BPS"))
        failure = checkPsd(input, target.maximumPixels);
    else if (startsWith(data, size, "#?RADIANCE\n") || startsWith(data, size, "#?RGBE\n"))
        failure = checkHdr(input);
    else if (!startsWith(data, size, "\x53\x80\xF6\x34")) // PIC, safe in stb as it is
        failure = checkTga(input);
    if (!failure.empty())
        return failure;
    return decodeCheckedWithStb(input, target);
}

std::string decodeCheckedWithStb(const StbInput& input, DecodeTarget target)
{
    // stb_image counts in int: a larger block is read only as far as that count reaches.
    const int length = input.size > INT_MAX ? INT_MAX : static_cast<int>(input.size);
    int width = 0;
    int height = 0;
    int channels = 0;
    if (!stbi_info_from_memory(input.data, length, &width, &height, &channels))
        return stbReason();
    // A BMP whose rows go top to bottom declares a negative height, which stb reports as it is.
    if (height < 0 && height != INT_MIN)
        height = -height;
    const std::string refused = checkStbSize(width, height, target.maximumPixels);
    if (!refused.empty())
        return refused;

    // stb allocates with std::malloc (StbImage.cpp), so its array becomes the image's as it is.
    PixelBytes decoded(stbi_load_from_memory(input.data, length, &width, &height, &channels, 4));
    if (!decoded || width <= 0 || height <= 0)
        return stbReason();
    const std::string failure = checkStbSize(width, height, target.maximumPixels);
    if (!failure.empty())
        return failure;
    adoptPixels(target, std::move(decoded), static_cast<unsigned int>(width),
                static_cast<unsigned int>(height));
    if (input.mirrored)
        mirrorRows(target);
    return {};
}

} // namespace zk::priv
