#pragma once

#include <zk/Config.hpp>
#include <zk/Color.hpp>
#include <zk/Drawable.hpp>
#include <zk/Rect.hpp>
#include <zk/Transformable.hpp>
#include <zk/Vertex.hpp>

namespace zk
{

class Texture;

/// A rectangular part of a texture drawn as a quad that can be positioned, rotated, scaled and
/// tinted. The sprite does not own its texture, which must outlive it. A negative width or
/// height of the texture rectangle mirrors the picture inside the same quad.
class ZK_GRAPHICS_API Sprite : public Drawable, public Transformable
{
public:
    /// No texture: draws nothing.
    Sprite();

    /// Shows the whole texture.
    /// \param texture The texture, which must outlive the sprite.
    explicit Sprite(const Texture& texture);
    /// Refused: a temporary texture would be destroyed while the sprite still uses it.
    explicit Sprite(Texture&& texture) = delete;

    /// Shows the given part of the texture, in texels.
    /// \param texture The texture, which must outlive the sprite.
    /// \param rectangle The part shown.
    Sprite(const Texture& texture, const IntRect& rectangle);
    /// Refused: a temporary texture would be destroyed while the sprite still uses it.
    Sprite(Texture&& texture, const IntRect& rectangle) = delete;

    /// Shows the texture. The rectangle becomes the whole texture when resetRect is set, or
    /// when the sprite had neither a texture nor a rectangle; otherwise it stays as it was.
    /// \param texture The texture, which must outlive the sprite.
    /// \param resetRect Whether the rectangle becomes the whole texture.
    void setTexture(const Texture& texture, bool resetRect = false);
    /// Refused: a temporary texture would be destroyed while the sprite still uses it.
    void setTexture(Texture&& texture, bool resetRect = false) = delete;

    /// Shows the given part of the texture, in texels.
    /// \param rectangle The part shown.
    void setTextureRect(const IntRect& rectangle);

    /// Tints the sprite: the colour is multiplied with the texels (white leaves them as they are).
    /// \param color The tint.
    void setColor(const Color& color);

    /// The texture shown, or null.
    /// \return The texture, or null.
    const Texture* getTexture() const { return m_texture; }
    /// The part of the texture shown, in texels.
    /// \return The rectangle.
    const IntRect& getTextureRect() const { return m_textureRect; }
    /// The tint.
    /// \return The colour.
    Color getColor() const { return m_vertices[0].color; }

    /// The quad in the sprite's own coordinates: (0, 0, |width|, |height|).
    /// \return The rectangle.
    FloatRect getLocalBounds() const;

    /// The axis-aligned box around the transformed quad.
    /// \return The rectangle.
    FloatRect getGlobalBounds() const;

    /// The quad, in triangle-strip order.
    /// \return The four vertices.
    const Vertex* getVertices() const { return m_vertices; }

private:
    // Final: a target draws a sprite through drawTo, which would pass an override by.
    void draw(RenderTarget& target, RenderStates states) const final;
    void drawTo(RenderTarget& target, const RenderStates& states) const final;
    void updatePositions();
    void updateTexCoords();

    Vertex m_vertices[4];
    const Texture* m_texture = nullptr;
    IntRect m_textureRect;
};

} // namespace zk
