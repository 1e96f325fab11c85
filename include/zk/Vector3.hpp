#pragma once

namespace zk
{

// A three-component value: sensor readings and shader parameters.
template <typename T> struct Vector3
{
    constexpr Vector3() = default;
    constexpr Vector3(T x_, T y_, T z_) : x(x_), y(y_), z(z_) {}

    template <typename U>
    constexpr explicit Vector3(const Vector3<U>& other)
        : x(static_cast<T>(other.x)), y(static_cast<T>(other.y)), z(static_cast<T>(other.z))
    {
    }

    T x = T();
    T y = T();
    T z = T();
};

template <typename T> constexpr Vector3<T> operator-(const Vector3<T>& right)
{
    return Vector3<T>(-right.x, -right.y, -right.z);
}

template <typename T>
constexpr Vector3<T> operator+(const Vector3<T>& left, const Vector3<T>& right)
{
    return Vector3<T>(left.x + right.x, left.y + right.y, left.z + right.z);
}

template <typename T>
constexpr Vector3<T> operator-(const Vector3<T>& left, const Vector3<T>& right)
{
    return Vector3<T>(left.x - right.x, left.y - right.y, left.z - right.z);
}

template <typename T> constexpr Vector3<T> operator*(const Vector3<T>& left, T right)
{
    return Vector3<T>(left.x * right, left.y * right, left.z * right);
}

template <typename T> constexpr Vector3<T> operator*(T left, const Vector3<T>& right)
{
    return right * left;
}

template <typename T> constexpr Vector3<T> operator/(const Vector3<T>& left, T right)
{
    return Vector3<T>(left.x / right, left.y / right, left.z / right);
}

template <typename T> constexpr Vector3<T>& operator+=(Vector3<T>& left, const Vector3<T>& right)
{
    return left = left + right;
}

template <typename T> constexpr Vector3<T>& operator-=(Vector3<T>& left, const Vector3<T>& right)
{
    return left = left - right;
}

template <typename T> constexpr Vector3<T>& operator*=(Vector3<T>& left, T right)
{
    return left = left * right;
}

template <typename T> constexpr Vector3<T>& operator/=(Vector3<T>& left, T right)
{
    return left = left / right;
}

template <typename T> constexpr bool operator==(const Vector3<T>& left, const Vector3<T>& right)
{
    return left.x == right.x && left.y == right.y && left.z == right.z;
}

template <typename T> constexpr bool operator!=(const Vector3<T>& left, const Vector3<T>& right)
{
    return !(left == right);
}

using Vector3i = Vector3<int>;
using Vector3f = Vector3<float>;

} // namespace zk
