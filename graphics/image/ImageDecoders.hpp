#pragma once

#include <zk/Image.hpp>
#include <zk/Vector2.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zk::priv
{

// What a decoder fills: 8-bit RGBA pixels, rows top to bottom, and the picture's size. A
// decoder given a target leaves it empty when it fails.
struct DecodeTarget
{
    PixelBytes& pixels;
    Vector2<unsigned int>& size;
    std::uint64_t maximumPixels; // a file declaring more pixels is refused before allocating
    std::size_t reusableBytes;   // the length of an array pixels already holds, else 0
};

// Decoders of one format each, over a whole encoded file held in memory. Each returns an empty
// text when the picture is in the target, else the reason it is not (never empty).
std::string decodePng(const unsigned char* data, std::size_t size, DecodeTarget target);
std::string decodeJpeg(const unsigned char* data, std::size_t size, DecodeTarget target);
std::string decodeBmp(const unsigned char* data, std::size_t size, DecodeTarget target);
std::string decodePnm(const unsigned char* data, std::size_t size, DecodeTarget target);
// TGA, GIF, PSD, HDR and PIC: the library's checks of the file, then stb_image.
std::string decodeWithStb(const unsigned char* data, std::size_t size, DecodeTarget target);

// What stb_image is given once a format's checks have passed: the file, or a corrected copy of
// it, and whether its rows come out right to left.
struct StbInput
{
    const unsigned char* data;
    std::size_t size;
    std::vector<unsigned char> corrected;
    bool mirrored = false;

    // Makes stb read the corrected copy.
    void useCorrected()
    {
        data = corrected.data();
        size = corrected.size();
    }
};

// stb_image over a file its format's checks have passed; its array becomes the target's.
std::string decodeCheckedWithStb(const StbInput& input, DecodeTarget target);

// The reason a picture of width x height is refused by the pixel limit, or an empty text when
// it is within it; a zero side is refused too.
std::string checkPictureSize(std::uint64_t width, std::uint64_t height,
                             std::uint64_t maximumPixels);

// Gives the target an array for width x height pixels and sets its size; the reason when the
// memory cannot be had, else an empty text. Sizes must have passed checkPictureSize. The bytes
// are left as they were: the decoder writes every one of them, or fails.
std::string prepareTarget(DecodeTarget& target, unsigned int width, unsigned int height);

// Hands a decoded array of width x height pixels, made by std::malloc, over to the target.
void adoptPixels(DecodeTarget& target, PixelBytes pixels, unsigned int width, unsigned int height);

// The byte count of the target's picture.
inline std::size_t pixelByteCount(const DecodeTarget& target)
{
    return static_cast<std::size_t>(target.size.x) * target.size.y * 4;
}

// Empties the target, as every failed decode leaves it.
void clearTarget(DecodeTarget& target);

} // namespace zk::priv
