#include "window/GlDriver.hpp"

#include "window/GlContext.hpp"

#include <windows.h>

#include <GL/gl.h>

#include <cstring>

namespace zk::priv
{

namespace
{

using GetStringiFunction = const GLubyte*(APIENTRY*)(GLenum, GLuint);

} // namespace

int CurrentGlDriver::getInteger(unsigned int name)
{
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

std::vector<std::string> splitExtensionList(const char* list)
{
    std::vector<std::string> names;
    if (!list)
        return names;

    const char* position = list;
    while (*position != '\0')
    {
        const char* space = std::strchr(position, ' ');
        const char* end = space ? space : position + std::strlen(position);
        const std::size_t length = static_cast<std::size_t>(end - position);
        if (length > MaxExtensionNameLength)
            break;
        if (length > 0)
            names.emplace_back(position, length);
        if (!space)
            break;
        position = space + 1;
    }
    return names;
}

namespace
{

bool isDigit(char character)
{
    return character >= '0' && character <= '9';
}

// The decimal value of the digits in [begin, end), saturating instead of overflowing.
int readDigits(const char* begin, const char* end)
{
    int value = 0;
    for (const char* digit = begin; digit != end; ++digit)
    {
        if (value < 100000000)
            value = value * 10 + (*digit - '0');
    }
    return value;
}

} // namespace

bool parseVersionString(const char* text, int& major, int& minor)
{
    major = 0;
    minor = 0;
    if (!text)
        return false;

    const char* dot = std::strchr(text, '.');
    if (!dot)
        return false;

    const char* majorBegin = dot;
    while (majorBegin != text && isDigit(majorBegin[-1]))
        --majorBegin;
    const char* minorEnd = dot + 1;
    while (isDigit(*minorEnd))
        ++minorEnd;

    major = readDigits(majorBegin, dot);
    minor = readDigits(dot + 1, minorEnd);
    return true;
}

} // namespace zk::priv
