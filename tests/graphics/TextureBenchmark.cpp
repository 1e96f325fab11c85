// Prints the throughput of Texture::loadFromImage and Texture::update for a 2048 x 2048 image
// beside the raw glTexImage2D / glTexSubImage2D calls on the same pixels, in one run.

#include <zk/Context.hpp>
#include <zk/Image.hpp>
#include <zk/Texture.hpp>

#include "support/BenchmarkTiming.hpp"

#include <windows.h>

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace
{

const unsigned int Side = 2048;
const int Repetitions = 41;

// The seconds one upload takes, the OpenGL work finished.
double timeOf(const std::function<void()>& upload)
{
    const auto start = std::chrono::steady_clock::now();
    upload();
    glFinish();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count();
}

// The median throughputs of both sides in megabytes per second, and the ratio of the library's
// to the raw one over the pairs of uploads taken in turn.
struct Figures
{
    double library;
    double raw;
    zk::bench::Spread ratio;
};

// Times the two uploads in turns, so that a change in the machine's load touches both alike.
Figures compare(const std::function<void()>& library, const std::function<void()>& raw)
{
    library();
    raw();
    glFinish();
    std::vector<double> libraryTimes, rawTimes;
    for (int i = 0; i < Repetitions; ++i)
    {
        libraryTimes.push_back(timeOf(library));
        rawTimes.push_back(timeOf(raw));
    }
    const double megabytes = double(Side) * Side * 4 / (1024.0 * 1024.0);
    // Speed ratios: the raw side's time over the library's.
    return {megabytes / zk::bench::median(libraryTimes), megabytes / zk::bench::median(rawTimes),
            zk::bench::spreadOf(zk::bench::ratiosOf(rawTimes, libraryTimes))};
}

void report(const char* what, const Figures& figures)
{
    std::printf("%-16s Texture %8.1f MB/s   raw GL %8.1f MB/s   ratio %s\n", what, figures.library,
                figures.raw, zk::bench::formatRatio(figures.ratio).c_str());
}

} // namespace

int main()
{
    zk::Context context;
    zk::Image image;
    image.create(Side, Side, zk::Color(10, 200, 30));
    for (unsigned int y = 0; y < Side; y += 3)
        for (unsigned int x = 0; x < Side; x += 5)
            image.setPixel(
                x, y, zk::Color(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 99));
    const unsigned char* pixels = image.getPixelsPtr();

    zk::Texture texture;
    GLuint raw = 0;
    glGenTextures(1, &raw);
    glBindTexture(GL_TEXTURE_2D, raw);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);

    const auto rawLoad = [&]
    {
        glBindTexture(GL_TEXTURE_2D, raw);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, Side, Side, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, Side, Side, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        glFlush();
    };
    const auto rawUpdate = [&]
    {
        glBindTexture(GL_TEXTURE_2D, raw);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, Side, Side, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    };

    std::printf("%u x %u RGBA image, median of %d uploads each, taken in turns, glFinish after "
                "each\n",
                Side, Side, Repetitions);
    const Figures load = compare(
        [&]
        {
            texture.loadFromImage(image);
        },
        rawLoad);
    report("loadFromImage", load);
    const Figures update = compare(
        [&]
        {
            texture.update(image);
        },
        rawUpdate);
    report("update", update);
    std::printf("headline: loadFromImage %s, update %s of raw GL\n",
                zk::bench::formatRatio(load.ratio).c_str(),
                zk::bench::formatRatio(update.ratio).c_str());
    glDeleteTextures(1, &raw);
    return 0;
}
