#pragma once

#include <cstdio>
#include <string>

namespace zk::priv
{

// Encoders of one format each, writing a picture of 8-bit RGBA pixels (rows top to bottom)
// into a file open for writing. Each returns an empty text on success, else the reason.

// A baseline JPEG of quality 90 from the red, green and blue bytes (alpha dropped).
std::string writeJpeg(std::FILE* file, const unsigned char* rgba, unsigned int width,
                      unsigned int height);

// A 24-bit BMP (alpha dropped).
std::string writeBmp(std::FILE* file, const unsigned char* rgba, unsigned int width,
                     unsigned int height);

// A 32-bit TGA, RLE-compressed.
std::string writeTga(std::FILE* file, const unsigned char* rgba, unsigned int width,
                     unsigned int height);

// An 8-bit RGBA PNG.
std::string writePng(std::FILE* file, const unsigned char* rgba, unsigned int width,
                     unsigned int height);

} // namespace zk::priv
