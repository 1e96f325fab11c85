/*
 * Holds a polygon's points as the caller sets them one by one, and calls update after each change
 * that took effect.
 */
#include <zk/ConvexShape.hpp>

#include <zk/Err.hpp>

#include <exception>
#include <ostream>

namespace zk
{

ConvexShape::ConvexShape(std::size_t pointCount)
{
    setPointCount(pointCount);
}

void ConvexShape::setPointCount(std::size_t count)
{
    try
    {
        m_points.resize(count);
    }
    catch (const std::exception&)
    {
        // std::bad_alloc, or std::length_error beyond what a vector can count.
        err() << "Failed to give the convex shape " << count << " points (out of memory)"
              << std::endl;
        // A failed resize leaves the vector as it was, so the shape keeps its former points.
        return;
    }
    update();
}

std::size_t ConvexShape::getPointCount() const
{
    return m_points.size();
}

void ConvexShape::setPoint(std::size_t index, const Vector2f& point)
{
    if (index >= m_points.size())
        return;
    m_points[index] = point;
    update();
}

Vector2f ConvexShape::getPoint(std::size_t index) const
{
    // An index past the end gives (0, 0), as setPoint ignores such an index.
    return index < m_points.size() ? m_points[index] : Vector2f();
}

} // namespace zk
