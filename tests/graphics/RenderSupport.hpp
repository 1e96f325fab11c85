#pragma once

#include "support/GlTestState.hpp"

#include <zk/Color.hpp>
#include <zk/Image.hpp>
#include <zk/RenderWindow.hpp>
#include <zk/Texture.hpp>

#include <windows.h>

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Helpers of the drawing tests: borderless render windows, small textures, and colour
// comparisons with a tolerance for rounding in blending.

inline std::unique_ptr<zk::RenderWindow> makeRenderWindow(unsigned int width, unsigned int height)
{
    return std::make_unique<zk::RenderWindow>(zk::VideoMode(width, height, 32), "ZELK render test",
                                              zk::Style::None);
}

// A 2 x 2 texture: red top left, green top right, blue bottom left, white bottom right.
inline zk::Image quadrantImage()
{
    zk::Image image;
    image.create(2, 2, zk::Color::White);
    image.setPixel(0, 0, zk::Color::Red);
    image.setPixel(1, 0, zk::Color::Green);
    image.setPixel(0, 1, zk::Color::Blue);
    return image;
}

inline bool closeTo(const zk::Color& left, const zk::Color& right, int tolerance = 1)
{
    return std::abs(left.r - right.r) <= tolerance && std::abs(left.g - right.g) <= tolerance &&
           std::abs(left.b - right.b) <= tolerance && std::abs(left.a - right.a) <= tolerance;
}

// How many pixels of two pictures of the same size differ; every pixel of the larger one past
// the smaller one's size counts as different.
inline int differentPixels(const zk::Image& left, const zk::Image& right)
{
    const zk::Vector2u size = left.getSize();
    if (size != right.getSize())
        return static_cast<int>(std::max(size.x * size.y, right.getSize().x * right.getSize().y));
    int count = 0;
    for (unsigned int y = 0; y < size.y; ++y)
        for (unsigned int x = 0; x < size.x; ++x)
            count += left.getPixel(x, y) != right.getPixel(x, y);
    return count;
}

// A pixel of a picture and the colour it must have.
struct Probe
{
    unsigned int x;
    unsigned int y;
    zk::Color expected;
};

inline void expectPixels(const zk::Image& image, const std::vector<Probe>& probes,
                         const std::string& what)
{
    for (const Probe& probe : probes)
        EXPECT_EQ(image.getPixel(probe.x, probe.y), probe.expected)
            << what << " at " << probe.x << "," << probe.y;
}
