#pragma once

#include <zk/priv/InternalApi.hpp>

#include <string>

// Reading the errors OpenGL records instead of returning them: an upload or allocation the
// driver cannot make (GL_OUT_OF_MEMORY, for one) only shows in glGetError afterwards.
namespace zk::priv
{

// The most errors clearGlErrors reads before giving up on a driver that keeps answering one.
constexpr int MaxStaleGlErrors = 16;

// The name of an OpenGL error code as the GL headers spell it ("GL_OUT_OF_MEMORY"); a code
// without a name as its hexadecimal value ("0x1234").
ZK_GRAPHICS_INTERNAL std::string glErrorName(unsigned int error);

// Whether `error`, what glGetError answered after an operation, is GL_NO_ERROR; otherwise
// writes "<failure>, OpenGL reported <name>" to err().
ZK_GRAPHICS_INTERNAL bool checkGlError(unsigned int error, const std::string& failure);

// Writes "<failure>, OpenGL gave no <object> (<name of error>)" to err(), for a call that
// should have made an object (a texture name, a shader object) and gave 0.
ZK_GRAPHICS_INTERNAL void reportNoGlObject(unsigned int error, const std::string& failure,
                                           const char* object);

// Reads and drops the errors recorded in the current context so far, so that the glGetError
// after the next operation answers for that operation alone.
ZK_GRAPHICS_INTERNAL void clearGlErrors();

} // namespace zk::priv
