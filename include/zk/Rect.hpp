#pragma once

#include <zk/Vector2.hpp>

namespace zk
{

/// An axis-aligned rectangle: image and texture areas (Rect<int>), viewports and bounds
/// (Rect<float>). Width and height may be negative; the operations below normalise them.
/// \tparam T The type of the coordinates.
template <typename T> struct Rect
{
    /// The rectangle (0, 0, 0, 0).
    constexpr Rect() = default;
    /// The rectangle of the given corner and size.
    /// \param left_ The left edge.
    /// \param top_ The top edge.
    /// \param width_ The width.
    /// \param height_ The height.
    constexpr Rect(T left_, T top_, T width_, T height_)
        : left(left_), top(top_), width(width_), height(height_)
    {
    }
    /// The rectangle of the given corner and size.
    /// \param position The top-left corner.
    /// \param size The width and height.
    constexpr Rect(const Vector2<T>& position, const Vector2<T>& size)
        : left(position.x), top(position.y), width(size.x), height(size.y)
    {
    }

    template <typename U>
    /// Converts from a rectangle of another coordinate type, member by member.
    /// \param other The rectangle converted.
    constexpr explicit Rect(const Rect<U>& other)
        : left(static_cast<T>(other.left)), top(static_cast<T>(other.top)),
          width(static_cast<T>(other.width)), height(static_cast<T>(other.height))
    {
    }

    /// Whether the point lies inside; the right and bottom edges are outside.
    /// \param x The point's horizontal coordinate.
    /// \param y The point's vertical coordinate.
    /// \return True when the point is inside.
    constexpr bool contains(T x, T y) const
    {
        const T minX = min(left, static_cast<T>(left + width));
        const T maxX = max(left, static_cast<T>(left + width));
        const T minY = min(top, static_cast<T>(top + height));
        const T maxY = max(top, static_cast<T>(top + height));
        return x >= minX && x < maxX && y >= minY && y < maxY;
    }

    /// Whether the point lies inside; the right and bottom edges are outside.
    /// \param point The point.
    /// \return True when the point is inside.
    constexpr bool contains(const Vector2<T>& point) const { return contains(point.x, point.y); }

    /// Whether the two overlap; the overlap is stored in `intersection` (empty when not).
    /// \param other The other rectangle.
    /// \param intersection Receives the overlap.
    /// \return True when they overlap.
    constexpr bool intersects(const Rect<T>& other, Rect<T>& intersection) const
    {
        const T left1 = min(left, static_cast<T>(left + width));
        const T right1 = max(left, static_cast<T>(left + width));
        const T top1 = min(top, static_cast<T>(top + height));
        const T bottom1 = max(top, static_cast<T>(top + height));
        const T left2 = min(other.left, static_cast<T>(other.left + other.width));
        const T right2 = max(other.left, static_cast<T>(other.left + other.width));
        const T top2 = min(other.top, static_cast<T>(other.top + other.height));
        const T bottom2 = max(other.top, static_cast<T>(other.top + other.height));

        const T interLeft = max(left1, left2);
        const T interTop = max(top1, top2);
        const T interRight = min(right1, right2);
        const T interBottom = min(bottom1, bottom2);
        if (interLeft < interRight && interTop < interBottom)
        {
            intersection = Rect<T>(interLeft, interTop, static_cast<T>(interRight - interLeft),
                                   static_cast<T>(interBottom - interTop));
            return true;
        }
        intersection = Rect<T>();
        return false;
    }

    /// Whether the two overlap.
    /// \param other The other rectangle.
    /// \return True when they overlap.
    constexpr bool intersects(const Rect<T>& other) const
    {
        Rect<T> ignored;
        return intersects(other, ignored);
    }

    T left = T();   ///< The left edge.
    T top = T();    ///< The top edge.
    T width = T();  ///< The width; negative extends to the left.
    T height = T(); ///< The height; negative extends upwards.

private:
    static constexpr T min(T a, T b) { return a < b ? a : b; }
    static constexpr T max(T a, T b) { return a < b ? b : a; }
};

/// Whether the four members are equal.
/// \param left The first rectangle.
/// \param right The second rectangle.
/// \return True when the rectangles are equal.
template <typename T> constexpr bool operator==(const Rect<T>& left, const Rect<T>& right)
{
    return left.left == right.left && left.top == right.top && left.width == right.width &&
           left.height == right.height;
}

/// Whether any member differs.
/// \param left The first rectangle.
/// \param right The second rectangle.
/// \return True when the rectangles differ.
template <typename T> constexpr bool operator!=(const Rect<T>& left, const Rect<T>& right)
{
    return !(left == right);
}

/// A rectangle of ints: image and texture areas, in pixels.
using IntRect = Rect<int>;
/// A rectangle of floats: viewports and bounds.
using FloatRect = Rect<float>;

} // namespace zk
