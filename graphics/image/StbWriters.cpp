// BMP, TGA and PNG files through stb_image_write, into a file the caller opened, so that a
// failure to write says so.
#include "image/ImageEncoders.hpp"

#include <stb_image_write.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace zk::priv
{
namespace
{

struct Output
{
    // Borrowed from the caller: nothing here flushes or closes it, so bytes still buffered when a
    // writer returns are the caller's to flush.
    std::FILE* file;
    int error; // errno of the first write that failed, else 0
};

// stb calls this for each block it produces and takes no result back, so a failure is kept in the
// Output behind `context`; once one is set, later blocks are dropped and the first error stays.
void writeTo(void* context, void* data, int size)
{
    auto* output = static_cast<Output*>(context);
    if (output->error == 0 && std::fwrite(data, 1, static_cast<std::size_t>(size), output->file) !=
                                  static_cast<std::size_t>(size))
        output->error = errno != 0 ? errno : EIO;
}

std::string outcome(int encoded, const Output& output, const char* format)
{
    // Asked before `encoded`, because stb cannot see a failed write and may still report success.
    if (output.error != 0)
        return std::string("Failed to write the file (") + std::strerror(output.error) + ")";
    if (!encoded)
        return std::string("The ") + format + " encoder refused the image";
    return {};
}

} // namespace

std::string writeBmp(std::FILE* file, const unsigned char* rgba, unsigned int width,
                     unsigned int height)
{
    std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
    // Drops each pixel's alpha: two pixels, 8 bytes of RGBA, become 6 bytes of RGB.
    for (std::size_t from = 0, to = 0; to < rgb.size(); from += 4, to += 3)
    {
        rgb[to] = rgba[from];
        rgb[to + 1] = rgba[from + 1];
        rgb[to + 2] = rgba[from + 2];
    }
    Output output{file, 0};
    const int encoded = stbi_write_bmp_to_func(&writeTo, &output, static_cast<int>(width),
                                               static_cast<int>(height), 3, rgb.data());
    return outcome(encoded, output, "BMP");
}

std::string writeTga(std::FILE* file, const unsigned char* rgba, unsigned int width,
                     unsigned int height)
{
    Output output{file, 0};
    const int encoded = stbi_write_tga_to_func(&writeTo, &output, static_cast<int>(width),
                                               static_cast<int>(height), 4, rgba);
    return outcome(encoded, output, "TGA");
}

std::string writePng(std::FILE* file, const unsigned char* rgba, unsigned int width,
                     unsigned int height)
{
    Output output{file, 0};
    // The last argument is the row stride; 0 means rows packed without gaps, width * 4 bytes each.
    const int encoded = stbi_write_png_to_func(&writeTo, &output, static_cast<int>(width),
                                               static_cast<int>(height), 4, rgba, 0);
    return outcome(encoded, output, "PNG");
}

} // namespace zk::priv
