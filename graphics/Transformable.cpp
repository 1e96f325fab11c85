/*
 * Keeps position, rotation, scale and origin, and turns them into a matrix on demand. The setters
 * store a value and mark both cached matrices stale through invalidate; move, rotate and scale go
 * through those setters. The getters rebuild a stale matrix once and then return the cached one.
 */
#include <zk/Transformable.hpp>

#include "Angle.hpp"
#include "Placement.hpp"

namespace zk
{

void Transformable::setPosition(float x, float y)
{
    m_position = Vector2f(x, y);
    invalidate();
}

void Transformable::setPosition(const Vector2f& position)
{
    setPosition(position.x, position.y);
}

void Transformable::setRotation(float angle)
{
    // The relative rotate passes its sum through here too, so repeated turns stay normalized.
    m_rotation = priv::normalizeAngle(angle);
    invalidate();
}

void Transformable::setScale(float factorX, float factorY)
{
    m_scale = Vector2f(factorX, factorY);
    invalidate();
}

void Transformable::setScale(const Vector2f& factors)
{
    setScale(factors.x, factors.y);
}

void Transformable::setOrigin(float x, float y)
{
    m_origin = Vector2f(x, y);
    invalidate();
}

void Transformable::setOrigin(const Vector2f& origin)
{
    setOrigin(origin.x, origin.y);
}

void Transformable::move(float offsetX, float offsetY)
{
    setPosition(m_position.x + offsetX, m_position.y + offsetY);
}

void Transformable::move(const Vector2f& offset)
{
    move(offset.x, offset.y);
}

void Transformable::rotate(float angle)
{
    setRotation(m_rotation + angle);
}

void Transformable::scale(float factorX, float factorY)
{
    // Factors multiply: a scale of 2 followed by a factor of 3 gives 6.
    setScale(m_scale.x * factorX, m_scale.y * factorY);
}

void Transformable::scale(const Vector2f& factors)
{
    scale(factors.x, factors.y);
}

const Transform& Transformable::getTransform() const
{
    if (m_transformDirty)
    {
        m_transform = priv::placementTransform(m_position, m_rotation, m_scale, m_origin);
        m_transformDirty = false;
    }
    return m_transform;
}

const Transform& Transformable::getInverseTransform() const
{
    if (m_inverseTransformDirty)
    {
        // Goes through getTransform, not m_transform, because the forward matrix may itself be
        // stale.
        m_inverseTransform = getTransform().getInverse();
        m_inverseTransformDirty = false;
    }
    return m_inverseTransform;
}

void Transformable::invalidate()
{
    // Both flags are needed, as each getter clears just its own. A new setter that affects the
    // placement must end up here.
    m_transformDirty = true;
    m_inverseTransformDirty = true;
}

} // namespace zk
