// Saves a small image made from the fuzzed bytes as BMP, TGA, PNG and JPEG, into a folder of
// the run's own, and loads each file back: the load succeeds with the same size, the PNG and
// TGA give the pixels back exactly, the BMP their red, green and blue with an opaque alpha.
#include "FuzzSupport.hpp"

#include <zk/Image.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{

using zk::fuzz::require;

std::string folder;

void removeFolder()
{
    for (const char* extension : {"bmp", "tga", "png", "jpg"})
        std::remove((folder + "/saved." + extension).c_str());
    rmdir(folder.c_str());
}

enum class Kept
{
    Everything, // every byte of every pixel
    Colours,    // red, green and blue; alpha 255
    Size,
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zk::fuzz::MessageCounter::install();
    const char* temporary = std::getenv("TMPDIR");
    std::string name =
        std::string(temporary && *temporary ? temporary : "/tmp") + "/zk-image-save-XXXXXX";
    require(mkdtemp(name.data()) != nullptr, "a temporary folder can be made");
    folder = name;
    std::atexit(&removeFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first two bytes give the size, up to 64 x 64; the rest, repeated, the pixels.
    if (size < 3)
        return 0;
    const unsigned int width = 1 + data[0] % 64;
    const unsigned int height = 1 + data[1] % 64;
    std::vector<unsigned char> pixels(std::size_t{width} * height * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = data[2 + i % (size - 2)];
    zk::Image image;
    image.create(width, height, pixels.data());

    const struct
    {
        const char* extension;
        Kept kept;
    } formats[] = {
        {"bmp", Kept::Colours},
        {"tga", Kept::Everything},
        {"png", Kept::Everything},
        {"jpg", Kept::Size},
    };
    for (const auto& format : formats)
    {
        const std::string path = folder + "/saved." + format.extension;
        require(image.saveToFile(path), "the image is saved");
        zk::Image reloaded;
        require(reloaded.loadFromFile(path), "the saved file loads");
        require(reloaded.getSize() == image.getSize(), "the saved file has the image's size");
        if (format.kept == Kept::Size)
            continue;
        const unsigned char* loaded = reloaded.getPixelsPtr();
        for (std::size_t i = 0; i < pixels.size(); ++i)
        {
            const bool alpha = i % 4 == 3;
            const unsigned char expected = alpha && format.kept == Kept::Colours ? 255 : pixels[i];
            require(loaded[i] == expected, "the saved file gives the image's pixels back");
        }
    }
    return 0;
}
