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

inline GLint integerState(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}
