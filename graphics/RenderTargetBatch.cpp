#include <zk/RenderTarget.hpp>

#include "QuadIndices.hpp"
#include "VertexPointers.hpp"
#include "gl/GLExtensions.hpp"
#include <zk/priv/WaitingDraws.hpp>

#include <zk/Lock.hpp>
#include <zk/Mutex.hpp>
#include <zk/Texture.hpp>

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstddef>

// How draws are collected into a batch and when it is sent. The batch is sent, by issueBatch,
// from these places only: beginBatch (a draw with other states, or a full batch), drawNow and
// drawQuads (draws that do not join a batch), flush (clear, setView, pushGLStates,
// popGLStates, resetGLStates, setBatchingEnabled and the program itself call it), ensureActive
// (a batch left by another thread) and flushCallingThread (every activation, release,
// destruction and resource use of a context: display, capture, setActive, any thread's switch
// to another context, texture and shader changes, render textures drawn into). The target's
// destruction drops it.

namespace zk
{
namespace
{

// The targets whose batches may wait, each with the thread it waits on: one a thread at the
// most, since a batch waits only while its context stays current there. Made once and kept
// to the end of the process, as contexts may still be released while statics are destroyed.
struct WaitingTarget
{
    unsigned long thread;
    RenderTarget* target;
};

Mutex& waitingMutex()
{
    static Mutex* mutex = new Mutex;
    return *mutex;
}

std::vector<WaitingTarget>& waitingTargets()
{
    static std::vector<WaitingTarget>* targets = new std::vector<WaitingTarget>;
    return *targets;
}

// The batches holding draws, on all threads: while there are none, a context's activation
// asks nothing.
std::atomic<int> filledBatches{0};

// Room for this many vertices from the first batch on, so that the arrays rarely move.
constexpr std::size_t InitialBatchVertices = 4096;

} // namespace

RenderTarget::~RenderTarget()
{
    dropBatch();
    if (m_batch.thread == 0)
        return;
    Lock lock(waitingMutex());
    std::vector<WaitingTarget>& targets = waitingTargets();
    for (std::size_t i = 0; i < targets.size(); ++i)
        if (targets[i].target == this)
        {
            targets.erase(targets.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
}

void RenderTarget::flush()
{
    if (m_batch.indexCount == 0)
        return;
    // A batch left waiting by another thread is sent from this one, in the target's context.
    if (m_batch.thread != GetCurrentThreadId() && !ensureActive())
    {
        dropBatch();
        return;
    }
    issueBatch();
}

void RenderTarget::setBatchingEnabled(bool enabled)
{
    flush();
    m_batchingEnabled = enabled;
}

bool RenderTarget::joinsBatch(PrimitiveType type, std::uint64_t count) const
{
    return m_batchingEnabled && count >= 3 && count <= priv::VerticesPerChunk &&
           (type == PrimitiveType::Triangles || type == PrimitiveType::TriangleStrip ||
            type == PrimitiveType::TriangleFan);
}

// Sprites and shapes come here one at a time: joining the batch calls nothing but ensureActive.
void RenderTarget::drawTransformed(const Vertex* vertices, std::uint64_t count, PrimitiveType type,
                                   const RenderStates& states, const Transform& transform,
                                   const Texture* texture)
{
    if (count == 0 || !vertices)
        return;
    if (!joinsBatch(type, count))
    {
        drawNow(vertices, count, type, states, transform, texture);
        return;
    }
    if (!ensureActive())
        return;

    const std::uint64_t textureId = texture ? texture->getCacheId() : 0;
    const std::size_t vertexCount = static_cast<std::size_t>(count);
    if (m_batch.vertexCount == 0 || m_batch.vertexCount + vertexCount > priv::VerticesPerChunk ||
        textureId != m_batch.textureId || states.shader != m_batch.shader ||
        states.blendMode != m_batch.blendMode)
        beginBatch(states, texture, textureId);

    const bool separate = type == PrimitiveType::Triangles;
    const std::size_t triangles = separate ? vertexCount / 3 : vertexCount - 2;
    const std::size_t start = m_batch.vertexCount;
    const std::size_t at = m_batch.indexCount;
    if (start + vertexCount > m_batch.vertices.size() ||
        at + triangles * 3 > m_batch.indices.size())
        makeBatchRoom(start + vertexCount, at + triangles * 3);
    m_batch.vertexCount = start + vertexCount;
    m_batch.indexCount = at + triangles * 3;

    Vertex* out = m_batch.vertices.data() + start;
    for (std::size_t i = 0; i < vertexCount; ++i)
    {
        out[i].position = transform.transformPoint(vertices[i].position);
        out[i].color = vertices[i].color;
        out[i].texCoords = vertices[i].texCoords;
    }

    // The triangles in the vertex order the driver gives each primitive: a quad's strip as
    // two triangles split the way the driver splits a lone quad.
    std::uint16_t* index = m_batch.indices.data() + at;
    if (type == PrimitiveType::TriangleStrip && vertexCount == 4)
    {
        priv::writeQuadIndices(index, start, priv::isAxisAligned(out));
        return;
    }
    if (type == PrimitiveType::TriangleFan && vertexCount == 4)
    {
        // A rectangle's fill, the most common shape: its two triangles written out.
        const std::uint16_t first = static_cast<std::uint16_t>(start);
        const std::uint16_t quad[6] = {
            first, static_cast<std::uint16_t>(first + 1), static_cast<std::uint16_t>(first + 2),
            first, static_cast<std::uint16_t>(first + 2), static_cast<std::uint16_t>(first + 3)};
        std::copy(quad, quad + 6, index);
        return;
    }
    const auto put = [&index, start](std::size_t a, std::size_t b, std::size_t c)
    {
        *index++ = static_cast<std::uint16_t>(start + a);
        *index++ = static_cast<std::uint16_t>(start + b);
        *index++ = static_cast<std::uint16_t>(start + c);
    };
    if (separate)
        for (std::size_t t = 0; t < triangles; ++t)
            put(t * 3, t * 3 + 1, t * 3 + 2);
    else if (type == PrimitiveType::TriangleFan)
        for (std::size_t t = 0; t < triangles; ++t)
            put(0, t + 1, t + 2);
    else
        for (std::size_t t = 0; t < triangles; ++t)
            if (t % 2 == 1)
                put(t + 1, t, t + 2);
            else
                put(t, t + 1, t + 2);
}

void RenderTarget::makeBatchRoom(std::size_t vertexCount, std::size_t indexCount)
{
    // Grown by doubling and never shrunk, so that the arrays rarely move; the room is written
    // before it is drawn, its first values never seen.
    if (vertexCount > m_batch.vertices.size())
        m_batch.vertices.resize(std::max(vertexCount, m_batch.vertices.size() * 2));
    if (indexCount > m_batch.indices.size())
        m_batch.indices.resize(std::max(indexCount, m_batch.indices.size() * 2));
}

void RenderTarget::beginBatch(const RenderStates& states, const Texture* texture,
                              std::uint64_t textureId)
{
    issueBatch();

    if (!m_cache.statesReady)
        resetGLStates();
    if (!m_cache.batchArraysActive && !m_cache.smallBatchActive)
        applyTransform(Transform::Identity);
    applyStates(states, texture);

    if (m_batch.vertices.empty())
        makeBatchRoom(InitialBatchVertices, InitialBatchVertices / 4 * 6);
    if (!m_cache.batchArraysActive || m_batch.arrays != m_batch.vertices.data())
    {
        priv::pointArraysAt(m_batch.vertices.data());
        m_batch.arrays = m_batch.vertices.data();
    }
    m_cache.batchArraysActive = true;
    m_cache.smallBatchActive = false;

    m_batch.textureId = textureId;
    m_batch.blendMode = states.blendMode;
    m_batch.shader = states.shader;
    markWaiting(m_cache.activeThread);
    ++filledBatches;
}

void RenderTarget::issueBatch()
{
    if (m_batch.indexCount == 0)
        return;

    // The arrays follow the vertices where the batch's growth moved them.
    if (m_batch.arrays != m_batch.vertices.data())
    {
        priv::pointArraysAt(m_batch.vertices.data());
        m_batch.arrays = m_batch.vertices.data();
    }
    const GLsizei count = static_cast<GLsizei>(m_batch.indexCount);
    const std::uint16_t* indices = m_batch.indices.data();
    m_batch.indexCount = 0;
    m_batch.vertexCount = 0;
    --filledBatches;
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT, indices);

    if (m_batch.shader)
        applyShader(nullptr);
}

void RenderTarget::dropBatch()
{
    if (m_batch.indexCount == 0)
        return;
    m_batch.indexCount = 0;
    m_batch.vertexCount = 0;
    --filledBatches;
}

void RenderTarget::markWaiting(unsigned long thread)
{
    if (m_batch.thread == thread)
        return;

    // Installed with the first batch; taken back when the module's statics go, as the window
    // module may release contexts after that (a DLL unloaded before it).
    struct Installation
    {
        Installation() { priv::setWaitingDrawsFlush(&RenderTarget::flushCallingThread); }
        ~Installation() { priv::setWaitingDrawsFlush(nullptr); }
    };
    static const Installation installation;

    Lock lock(waitingMutex());
    std::vector<WaitingTarget>& targets = waitingTargets();
    bool placed = false;
    for (std::size_t i = 0; i < targets.size();)
    {
        WaitingTarget& entry = targets[i];
        if (entry.thread == thread)
        {
            // The target that batched on this thread before: its batch was sent when this
            // target's context became current.
            entry.target->m_batch.thread = 0;
            entry.target = this;
            placed = true;
        }
        else if (entry.target == this)
        {
            targets.erase(targets.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
    if (!placed)
        targets.push_back({thread, this});
    m_batch.thread = thread;
}

void RenderTarget::flushCallingThread()
{
    if (filledBatches.load() == 0)
        return;

    RenderTarget* waiting = nullptr;
    {
        const unsigned long thread = GetCurrentThreadId();
        Lock lock(waitingMutex());
        for (const WaitingTarget& entry : waitingTargets())
            if (entry.thread == thread)
                waiting = entry.target;
    }
    if (waiting)
        waiting->issueBatch();
}

} // namespace zk
