#pragma once

#include <zk/Image.hpp>
#include <zk/InputStream.hpp>

#include "support/MemoryStream.hpp"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>
#include <string>
#include <vector>

// The picture files made by tools/make-image-fixtures.sh at build time, beside this program:
// each NAME comes with NAME.rgba, the RGBA bytes that were encoded.
const char* const FixtureFolder = "image-fixtures/";
const unsigned int FixtureWidth = 13;
const unsigned int FixtureHeight = 7;

inline std::vector<unsigned char> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in),
                                      std::istreambuf_iterator<char>());
}

inline std::vector<unsigned char> pixelsOf(const zk::Image& image)
{
    const zk::Vector2u size = image.getSize();
    if (size.x == 0 || size.y == 0)
        return {};
    const unsigned char* first = image.getPixelsPtr();
    return std::vector<unsigned char>(first, first + std::size_t{size.x} * size.y * 4);
}
