#pragma once

#include <zk/Config.hpp>
#include <zk/Shape.hpp>

namespace zk
{

/// A regular polygon of a number of points standing for a circle of the radius, inside the box
/// from (0, 0) to twice the radius; its first point is at the top. With 3 points it is a
/// triangle, with a few dozen it looks round.
class ZK_GRAPHICS_API CircleShape : public Shape
{
public:
    /// A circle of the radius made of pointCount points; a radius of 0 draws nothing.
    /// \param radius The radius.
    /// \param pointCount The number of points.
    explicit CircleShape(float radius = 0.f, std::size_t pointCount = 30);

    /// Changes the radius.
    /// \param radius The radius.
    void setRadius(float radius);

    /// The radius.
    /// \return The radius.
    float getRadius() const { return m_radius; }

    /// Changes the number of points; fewer than 3 draws nothing.
    /// \param count The number of points.
    void setPointCount(std::size_t count);

    /// The number of points.
    /// \return The count.
    std::size_t getPointCount() const override;

    /// A point on the circle, clockwise on screen from the top.
    /// \param index Below getPointCount().
    /// \return The point.
    Vector2f getPoint(std::size_t index) const override;

private:
    float m_radius;
    std::size_t m_pointCount;
};

} // namespace zk
