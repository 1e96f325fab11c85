#pragma once

#include <zk/Color.hpp>
#include <zk/Image.hpp>

#include <windows.h>

#include <GL/gl.h>

#include <cstddef>

// Whether the picture has the colour at (x, y); false when the point lies outside it.
inline bool hasPixel(const zk::Image& picture, unsigned int x, unsigned int y,
                     const zk::Color& color)
{
    return picture.getSize().x > x && picture.getSize().y > y && picture.getPixel(x, y) == color;
}

// The OpenGL errors pending on the current context, which are then cleared.
inline std::size_t takeGlErrors()
{
    std::size_t count = 0;
    while (glGetError() != GL_NO_ERROR)
        ++count;
    return count;
}
