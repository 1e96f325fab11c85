/*
 * Gathers sprites of one texture into shared vertex and index arrays and draws them with a single
 * drawQuads call. Corners are transformed when a sprite is added, so moving it later does not
 * affect the batch. The sprite overload checks the texture and then, like the placement overload,
 * goes through the transform overload, which does the storing.
 */
#include <zk/SpriteBatch.hpp>

#include <zk/Err.hpp>
#include <zk/RenderTarget.hpp>
#include <zk/Sprite.hpp>
#include <zk/Texture.hpp>

#include "Angle.hpp"
#include "Placement.hpp"
#include "QuadIndices.hpp"

#include <cstdlib>
#include <ostream>

namespace zk
{
SpriteBatch::SpriteBatch() = default;

SpriteBatch::SpriteBatch(const Texture& texture) : m_texture(&texture)
{
}

void SpriteBatch::setTexture(const Texture& texture)
{
    m_texture = &texture;
}

void SpriteBatch::clear()
{
    // The texture stays set, so sprites with another one are still refused after clearing.
    m_vertices.clear();
    m_indices.clear();
}

void SpriteBatch::reserve(std::size_t spriteCount)
{
    // Each sprite takes 4 vertices and 6 indices: 100 sprites reserve 400 and 600.
    m_vertices.reserve(spriteCount * 4);
    m_indices.reserve(spriteCount * 6);
}

bool SpriteBatch::add(const Sprite& sprite)
{
    const Texture* texture = sprite.getTexture();
    if (!texture)
    {
        err() << "Sprite not added to the batch, it has no texture" << std::endl;
        return false;
    }
    if (m_texture && texture != m_texture)
    {
        err() << "Sprite not added to the batch, its texture is not the batch's" << std::endl;
        return false;
    }
    // A batch without a texture adopts that of the first sprite added.
    m_texture = texture;
    add(sprite.getTransform(), sprite.getTextureRect(), sprite.getColor());
    return true;
}

void SpriteBatch::add(const Transform& transform, const IntRect& textureRect, const Color& color)
{
    // The quad and texture coordinates a Sprite computes, in its triangle-strip order.
    const float width = static_cast<float>(std::abs(textureRect.width));
    const float height = static_cast<float>(std::abs(textureRect.height));
    const float left = static_cast<float>(textureRect.left);
    const float top = static_cast<float>(textureRect.top);
    const float right = static_cast<float>(textureRect.width) + left;
    const float bottom = static_cast<float>(textureRect.height) + top;

    const Vertex quad[4] = {
        Vertex(transform.transformPoint(0.f, 0.f), color, Vector2f(left, top)),
        Vertex(transform.transformPoint(0.f, height), color, Vector2f(left, bottom)),
        Vertex(transform.transformPoint(width, 0.f), color, Vector2f(right, top)),
        Vertex(transform.transformPoint(width, height), color, Vector2f(right, bottom))};

    // Indices count from the start of the quad's chunk.
    std::uint16_t indices[6];
    // Has to come before the insert, while the vertex count is still the position of the new
    // quad's first corner: 20 when 5 sprites are stored.
    priv::writeQuadIndices(indices, m_vertices.size() % priv::VerticesPerChunk,
                           priv::isAxisAligned(quad));
    m_vertices.insert(m_vertices.end(), quad, quad + 4);
    m_indices.insert(m_indices.end(), indices, indices + 6);
}

void SpriteBatch::add(const Vector2f& position, float rotation, const Vector2f& scale,
                      const Vector2f& origin, const IntRect& textureRect, const Color& color)
{
    add(priv::placementTransform(position, priv::normalizeAngle(rotation), scale, origin),
        textureRect, color);
}

void SpriteBatch::draw(RenderTarget& target, RenderStates states) const
{
    // Quads added by transform need no texture, so a batch can hold some and still draw nothing.
    if (m_vertices.empty() || !m_texture)
        return;

    // `states` is a copy, so the caller's own texture setting stays as it is.
    states.texture = m_texture;
    target.drawQuads(m_vertices.data(), m_indices.data(), getSpriteCount(), states);
}

} // namespace zk
