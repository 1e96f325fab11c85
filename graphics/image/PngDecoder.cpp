// PNG files through libspng: chunk CRCs and zlib checksums are checked, every bit depth and
// colour type comes out as 8-bit RGBA (16-bit samples reduced to their high byte), tRNS
// transparency applied, interlaced pictures put together. The pixels go straight into the
// image's array.
#include "image/ImageDecoders.hpp"

#include <spng.h>

#include <cstring>
#include <memory>

namespace zk::priv
{
namespace
{

struct ContextDeleter
{
    void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};

std::string reasonOf(int error)
{
    return std::string("Invalid PNG file (") + spng_strerror(error) + ")";
}

} // namespace

std::string decodePng(const unsigned char* data, std::size_t size, DecodeTarget target)
{
    // Apple's variant puts a CgBI chunk before IHDR (and stores BGRA in raw deflate).
    if (size >= 16 && std::memcmp(data + 12, "CgBI", 4) == 0)
        return "PNG file in Apple's CgBI form is not supported";
    std::unique_ptr<spng_ctx, ContextDeleter> context(spng_ctx_new(0));
    if (!context)
        return "Out of memory for the PNG decoder";

    // Chunks larger than the file cannot be real; the cache bounds what ancillary chunks take:
    // their bytes, and libspng's record of each (under 256 bytes) for every chunk the file can
    // hold (12 bytes at least).
    spng_set_chunk_limits(context.get(), size, size + (size / 12 + 1) * 256);
    int error = spng_set_png_buffer(context.get(), data, size);
    spng_ihdr header = {};
    if (!error)
        error = spng_get_ihdr(context.get(), &header);
    if (error)
        return reasonOf(error);

    const std::string refused = checkPictureSize(header.width, header.height, target.maximumPixels);
    if (!refused.empty())
        return refused;

    std::size_t decodedSize = 0;
    error = spng_decoded_image_size(context.get(), SPNG_FMT_RGBA8, &decodedSize);
    if (error)
        return reasonOf(error);
    std::string failure = prepareTarget(target, header.width, header.height);
    if (!failure.empty())
        return failure;

    error = spng_decode_image(context.get(), target.pixels.get(), decodedSize, SPNG_FMT_RGBA8,
                              SPNG_DECODE_TRNS);
    // The rest of the file up to IEND: the last IDAT's checksum is read only then.
    if (!error)
        error = spng_decode_chunks(context.get());
    if (error)
    {
        clearTarget(target);
        return reasonOf(error);
    }
    return {};
}

} // namespace zk::priv
