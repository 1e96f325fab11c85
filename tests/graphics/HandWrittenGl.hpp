#pragma once

#include <zk/Texture.hpp>
#include <zk/Vertex.hpp>

#include <windows.h>

#include <GL/gl.h>

// The state a hand-written OpenGL 1.1 program of the drawing benchmarks sets once: pixel
// projection over the window, the texture in texel coordinates (or no texture), alpha blending
// and the client arrays on `vertices`, in the library's vertex layout.
namespace zk::bench
{

inline void pointHandWrittenArrays(const void* vertices)
{
    const char* base = static_cast<const char*>(vertices);
    glVertexPointer(2, GL_FLOAT, sizeof(zk::Vertex), base);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(zk::Vertex), base + 8);
    glTexCoordPointer(2, GL_FLOAT, sizeof(zk::Vertex), base + 12);
}

inline void setUpHandWritten(const zk::Texture* texture, const zk::Vertex* vertices,
                             unsigned int width, unsigned int height)
{
    glViewport(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, width, height, 0, -1, 1);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    if (texture)
        glScalef(1.f / static_cast<float>(texture->getSize().x),
                 1.f / static_cast<float>(texture->getSize().y), 1.f);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    if (texture)
    {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture->getNativeHandle());
    }
    else
    {
        glDisable(GL_TEXTURE_2D);
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    pointHandWrittenArrays(vertices);
}

} // namespace zk::bench
