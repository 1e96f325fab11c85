#pragma once

#include <zk/Config.hpp>
#include <zk/RenderTarget.hpp>
#include <zk/Texture.hpp>

#include <memory>

namespace zk
{

class Context;

/// A render target that draws into a texture, off-screen, through an OpenGL framebuffer
/// object. It is drawn into like a window (clear, draw, views and viewports), then display()
/// makes what was drawn the content of getTexture(), which sprites and shapes can show in any
/// window: the render texture has an OpenGL context of its own, sharing textures with every
/// other. The texture shows the drawing upright, top row first, like a window's capture.
///
/// Cleared to Color::Transparent and drawn into with alpha blending, the texture holds
/// premultiplied colours: draw it with BlendPremultipliedAlpha to composite it as if its
/// content had been drawn directly (BlendMode shows how); BlendAlpha would darken whatever is
/// half transparent.
///
/// Its context is current on one thread at a time: the thread that drew into it last keeps it
/// until it calls setActive(false) (or ends). Another thread that draws into it before that is
/// refused, with one message. Handing it over:
/// \code
/// // on the thread that has drawn into it
/// target.display();
/// target.setActive(false);
/// // then, on the other thread
/// target.clear();
/// target.draw(sprite);
/// target.display();
/// \endcode
/// A render texture left by a thread that ended can be drawn into and destroyed on any other.
class ZK_GRAPHICS_API RenderTexture : public RenderTarget
{
public:
    /// Nothing to draw into until create succeeds.
    RenderTexture();

    /// Deletes the framebuffer object, the texture and the context.
    ~RenderTexture() override;

    /// Makes (or remakes) the texture width x height pixels and the framebuffer drawing into
    /// it; false, with a message, for a zero dimension, a size above the driver's largest
    /// texture, a driver without framebuffer objects or a framebuffer the driver refuses.
    /// \param width The width in pixels.
    /// \param height The height in pixels.
    /// \return True on success, false on failure.
    bool create(unsigned int width, unsigned int height);

    /// Switches linear filtering of the texture on or off (nearest texel when off). It is off
    /// by default, as for a Texture.
    /// \param smooth True for linear filtering.
    void setSmooth(bool smooth);

    /// Whether the texture is filtered linearly; false until setSmooth(true).
    /// \return True when it is.
    bool isSmooth() const { return m_texture.isSmooth(); }

    /// Switches between repeating the texture and clamping its coordinates to the edges.
    /// \param repeated True to repeat, false to clamp.
    void setRepeated(bool repeated);

    /// Whether the texture repeats.
    /// \return True when it repeats.
    bool isRepeated() const { return m_texture.isRepeated(); }

    /// Makes the render texture's context current on the calling thread (or releases it, so
    /// that another thread can draw into it); false, with a message, before create has
    /// succeeded, and when the context is current on another thread (said once until an
    /// activation succeeds again).
    /// \param active True to make it current, false to release it.
    /// \return True on success, false on failure.
    bool setActive(bool active = true);

    /// Finishes the drawing since the last call: the texture then holds it, for any context.
    void display();

    /// The size of the texture drawn into; 0 x 0 before create has succeeded.
    /// \return The size.
    Vector2u getSize() const override;

    /// The same as setActive.
    /// \param active True to make it current, false to release it.
    /// \return True on success, false on failure.
    bool activate(bool active) override;

    /// The texture drawn into, valid while the render texture lives.
    /// \return The texture.
    const Texture& getTexture() const { return m_texture; }

private:
    void destroyFramebuffer();

    std::unique_ptr<Context> m_context;
    Texture m_texture;
    unsigned int m_framebuffer = 0;
    bool m_refusalReported = false;
};

} // namespace zk
