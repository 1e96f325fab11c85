#include "image/ImageEncoders.hpp"
#include "image/JpegErrors.hpp"

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

#ifdef _MSC_VER
// setjmp is used in a frame that holds no object with a destructor.
#pragma warning(disable : 4611)
#endif

namespace
{

using zk::priv::JpegErrors;
using zk::priv::jumpBack;

// Warnings are not printed; only a fatal error fails the save.
void discardMessage(j_common_ptr)
{
}

void copyRgb(const unsigned char* rgba, unsigned int width, JSAMPLE* rgb)
{
    for (unsigned int x = 0; x < width; ++x, rgba += 4, rgb += 3)
    {
        rgb[0] = rgba[0];
        rgb[1] = rgba[1];
        rgb[2] = rgba[2];
    }
}

// Compresses the picture into the open file; false when libjpeg reported a fatal error. Nothing
// with a destructor lives in this frame, as the error path jumps back into it.
bool compress(std::FILE* file, const unsigned char* rgba, unsigned int width, unsigned int height,
              JSAMPLE* row, JpegErrors& errors)
{
    jpeg_compress_struct info = {};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = &jumpBack;
    errors.manager.output_message = &discardMessage;
    if (setjmp(errors.jump))
    {
        jpeg_destroy_compress(&info);
        return false;
    }

    jpeg_create_compress(&info);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_stdio_dest(&info, file);
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);

    jpeg_start_compress(&info, TRUE);
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    while (info.next_scanline < info.image_height)
    {
        copyRgb(rgba + info.next_scanline * stride, width, row);
        JSAMPROW rows[1] = {row};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

namespace zk::priv
{

std::string writeJpeg(std::FILE* file, const unsigned char* rgba, unsigned int width,
                      unsigned int height)
{
    // One row at a time is converted to RGB, so a picture libjpeg refuses costs no large buffer.
    std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * 3);
    JpegErrors errors = {};
    if (!compress(file, rgba, width, height, row.data(), errors))
        return std::string("The JPEG encoder refused the image (") + errors.message + ")";
    return {};
}

} // namespace zk::priv
