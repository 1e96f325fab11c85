#pragma once

#include <zk/Image.hpp>

#include <cstdint>

namespace zk::bench
{

// A square picture of the drawing benchmarks: red grows to the right, green downwards.
inline zk::Image gradientPicture(unsigned int size)
{
    zk::Image image;
    image.create(size, size, zk::Color::White);
    for (unsigned int y = 0; y < size; ++y)
        for (unsigned int x = 0; x < size; ++x)
            image.setPixel(x, y,
                           zk::Color(static_cast<std::uint8_t>(x * 255 / size),
                                     static_cast<std::uint8_t>(y * 255 / size), 128));
    return image;
}

} // namespace zk::bench
