// Prints the throughput of Texture::loadFromImage and Texture::update for a 2048 x 2048 image
// beside the raw glTexImage2D / glTexSubImage2D calls on the same pixels, in one run.

#include <zk/Context.hpp>
#include <zk/Image.hpp>
#include <zk/Texture.hpp>

#include <windows.h>

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <utility>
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

// Times the two uploads in turns, so that a change in the machine's load touches both alike,
// and returns their median throughputs in megabytes per second.
std::pair<double, double> compare(const std::function<void()>& library,
                                  const std::function<void()>& raw)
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
    const auto median = [](std::vector<double>& times)
    {
        std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
        return double(Side) * Side * 4 / (1024.0 * 1024.0) / times[times.size() / 2];
    };
    return {median(libraryTimes), median(rawTimes)};
}

void report(const char* what, std::pair<double, double> figures)
{
    std::printf("%-16s Texture %8.1f MB/s   raw GL %8.1f MB/s   ratio %5.3f\n", what, figures.first,
                figures.second, figures.first / figures.second);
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
    report("loadFromImage", compare(
                                [&]
                                {
                                    texture.loadFromImage(image);
                                },
                                rawLoad));
    report("update", compare(
                         [&]
                         {
                             texture.update(image);
                         },
                         rawUpdate));
    glDeleteTextures(1, &raw);
    return 0;
}
