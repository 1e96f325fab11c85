#pragma once

#include "gl/GLExtensions.hpp"

#include <zk/Vertex.hpp>

#include <cstddef>

namespace zk::priv
{

// Points the vertex arrays at interleaved vertices.
inline void pointArraysAt(const Vertex* vertices)
{
    const char* base = reinterpret_cast<const char*>(vertices);
    glVertexPointer(2, GL_FLOAT, sizeof(Vertex), base + offsetof(Vertex, position));
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Vertex), base + offsetof(Vertex, color));
    glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), base + offsetof(Vertex, texCoords));
}

} // namespace zk::priv
