#pragma once

#include <zk/Config.hpp>
#include <zk/Transform.hpp>
#include <zk/Vector2.hpp>

namespace zk
{

/// Base class of drawable objects placed by position, rotation, scale and origin. The combined
/// transform and its inverse are computed on first read after a change and then reused.
class ZK_GRAPHICS_API Transformable
{
public:
    /// Origin and position (0, 0), rotation 0, scale (1, 1).
    Transformable() = default;
    /// Destroys the object.
    virtual ~Transformable() = default;

    /// Places the origin at the given point.
    /// \param x The horizontal coordinate.
    /// \param y The vertical coordinate.
    void setPosition(float x, float y);
    /// Places the origin at the given point.
    /// \param position The point.
    void setPosition(const Vector2f& position);

    /// Sets the angle in degrees, brought into [0, 360); positive turns clockwise with y down.
    /// \param angle The angle in degrees.
    void setRotation(float angle);

    /// Sets the scale factors.
    /// \param factorX The horizontal factor.
    /// \param factorY The vertical factor.
    void setScale(float factorX, float factorY);
    /// Sets the scale factors.
    /// \param factors The horizontal and vertical factors.
    void setScale(const Vector2f& factors);

    /// Sets the local point about which the object is positioned, rotated and scaled.
    /// \param x The horizontal coordinate.
    /// \param y The vertical coordinate.
    void setOrigin(float x, float y);
    /// Sets the local point about which the object is positioned, rotated and scaled.
    /// \param origin The point.
    void setOrigin(const Vector2f& origin);

    /// The point the origin is placed at.
    /// \return The position.
    const Vector2f& getPosition() const { return m_position; }

    /// The angle in degrees, in [0, 360).
    /// \return The angle.
    float getRotation() const { return m_rotation; }

    /// The scale factors.
    /// \return The horizontal and vertical factors.
    const Vector2f& getScale() const { return m_scale; }
    /// The local point about which the object is positioned, rotated and scaled.
    /// \return The origin.
    const Vector2f& getOrigin() const { return m_origin; }

    /// Adds the offset to the position.
    /// \param offsetX The horizontal offset.
    /// \param offsetY The vertical offset.
    void move(float offsetX, float offsetY);
    /// Adds the offset to the position.
    /// \param offset The offset.
    void move(const Vector2f& offset);

    /// Adds the angle in degrees to the rotation, brought back into [0, 360).
    /// \param angle The angle in degrees.
    void rotate(float angle);

    /// Multiplies the scale component-wise by the factors.
    /// \param factorX The horizontal factor.
    /// \param factorY The vertical factor.
    void scale(float factorX, float factorY);
    /// Multiplies the scale component-wise by the factors.
    /// \param factors The horizontal and vertical factors.
    void scale(const Vector2f& factors);

    /// The combined transform: origin to (0, 0), scale, rotate, then move to the position.
    /// \return The transform.
    const Transform& getTransform() const;

    /// The inverse of getTransform() (the identity when that one is singular).
    /// \return The inverse transform.
    const Transform& getInverseTransform() const;

private:
    void invalidate();

    Vector2f m_origin;
    Vector2f m_position;
    float m_rotation = 0.f;
    Vector2f m_scale = Vector2f(1.f, 1.f);
    mutable Transform m_transform;
    mutable bool m_transformDirty = true;
    mutable bool m_inverseTransformDirty = true;
    // Last, away from what drawing reads and writes.
    mutable Transform m_inverseTransform;
};

} // namespace zk
