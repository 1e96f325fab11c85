/*
 * Queries the 2D texture binding on construction and rebinds that texture on destruction, so the
 * same context must be current both times.
 */
#include "TextureSaver.hpp"

#include <windows.h>

#include <GL/gl.h>

namespace zk::priv
{

TextureSaver::TextureSaver() : m_textureBinding(0)
{
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &m_textureBinding);
}

TextureSaver::~TextureSaver()
{
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(m_textureBinding));
}

} // namespace zk::priv
