#pragma once

#include <zk/Vector2.hpp>

namespace zk
{

// An axis-aligned rectangle: image and texture areas (Rect<int>), viewports and bounds
// (Rect<float>). Width and height may be negative; the operations below normalise them.
template <typename T> struct Rect
{
    constexpr Rect() = default;
    constexpr Rect(T left_, T top_, T width_, T height_)
        : left(left_), top(top_), width(width_), height(height_)
    {
    }
    constexpr Rect(const Vector2<T>& position, const Vector2<T>& size)
        : left(position.x), top(position.y), width(size.x), height(size.y)
    {
    }

    template <typename U>
    constexpr explicit Rect(const Rect<U>& other)
        : left(static_cast<T>(other.left)), top(static_cast<T>(other.top)),
          width(static_cast<T>(other.width)), height(static_cast<T>(other.height))
    {
    }

    // Whether the point lies inside; the right and bottom edges are outside.
    constexpr bool contains(T x, T y) const
    {
        const T minX = min(left, static_cast<T>(left + width));
        const T maxX = max(left, static_cast<T>(left + width));
        const T minY = min(top, static_cast<T>(top + height));
        const T maxY = max(top, static_cast<T>(top + height));
        return x >= minX && x < maxX && y >= minY && y < maxY;
    }

    constexpr bool contains(const Vector2<T>& point) const { return contains(point.x, point.y); }

    // Whether the two overlap; the overlap is stored in `intersection` (empty when not).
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

    constexpr bool intersects(const Rect<T>& other) const
    {
        Rect<T> ignored;
        return intersects(other, ignored);
    }

    T left = T();
    T top = T();
    T width = T();
    T height = T();

private:
    static constexpr T min(T a, T b) { return a < b ? a : b; }
    static constexpr T max(T a, T b) { return a < b ? b : a; }
};

template <typename T> constexpr bool operator==(const Rect<T>& left, const Rect<T>& right)
{
    return left.left == right.left && left.top == right.top && left.width == right.width &&
           left.height == right.height;
}

template <typename T> constexpr bool operator!=(const Rect<T>& left, const Rect<T>& right)
{
    return !(left == right);
}

using IntRect = Rect<int>;
using FloatRect = Rect<float>;

} // namespace zk
