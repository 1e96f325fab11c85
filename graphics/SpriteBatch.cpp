#include <zk/SpriteBatch.hpp>

#include <zk/Err.hpp>
#include <zk/RenderTarget.hpp>
#include <zk/Sprite.hpp>
#include <zk/Texture.hpp>

#include <cmath>
#include <cstdlib>
#include <ostream>

namespace zk
{
namespace
{

// Whether two coordinates are the same to a 256th of a unit, the sub-pixel precision to which
// rasterisers snap positions (under a view of one unit per pixel).
bool same(float left, float right)
{
    return std::lround(left * 256.f) == std::lround(right * 256.f);
}

// Whether the quad's sides run along the axes (the sprite is turned by a multiple of 90
// degrees, or not at all). Such a quad is the one a driver may fill as a rectangle rather than
// as two triangles.
bool isAxisAligned(const Vertex (&corners)[4])
{
    const Vector2f& a = corners[0].position;
    const Vector2f& b = corners[1].position;
    const Vector2f& c = corners[2].position;
    const Vector2f& d = corners[3].position;
    // A turned quad's first side is well off both axes; this settles most quads cheaply.
    if (std::fabs(a.x - b.x) > 0.01f && std::fabs(a.y - b.y) > 0.01f)
        return false;
    return (same(a.x, b.x) && same(c.x, d.x) && same(a.y, c.y) && same(b.y, d.y)) ||
           (same(a.y, b.y) && same(c.y, d.y) && same(a.x, c.x) && same(b.x, d.x));
}

} // namespace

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
}

void SpriteBatch::reserve(std::size_t spriteCount)
{
    m_vertices.reserve(spriteCount * 6);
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

    const Vertex corners[4] = {
        Vertex(transform.transformPoint(0.f, 0.f), color, Vector2f(left, top)),
        Vertex(transform.transformPoint(0.f, height), color, Vector2f(left, bottom)),
        Vertex(transform.transformPoint(width, 0.f), color, Vector2f(right, top)),
        Vertex(transform.transformPoint(width, height), color, Vector2f(right, bottom))};

    // Two triangles, (0, 1, 2) and the other half in the vertex order the driver gives a
    // sprite's strip: (1, 2, 3) where it fills the quad as a rectangle, (2, 1, 3) where it sets
    // up two triangles. The order decides how texture coordinates round on texel edges, so
    // the batch then looks exactly as the sprites drawn one by one.
    const bool aligned = isAxisAligned(corners);
    const Vertex triangles[6] = {
        corners[0], corners[1], corners[2], corners[aligned ? 1 : 2], corners[aligned ? 2 : 1],
        corners[3]};
    m_vertices.insert(m_vertices.end(), triangles, triangles + 6);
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
    target.draw(m_vertices.data(), m_vertices.size(), PrimitiveType::Triangles, states);
}

} // namespace zk
