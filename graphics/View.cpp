/*
 * Describes a viewed area by centre, size and rotation, and maps it to the device square from -1
 * to 1. Changes to these three clear the validity flags, and the matrix and its inverse are
 * rebuilt when next asked for. Relative changes such as move, rotate and zoom go through the
 * setters, so they invalidate too.
 */
#include <zk/View.hpp>

#include "Angle.hpp"

#include <cmath>

namespace zk
{

View::View()
{
    reset(FloatRect(0.f, 0.f, 1000.f, 1000.f));
}

View::View(const FloatRect& rectangle)
{
    reset(rectangle);
}

View::View(const Vector2f& center, const Vector2f& size) : m_center(center), m_size(size)
{
}

void View::setCenter(float x, float y)
{
    m_center = Vector2f(x, y);
    invalidate();
}

void View::setCenter(const Vector2f& center)
{
    setCenter(center.x, center.y);
}

void View::setSize(float width, float height)
{
    m_size = Vector2f(width, height);
    invalidate();
}

void View::setSize(const Vector2f& size)
{
    setSize(size.x, size.y);
}

void View::setRotation(float angle)
{
    m_rotation = priv::normalizeAngle(angle);
    invalidate();
}

void View::setViewport(const FloatRect& viewport)
{
    // No invalidate here: the matrix is computed without the viewport.
    m_viewport = viewport;
}

void View::reset(const FloatRect& rectangle)
{
    m_center =
        Vector2f(rectangle.left + rectangle.width * 0.5f, rectangle.top + rectangle.height * 0.5f);
    m_size = Vector2f(rectangle.width, rectangle.height);
    // Rotation returns to zero, but the viewport keeps its value.
    m_rotation = 0.f;
    invalidate();
}

void View::move(float offsetX, float offsetY)
{
    setCenter(m_center.x + offsetX, m_center.y + offsetY);
}

void View::move(const Vector2f& offset)
{
    move(offset.x, offset.y);
}

void View::rotate(float angle)
{
    setRotation(m_rotation + angle);
}

void View::zoom(float factor)
{
    // A factor of 2 doubles the viewed area's sides, so its content appears half as large.
    setSize(m_size.x * factor, m_size.y * factor);
}

const Transform& View::getTransform() const
{
    if (!m_transformValid)
    {
        const float angle = priv::toRadians(m_rotation);
        const float cosine = std::cos(angle);
        const float sine = std::sin(angle);
        // The rotation about the centre...
        const float tx = -m_center.x * cosine - m_center.y * sine + m_center.x;
        const float ty = m_center.x * sine - m_center.y * cosine + m_center.y;
        // ...then the viewed area onto the device square, y flipped.
        const float a = 2.f / m_size.x;
        const float b = -2.f / m_size.y;
        // Places the centre at device 0. Size 1000 and centre 500 give a = 0.002 and cx = -1, so x
        // 0 maps to -1 and x 1000 to 1; y runs the other way, from 1 down to -1. Both size
        // components are divisors above and must not be zero.
        const float cx = -a * m_center.x;
        const float cy = -b * m_center.y;

        // The product of the two steps, with the rotation applied first; its offsets tx and ty are
        // therefore scaled by a and b.
        m_transform = Transform(a * cosine, a * sine, a * tx + cx, -b * sine, b * cosine,
                                b * ty + cy, 0.f, 0.f, 1.f);
        m_transformValid = true;
    }
    return m_transform;
}

const Transform& View::getInverseTransform() const
{
    if (!m_inverseTransformValid)
    {
        m_inverseTransform = getTransform().getInverse();
        m_inverseTransformValid = true;
    }
    return m_inverseTransform;
}

void View::invalidate()
{
    m_transformValid = false;
    m_inverseTransformValid = false;
}

} // namespace zk
