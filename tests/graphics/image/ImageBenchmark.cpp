// Decoding and JPEG encoding speed of the image files, side by side with stb_image used
// directly on the same bytes: Image::loadFromMemory, into a new image and into one image loaded
// again and again (whose pixel array is already there), against stbi_load_from_memory with four
// channels, for every format the library reads; and Image::saveToFile (libjpeg-turbo) against
// stbi_write_jpg at quality 90 on the same picture.
//
// The picture is 2048 x 1536 and photo-like, made at build time by
// tools/make-benchmark-images.sh as a PNG together with its GIF, PSD, HDR and PNM files; the
// JPEG (quality 90), BMP and TGA files are the library's own saves of it, the Softimage PIC
// file is written here. Figures are megabytes of RGBA pixels per second; each is the median of
// rounds in which the two sides take turns (library, stb_image, library, stb_image). A ratio is
// stb_image's time over the library's (above 1 the library is faster), taken in each round and
// printed as its median and quartiles; the target is judged on the median.
#include <zk/Clock.hpp>
#include <zk/Image.hpp>

#include "support/BenchmarkTiming.hpp"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

constexpr int Rounds = 15;
const std::string Folder = ZK_BENCHMARK_IMAGE_FOLDER;

std::vector<unsigned char> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in),
                                      std::istreambuf_iterator<char>());
}

bool writeFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

template <typename Action> double timed(Action action)
{
    const zk::Clock clock;
    action();
    return static_cast<double>(clock.getElapsedTime().asMicroseconds()) / 1e6;
}

double pixelMegabytes(const zk::Vector2u& size)
{
    return static_cast<double>(size.x) * size.y * 4 / 1e6;
}

using zk::bench::median;

// The headline's figures, gathered as the formats are measured.
std::string headline;

// A Softimage PIC file of the picture's colours: the 104-byte header, one channel packet (red,
// green, blue; 8 bits; mixed run-length) and each row as runs of equal pixels (a count byte of
// 127 + n, one pixel) and of n different ones (a count byte of n - 1, n pixels), n up to 128.
std::vector<unsigned char> encodePic(const zk::Image& picture)
{
    const zk::Vector2u size = picture.getSize();
    std::vector<unsigned char> file;
    const auto put16 = [&file](unsigned int value)
    {
        file.push_back(static_cast<unsigned char>(value >> 8));
        file.push_back(static_cast<unsigned char>(value));
    };
    put16(0x5380);
    put16(0xF634); // the signature
    put16(0x4070); // the version, 3.75 as a float
    put16(0);
    file.insert(file.end(), 80, 0); // the comment
    file.insert(file.end(), {'P', 'I', 'C', 'T'});
    put16(size.x);
    put16(size.y);
    put16(0x3F80); // the pixel ratio, 1.0 as a float
    put16(0);
    put16(3); // both fields
    put16(0);
    file.insert(file.end(), {0, 8, 2, 0xE0});

    const unsigned char* pixels = picture.getPixelsPtr();
    const auto pixel = [&](unsigned int x, unsigned int y)
    {
        return pixels + (std::size_t{y} * size.x + x) * 4;
    };
    const auto same = [&](unsigned int x, unsigned int y)
    {
        return x + 1 < size.x && std::memcmp(pixel(x, y), pixel(x + 1, y), 3) == 0;
    };
    for (unsigned int y = 0; y < size.y; ++y)
        for (unsigned int x = 0; x < size.x;)
        {
            unsigned int count = 1;
            if (same(x, y))
            {
                while (count < 128 && same(x + count - 1, y))
                    ++count;
                file.push_back(static_cast<unsigned char>(127 + count));
                file.insert(file.end(), pixel(x, y), pixel(x, y) + 3);
            }
            else
            {
                while (count < 128 && x + count < size.x && !same(x + count, y))
                    ++count;
                file.push_back(static_cast<unsigned char>(count - 1));
                for (unsigned int i = 0; i < count; ++i)
                    file.insert(file.end(), pixel(x + i, y), pixel(x + i, y) + 3);
            }
            x += count;
        }
    return file;
}

struct Target
{
    const char* format;
    const char* file; // in the benchmark's folder
    double ratio;     // the least speed, relative to stb_image, the library should reach
    bool lossy;       // the two decoders may give other pixels
};

const Target Decoding[] = {
    {"JPEG", "picture.jpg", 2.0, true},  {"PNG", "picture.png", 1.3, false},
    {"BMP", "picture.bmp", 0.95, false}, {"TGA", "picture.tga", 0.95, false},
    {"GIF", "picture.gif", 0.95, false}, {"PSD", "picture.psd", 0.95, false},
    {"HDR", "picture.hdr", 0.95, false}, {"PIC", "picture.pic", 0.95, false},
    {"PNM", "picture.ppm", 0.95, false},
};
constexpr double SavingJpegRatio = 4.0;

// Prints one comparison from the rounds' times and returns its median ratio.
double report(const char* what, double megabytes, const std::vector<double>& librarySeconds,
              const std::vector<double>& stbSeconds, double target)
{
    const zk::bench::Spread ratio =
        zk::bench::spreadOf(zk::bench::ratiosOf(stbSeconds, librarySeconds));
    std::printf("  %-22s zelk %7.1f MB/s  stb %7.1f MB/s  ratio %s  (target %.2f: %s)\n", what,
                megabytes / median(librarySeconds), megabytes / median(stbSeconds),
                zk::bench::formatRatio(ratio).c_str(), target,
                ratio.median >= target ? "reached" : "missed");
    return ratio.median;
}

// stb_image's pixels of an encoded file, or none.
std::vector<unsigned char> decodeWithStb(const std::vector<unsigned char>& bytes)
{
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width,
                                            &height, &channels, 4);
    std::vector<unsigned char> copy;
    if (pixels)
        copy.assign(pixels, pixels + std::size_t(width) * height * 4);
    stbi_image_free(pixels);
    return copy;
}

// Decodes the file's bytes in turns, after one untimed decode by each side; false when a side
// fails or, for a lossless format, the two give other pixels.
bool benchmarkDecoding(const Target& target)
{
    const std::vector<unsigned char> bytes = readFile(Folder + target.file);
    std::printf("decode %s (%zu bytes of file)\n", target.format, bytes.size());
    zk::Image reusedImage;
    const std::vector<unsigned char> stbPixels = decodeWithStb(bytes);
    if (stbPixels.empty() || !reusedImage.loadFromMemory(bytes.data(), bytes.size()))
    {
        std::printf("  failed to decode %s%s\n", Folder.c_str(), target.file);
        return false;
    }
    if (!target.lossy &&
        std::memcmp(reusedImage.getPixelsPtr(), stbPixels.data(), stbPixels.size()) != 0)
    {
        std::printf("  the library and stb_image decode other pixels\n");
        return false;
    }

    std::vector<double> library;
    std::vector<double> reused;
    std::vector<double> directNew;
    std::vector<double> directReused;
    bool valid = true;
    const auto stbRound = [&]
    {
        int width = 0;
        int height = 0;
        int channels = 0;
        stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()),
                                                &width, &height, &channels, 4);
        valid = pixels && valid;
        stbi_image_free(pixels);
    };
    for (int round = 0; round < Rounds; ++round)
    {
        library.push_back(timed(
            [&]
            {
                zk::Image image;
                valid = image.loadFromMemory(bytes.data(), bytes.size()) && valid;
            }));
        directNew.push_back(timed(stbRound));
        reused.push_back(timed(
            [&]
            {
                valid = reusedImage.loadFromMemory(bytes.data(), bytes.size()) && valid;
            }));
        directReused.push_back(timed(stbRound));
    }
    const double megabytes = pixelMegabytes(reusedImage.getSize());
    const double intoNew = report("into a new image", megabytes, library, directNew, target.ratio);
    const double intoReused =
        report("into a reused image", megabytes, reused, directReused, target.ratio);
    char figures[64];
    std::snprintf(figures, sizeof(figures), "%s %.2f/%.2f, ", target.format, intoNew, intoReused);
    headline += figures;
    if (!valid)
        std::printf("  a decode failed\n");
    return valid;
}

bool benchmarkSavingJpeg(const zk::Image& picture)
{
    const zk::Vector2u size = picture.getSize();
    const std::string libraryFile = Folder + "saved-zelk.jpg";
    const std::string stbFile = Folder + "saved-stb.jpg";
    std::vector<double> library;
    std::vector<double> direct;
    bool valid = true;
    for (int round = 0; valid && round < Rounds; ++round)
    {
        library.push_back(timed(
            [&]
            {
                valid = picture.saveToFile(libraryFile) && valid;
            }));
        direct.push_back(timed(
            [&]
            {
                valid =
                    stbi_write_jpg(stbFile.c_str(), static_cast<int>(size.x),
                                   static_cast<int>(size.y), 4, picture.getPixelsPtr(), 90) != 0 &&
                    valid;
            }));
    }
    std::printf("save JPEG at quality 90 (zelk %zu bytes, stb %zu bytes)\n",
                readFile(libraryFile).size(), readFile(stbFile).size());
    std::remove(libraryFile.c_str());
    std::remove(stbFile.c_str());
    if (!valid)
    {
        std::printf("  a save failed\n");
        return false;
    }
    const double saving =
        report("libjpeg-turbo", pixelMegabytes(size), library, direct, SavingJpegRatio);
    char figures[64];
    std::snprintf(figures, sizeof(figures), "JPEG save %.2f", saving);
    headline += figures;
    return true;
}

// What a new array of the picture's bytes costs before any decoding: taken from the system and
// written once, a byte a page. Each decode into a new image pays it, stb_image's too.
void reportFreshArrayCost(const zk::Vector2u& size)
{
    const std::size_t bytes = std::size_t{size.x} * size.y * 4;
    std::vector<double> times;
    for (int round = 0; round < Rounds; ++round)
        times.push_back(timed(
            [bytes]
            {
                auto* array = static_cast<volatile unsigned char*>(std::malloc(bytes));
                if (!array)
                    return;
                for (std::size_t i = 0; i < bytes; i += 4096)
                    array[i] = 1;
                std::free(const_cast<unsigned char*>(array));
            }));
    std::printf("a new array of %.1f MB, first written: %.2f ms\n",
                static_cast<double>(bytes) / 1e6, median(times) * 1e3);
}

} // namespace

int main()
{
    zk::Image picture;
    if (!picture.loadFromFile(Folder + "picture.png"))
        return 1;
    const std::vector<std::string> made = {Folder + "picture.jpg", Folder + "picture.bmp",
                                           Folder + "picture.tga", Folder + "picture.pic"};
    bool valid = picture.saveToFile(made[0]) && picture.saveToFile(made[1]) &&
                 picture.saveToFile(made[2]) && writeFile(made[3], encodePic(picture));

    // The PIC writer is this program's: its file must give the picture back.
    zk::Image pic;
    valid = valid && pic.loadFromFile(made[3]) && pic.getSize() == picture.getSize() &&
            std::memcmp(pic.getPixelsPtr(), picture.getPixelsPtr(),
                        std::size_t{picture.getSize().x} * picture.getSize().y * 4) == 0;
    if (valid)
    {
        reportFreshArrayCost(picture.getSize());
        for (const Target& target : Decoding)
            valid = benchmarkDecoding(target) && valid;
        valid = benchmarkSavingJpeg(picture) && valid;
    }
    else
        std::printf("failed to write the benchmark's files into %s\n", Folder.c_str());

    for (const std::string& file : made)
        std::remove(file.c_str());
    if (valid)
        std::printf("headline: speed against stb, new/reused image: %s\n", headline.c_str());
    return valid ? 0 : 1;
}
