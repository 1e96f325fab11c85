#pragma once

#include <zk/Config.hpp>
#include <zk/Rect.hpp>
#include <zk/Transform.hpp>
#include <zk/Vector2.hpp>

namespace zk
{

/// A 2D camera: the area of the world shown (centre, size, rotation) and the part of the
/// render target it is shown in (the viewport, as fractions of the target's size). Its
/// projection maps the area onto OpenGL's device square [-1, 1] x [-1, 1], y downwards on
/// screen; it is computed on first read after a change and then reused.
class ZK_GRAPHICS_API View
{
public:
    /// Shows the area (0, 0, 1000, 1000) over the whole target.
    View();

    /// Shows the given area, unrotated, over the whole target.
    /// \param rectangle The area shown.
    explicit View(const FloatRect& rectangle);

    /// Shows the area of the given centre and size, unrotated, over the whole target.
    /// \param center The centre of the area.
    /// \param size The size of the area.
    View(const Vector2f& center, const Vector2f& size);

    /// Moves the centre of the area shown.
    /// \param x The horizontal coordinate.
    /// \param y The vertical coordinate.
    void setCenter(float x, float y);
    /// Moves the centre of the area shown.
    /// \param center The new centre.
    void setCenter(const Vector2f& center);

    /// Sets the size of the area shown.
    /// \param width The width.
    /// \param height The height.
    void setSize(float width, float height);
    /// Sets the size of the area shown.
    /// \param size The new size.
    void setSize(const Vector2f& size);

    /// Sets the angle in degrees, brought into [0, 360); positive turns the displayed scene
    /// counter-clockwise.
    /// \param angle The angle in degrees.
    void setRotation(float angle);

    /// Sets the part of the target covered, as fractions of its size; the projection is kept.
    /// \param viewport The part covered, as fractions.
    void setViewport(const FloatRect& viewport);

    /// Shows the given area, unrotated; the viewport is left as it is.
    /// \param rectangle The area shown.
    void reset(const FloatRect& rectangle);

    /// The centre of the area shown.
    /// \return The centre.
    const Vector2f& getCenter() const { return m_center; }
    /// The size of the area shown.
    /// \return The size.
    const Vector2f& getSize() const { return m_size; }

    /// The angle in degrees, in [0, 360).
    /// \return The angle.
    float getRotation() const { return m_rotation; }

    /// The part of the target covered, as fractions of its size.
    /// \return The viewport.
    const FloatRect& getViewport() const { return m_viewport; }

    /// Adds the offset to the centre.
    /// \param offsetX The horizontal offset.
    /// \param offsetY The vertical offset.
    void move(float offsetX, float offsetY);
    /// Adds the offset to the centre.
    /// \param offset The offset.
    void move(const Vector2f& offset);

    /// Adds the angle in degrees to the rotation, brought back into [0, 360).
    /// \param angle The angle in degrees.
    void rotate(float angle);

    /// Multiplies the size by the factor: below 1 zooms in, above 1 zooms out.
    /// \param factor The factor.
    void zoom(float factor);

    /// The projection transform (undefined for a size of zero in either dimension).
    /// \return The projection.
    const Transform& getTransform() const;

    /// The inverse of the projection (the identity when that one is singular).
    /// \return The inverse projection.
    const Transform& getInverseTransform() const;

private:
    void invalidate();

    Vector2f m_center;
    Vector2f m_size;
    float m_rotation = 0.f;
    FloatRect m_viewport = FloatRect(0.f, 0.f, 1.f, 1.f);
    mutable Transform m_transform;
    mutable Transform m_inverseTransform;
    mutable bool m_transformValid = false;
    mutable bool m_inverseTransformValid = false;
};

} // namespace zk
