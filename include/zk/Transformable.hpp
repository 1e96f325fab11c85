#pragma once

#include <zk/Config.hpp>
#include <zk/Transform.hpp>
#include <zk/Vector2.hpp>

namespace zk
{

// Base class of drawable objects placed by position, rotation, scale and origin. The combined
// transform and its inverse are computed on first read after a change and then reused.
class ZK_GRAPHICS_API Transformable
{
public:
    // Origin and position (0, 0), rotation 0, scale (1, 1).
    Transformable() = default;
    virtual ~Transformable() = default;

    // Places the origin at the given point.
    void setPosition(float x, float y);
    void setPosition(const Vector2f& position);

    // Sets the angle in degrees, brought into [0, 360); positive turns clockwise with y down.
    void setRotation(float angle);

    void setScale(float factorX, float factorY);
    void setScale(const Vector2f& factors);

    // Sets the local point about which the object is positioned, rotated and scaled.
    void setOrigin(float x, float y);
    void setOrigin(const Vector2f& origin);

    const Vector2f& getPosition() const { return m_position; }

    // The angle in degrees, in [0, 360).
    float getRotation() const { return m_rotation; }

    const Vector2f& getScale() const { return m_scale; }
    const Vector2f& getOrigin() const { return m_origin; }

    // Adds the offset to the position.
    void move(float offsetX, float offsetY);
    void move(const Vector2f& offset);

    // Adds the angle in degrees to the rotation, brought back into [0, 360).
    void rotate(float angle);

    // Multiplies the scale component-wise by the factors.
    void scale(float factorX, float factorY);
    void scale(const Vector2f& factors);

    // The combined transform: origin to (0, 0), scale, rotate, then move to the position.
    const Transform& getTransform() const;

    // The inverse of getTransform() (the identity when that one is singular).
    const Transform& getInverseTransform() const;

private:
    void invalidate();

    Vector2f m_origin;
    Vector2f m_position;
    float m_rotation = 0.f;
    Vector2f m_scale = Vector2f(1.f, 1.f);
    mutable Transform m_transform;
    mutable bool m_transformDirty = true;
    mutable Transform m_inverseTransform;
    mutable bool m_inverseTransformDirty = true;
};

} // namespace zk
