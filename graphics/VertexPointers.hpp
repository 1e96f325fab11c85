#pragma once

#include "gl/GLExtensions.hpp"

#include <zk/Vertex.hpp>

#include <cstddef>

namespace zk::priv
{

// Points the vertex arrays at interleaved vertices. Vertices reach the driver from client
// arrays, which every OpenGL 1.1 driver takes: streamed through a buffer object instead (its
// storage orphaned and filled every frame, as OpenGL 1.5 allows), draw-benchmark's
// hand-written 10 000 turned 4 px quads ran at 0.94-1.03x of the same program with client
// arrays on llvmpipe over eleven runs (median 1.00x), so a buffer object would not pay here.
inline void pointArraysAt(const Vertex* vertices)
{
    const char* base = reinterpret_cast<const char*>(vertices);
    glVertexPointer(2, GL_FLOAT, sizeof(Vertex), base + offsetof(Vertex, position));
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Vertex), base + offsetof(Vertex, color));
    glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), base + offsetof(Vertex, texCoords));
}

} // namespace zk::priv
