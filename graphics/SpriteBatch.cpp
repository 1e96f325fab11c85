#include <zk/SpriteBatch.hpp>

#include <zk/Err.hpp>
#include <zk/RenderTarget.hpp>
#include <zk/Sprite.hpp>
#include <zk/Texture.hpp>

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
    m_vertices.clear();
    m_indices.clear();
}

void SpriteBatch::reserve(std::size_t spriteCount)
{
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

    const std::size_t first = m_vertices.size();
    m_vertices.emplace_back(transform.transformPoint(0.f, 0.f), color, Vector2f(left, top));
    m_vertices.emplace_back(transform.transformPoint(0.f, height), color, Vector2f(left, bottom));
    m_vertices.emplace_back(transform.transformPoint(width, 0.f), color, Vector2f(right, top));
    m_vertices.emplace_back(transform.transformPoint(width, height), color,
                            Vector2f(right, bottom));

    // Indices count from the start of the quad's chunk.
    const std::size_t indexCount = m_indices.size();
    m_indices.resize(indexCount + 6);
    priv::writeQuadIndices(m_indices.data() + indexCount, first % priv::VerticesPerChunk,
                           priv::isAxisAligned(m_vertices.data() + first));
}

void SpriteBatch::add(const Vector2f& position, float rotation, const Vector2f& scale,
                      const Vector2f& origin, const IntRect& textureRect, const Color& color)
{
    m_placement.setPosition(position);
    m_placement.setRotation(rotation);
    m_placement.setScale(scale);
    m_placement.setOrigin(origin);
    add(m_placement.getTransform(), textureRect, color);
}

void SpriteBatch::draw(RenderTarget& target, RenderStates states) const
{
    if (m_vertices.empty() || !m_texture)
        return;

    states.texture = m_texture;
    target.drawQuads(m_vertices.data(), m_indices.data(), getSpriteCount(), states);
}

} // namespace zk
