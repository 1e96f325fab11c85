// JPEG files through libjpeg-turbo's decompressor, straight into the image's array as RGBA:
// baseline, progressive and arithmetic-coded files, greyscale, RGB and CMYK (Adobe's inverted
// form included). libjpeg's fatal errors, and the warnings that mean data is missing or
// damaged, fail the load with libjpeg's own message; the other warnings (a stray marker, an
// odd APP block) do not.
#include "image/ImageDecoders.hpp"
#include "image/JpegErrors.hpp"

#include <climits>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include <jerror.h>

#ifdef _MSC_VER
// setjmp is used in frames that hold no object with a destructor.
#pragma warning(disable : 4611)
#endif

namespace zk::priv
{
namespace
{

bool meansDamagedData(int code)
{
    return code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER || code == JWRN_HUFF_BAD_CODE ||
           code == JWRN_MUST_RESYNC;
}

void emitMessage(j_common_ptr info, int level)
{
    if (level < 0 && meansDamagedData(info->err->msg_code))
        jumpBack(info);
}

// Reads the header and starts decompression into 4-byte pixels; false after a fatal error.
// Nothing with a destructor lives in this frame, as the error path jumps back into it.
bool start(jpeg_decompress_struct& info, JpegErrors& errors, const unsigned char* data,
           std::size_t size)
{
    if (setjmp(errors.jump))
        return false;
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_calc_output_dimensions(&info);
    return true;
}

// Decompresses every row into place; false after a fatal error or damaged data.
bool readRows(jpeg_decompress_struct& info, JpegErrors& errors, JSAMPROW* rows)
{
    if (setjmp(errors.jump))
        return false;
    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height)
        jpeg_read_scanlines(&info, rows + info.output_scanline,
                            info.output_height - info.output_scanline);
    jpeg_finish_decompress(&info);
    return true;
}

// CMYK samples to RGB in place, alpha opaque. Adobe's files store the inks inverted.
void convertCmyk(unsigned char* pixels, std::size_t byteCount, bool inverted)
{
    for (std::size_t i = 0; i < byteCount; i += 4)
    {
        unsigned int c = pixels[i];
        unsigned int m = pixels[i + 1];
        unsigned int y = pixels[i + 2];
        unsigned int k = pixels[i + 3];
        if (!inverted)
        {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        pixels[i] = static_cast<unsigned char>((c * k + 127) / 255);
        pixels[i + 1] = static_cast<unsigned char>((m * k + 127) / 255);
        pixels[i + 2] = static_cast<unsigned char>((y * k + 127) / 255);
        pixels[i + 3] = 255;
    }
}

// Destroys the decompressor however the decoding ends, an allocation that throws included.
struct DecompressorGuard
{
    jpeg_decompress_struct& info;
    ~DecompressorGuard() { jpeg_destroy_decompress(&info); }
};

} // namespace

std::string decodeJpeg(const unsigned char* data, std::size_t size, DecodeTarget target)
{
    if (size > ULONG_MAX)
        return "JPEG file larger than libjpeg reads";

    jpeg_decompress_struct info = {};
    JpegErrors errors = {};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = &jumpBack;
    errors.manager.emit_message = &emitMessage;
    jpeg_create_decompress(&info);
    const DecompressorGuard guard{info};

    std::string failure;
    if (!start(info, errors, data, size))
        failure = errors.message;
    if (failure.empty())
        failure = checkPictureSize(info.output_width, info.output_height, target.maximumPixels);
    if (failure.empty())
        failure = prepareTarget(target, info.output_width, info.output_height);
    if (failure.empty())
    {
        std::vector<JSAMPROW> rows(info.output_height);
        for (std::size_t y = 0; y < rows.size(); ++y)
            rows[y] = target.pixels.get() + y * info.output_width * 4;
        if (!readRows(info, errors, rows.data()))
            failure = errors.message;
        else if (info.out_color_space == JCS_CMYK)
            convertCmyk(target.pixels.get(), pixelByteCount(target), info.saw_Adobe_marker != 0);
    }
    if (!failure.empty())
        clearTarget(target);
    return failure;
}

} // namespace zk::priv
