#pragma once

#include <zk/Vector2.hpp>

#include <limits>
#include <type_traits>

namespace zk
{

/// An axis-aligned rectangle: image and texture areas (Rect<int>), viewports and bounds
/// (Rect<float>). Width and height may be negative; the operations below normalise them. For
/// integer coordinates narrower than 64 bits, the edges are computed in 64 bits, so a rectangle
/// whose right or bottom edge lies beyond the coordinate type's range is handled exactly.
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

    /// The top-left corner as stored: (left, top).
    /// \return The position.
    constexpr Vector2<T> getPosition() const { return Vector2<T>(left, top); }

    /// The size as stored: (width, height).
    /// \return The size.
    constexpr Vector2<T> getSize() const { return Vector2<T>(width, height); }

    /// The centre: (left + width / 2, top + height / 2), the halves rounded toward zero for
    /// integer coordinates.
    /// \return The centre.
    constexpr Vector2<T> getCenter() const
    {
        return Vector2<T>(static_cast<T>(left + width / 2), static_cast<T>(top + height / 2));
    }

    /// Whether the point lies inside; the right and bottom edges are outside.
    /// \param x The point's horizontal coordinate.
    /// \param y The point's vertical coordinate.
    /// \return True when the point is inside.
    constexpr bool contains(T x, T y) const
    {
        const Span horizontal = span(left, width);
        const Span vertical = span(top, height);
        return Wide(x) >= horizontal.low && Wide(x) < horizontal.high && Wide(y) >= vertical.low &&
               Wide(y) < vertical.high;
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
        const Span horizontal = overlap(span(left, width), span(other.left, other.width));
        const Span vertical = overlap(span(top, height), span(other.top, other.height));
        intersection = Rect<T>();
        if (horizontal.low >= horizontal.high || vertical.low >= vertical.high)
            return false;
        place(horizontal, intersection.left, intersection.width);
        place(vertical, intersection.top, intersection.height);
        return true;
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
    // The type edges are computed in: 64 bits for narrower integers, else T itself.
    using Wide =
        std::conditional_t<std::is_integral_v<T> && (sizeof(T) < sizeof(long long)), long long, T>;

    // An interval of one axis, from low (inside) to high (outside).
    struct Span
    {
        Wide low;
        Wide high;
    };

    static constexpr Wide min(Wide a, Wide b) { return a < b ? a : b; }
    static constexpr Wide max(Wide a, Wide b) { return a < b ? b : a; }

    static constexpr Span span(T start, T size)
    {
        const Wide end = Wide(start) + Wide(size);
        return Span{min(Wide(start), end), max(Wide(start), end)};
    }

    static constexpr Span overlap(Span a, Span b)
    {
        return Span{max(a.low, b.low), min(a.high, b.high)};
    }

    static constexpr bool fits(Wide value)
    {
        return value >= Wide(std::numeric_limits<T>::lowest()) &&
               value <= Wide(std::numeric_limits<T>::max());
    }

    // A non-empty interval as a start and a size of T: from its low end when both fit, else
    // from its high end with a negative size (an overlap is never longer than one of the
    // rectangles' sizes, so one of the two fits); cut to T's range otherwise.
    static constexpr void place(Span interval, T& start, T& size)
    {
        if constexpr (std::is_same_v<Wide, T>)
        {
            start = interval.low;
            size = static_cast<T>(interval.high - interval.low);
        }
        else if (fits(interval.low) && fits(interval.high - interval.low))
        {
            start = static_cast<T>(interval.low);
            size = static_cast<T>(interval.high - interval.low);
        }
        else if (fits(interval.high) && fits(interval.low - interval.high))
        {
            start = static_cast<T>(interval.high);
            size = static_cast<T>(interval.low - interval.high);
        }
        else
        {
            const Wide low = max(interval.low, Wide(std::numeric_limits<T>::lowest()));
            const Wide high = min(interval.high, Wide(std::numeric_limits<T>::max()));
            start = static_cast<T>(low);
            size = static_cast<T>(min(high - low, Wide(std::numeric_limits<T>::max())));
        }
    }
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
