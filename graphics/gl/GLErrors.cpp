/*
 * Turns the error codes OpenGL records into names and into messages on err(). The two reporting
 * functions take a code the caller has already read, so only clearGlErrors touches the context's
 * error state.
 */
#include "gl/GLErrors.hpp"

#include <zk/Err.hpp>

#include <windows.h>

#include <GL/gl.h>

#include <cstdio>
#include <ostream>

namespace zk::priv
{

std::string glErrorName(unsigned int error)
{
    switch (error)
    {
    case GL_NO_ERROR:
        return "GL_NO_ERROR";
    case GL_INVALID_ENUM:
        return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE:
        return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION:
        return "GL_INVALID_OPERATION";
    case GL_STACK_OVERFLOW:
        return "GL_STACK_OVERFLOW";
    case GL_STACK_UNDERFLOW:
        return "GL_STACK_UNDERFLOW";
    case GL_OUT_OF_MEMORY:
        return "GL_OUT_OF_MEMORY";
    // Written as a number because the Windows gl.h stops at OpenGL 1.1, which has no name for it.
    case 0x0506:
        return "GL_INVALID_FRAMEBUFFER_OPERATION";
    default:
        break;
    }
    // An unsigned int gives at most eight digits, so prefix, digits and terminator take 11 of the
    // 16 bytes.
    char hexadecimal[16] = {};
    std::snprintf(hexadecimal, sizeof(hexadecimal), "0x%04X", error);
    return hexadecimal;
}

bool checkGlError(unsigned int error, const std::string& failure)
{
    if (error == GL_NO_ERROR)
        return true;
    err() << failure << ", OpenGL reported " << glErrorName(error) << std::endl;
    return false;
}

void reportNoGlObject(unsigned int error, const std::string& failure, const char* object)
{
    err() << failure << ", OpenGL gave no " << object << " (" << glErrorName(error) << ")"
          << std::endl;
}

void clearGlErrors()
{
    // The bound is tested first, so glGetError is called at most 16 times.
    for (int read = 0; read < MaxStaleGlErrors && glGetError() != GL_NO_ERROR; ++read)
    {
    }
}

} // namespace zk::priv
