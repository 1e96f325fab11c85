#pragma once

#include <cmath>
#include <type_traits>

namespace zk
{

/// A two-component value: positions, sizes, scales and texture coordinates. The arithmetic
/// operators work component by component (v * w and v / w included) and with scalars of any
/// arithmetic type; converting between component types is explicit
/// (Vector2f size(window.getSize())). Angles are in degrees, positive clockwise on the screen,
/// where y points down.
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

    /// The square of the length, x * x + y * y, exact for integers (within T's range).
    /// \return The squared length.
    constexpr T lengthSquared() const { return dot(*this); }

    /// The length (Euclidean norm). For floating-point vectors; convert an integer one first
    /// (Vector2f(v).length()).
    /// \return The length.
    T length() const
    {
        static_assert(std::is_floating_point_v<T>, "length needs a floating-point vector");
        return std::hypot(x, y);
    }

    /// The vector of length 1 in the same direction; the zero vector gives itself, the zero
    /// vector. For floating-point vectors.
    /// \return The unit vector.
    Vector2 normalized() const
    {
        static_assert(std::is_floating_point_v<T>, "normalized needs a floating-point vector");
        const T size = length();
        return size == T() ? Vector2() : Vector2(x / size, y / size);
    }

    /// The dot product, x * other.x + y * other.y.
    /// \param other The other vector.
    /// \return The dot product.
    constexpr T dot(const Vector2& other) const
    {
        return static_cast<T>(x * other.x + y * other.y);
    }

    /// The z component of the cross product of the two vectors taken in 3D, x * other.y - y *
    /// other.x: positive when other lies clockwise on the screen (y pointing down) from this
    /// one, by less than a half turn.
    /// \param other The other vector.
    /// \return The cross product.
    constexpr T cross(const Vector2& other) const
    {
        return static_cast<T>(x * other.y - y * other.x);
    }

    /// The vector turned a quarter turn clockwise on the screen (y pointing down): (-y, x). For
    /// signed and floating-point vectors.
    /// \return The perpendicular vector.
    constexpr Vector2 perpendicular() const
    {
        static_assert(std::is_signed_v<T>, "perpendicular needs a signed vector");
        return Vector2(static_cast<T>(-y), x);
    }

    /// The angle in degrees from the positive x axis to this vector, from -180 to 180;
    /// positive
    /// angles turn clockwise on the screen (y pointing down), as Transformable's rotation does.
    /// The zero vector gives 0. For floating-point vectors.
    /// \return The angle in degrees.
    T angle() const
    {
        static_assert(std::is_floating_point_v<T>, "angle needs a floating-point vector");
        return static_cast<T>(std::atan2(y, x) * (180.0L / 3.14159265358979323846L));
    }

    /// The signed angle in degrees that turns this vector's direction into other's, from -180
    /// to 180; positive is clockwise on the screen. For floating-point vectors.
    /// \param other The other vector.
    /// \return The angle in degrees.
    T angleTo(const Vector2& other) const
    {
        static_assert(std::is_floating_point_v<T>, "angleTo needs a floating-point vector");
        return static_cast<T>(std::atan2(cross(other), dot(other)) *
                              (180.0L / 3.14159265358979323846L));
    }

    /// The vector turned by an angle in degrees, clockwise on the screen for positive angles
    /// (as Transform::rotate turns points). For floating-point vectors.
    /// \param degrees The angle in degrees.
    /// \return The turned vector.
    Vector2 rotatedBy(T degrees) const
    {
        static_assert(std::is_floating_point_v<T>, "rotatedBy needs a floating-point vector");
        // A whole number of quarter turns turns exactly, without trigonometry.
        const long double turn = std::fmod(static_cast<long double>(degrees), 360.0L);
        const long double quarters = turn / 90.0L;
        long double sine = 0.0L;
        long double cosine = 1.0L;
        if (quarters == std::floor(quarters))
        {
            const long double turns[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
            const long long index = static_cast<long long>(quarters) & 3;
            sine = turns[index][0];
            cosine = turns[index][1];
        }
        else
        {
            const long double radians = turn * (3.14159265358979323846L / 180.0L);
            sine = std::sin(radians);
            cosine = std::cos(radians);
        }
        return Vector2(static_cast<T>(x * cosine - y * sine),
                       static_cast<T>(x * sine + y * cosine));
    }

    /// The vector of the given length whose angle() is the given one.
    /// \param length The length.
    /// \param degrees The angle in degrees from the positive x axis, clockwise on the screen.
    /// \return The vector.
    static Vector2 fromPolar(T length, T degrees)
    {
        return Vector2(length, T()).rotatedBy(degrees);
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

/// Both components multiplied by a scalar of any arithmetic type; each product is computed in
/// the common type of T and the scalar, then converted back to T (Vector2i(3, 5) * 0.5 is
/// Vector2i(1, 2)).
/// \param left The vector.
/// \param right The scalar.
/// \return The scaled vector.
template <typename T, typename S, typename = std::enable_if_t<std::is_arithmetic_v<S>>>
constexpr Vector2<T> operator*(const Vector2<T>& left, S right)
{
    using Common = std::common_type_t<T, S>;
    return Vector2<T>(static_cast<T>(static_cast<Common>(left.x) * static_cast<Common>(right)),
                      static_cast<T>(static_cast<Common>(left.y) * static_cast<Common>(right)));
}

/// Both components multiplied by a scalar of any arithmetic type, as vector * scalar.
/// \param left The scalar.
/// \param right The vector.
/// \return The scaled vector.
template <typename T, typename S, typename = std::enable_if_t<std::is_arithmetic_v<S>>>
constexpr Vector2<T> operator*(S left, const Vector2<T>& right)
{
    return right * left;
}

/// Both components divided by a scalar of any arithmetic type; each quotient is computed in
/// the common type of T and the scalar, then converted back to T. An integer division by zero
/// is undefined, as for the components themselves.
/// \param left The vector.
/// \param right The scalar.
/// \return The divided vector.
template <typename T, typename S, typename = std::enable_if_t<std::is_arithmetic_v<S>>>
constexpr Vector2<T> operator/(const Vector2<T>& left, S right)
{
    using Common = std::common_type_t<T, S>;
    return Vector2<T>(static_cast<T>(static_cast<Common>(left.x) / static_cast<Common>(right)),
                      static_cast<T>(static_cast<Common>(left.y) / static_cast<Common>(right)));
}

/// The component-wise product: (left.x * right.x, left.y * right.y), as for scaling a size.
/// \param left The first vector.
/// \param right The second vector.
/// \return The product.
template <typename T>
constexpr Vector2<T> operator*(const Vector2<T>& left, const Vector2<T>& right)
{
    return Vector2<T>(static_cast<T>(left.x * right.x), static_cast<T>(left.y * right.y));
}

/// The component-wise quotient: (left.x / right.x, left.y / right.y).
/// \param left The vector divided.
/// \param right The divisor of each component.
/// \return The quotient.
template <typename T>
constexpr Vector2<T> operator/(const Vector2<T>& left, const Vector2<T>& right)
{
    return Vector2<T>(static_cast<T>(left.x / right.x), static_cast<T>(left.y / right.y));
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

/// Multiplies both components by a scalar of any arithmetic type, as vector * scalar.
/// \param left The vector changed.
/// \param right The scalar.
/// \return The left vector.
template <typename T, typename S, typename = std::enable_if_t<std::is_arithmetic_v<S>>>
constexpr Vector2<T>& operator*=(Vector2<T>& left, S right)
{
    return left = left * right;
}

/// Divides both components by a scalar of any arithmetic type, as vector / scalar.
/// \param left The vector changed.
/// \param right The scalar.
/// \return The left vector.
template <typename T, typename S, typename = std::enable_if_t<std::is_arithmetic_v<S>>>
constexpr Vector2<T>& operator/=(Vector2<T>& left, S right)
{
    return left = left / right;
}

/// Multiplies the left vector by the right one, component by component.
/// \param left The vector changed.
/// \param right The factors.
/// \return The left vector.
template <typename T> constexpr Vector2<T>& operator*=(Vector2<T>& left, const Vector2<T>& right)
{
    return left = left * right;
}

/// Divides the left vector by the right one, component by component.
/// \param left The vector changed.
/// \param right The divisors.
/// \return The left vector.
template <typename T> constexpr Vector2<T>& operator/=(Vector2<T>& left, const Vector2<T>& right)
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
