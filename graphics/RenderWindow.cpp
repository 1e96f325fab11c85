/*
 * Joins a window with a render target: creating the window triggers onCreate, which sets up the
 * drawing side, and a resize hands the current view back to it. activate and getSize forward to
 * Window. capture reads the framebuffer back into an Image.
 */
#include <zk/RenderWindow.hpp>

#include "gl/GLErrors.hpp"
#include "gl/GLExtensions.hpp"

#include <vector>

namespace zk
{

RenderWindow::RenderWindow() = default;

RenderWindow::RenderWindow(VideoMode mode, const String& title, unsigned int style,
                           const ContextSettings& settings)
{
    // Created here rather than by the base constructor, so that onCreate reaches this class.
    Window::create(mode, title, style, settings);
}

RenderWindow::RenderWindow(WindowHandle handle, const ContextSettings& settings)
{
    Window::create(handle, settings);
}

RenderWindow::~RenderWindow() = default;

Vector2u RenderWindow::getSize() const
{
    return Window::getSize();
}

bool RenderWindow::activate(bool active)
{
    return setActive(active);
}

Image RenderWindow::capture() const
{
    Image image;
    // Pixels are read from the current context, so without activation the result is an empty
    // image.
    if (!setActive(true))
        return image;

    const Vector2u size = getSize();
    const std::size_t rowBytes = static_cast<std::size_t>(size.x) * 4;
    std::vector<unsigned char> pixels(rowBytes * size.y, 0);

    // OpenGL counts rows from the bottom: read them one by one into top-down order.
    priv::clearGlErrors();
    for (unsigned int row = 0; row < size.y; ++row)
    {
        // In a window 600 high, row 0 of the image reads y = 599 and row 599 reads y = 0.
        const GLint y = static_cast<GLint>(size.y - 1 - row);
        glReadPixels(0, y, static_cast<GLsizei>(size.x), 1, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels.data() + row * rowBytes);
    }
    if (!priv::checkGlError(glGetError(), "Failed to capture window"))
        return image;

    image.create(size.x, size.y, pixels.data());
    return image;
}

void RenderWindow::onCreate()
{
    RenderTarget::initialize();
}

void RenderWindow::onResize()
{
    setView(getView());
}

} // namespace zk
