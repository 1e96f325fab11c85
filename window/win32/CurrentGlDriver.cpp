/*
 * Answers OpenGL queries by passing them to the context current on the calling thread. Functions
 * that opengl32 exports are called directly, while glGetStringi is looked up through GlContext on
 * first use.
 */
#include "window/GlContext.hpp"
#include "window/GlDriver.hpp"

#include <windows.h>

#include <GL/gl.h>

namespace zk::priv
{
namespace
{

using GetStringiFunction = const GLubyte*(APIENTRY*)(GLenum, GLuint);

} // namespace

void CurrentGlDriver::enable(unsigned int capability)
{
    glEnable(capability);
}

int CurrentGlDriver::getInteger(unsigned int name)
{
    // An erroring glGetIntegerv writes nothing, so the caller then gets 0.
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

unsigned int CurrentGlDriver::getError()
{
    return glGetError();
}

const char* CurrentGlDriver::getString(unsigned int name)
{
    return reinterpret_cast<const char*>(glGetString(name));
}

const char* CurrentGlDriver::getStringi(unsigned int name, unsigned int index)
{
    // A failed lookup is remembered too, so a missing function is searched for once.
    if (!m_lookedUp)
    {
        m_getStringi = getFunction("glGetStringi");
        m_lookedUp = true;
    }
    if (!m_getStringi)
        return nullptr;
    const auto getStringi = reinterpret_cast<GetStringiFunction>(m_getStringi);
    return reinterpret_cast<const char*>(getStringi(name, index));
}

GlDriver::Function CurrentGlDriver::getFunction(const char* name)
{
    return GlContext::getFunction(name);
}

} // namespace zk::priv
