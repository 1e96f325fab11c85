#include <zk/ConvexShape.hpp>

namespace zk
{

ConvexShape::ConvexShape(std::size_t pointCount)
{
    setPointCount(pointCount);
}

void ConvexShape::setPointCount(std::size_t count)
{
    m_points.resize(count);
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
    return index < m_points.size() ? m_points[index] : Vector2f();
}

} // namespace zk
