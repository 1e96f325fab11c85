/*
 * Places the points of a regular polygon around a circle that touches both axes, and calls update
 * after each change.
 */
#include <zk/CircleShape.hpp>

#include <cmath>

namespace zk
{

CircleShape::CircleShape(float radius, std::size_t pointCount)
    : m_radius(radius), m_pointCount(pointCount)
{
    update();
}

void CircleShape::setRadius(float radius)
{
    m_radius = radius;
    update();
}

void CircleShape::setPointCount(std::size_t count)
{
    m_pointCount = count;
    update();
}

std::size_t CircleShape::getPointCount() const
{
    return m_pointCount;
}

Vector2f CircleShape::getPoint(std::size_t index) const
{
    const double pi = 3.141592653589793;
    // The quarter turn taken off puts point 0 on top: radius 10 and 4 points give (10, 0), then
    // (20, 10).
    const double angle =
        static_cast<double>(index) * 2.0 * pi / static_cast<double>(m_pointCount) - pi / 2.0;
    return Vector2f(m_radius + m_radius * static_cast<float>(std::cos(angle)),
                    m_radius + m_radius * static_cast<float>(std::sin(angle)));
}

} // namespace zk
