#pragma once

#include "support/GlTestState.hpp"

#include <zk/Color.hpp>
#include <zk/Image.hpp>
#include <zk/Window.hpp>

#include <windows.h>

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Helpers of the texture and shader tests: a borderless window to draw in, pictures with a
// different colour in every pixel, textured quads drawn with raw OpenGL, and pixel read-back.

// A picture whose every pixel tells its position: red 4x, green 4y, blue from both.
inline zk::Color patternColor(unsigned int x, unsigned int y)
{
    return zk::Color(static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 4),
                     static_cast<std::uint8_t>(255 - (x + y) % 256), 255);
}

inline zk::Image patternImage(unsigned int width, unsigned int height)
{
    zk::Image image;
    image.create(width, height);
    for (unsigned int y = 0; y < height; ++y)
        for (unsigned int x = 0; x < width; ++x)
            image.setPixel(x, y, patternColor(x, y));
    return image;
}

// The area of `image` as an image of its own.
inline zk::Image subImage(const zk::Image& image, int left, int top, int width, int height)
{
    zk::Image part;
    part.create(static_cast<unsigned int>(width), static_cast<unsigned int>(height));
    part.copy(image, 0, 0, zk::IntRect(left, top, width, height));
    return part;
}

inline std::array<float, 16> textureMatrixState()
{
    std::array<float, 16> matrix = {};
    glGetFloatv(GL_TEXTURE_MATRIX, matrix.data());
    return matrix;
}

inline GLint textureParameter(GLuint texture, GLenum name)
{
    GLint previous = integerState(GL_TEXTURE_BINDING_2D);
    GLint value = 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    return value;
}

// A borderless window of its own, with its context active, pixels 1:1 with the coordinates
// of drawQuad (x to the right, y down, from the top-left corner).
class DrawingWindow
{
public:
    DrawingWindow(unsigned int width, unsigned int height)
        : m_window(zk::VideoMode(width, height, 32), "ZELK texture test", zk::Style::None)
    {
        activate();
    }

    zk::Window& window() { return m_window; }

    // Activates the window's context and sets up pixel coordinates.
    void activate()
    {
        m_window.setActive(true);
        const zk::Vector2u size = m_window.getSize();
        glViewport(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y));
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, size.x, size.y, 0, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_BLEND);
    }

    void clear(const zk::Color& color)
    {
        glClearColor(color.r / 255.f, color.g / 255.f, color.b / 255.f, color.a / 255.f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // Fills the rectangle of the window with a colour, without texture.
    void fill(int left, int top, int width, int height, const zk::Color& color)
    {
        const GLint windowHeight = static_cast<GLint>(m_window.getSize().y);
        glEnable(GL_SCISSOR_TEST);
        glScissor(left, windowHeight - top - height, width, height);
        clear(color);
        glDisable(GL_SCISSOR_TEST);
    }

    // The pixel at (x, y) from the top-left corner, after finishing the drawing.
    zk::Color pixel(unsigned int x, unsigned int y)
    {
        glFinish();
        std::uint8_t rgba[4] = {};
        glReadPixels(static_cast<GLint>(x), static_cast<GLint>(m_window.getSize().y - 1 - y), 1, 1,
                     GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return zk::Color(rgba[0], rgba[1], rgba[2], rgba[3]);
    }

private:
    zk::Window m_window;
};

// Draws a quad over the window rectangle with the texture coordinates given for its corners,
// with whatever texture and texture matrix are bound.
inline void drawQuad(float left, float top, float right, float bottom, float s0, float t0, float s1,
                     float t1)
{
    glEnable(GL_TEXTURE_2D);
    glColor4f(1.f, 1.f, 1.f, 1.f);
    glBegin(GL_QUADS);
    glTexCoord2f(s0, t0);
    glVertex2f(left, top);
    glTexCoord2f(s1, t0);
    glVertex2f(right, top);
    glTexCoord2f(s1, t1);
    glVertex2f(right, bottom);
    glTexCoord2f(s0, t1);
    glVertex2f(left, bottom);
    glEnd();
    glDisable(GL_TEXTURE_2D);
}

// A folder of its own under the system's temporary folder, removed with the object.
class TemporaryFolder
{
public:
    explicit TemporaryFolder(const std::string& name)
        : m_path(std::filesystem::temp_directory_path() /
                 (name + "-" + std::to_string(GetCurrentProcessId())))
    {
        std::filesystem::create_directories(m_path);
    }

    ~TemporaryFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }

    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    std::string file(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};
