// Prints the throughput of Texture::loadFromImage and Texture::update for a 2048 x 2048 image
// beside the raw glTexImage2D / glTexSubImage2D calls on the same pixels, in one run.

#include <zk/Context.hpp>
#include <zk/Image.hpp>
#include <zk/Texture.hpp>

#include <windows.h>

#include <GL/gl.h>

#include <chrono>
#include <cstdio>
#include <functional>

namespace
{

const unsigned int Side = 2048;
const int Repetitions = 20;

// Runs the upload `Repetitions` times, finishing the OpenGL work each time, and returns the
// throughput in megabytes per second.
double throughput(const std::function<void()>& upload)
{
    upload();
    glFinish();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < Repetitions; ++i)
    {
        upload();
        glFinish();
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    const double megabytes = double(Side) * Side * 4 * Repetitions / (1024.0 * 1024.0);
    return megabytes / elapsed.count();
}

void report(const char* what, double library, double raw)
{
    std::printf("%-16s Texture %8.1f MB/s   raw GL %8.1f MB/s   ratio %5.3f\n", what, library, raw,
                library / raw);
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
    const double libraryLoad = throughput(
        [&]
        {
            texture.loadFromImage(image);
        });
    const double libraryUpdate = throughput(
        [&]
        {
            texture.update(image);
        });

    GLuint raw = 0;
    glGenTextures(1, &raw);
    glBindTexture(GL_TEXTURE_2D, raw);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    const double rawLoad = throughput(
        [&]
        {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, Side, Side, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         nullptr);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, Side, Side, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
            glFlush();
        });
    const double rawUpdate = throughput(
        [&]
        {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, Side, Side, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        });
    glDeleteTextures(1, &raw);

    std::printf("%u x %u RGBA image, %d uploads each, glFinish after each\n", Side, Side,
                Repetitions);
    report("loadFromImage", libraryLoad, rawLoad);
    report("update", libraryUpdate, rawUpdate);
    return 0;
}
