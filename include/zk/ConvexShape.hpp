#pragma once

#include <zk/Config.hpp>
#include <zk/Shape.hpp>

#include <vector>

namespace zk
{

/// A convex polygon of points the application places, in order around it (either way round).
/// Points that make it concave give an undefined picture, never a failure.
class ZK_GRAPHICS_API ConvexShape : public Shape
{
public:
    /// A polygon of pointCount points, all at (0, 0) until placed.
    /// \param pointCount The number of points.
    explicit ConvexShape(std::size_t pointCount = 0);

    /// Changes the number of points: new ones are at (0, 0), those past the new end removed.
    /// \param count The number of points.
    void setPointCount(std::size_t count);

    /// The number of points.
    /// \return The count.
    std::size_t getPointCount() const override;

    /// Places a point; nothing for an index at or past getPointCount().
    /// \param index The index.
    /// \param point The point, in local coordinates.
    void setPoint(std::size_t index, const Vector2f& point);

    /// A point; (0, 0) for an index at or past getPointCount().
    /// \param index The index.
    /// \return The point.
    Vector2f getPoint(std::size_t index) const override;

private:
    std::vector<Vector2f> m_points;
};

} // namespace zk
