#pragma once

namespace zk
{

/// A two-component value: positions, sizes, scales and texture coordinates.
/// \tparam T The type of the components.
template <typename T> struct Vector2
{
    /// The vector (0, 0).
    constexpr Vector2() = default;
    /// The vector (x_, y_).
    /// \param x_ The first component.
    /// \param y_ The second component.
    constexpr Vector2(T x_, T y_) : x(x_), y(y_) {}

    /// Converts from a vector of another component type, component by component.
    /// \param other The vector converted.
    template <typename U>
    constexpr explicit Vector2(const Vector2<U>& other)
        : x(static_cast<T>(other.x)), y(static_cast<T>(other.y))
    {
    }

    T x = T(); ///< The first (horizontal) component.
    T y = T(); ///< The second (vertical) component.
};

/// The vector with both components negated.
/// \param right The vector.
/// \return Its negation.
template <typename T> constexpr Vector2<T> operator-(const Vector2<T>& right)
{
    return Vector2<T>(-right.x, -right.y);
}

/// The component-wise sum.
/// \param left The first vector.
/// \param right The second vector.
/// \return The sum.
template <typename T>
constexpr Vector2<T> operator+(const Vector2<T>& left, const Vector2<T>& right)
{
    return Vector2<T>(left.x + right.x, left.y + right.y);
}

/// The component-wise difference.
/// \param left The vector subtracted from.
/// \param right The vector subtracted.
/// \return The difference.
template <typename T>
constexpr Vector2<T> operator-(const Vector2<T>& left, const Vector2<T>& right)
{
    return Vector2<T>(left.x - right.x, left.y - right.y);
}

/// Both components multiplied by the scalar.
/// \param left The vector.
/// \param right The scalar.
/// \return The scaled vector.
template <typename T> constexpr Vector2<T> operator*(const Vector2<T>& left, T right)
{
    return Vector2<T>(left.x * right, left.y * right);
}

/// Both components multiplied by the scalar.
/// \param left The scalar.
/// \param right The vector.
/// \return The scaled vector.
template <typename T> constexpr Vector2<T> operator*(T left, const Vector2<T>& right)
{
    return right * left;
}

/// Both components divided by the scalar.
/// \param left The vector.
/// \param right The scalar.
/// \return The divided vector.
template <typename T> constexpr Vector2<T> operator/(const Vector2<T>& left, T right)
{
    return Vector2<T>(left.x / right, left.y / right);
}

/// Adds the right vector to the left one.
/// \param left The vector changed.
/// \param right The vector added.
/// \return The left vector.
template <typename T> constexpr Vector2<T>& operator+=(Vector2<T>& left, const Vector2<T>& right)
{
    return left = left + right;
}

/// Subtracts the right vector from the left one.
/// \param left The vector changed.
/// \param right The vector subtracted.
/// \return The left vector.
template <typename T> constexpr Vector2<T>& operator-=(Vector2<T>& left, const Vector2<T>& right)
{
    return left = left - right;
}

/// Multiplies both components by the scalar.
/// \param left The vector changed.
/// \param right The scalar.
/// \return The left vector.
template <typename T> constexpr Vector2<T>& operator*=(Vector2<T>& left, T right)
{
    return left = left * right;
}

/// Divides both components by the scalar.
/// \param left The vector changed.
/// \param right The scalar.
/// \return The left vector.
template <typename T> constexpr Vector2<T>& operator/=(Vector2<T>& left, T right)
{
    return left = left / right;
}

/// Whether both components are equal.
/// \param left The first vector.
/// \param right The second vector.
/// \return True when the vectors are equal.
template <typename T> constexpr bool operator==(const Vector2<T>& left, const Vector2<T>& right)
{
    return left.x == right.x && left.y == right.y;
}

/// Whether a component differs.
/// \param left The first vector.
/// \param right The second vector.
/// \return True when the vectors differ.
template <typename T> constexpr bool operator!=(const Vector2<T>& left, const Vector2<T>& right)
{
    return !(left == right);
}

/// A vector of ints: pixel positions.
using Vector2i = Vector2<int>;
/// A vector of unsigned ints: sizes in pixels.
using Vector2u = Vector2<unsigned int>;
/// A vector of floats: world coordinates, scales and texture coordinates.
using Vector2f = Vector2<float>;

} // namespace zk
