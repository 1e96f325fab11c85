// Decoding and JPEG encoding speed of the image files, side by side with stb_image used
// directly: Image::loadFromMemory against stbi_load_from_memory on the same PNG and JPEG bytes,
// and Image::saveToFile (libjpeg) against stbi_write_jpg at quality 90 on the same picture.
// Figures are megabytes of RGBA pixels per second (2048 x 2048 x 4 bytes per picture); each is
// the best of several rounds, the sides taking turns. Decoding is also timed into one image
// loaded again and again, whose pixel array is already allocated: the difference from a fresh
// image is the cost of a new 16 MB array.
#include <zk/Clock.hpp>
#include <zk/Image.hpp>

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

constexpr unsigned int Size = 2048;
constexpr int Rounds = 7;
constexpr double PixelMegabytes = Size * double{Size} * 4 / 1e6;

// A picture with smooth areas, edges and some noise, so that neither codec has an easy time.
zk::Image makePicture()
{
    zk::Image image;
    image.create(Size, Size, zk::Color());
    unsigned int noise = 12345;
    for (unsigned int y = 0; y < Size; ++y)
        for (unsigned int x = 0; x < Size; ++x)
        {
            noise = noise * 1103515245u + 12345u;
            const unsigned int grain = (noise >> 16) & 15;
            const bool stripe = ((x / 64) + (y / 96)) % 2 == 0;
            image.setPixel(x, y,
                           zk::Color(static_cast<unsigned char>((x / 8 + grain) & 255),
                                     static_cast<unsigned char>((y / 8 + (stripe ? 60 : 0)) & 255),
                                     static_cast<unsigned char>(((x + y) / 16 + grain) & 255),
                                     255));
        }
    return image;
}

std::vector<unsigned char> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in),
                                      std::istreambuf_iterator<char>());
}

double secondsSince(const zk::Clock& clock)
{
    return static_cast<double>(clock.getElapsedTime().asMicroseconds()) / 1e6;
}

// The best times of one round.
struct Best
{
    double library = 1e9;
    double reused = 1e9;
    double direct = 1e9;
};

double decodeIntoNewImage(const std::vector<unsigned char>& bytes, bool& valid)
{
    const zk::Clock clock;
    zk::Image image;
    valid = image.loadFromMemory(bytes.data(), bytes.size()) && valid;
    return secondsSince(clock);
}

double decodeInto(zk::Image& image, const std::vector<unsigned char>& bytes, bool& valid)
{
    const zk::Clock clock;
    valid = image.loadFromMemory(bytes.data(), bytes.size()) && valid;
    return secondsSince(clock);
}

double decodeWithStb(const std::vector<unsigned char>& bytes, bool& valid)
{
    const zk::Clock clock;
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width,
                                            &height, &channels, 4);
    valid = pixels != nullptr && valid;
    stbi_image_free(pixels);
    return secondsSince(clock);
}

double saveWithLibrary(const zk::Image& picture, bool& valid)
{
    const zk::Clock clock;
    valid = picture.saveToFile("benchmark-zelk.jpg") && valid;
    return secondsSince(clock);
}

double saveWithStb(const zk::Image& picture, bool& valid)
{
    const zk::Clock clock;
    valid = stbi_write_jpg("benchmark-stb.jpg", Size, Size, 4, picture.getPixelsPtr(), 90) != 0 &&
            valid;
    return secondsSince(clock);
}

void report(const char* what, double librarySeconds, const char* other, double otherSeconds)
{
    std::printf("%-30s zelk %7.1f MB/s   %-22s %7.1f MB/s   zelk/other %.3f\n", what,
                PixelMegabytes / librarySeconds, other, PixelMegabytes / otherSeconds,
                otherSeconds / librarySeconds);
}

bool benchmarkDecoding(const char* what, const std::string& path)
{
    const std::vector<unsigned char> bytes = readFile(path);
    Best best;
    bool valid = true;
    zk::Image reusedImage;
    for (int round = 0; round < Rounds; ++round)
    {
        best.library = std::min(best.library, decodeIntoNewImage(bytes, valid));
        best.reused = std::min(best.reused, decodeInto(reusedImage, bytes, valid));
        best.direct = std::min(best.direct, decodeWithStb(bytes, valid));
    }
    std::printf("%s (%zu bytes of file)\n", what, bytes.size());
    report("  into a new image", best.library, "stbi_load_from_memory", best.direct);
    report("  into a reused image", best.reused, "stbi_load_from_memory", best.direct);
    return valid;
}

} // namespace

int main()
{
    const zk::Image picture = makePicture();
    if (!picture.saveToFile("benchmark-picture.png") ||
        !picture.saveToFile("benchmark-picture.jpg"))
        return 1;

    bool valid = benchmarkDecoding("decode PNG", "benchmark-picture.png");
    valid = benchmarkDecoding("decode JPEG", "benchmark-picture.jpg") && valid;

    Best best;
    for (int round = 0; round < Rounds; ++round)
    {
        best.library = std::min(best.library, saveWithLibrary(picture, valid));
        best.direct = std::min(best.direct, saveWithStb(picture, valid));
    }
    std::printf("save JPEG at quality 90 (zelk %zu bytes, stb %zu bytes)\n",
                readFile("benchmark-zelk.jpg").size(), readFile("benchmark-stb.jpg").size());
    report("  libjpeg-turbo", best.library, "stbi_write_jpg", best.direct);

    for (const char* file : {"benchmark-picture.png", "benchmark-picture.jpg", "benchmark-zelk.jpg",
                             "benchmark-stb.jpg"})
        std::remove(file);
    if (!valid)
        std::printf("a decode or a save failed\n");
    return valid ? 0 : 1;
}
