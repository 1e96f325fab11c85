#pragma once

#include <zk/Config.hpp>
#include <zk/BlendMode.hpp>
#include <zk/Color.hpp>
#include <zk/NonCopyable.hpp>
#include <zk/PrimitiveType.hpp>
#include <zk/Rect.hpp>
#include <zk/RenderStates.hpp>
#include <zk/Vector2.hpp>
#include <zk/Vertex.hpp>
#include <zk/View.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zk
{

class Drawable;

/// The base of everything that can be drawn into (a render window or texture). It turns draw
/// calls into fixed-function OpenGL on the target's own context, remembers the GL state it set
/// last so that repeated draws change nothing needlessly, and maps between window pixels and
/// world coordinates through its views.
///
/// Consecutive draws of sprites, shapes and of up to four vertices that share their texture,
/// shader and blend mode are transformed on the processor and collected into one batch, sent to
/// OpenGL as one indexed draw. The batch is sent before anything could see or change what it
/// depends on: a draw with other states or of other kinds, clear, display, a capture, setView,
/// pushGLStates, popGLStates, resetGLStates, flush, the activation or release of any context on
/// the thread (setActive), and any change to a texture or shader (they make a context current
/// first). The picture is the same as without batching, which setBatchingEnabled turns off.
/// OpenGL calls of your own into the target come after setActive(true), flush or pushGLStates.
class ZK_GRAPHICS_API RenderTarget : NonCopyable
{
public:
    /// Destroys the target; draws still waiting in its batch are dropped with it.
    virtual ~RenderTarget();

    /// The size of the drawable area in pixels.
    /// \return The size.
    virtual Vector2u getSize() const = 0;

    /// Makes the target's context current on the calling thread (or releases it); false on
    /// failure.
    /// \param active True to make it current, false to release it.
    /// \return True on success, false on failure.
    virtual bool activate(bool active) = 0;

    /// Fills the whole target with the colour (whatever the view).
    /// \param color The colour.
    void clear(const Color& color = Color(0, 0, 0, 255));

    /// Uses the view for the following draws.
    /// \param view The view, copied.
    void setView(const View& view);
    /// The view the following draws use.
    /// \return The view.
    const View& getView() const { return m_view; }

    /// The view showing the target at the size it had when it was created (a window) or
    /// made (a render texture), one world unit per pixel. It does not follow a resize: after
    /// a window is resized, this view (and a view copied from it) stretches the creation size
    /// over the new one. To show the new size pixel for pixel instead, set a view of it on
    /// each Event::SizeChanged:
    /// \code
    /// window.setView(zk::View(zk::FloatRect(0.f, 0.f, float(event.size.width),
    ///                                       float(event.size.height))));
    /// \endcode
    /// \return The default view.
    const View& getDefaultView() const { return m_defaultView; }

    /// The part of the target, in whole pixels, that the view's viewport covers.
    /// \param view The view.
    /// \return The part covered, in pixels.
    IntRect getViewport(const View& view) const;

    /// A window pixel in world coordinates, through the current or the given view.
    /// \param point The pixel.
    /// \return The point in world coordinates.
    Vector2f mapPixelToCoords(const Vector2i& point) const;
    /// A window pixel in world coordinates, through the given view.
    /// \param point The pixel.
    /// \param view The view.
    /// \return The point in world coordinates.
    Vector2f mapPixelToCoords(const Vector2i& point, const View& view) const;

    /// World coordinates as a window pixel, through the current or the given view.
    /// \param point The point in world coordinates.
    /// \return The pixel.
    Vector2i mapCoordsToPixel(const Vector2f& point) const;
    /// World coordinates as a window pixel, through the given view.
    /// \param point The point in world coordinates.
    /// \param view The view.
    /// \return The pixel.
    Vector2i mapCoordsToPixel(const Vector2f& point, const View& view) const;

    /// Lets the drawable draw itself with a copy of the states.
    /// \param drawable The object drawn.
    /// \param states The states of the draw.
    void draw(const Drawable& drawable, const RenderStates& states = RenderStates::Default);

    /// Draws the vertices as primitives of the type; nothing for none or null.
    /// \param vertices The vertices, or null.
    /// \param count The number of vertices.
    /// \param type The kind of primitive they form.
    /// \param states The states of the draw.
    void draw(const Vertex* vertices, std::uint64_t count, PrimitiveType type,
              const RenderStates& states = RenderStates::Default);

    /// Sends the draws waiting in the target's batch to OpenGL.
    void flush();

    /// Turns the collecting of draws into batches on or off (it is on from the start); off,
    /// every draw is its own OpenGL draw call, as when debugging.
    /// \param enabled Whether draws are batched.
    void setBatchingEnabled(bool enabled);

    /// Whether draws are batched.
    /// \return True when they are.
    bool isBatchingEnabled() const { return m_batchingEnabled; }

    /// Saves the OpenGL state (attributes and the three matrices), then resets it for drawing.
    void pushGLStates();

    /// Restores the state saved by pushGLStates; the next draw sets its states up afresh.
    void popGLStates();

    /// Sets up the OpenGL state the target draws with, forgetting what it set before. Call it
    /// after OpenGL calls of your own that were not bracketed by pushGLStates/popGLStates.
    void resetGLStates();

protected:
    /// Constructs the base; only derived classes can.
    RenderTarget() = default;

    /// Fits the views to the target; to be called once its context exists and its size is known.
    void initialize();

private:
    friend class Shape;
    friend class Sprite;
    friend class SpriteBatch;

    // What the target last did to the GL state of its context.
    struct GlStateCache
    {
        // The thread on which the target last made its context current, and the count of
        // context changes then: while the count stays, the context is still current there.
        bool activeRecorded = false;
        unsigned long activeThread = 0;
        std::uint64_t activeChanges = 0;
        bool statesReady = false;
        bool viewDirty = false;
        BlendMode appliedBlendMode;
        std::uint64_t boundTextureId = 0;
        bool texturing = false;
        bool smallBatchActive = false;
        Vertex smallBatch[4];
        // The arrays point at the batch's vertices and the model-view matrix is the identity.
        bool batchArraysActive = false;
    };

    // Draws waiting to be sent as one: their vertices, transformed, and the indices of their
    // triangles, with the states they share (applied when the batch began).
    struct Batch
    {
        // Room kept from batch to batch; the first vertexCount and indexCount are in use.
        std::vector<Vertex> vertices;
        std::vector<std::uint16_t> indices;
        std::size_t vertexCount = 0;
        std::size_t indexCount = 0;
        std::uint64_t textureId = 0;
        BlendMode blendMode;
        const Shader* shader = nullptr;
        // Where the arrays were pointed, and the thread the batch waits on.
        const Vertex* arrays = nullptr;
        unsigned long thread = 0;
    };

    // Activates the target's context unless its record shows it still current on this thread.
    bool ensureActive();

    // draw(vertices, count, type, states) with the given transform and texture in place of the
    // states' own: up to four vertices join the batch.
    void drawVertices(const Vertex* vertices, std::uint64_t count, PrimitiveType type,
                      const RenderStates& states, const Transform& transform,
                      const Texture* texture);

    // The same for vertices of any count that the target may transform on the processor
    // (sprites, shapes): they join the batch when their primitives can, beginning another one
    // when the states differ or it is full.
    void drawTransformed(const Vertex* vertices, std::uint64_t count, PrimitiveType type,
                         const RenderStates& states, const Transform& transform,
                         const Texture* texture);

    // One draw call of the vertices, after the batch.
    void drawNow(const Vertex* vertices, std::uint64_t count, PrimitiveType type,
                 const RenderStates& states, const Transform& transform, const Texture* texture);

    // Whether vertices of the type and count can join a batch.
    bool joinsBatch(PrimitiveType type, std::uint64_t count) const;

    // Makes the batch's room hold at least the counts of vertices and indices.
    void makeBatchRoom(std::size_t vertexCount, std::size_t indexCount);

    // Applies the states of a new batch and records it as waiting on this thread.
    void beginBatch(const RenderStates& states, const Texture* texture, std::uint64_t textureId);

    // Sends the batch, its context being current on this thread.
    void issueBatch();

    // Forgets the batch without drawing it.
    void dropBatch();

    // Records the target as the one whose batch may wait on the thread, in place of another.
    void markWaiting(unsigned long thread);

    // Sends the batch waiting on the calling thread, if any; what a context's activation,
    // release, destruction or use by a resource calls first.
    static void flushCallingThread();

    // Draws quads given by four corners each, in triangle-strip order, and six indices each
    // into their chunk of corners (see SpriteBatch).
    void drawQuads(const Vertex* vertices, const std::uint16_t* indices, std::size_t quadCount,
                   const RenderStates& states);

    // The view, blend mode, texture and shader of a draw, each set only where it differs.
    void applyStates(const RenderStates& states, const Texture* texture);

    void applyCurrentView();
    void applyBlendMode(const BlendMode& mode);
    void applyTransform(const Transform& transform);
    void applyTexture(const Texture* texture);
    void applyShader(const Shader* shader);

    View m_defaultView;
    View m_view;
    GlStateCache m_cache;
    Batch m_batch;
    bool m_batchingEnabled = true;
};

} // namespace zk
