/*
 * Keeps a textured rectangle as four vertices in triangle-strip order and draws them under the
 * sprite's transform. Changing the texture rectangle recomputes positions and texture coordinates
 * together, so both match it; colour is written straight into the vertices. The texture is held by
 * address and must outlive the sprite's use of it.
 */
#include <zk/Sprite.hpp>

#include <zk/RenderTarget.hpp>
#include <zk/Texture.hpp>

#include "AffineProduct.hpp"

#include <cstdlib>

namespace zk
{

Sprite::Sprite() = default;

Sprite::Sprite(const Texture& texture)
{
    setTexture(texture, false);
}

Sprite::Sprite(const Texture& texture, const IntRect& rectangle) : Sprite(texture)
{
    setTextureRect(rectangle);
}

void Sprite::setTexture(const Texture& texture, bool resetRect)
{
    // The first texture given to a sprite with a default rectangle is shown whole; later ones keep
    // the rectangle unless resetRect asks otherwise. The test needs the old m_texture, which is
    // therefore replaced last.
    if (resetRect || (!m_texture && m_textureRect == IntRect()))
    {
        const Vector2u size = texture.getSize();
        setTextureRect(IntRect(0, 0, static_cast<int>(size.x), static_cast<int>(size.y)));
    }
    m_texture = &texture;
}

void Sprite::setTextureRect(const IntRect& rectangle)
{
    if (rectangle == m_textureRect)
        return;

    m_textureRect = rectangle;
    updatePositions();
    updateTexCoords();
}

void Sprite::setColor(const Color& color)
{
    for (Vertex& vertex : m_vertices)
        vertex.color = color;
}

FloatRect Sprite::getLocalBounds() const
{
    return FloatRect(0.f, 0.f, static_cast<float>(std::abs(m_textureRect.width)),
                     static_cast<float>(std::abs(m_textureRect.height)));
}

FloatRect Sprite::getGlobalBounds() const
{
    return getTransform().transformRect(getLocalBounds());
}

void Sprite::draw(RenderTarget& target, RenderStates states) const
{
    drawTo(target, states);
}

void Sprite::drawTo(RenderTarget& target, const RenderStates& states) const
{
    if (!m_texture)
        return;

    // The states' transform is mostly the identity, and nearly always affine like the
    // sprite's own.
    const Transform& own = getTransform();
    // With the identity the product would equal `own`, so it is not computed.
    if (priv::isIdentity(states.transform))
    {
        target.drawTransformed(m_vertices, 4, PrimitiveType::TriangleStrip, states, own, m_texture);
        return;
    }
    target.drawTransformed(m_vertices, 4, PrimitiveType::TriangleStrip, states,
                           priv::combine(states.transform, own), m_texture);
}

void Sprite::updatePositions()
{
    const FloatRect bounds = getLocalBounds();
    m_vertices[0].position = Vector2f(0.f, 0.f);
    m_vertices[1].position = Vector2f(0.f, bounds.height);
    m_vertices[2].position = Vector2f(bounds.width, 0.f);
    m_vertices[3].position = Vector2f(bounds.width, bounds.height);
}

void Sprite::updateTexCoords()
{
    const float left = static_cast<float>(m_textureRect.left);
    const float top = static_cast<float>(m_textureRect.top);
    // A negative width mirrors the image: left 32 with width -32 gives coordinates from 32 to 0,
    // while getLocalBounds takes the absolute width and the positions still run from 0 to 32.
    const float right = static_cast<float>(m_textureRect.width) + left;
    const float bottom = static_cast<float>(m_textureRect.height) + top;
    m_vertices[0].texCoords = Vector2f(left, top);
    m_vertices[1].texCoords = Vector2f(left, bottom);
    m_vertices[2].texCoords = Vector2f(right, top);
    m_vertices[3].texCoords = Vector2f(right, bottom);
}

} // namespace zk
