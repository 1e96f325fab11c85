#pragma once

namespace zk
{

/// A three-component value: sensor readings and shader parameters.
/// \tparam T The type of the components.
template <typename T> struct Vector3
{
    /// The vector (0, 0, 0).
    constexpr Vector3() = default;
    /// The vector (x_, y_, z_).
    /// \param x_ The first component.
    /// \param y_ The second component.
    /// \param z_ The third component.
    constexpr Vector3(T x_, T y_, T z_) : x(x_), y(y_), z(z_) {}

    /// Converts from a vector of another component type, component by component.
    /// \param other The vector converted.
    template <typename U>
    constexpr explicit Vector3(const Vector3<U>& other)
        : x(static_cast<T>(other.x)), y(static_cast<T>(other.y)), z(static_cast<T>(other.z))
    {
    }

    T x = T(); ///< The first component.
    T y = T(); ///< The second component.
    T z = T(); ///< The third component.
};

/// The vector with every component negated.
/// \param right The vector.
/// \return Its negation.
template <typename T> constexpr Vector3<T> operator-(const Vector3<T>& right)
{
    return Vector3<T>(-right.x, -right.y, -right.z);
}

/// The component-wise sum.
/// \param left The first vector.
/// \param right The second vector.
/// \return The sum.
template <typename T>
constexpr Vector3<T> operator+(const Vector3<T>& left, const Vector3<T>& right)
{
    return Vector3<T>(left.x + right.x, left.y + right.y, left.z + right.z);
}

/// The component-wise difference.
/// \param left The vector subtracted from.
/// \param right The vector subtracted.
/// \return The difference.
template <typename T>
constexpr Vector3<T> operator-(const Vector3<T>& left, const Vector3<T>& right)
{
    return Vector3<T>(left.x - right.x, left.y - right.y, left.z - right.z);
}

/// Every component multiplied by the scalar.
/// \param left The vector.
/// \param right The scalar.
/// \return The scaled vector.
template <typename T> constexpr Vector3<T> operator*(const Vector3<T>& left, T right)
{
    return Vector3<T>(left.x * right, left.y * right, left.z * right);
}

/// Every component multiplied by the scalar.
/// \param left The scalar.
/// \param right The vector.
/// \return The scaled vector.
template <typename T> constexpr Vector3<T> operator*(T left, const Vector3<T>& right)
{
    return right * left;
}

/// Every component divided by the scalar.
/// \param left The vector.
/// \param right The scalar.
/// \return The divided vector.
template <typename T> constexpr Vector3<T> operator/(const Vector3<T>& left, T right)
{
    return Vector3<T>(left.x / right, left.y / right, left.z / right);
}

/// Adds the right vector to the left one.
/// \param left The vector changed.
/// \param right The vector added.
/// \return The left vector.
template <typename T> constexpr Vector3<T>& operator+=(Vector3<T>& left, const Vector3<T>& right)
{
    return left = left + right;
}

/// Subtracts the right vector from the left one.
/// \param left The vector changed.
/// \param right The vector subtracted.
/// \return The left vector.
template <typename T> constexpr Vector3<T>& operator-=(Vector3<T>& left, const Vector3<T>& right)
{
    return left = left - right;
}

/// Multiplies every component by the scalar.
/// \param left The vector changed.
/// \param right The scalar.
/// \return The left vector.
template <typename T> constexpr Vector3<T>& operator*=(Vector3<T>& left, T right)
{
    return left = left * right;
}

/// Divides every component by the scalar.
/// \param left The vector changed.
/// \param right The scalar.
/// \return The left vector.
template <typename T> constexpr Vector3<T>& operator/=(Vector3<T>& left, T right)
{
    return left = left / right;
}

/// Whether all three components are equal.
/// \param left The first vector.
/// \param right The second vector.
/// \return True when the vectors are equal.
template <typename T> constexpr bool operator==(const Vector3<T>& left, const Vector3<T>& right)
{
    return left.x == right.x && left.y == right.y && left.z == right.z;
}

/// Whether a component differs.
/// \param left The first vector.
/// \param right The second vector.
/// \return True when the vectors differ.
template <typename T> constexpr bool operator!=(const Vector3<T>& left, const Vector3<T>& right)
{
    return !(left == right);
}

/// A vector of ints.
using Vector3i = Vector3<int>;
/// A vector of floats: sensor readings and shader parameters.
using Vector3f = Vector3<float>;

} // namespace zk
