#pragma once

#include <zk/Config.hpp>
#include <zk/Color.hpp>
#include <zk/Drawable.hpp>
#include <zk/Rect.hpp>
#include <zk/Transform.hpp>
#include <zk/Vector2.hpp>
#include <zk/Vertex.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zk
{

class Sprite;
class Texture;

/// Many sprites of one texture drawn as one indexed draw call (one per 16 384 sprites). Each
/// frame the batch is cleared and filled again, from Sprite objects or from each sprite's values
/// (position, rotation, scale, origin, texture rectangle and colour); the corners are
/// transformed as they are added, and drawing the batch draws them all at once, in the order
/// they were added, exactly as the same sprites drawn one by one would look. The batch does not own
/// its texture, which must outlive it.
class ZK_GRAPHICS_API SpriteBatch : public Drawable
{
public:
    /// A batch without a texture: the first sprite added gives it one.
    SpriteBatch();

    /// A batch of sprites of the texture.
    /// \param texture The texture, which must outlive the batch.
    explicit SpriteBatch(const Texture& texture);
    /// Refused: a temporary texture would be destroyed while the batch still uses it.
    explicit SpriteBatch(Texture&& texture) = delete;

    /// Uses another texture for the sprites added from now on and those already added.
    /// \param texture The texture, which must outlive the batch.
    void setTexture(const Texture& texture);
    /// Refused: a temporary texture would be destroyed while the batch still uses it.
    void setTexture(Texture&& texture) = delete;

    /// The texture, or null.
    /// \return The texture, or null.
    const Texture* getTexture() const { return m_texture; }

    /// Removes every sprite, keeping the memory for the next fill.
    void clear();

    /// Makes room for spriteCount sprites without reallocating.
    /// \param spriteCount The number of sprites.
    void reserve(std::size_t spriteCount);

    /// Adds the sprite as it is now; false, with a message, for a sprite without a texture or
    /// with another texture than the batch's.
    /// \param sprite The sprite.
    /// \return True when it was added.
    bool add(const Sprite& sprite);

    /// Adds a sprite showing the rectangle of the texture through the transform.
    /// \param transform Where the rectangle's quad goes.
    /// \param textureRect The part of the texture, in texels (negative sizes mirror).
    /// \param color The tint.
    void add(const Transform& transform, const IntRect& textureRect,
             const Color& color = Color::White);

    /// Adds a sprite of the values a Sprite would have.
    /// \param position The position.
    /// \param rotation The rotation in degrees, clockwise.
    /// \param scale The scale factors.
    /// \param origin The origin of the rotation and scale, in the sprite's own coordinates.
    /// \param textureRect The part of the texture, in texels (negative sizes mirror).
    /// \param color The tint.
    void add(const Vector2f& position, float rotation, const Vector2f& scale,
             const Vector2f& origin, const IntRect& textureRect, const Color& color = Color::White);

    /// The number of sprites added since the last clear.
    /// \return The count.
    std::size_t getSpriteCount() const { return m_vertices.size() / 4; }

    /// The vertices drawn: four per sprite, the corners of the quad a Sprite draws in its order
    /// (top left, bottom left, top right, bottom right), which the batch's indices split into two
    /// triangles each.
    /// \return The first vertex, or null with no sprite.
    const Vertex* getVertices() const { return m_vertices.empty() ? nullptr : m_vertices.data(); }

private:
    void draw(RenderTarget& target, RenderStates states) const override;

    std::vector<Vertex> m_vertices;
    std::vector<std::uint16_t> m_indices;
    const Texture* m_texture = nullptr;
};

} // namespace zk
