/*
 * Derives four corners from one stored size, in order around the rectangle from (0, 0), and calls
 * update whenever that size is set.
 */
#include <zk/RectangleShape.hpp>

namespace zk
{

RectangleShape::RectangleShape(const Vector2f& size)
{
    setSize(size);
}

void RectangleShape::setSize(const Vector2f& size)
{
    m_size = size;
    update();
}

std::size_t RectangleShape::getPointCount() const
{
    return 4;
}

Vector2f RectangleShape::getPoint(std::size_t index) const
{
    switch (index)
    {
    case 1:
        return Vector2f(m_size.x, 0.f);
    case 2:
        return m_size;
    case 3:
        return Vector2f(0.f, m_size.y);
    default:
        return Vector2f();
    }
}

} // namespace zk
