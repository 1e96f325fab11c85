/*
 * Draws vertices through OpenGL and remembers in m_cache what was last set there, so that
 * applyStates sends just what differs. A draw makes the target's context current through
 * ensureActive, sends the waiting batch, rebuilds the basic states where statesReady is down,
 * applies its own states and only then issues its vertices. Draws of up to four vertices go by way
 * of drawTransformed, which may leave them waiting in the batch. Since a waiting batch relies on
 * the state already set in OpenGL, whatever changes that state or the picture has to send the
 * batch first.
 */
#include <zk/RenderTarget.hpp>

#include "gl/GLExtensions.hpp"
#include <zk/priv/ContextChanges.hpp>

#include <zk/Drawable.hpp>
#include <zk/Err.hpp>
#include <zk/Shader.hpp>
#include <zk/Texture.hpp>

#include <windows.h>

#include "QuadIndices.hpp"
#include "VertexPointers.hpp"

#include <algorithm>
#include <cstddef>

namespace zk
{
namespace
{

// The OpenGL blend factor of each BlendMode::Factor, in enumerator order.
GLenum factorToGl(BlendMode::Factor factor)
{
    switch (factor)
    {
    case BlendMode::Zero:
        return GL_ZERO;
    case BlendMode::One:
        return GL_ONE;
    case BlendMode::SrcColor:
        return GL_SRC_COLOR;
    case BlendMode::OneMinusSrcColor:
        return GL_ONE_MINUS_SRC_COLOR;
    case BlendMode::DstColor:
        return GL_DST_COLOR;
    case BlendMode::OneMinusDstColor:
        return GL_ONE_MINUS_DST_COLOR;
    case BlendMode::SrcAlpha:
        return GL_SRC_ALPHA;
    case BlendMode::OneMinusSrcAlpha:
        return GL_ONE_MINUS_SRC_ALPHA;
    case BlendMode::DstAlpha:
        return GL_DST_ALPHA;
    case BlendMode::OneMinusDstAlpha:
        return GL_ONE_MINUS_DST_ALPHA;
    }
    // A value without a case above counts as Zero.
    return GL_ZERO;
}

// Every value other than Subtract is treated as addition.
GLenum equationToGl(BlendMode::Equation equation)
{
    return equation == BlendMode::Subtract ? GL_FUNC_SUBTRACT_EXT : GL_FUNC_ADD_EXT;
}

// The OpenGL primitive of each PrimitiveType, in enumerator order.
GLenum primitiveToGl(PrimitiveType type)
{
    static const GLenum modes[] = {GL_POINTS,         GL_LINES,        GL_LINE_STRIP, GL_TRIANGLES,
                                   GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN, GL_QUADS};
    // The enumerator's value is the index, so a new PrimitiveType needs its entry at the matching
    // position.
    return modes[static_cast<int>(type)];
}

} // namespace

// The waiting batch goes out before the clear: sent later, its triangles would appear on top of
// the cleared picture.
void RenderTarget::clear(const Color& color)
{
    // The bound texture stays: glClear does not use it, and the next draw of the same texture
    // need not bind it again.
    flush();
    // With an empty batch flush returns without activating, so the context still has to be made
    // current here.
    if (!ensureActive())
        return;

    glClearColor(color.r / 255.f, color.g / 255.f, color.b / 255.f, color.a / 255.f);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Batched vertices carry their transform but not the view, which OpenGL applies when they are
// sent; the batch therefore goes out while the old view is still loaded. The new view reaches
// OpenGL at the next applyStates.
void RenderTarget::setView(const View& view)
{
    flush();
    m_view = view;
    m_cache.viewDirty = true;
}

// The view holds its viewport as fractions of the target's size, measured from the top left.
// Adding a half before the cast rounds to the nearest pixel: a fraction of 0.333 of 800 pixels is
// 266.4, then 266.9, and gives 266.
IntRect RenderTarget::getViewport(const View& view) const
{
    const float width = static_cast<float>(getSize().x);
    const float height = static_cast<float>(getSize().y);
    const FloatRect& viewport = view.getViewport();
    return IntRect(static_cast<int>(width * viewport.left + 0.5f),
                   static_cast<int>(height * viewport.top + 0.5f),
                   static_cast<int>(width * viewport.width + 0.5f),
                   static_cast<int>(height * viewport.height + 0.5f));
}

Vector2f RenderTarget::mapPixelToCoords(const Vector2i& point) const
{
    return mapPixelToCoords(point, m_view);
}

// Takes the pixel to the range -1 to 1 within the viewport, with y turned to point up, then undoes
// the view's transform. In a viewport of 800x600 at the origin, pixel (400, 150) becomes (0, 0.5).
// The viewport's sides are divisors, so neither may round to zero pixels.
Vector2f RenderTarget::mapPixelToCoords(const Vector2i& point, const View& view) const
{
    const IntRect viewport = getViewport(view);
    const Vector2f normalized(2.f * static_cast<float>(point.x - viewport.left) /
                                      static_cast<float>(viewport.width) -
                                  1.f,
                              1.f - 2.f * static_cast<float>(point.y - viewport.top) /
                                        static_cast<float>(viewport.height));
    return view.getInverseTransform().transformPoint(normalized);
}

Vector2i RenderTarget::mapCoordsToPixel(const Vector2f& point) const
{
    return mapCoordsToPixel(point, m_view);
}

// The reverse of mapPixelToCoords: in an 800x600 viewport at the origin, a normalized (0, 0.5)
// gives pixel (400, 150). The casts drop the fraction, so 150.9 is still pixel 150.
Vector2i RenderTarget::mapCoordsToPixel(const Vector2f& point, const View& view) const
{
    const Vector2f normalized = view.getTransform().transformPoint(point);
    const IntRect viewport = getViewport(view);
    return Vector2i(
        static_cast<int>((1.f + normalized.x) * 0.5f * static_cast<float>(viewport.width) +
                         static_cast<float>(viewport.left)),
        static_cast<int>((1.f - normalized.y) * 0.5f * static_cast<float>(viewport.height) +
                         static_cast<float>(viewport.top)));
}

void RenderTarget::draw(const Drawable& drawable, const RenderStates& states)
{
    drawable.drawTo(*this, states);
}

void RenderTarget::draw(const Vertex* vertices, std::uint64_t count, PrimitiveType type,
                        const RenderStates& states)
{
    // The transform and texture are passed separately, and the functions behind this call use
    // those arguments in place of the members of states.
    drawVertices(vertices, count, type, states, states.transform, states.texture);
}

// Skips activate while the last success still holds: same calling thread and no context change
// counted since. A failure is recorded as false, so the next call tries again.
bool RenderTarget::ensureActive()
{
    const unsigned long thread = GetCurrentThreadId();
    if (m_cache.activeRecorded && m_cache.activeThread == thread &&
        m_cache.activeChanges == priv::getContextChangeCount())
        return true;

    m_cache.activeRecorded = activate(true);
    m_cache.activeThread = thread;
    // Read after activate, so that a change counted during the activation itself does not force
    // another one at the next call.
    m_cache.activeChanges = priv::getContextChangeCount();
    // A batch left waiting by another thread goes first, now that its context is current here.
    if (m_cache.activeRecorded && m_batch.thread != thread)
        issueBatch();
    return m_cache.activeRecorded;
}

void RenderTarget::drawVertices(const Vertex* vertices, std::uint64_t count, PrimitiveType type,
                                const RenderStates& states, const Transform& transform,
                                const Texture* texture)
{
    // drawTransformed checks for null and zero itself; the larger draws are checked here.
    if (count <= 4)
        drawTransformed(vertices, count, type, states, transform, texture);
    else if (vertices)
        drawNow(vertices, count, type, states, transform, texture);
}

// Draws at once, outside the batch. The batch is sent before any state changes, which keeps
// earlier draws underneath and under their own states.
void RenderTarget::drawNow(const Vertex* vertices, std::uint64_t count, PrimitiveType type,
                           const RenderStates& states, const Transform& transform,
                           const Texture* texture)
{
    if (!ensureActive())
        return;
    issueBatch();

    // Has to precede the tests of smallBatchActive: the reset lowers that flag, so the identity
    // matrix and the array pointers are then set again.
    if (!m_cache.statesReady)
        resetGLStates();

    // Up to four vertices are transformed here, into the cache, which the arrays keep
    // pointing at; larger batches go through the model-view matrix.
    const bool small = count <= 4;
    if (small)
    {
        for (std::uint64_t i = 0; i < count; ++i)
        {
            Vertex& cached = m_cache.smallBatch[i];
            cached.position = transform.transformPoint(vertices[i].position);
            cached.color = vertices[i].color;
            cached.texCoords = vertices[i].texCoords;
        }
        // While smallBatchActive is up, the identity matrix is loaded and the arrays point at
        // smallBatch, so a run of small draws repeats neither step.
        if (!m_cache.smallBatchActive)
            applyTransform(Transform::Identity);
    }
    else
    {
        applyTransform(transform);
    }

    applyStates(states, texture);

    if (!small)
        priv::pointArraysAt(vertices);
    else if (!m_cache.smallBatchActive)
        priv::pointArraysAt(m_cache.smallBatch);

    // Client arrays are read before this call returns, so the caller's vertices need not outlive
    // the draw.
    glDrawArrays(primitiveToGl(type), 0, static_cast<GLsizei>(count));

    // applyStates binds a shader but never removes one, so each draw that used one unbinds it;
    // otherwise the next draw without a shader would inherit it.
    if (states.shader)
        applyShader(nullptr);

    m_cache.smallBatchActive = small;
    m_cache.batchArraysActive = false;
}

// Draws quads of four vertices and six indices each, straight from the caller's arrays and with
// the transform left to the model-view matrix. The indices of each chunk count from that chunk's
// first vertex, not from the start of the array.
void RenderTarget::drawQuads(const Vertex* vertices, const std::uint16_t* indices,
                             std::size_t quadCount, const RenderStates& states)
{
    if (quadCount == 0 || !vertices || !indices)
        return;
    if (!ensureActive())
        return;
    issueBatch();

    if (!m_cache.statesReady)
        resetGLStates();
    applyTransform(states.transform);
    applyStates(states, states.texture);

    // 20000 quads take two rounds: 16384, then 3616 starting at vertex 65536 and index 98304.
    for (std::size_t first = 0; first < quadCount; first += priv::QuadsPerChunk)
    {
        const std::size_t quads = std::min(priv::QuadsPerChunk, quadCount - first);
        priv::pointArraysAt(vertices + first * 4);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_SHORT,
                       indices + first * 6);
    }

    if (states.shader)
        applyShader(nullptr);
    // The matrix and array pointers now belong to this call, so the next small draw or batch must
    // set both again.
    m_cache.smallBatchActive = false;
    m_cache.batchArraysActive = false;
}

void RenderTarget::applyStates(const RenderStates& states, const Texture* texture)
{
    if (m_cache.viewDirty)
        applyCurrentView();

    if (states.blendMode != m_cache.appliedBlendMode)
        applyBlendMode(states.blendMode);

    // Textures are compared by identity rather than by address, with 0 for none, so one whose
    // identity has changed is bound again.
    const std::uint64_t textureId = texture ? texture->getCacheId() : 0;
    if (textureId != m_cache.boundTextureId)
        applyTexture(texture);

    if (states.shader)
        applyShader(states.shader);
}

// Saves the OpenGL state for popGLStates to bring back, then sets up the state drawing needs.
// Matrix contents are not part of the attribute stacks, hence the three separate pushes. The
// projection and texture stacks may be only two deep, so do not count on nesting these calls.
void RenderTarget::pushGLStates()
{
    flush();
    if (activate(true))
    {
        glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glMatrixMode(GL_TEXTURE);
        glPushMatrix();
    }
    resetGLStates();
}

void RenderTarget::popGLStates()
{
    flush();
    if (!activate(true))
        return;

    // The matrices are popped first because each needs its own glMatrixMode; glPopAttrib then
    // restores the matrix mode saved by the push.
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();

    // The restored state is the one from before the push, which the cache no longer
    // describes (the push reset it): set everything up again at the next draw.
    m_cache.statesReady = false;
}

// Brings OpenGL to the state the cache describes, whatever was set before. The draw functions call
// it when statesReady is down, having already sent the batch, so flush finds nothing to do then.
void RenderTarget::resetGLStates()
{
    flush();
    const bool shadersAvailable = Shader::isAvailable();

    if (!activate(true))
        return;

    priv::ensureExtensionsInit();

    // The server and client sides each select a texture unit of their own; both must be on unit
    // zero for the texture and its coordinates to meet.
    if (zkogl_ext_ARB_multitexture)
    {
        glClientActiveTextureARB(GL_TEXTURE0_ARB);
        glActiveTextureARB(GL_TEXTURE0_ARB);
    }

    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_ALPHA_TEST);
    glEnable(GL_TEXTURE_2D);
    // Recorded as on so that applyTexture(nullptr) below sees a difference and really turns
    // texturing off.
    m_cache.texturing = true;
    glEnable(GL_BLEND);
    // applyTransform loads into whichever matrix is selected, so model-view has to stay selected
    // between draws.
    glMatrixMode(GL_MODELVIEW);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    m_cache.statesReady = true;

    // Called directly, past the comparisons in applyStates, because the cache cannot be relied on
    // here; the blend mode and texture are recorded again as they are set.
    applyBlendMode(BlendAlpha);
    applyTransform(Transform::Identity);
    applyTexture(nullptr);
    if (shadersAvailable)
        applyShader(nullptr);

    m_cache.smallBatchActive = false;
    m_cache.batchArraysActive = false;
    m_cache.viewDirty = true;
}

// Needs the final size, so RenderTexture::create calls it last. The default view maps one unit to
// one pixel. With both flags down, the next draw activates the context and runs resetGLStates,
// which also marks the view for loading.
void RenderTarget::initialize()
{
    const Vector2u size = getSize();
    m_defaultView.reset(
        FloatRect(0.f, 0.f, static_cast<float>(size.x), static_cast<float>(size.y)));
    m_view = m_defaultView;
    m_cache.statesReady = false;
    m_cache.activeRecorded = false;
}

void RenderTarget::applyCurrentView()
{
    const IntRect viewport = getViewport(m_view);
    // OpenGL measures the viewport from the bottom edge: in a target 600 high, one 150 high at the
    // top starts at 600 - (0 + 150) = 450.
    const int top = static_cast<int>(getSize().y) - (viewport.top + viewport.height);
    glViewport(viewport.left, top, viewport.width, viewport.height);

    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(m_view.getTransform().getMatrix());
    glMatrixMode(GL_MODELVIEW);

    m_cache.viewDirty = false;
}

void RenderTarget::applyBlendMode(const BlendMode& mode)
{
    if (zkogl_ext_EXT_blend_func_separate)
    {
        glBlendFuncSeparateEXT(factorToGl(mode.colorSrcFactor), factorToGl(mode.colorDstFactor),
                               factorToGl(mode.alphaSrcFactor), factorToGl(mode.alphaDstFactor));
    }
    else
    {
        // Without the extension, the colour factors apply to alpha as well.
        glBlendFunc(factorToGl(mode.colorSrcFactor), factorToGl(mode.colorDstFactor));
    }

    if (zkogl_ext_EXT_blend_minmax && zkogl_ext_EXT_blend_subtract)
    {
        if (zkogl_ext_EXT_blend_equation_separate)
            glBlendEquationSeparateEXT(equationToGl(mode.colorEquation),
                                       equationToGl(mode.alphaEquation));
        else
            glBlendEquationEXT(equationToGl(mode.colorEquation));
    }
    else if (mode.colorEquation != BlendMode::Add || mode.alphaEquation != BlendMode::Add)
    {
        // Shared by all targets, so the message appears once in the process.
        static bool warned = false;
        if (!warned)
        {
            err() << "OpenGL extension EXT_blend_minmax and/or EXT_blend_subtract unavailable"
                  << std::endl;
            err() << "Selecting a blend equation not possible" << std::endl;
            err() << "Ensure that hardware acceleration is enabled if available" << std::endl;
            warned = true;
        }
    }

    // Recorded even where the driver could not follow it in full, so the same mode is not sent
    // again at every draw.
    m_cache.appliedBlendMode = mode;
}

void RenderTarget::applyTransform(const Transform& transform)
{
    glLoadMatrixf(transform.getMatrix());
}

void RenderTarget::applyTexture(const Texture* texture)
{
    Texture::bind(texture, Texture::PixelCoordinates);
    m_cache.boundTextureId = texture ? texture->getCacheId() : 0;
    // Without a texture, texturing is off, so that the driver does not sample texture zero
    // (an incomplete texture, which leaves the colours as they are) for every pixel.
    const bool texturing = texture != nullptr;
    if (texturing != m_cache.texturing)
    {
        if (texturing)
            glEnable(GL_TEXTURE_2D);
        else
            glDisable(GL_TEXTURE_2D);
        m_cache.texturing = texturing;
    }
}

void RenderTarget::applyShader(const Shader* shader)
{
    Shader::bind(shader);
}

} // namespace zk
