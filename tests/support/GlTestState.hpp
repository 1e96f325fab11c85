#pragma once

#include <zk/Color.hpp>

#include <windows.h>

#include <GL/gl.h>

#include <ostream>

// What the OpenGL tests of every module print and read: colours as (r, g, b, a) in assertion
// messages, and one integer of the current context's state.

namespace zk
{
inline std::ostream& operator<<(std::ostream& stream, const Color& color)
{
    return stream << "(" << int(color.r) << ", " << int(color.g) << ", " << int(color.b) << ", "
                  << int(color.a) << ")";
}
} // namespace zk

// The first integer of the state: a query such as GL_VIEWPORT writes four, a matrix sixteen.
inline GLint integerState(GLenum name)
{
    GLint values[16] = {};
    glGetIntegerv(name, values);
    return values[0];
}
