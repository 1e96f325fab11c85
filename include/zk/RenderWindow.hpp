#pragma once

#include <zk/Config.hpp>
#include <zk/Image.hpp>
#include <zk/RenderTarget.hpp>
#include <zk/Window.hpp>

namespace zk
{

/// A window whose OpenGL context is drawn into with the graphics module: a new top-level
/// window, or one built on a native window the application owns (such as a child panel).
class ZK_GRAPHICS_API RenderWindow : public Window, public RenderTarget
{
public:
    /// No window yet; Window::create opens one.
    RenderWindow();

    /// A new native window; see Window::create.
    /// \param mode The client area's size, and the display's mode when fullscreen.
    /// \param title The title.
    /// \param style Style bits.
    /// \param settings What is asked of the context.
    RenderWindow(VideoMode mode, const String& title, unsigned int style = Style::Default,
                 const ContextSettings& settings = ContextSettings());

    /// Draws into the application's native window, which stays the application's.
    /// \param handle The native window.
    /// \param settings What is asked of the context.
    explicit RenderWindow(WindowHandle handle, const ContextSettings& settings = ContextSettings());

    /// Closes the window.
    ~RenderWindow() override;

    /// The client area's size in pixels, as the window last recorded it.
    /// \return The size.
    Vector2u getSize() const override;

    /// Makes the window's context current (or releases it); false on failure.
    /// \param active True to make it current, false to release it.
    /// \return True on success, false on failure.
    bool activate(bool active) override;

    /// A copy of the window's back buffer, top row first: what has been drawn since the last
    /// display(), which is not what the window shows. Call it after drawing a frame and
    /// before display(), which swaps the buffers (after the swap the back buffer's content is
    /// undefined). Empty when the context cannot be activated, and, with a message, when the
    /// driver cannot read the pixels.
    /// \return The picture, or an empty image.
    Image capture() const;

protected:
    /// Fits the views to the new window.
    void onCreate() override;

    /// Applies the same view to the new size at the next draw.
    void onResize() override;
};

} // namespace zk
