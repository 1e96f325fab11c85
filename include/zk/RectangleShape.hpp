#pragma once

#include <zk/Config.hpp>
#include <zk/Shape.hpp>

namespace zk
{

/// An axis-aligned rectangle (before its transform) from (0, 0) to its size.
class ZK_GRAPHICS_API RectangleShape : public Shape
{
public:
    /// A rectangle of the size; one of zero width or height draws nothing.
    /// \param size The width and height.
    explicit RectangleShape(const Vector2f& size = Vector2f());

    /// Changes the size.
    /// \param size The width and height.
    void setSize(const Vector2f& size);

    /// The size.
    /// \return The width and height.
    const Vector2f& getSize() const { return m_size; }

    /// Four points: the corners, clockwise on screen from the top left.
    /// \return 4.
    std::size_t getPointCount() const override;

    /// A corner.
    /// \param index 0 to 3.
    /// \return The corner.
    Vector2f getPoint(std::size_t index) const override;

private:
    Vector2f m_size;
};

} // namespace zk
