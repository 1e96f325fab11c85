/*
 * Draws into a texture through a framebuffer object kept in a context of its own. create makes the
 * context, the texture and the framebuffer in that order, then initialize readies the drawing
 * side, which reaches the context through activate. A non-zero m_framebuffer marks the target as
 * usable, and setActive, getSize and destroyFramebuffer go by it. After drawing, display makes the
 * result available to other contexts.
 */
#include <zk/RenderTexture.hpp>

#include "gl/GLErrors.hpp"
#include "gl/GLExtensions.hpp"

#include <zk/Context.hpp>
#include <zk/Err.hpp>

#include <ios>
#include <ostream>

namespace zk
{

RenderTexture::RenderTexture() = default;

RenderTexture::~RenderTexture()
{
    // Done in the destructor's body, while m_context and m_texture still exist.
    destroyFramebuffer();
}

// May be called again: the old framebuffer goes and the context is kept. A refused size leaves the
// earlier target as it was, while a failure after destroyFramebuffer leaves none, so that getSize
// gives zero and setActive fails.
bool RenderTexture::create(unsigned int width, unsigned int height)
{
    if (width == 0 || height == 0)
    {
        err() << "Failed to create render texture, invalid size (" << width << "x" << height << ")"
              << std::endl;
        return false;
    }
    const unsigned int maximum = Texture::getMaximumSize();
    if (width > maximum || height > maximum)
    {
        err() << "Failed to create render texture, its size (" << width << "x" << height
              << ") is above the driver's largest texture (" << maximum << "x" << maximum << ")"
              << std::endl;
        return false;
    }

    destroyFramebuffer();
    if (!m_context)
        m_context = std::make_unique<Context>();
    if (!m_context->setActive(true))
    {
        err() << "Failed to create render texture, its context cannot be activated" << std::endl;
        return false;
    }

    // The extension flag tested next is filled in by this call, which needs the context made
    // current above.
    priv::ensureExtensionsInit();
    if (!zkogl_ext_EXT_framebuffer_object)
    {
        err() << "Failed to create render texture, the driver has no framebuffer objects"
              << std::endl;
        // The context has no use without framebuffer objects; a later create makes a new one.
        m_context.reset();
        return false;
    }

    if (!m_texture.create(width, height))
        return false;

    // Discards errors left by earlier calls, so that the checks below report only what happens
    // from here on.
    priv::clearGlErrors();
    GLuint framebuffer = 0;
    glGenFramebuffersEXT(1, &framebuffer);
    if (!framebuffer)
    {
        // Name 0 is the window's own framebuffer, which would pass every check below.
        priv::reportNoGlObject(glGetError(), "Failed to create render texture",
                               "framebuffer object");
        return false;
    }
    // Stored before the checks, since destroyFramebuffer finds the object to delete through this
    // member.
    m_framebuffer = framebuffer;
    // The binding stays in this context after create, so later drawing only has to make the
    // context current.
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D,
                              m_texture.getNativeHandle(), 0);
    if (!priv::checkGlError(glGetError(), "Failed to create render texture"))
    {
        destroyFramebuffer();
        return false;
    }

    // A driver may refuse a framebuffer without raising an error, so its status is asked for
    // separately.
    const GLenum status = glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);
    if (status != GL_FRAMEBUFFER_COMPLETE_EXT)
    {
        err() << "Failed to create render texture, the driver refuses its framebuffer (status 0x"
              << std::hex << status << std::dec << ")" << std::endl;
        destroyFramebuffer();
        return false;
    }

    m_texture.markDrawnByFramebuffer();
    // Comes after m_framebuffer is set, because getSize reports zero until then and the default
    // view would be empty.
    initialize();
    return true;
}

void RenderTexture::setSmooth(bool smooth)
{
    m_texture.setSmooth(smooth);
}

void RenderTexture::setRepeated(bool repeated)
{
    m_texture.setRepeated(repeated);
}

bool RenderTexture::setActive(bool active)
{
    if (!m_framebuffer)
    {
        err() << "Failed to activate render texture, it has not been created" << std::endl;
        return false;
    }
    if (m_context->setActive(active))
    {
        // A success allows the message again, so each new run of refusals is reported once.
        m_refusalReported = false;
        return true;
    }
    // Drawing calls activate before each piece of work: one message until it works again.
    if (!m_refusalReported)
    {
        m_refusalReported = true;
        err() << "Failed to activate render texture, its context is current on another thread "
                 "(release it there with setActive(false))"
              << std::endl;
    }
    return false;
}

void RenderTexture::display()
{
    if (!setActive(true))
        return;

    // Other contexts see the drawing once it is flushed, and bind the texture afresh when
    // its identity has changed.
    glFlush();
    m_texture.markDrawnByFramebuffer();
}

Vector2u RenderTexture::getSize() const
{
    return m_framebuffer ? m_texture.getSize() : Vector2u();
}

bool RenderTexture::activate(bool active)
{
    return setActive(active);
}

void RenderTexture::destroyFramebuffer()
{
    if (!m_framebuffer)
        return;

    // Framebuffer objects belong to the context they were made in.
    if (m_context->setActive(true))
    {
        const GLuint framebuffer = m_framebuffer;
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
        glDeleteFramebuffersEXT(1, &framebuffer);
    }
    else
    {
        err() << "Failed to delete render texture's framebuffer, its context cannot be activated"
              << std::endl;
    }
    // Cleared even when the deletion failed, so the target counts as not created and a second call
    // does nothing.
    m_framebuffer = 0;
}

} // namespace zk
