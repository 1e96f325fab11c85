#pragma once

#include <zk/Config.hpp>
#include <zk/Color.hpp>
#include <zk/Drawable.hpp>
#include <zk/Rect.hpp>
#include <zk/Transformable.hpp>
#include <zk/Vector2.hpp>
#include <zk/VertexArray.hpp>

#include <cstddef>

namespace zk
{

class Texture;

/// The base of the convex shapes: a polygon given by its points (in order around it) that is
/// filled with a colour, optionally textured, and given an outline of a thickness and colour of
/// its own. A positive thickness grows the outline outward from the edges, with mitred corners;
/// a negative one grows it inward. A shape with fewer than 3 points, or whose points span no
/// area, draws nothing. Derived classes call update() whenever their points change.
class ZK_GRAPHICS_API Shape : public Drawable, public Transformable
{
public:
    /// Destroys the shape.
    ~Shape() override;

    /// Textures the fill (or removes its texture for null). The rectangle becomes the whole
    /// texture when resetRect is set, or when the shape had neither a texture nor a rectangle.
    /// \param texture The texture, which must outlive the shape, or null.
    /// \param resetRect Whether the rectangle becomes the whole texture.
    void setTexture(const Texture* texture, bool resetRect = false);

    /// The part of the texture stretched over the shape's bounding box, in texels.
    /// \param rectangle The part shown.
    void setTextureRect(const IntRect& rectangle);

    /// The colour of the fill, multiplied with the texels when there is a texture.
    /// \param color The colour.
    void setFillColor(const Color& color);

    /// The colour of the outline.
    /// \param color The colour.
    void setOutlineColor(const Color& color);

    /// The thickness of the outline in local units; 0 for none.
    /// \param thickness The thickness.
    void setOutlineThickness(float thickness);

    /// The fill's texture, or null.
    /// \return The texture, or null.
    const Texture* getTexture() const { return m_texture; }
    /// The part of the texture shown.
    /// \return The rectangle.
    const IntRect& getTextureRect() const { return m_textureRect; }
    /// The colour of the fill.
    /// \return The colour.
    const Color& getFillColor() const { return m_fillColor; }
    /// The colour of the outline.
    /// \return The colour.
    const Color& getOutlineColor() const { return m_outlineColor; }
    /// The thickness of the outline.
    /// \return The thickness.
    float getOutlineThickness() const { return m_outlineThickness; }

    /// The number of points of the polygon.
    /// \return The count.
    virtual std::size_t getPointCount() const = 0;

    /// A point of the polygon in local coordinates; the caller keeps the index below
    /// getPointCount().
    /// \param index The index.
    /// \return The point.
    virtual Vector2f getPoint(std::size_t index) const = 0;

    /// The box around the fill and the outline in local coordinates.
    /// \return The rectangle.
    FloatRect getLocalBounds() const;

    /// The axis-aligned box around the transformed local bounds.
    /// \return The rectangle.
    FloatRect getGlobalBounds() const;

protected:
    /// A shape without points yet: white fill, white outline of thickness 0, no texture.
    Shape();

    /// Rebuilds the fill and the outline from the points; to be called after they change.
    void update();

private:
    // Final: a target draws a shape through drawTo, from the caller's states without a copy,
    // which would pass an override by.
    void draw(RenderTarget& target, RenderStates states) const final;
    void drawTo(RenderTarget& target, const RenderStates& states) const final;
    // The fill and the outline, transformed by the given transform.
    void drawParts(RenderTarget& target, const RenderStates& states,
                   const Transform& transform) const;
    void updateFillColors();
    void updateTexCoords();
    void updateOutline();
    void updateOutlineColors();

    // What drawing reads first, together.
    const Texture* m_texture = nullptr;
    VertexArray m_fill;
    VertexArray m_outline;
    IntRect m_textureRect;
    Color m_fillColor = Color::White;
    Color m_outlineColor = Color::White;
    float m_outlineThickness = 0.f;
    FloatRect m_insideBounds;
    FloatRect m_bounds;
};

} // namespace zk
