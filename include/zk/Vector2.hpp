#pragma once

namespace zk
{

// A two-component value: positions, sizes, scales and texture coordinates.
template <typename T> struct Vector2
{
    constexpr Vector2() = default;
    constexpr Vector2(T x_, T y_) : x(x_), y(y_) {}

    // Converts from a vector of another component type, component by component.
    template <typename U>
    constexpr explicit Vector2(const Vector2<U>& other)
        : x(static_cast<T>(other.x)), y(static_cast<T>(other.y))
    {
    }

    T x = T();
    T y = T();
};

template <typename T> constexpr Vector2<T> operator-(const Vector2<T>& right)
{
    return Vector2<T>(-right.x, -right.y);
}

template <typename T>
constexpr Vector2<T> operator+(const Vector2<T>& left, const Vector2<T>& right)
{
    return Vector2<T>(left.x + right.x, left.y + right.y);
}

template <typename T>
constexpr Vector2<T> operator-(const Vector2<T>& left, const Vector2<T>& right)
{
    return Vector2<T>(left.x - right.x, left.y - right.y);
}

template <typename T> constexpr Vector2<T> operator*(const Vector2<T>& left, T right)
{
    return Vector2<T>(left.x * right, left.y * right);
}

template <typename T> constexpr Vector2<T> operator*(T left, const Vector2<T>& right)
{
    return right * left;
}

template <typename T> constexpr Vector2<T> operator/(const Vector2<T>& left, T right)
{
    return Vector2<T>(left.x / right, left.y / right);
}

template <typename T> constexpr Vector2<T>& operator+=(Vector2<T>& left, const Vector2<T>& right)
{
    return left = left + right;
}

template <typename T> constexpr Vector2<T>& operator-=(Vector2<T>& left, const Vector2<T>& right)
{
    return left = left - right;
}

template <typename T> constexpr Vector2<T>& operator*=(Vector2<T>& left, T right)
{
    return left = left * right;
}

template <typename T> constexpr Vector2<T>& operator/=(Vector2<T>& left, T right)
{
    return left = left / right;
}

template <typename T> constexpr bool operator==(const Vector2<T>& left, const Vector2<T>& right)
{
    return left.x == right.x && left.y == right.y;
}

template <typename T> constexpr bool operator!=(const Vector2<T>& left, const Vector2<T>& right)
{
    return !(left == right);
}

using Vector2i = Vector2<int>;
using Vector2u = Vector2<unsigned int>;
using Vector2f = Vector2<float>;

} // namespace zk
