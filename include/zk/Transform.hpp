#pragma once

#include <zk/Config.hpp>
#include <zk/Rect.hpp>
#include <zk/Vector2.hpp>

namespace zk
{

// A 2D affine transform: a 3x3 matrix kept in a 4x4 column-major float array, so that it can
// be handed to glLoadMatrixf unchanged. The z row and column stay those of the identity.
// Composition and point transformation work on the value in place and never allocate.
class ZK_GRAPHICS_API Transform
{
public:
    // The identity.
    constexpr Transform()
        : m_matrix{1.f, 0.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 0.f, 1.f}
    {
    }

    // The 3x3 matrix given row by row.
    constexpr Transform(float a00, float a01, float a02, float a10, float a11, float a12, float a20,
                        float a21, float a22)
        : m_matrix{a00, a10, 0.f, a20, a01, a11, 0.f, a21, 0.f, 0.f, 1.f, 0.f, a02, a12, 0.f, a22}
    {
    }

    // The 16 elements in column-major order (element k is row k % 4, column k / 4).
    constexpr const float* getMatrix() const { return m_matrix; }

    // The inverse transform; the identity when the matrix is singular (zero determinant).
    Transform getInverse() const;

    // Applies the affine part to a point; the third row is ignored (no perspective division).
    constexpr Vector2f transformPoint(float x, float y) const
    {
        return Vector2f(m_matrix[0] * x + m_matrix[4] * y + m_matrix[12],
                        m_matrix[1] * x + m_matrix[5] * y + m_matrix[13]);
    }

    constexpr Vector2f transformPoint(const Vector2f& point) const
    {
        return transformPoint(point.x, point.y);
    }

    // The axis-aligned bounding rectangle of the four transformed corners.
    FloatRect transformRect(const FloatRect& rectangle) const;

    // Replaces this transform by this x other: the other one acts on points first.
    Transform& combine(const Transform& other);

    Transform& translate(float x, float y);
    Transform& translate(const Vector2f& offset);

    // Rotates by an angle in degrees about (0, 0); positive turns clockwise with y downwards.
    Transform& rotate(float angle);

    // Rotates by an angle in degrees about the given centre, which stays in place.
    Transform& rotate(float angle, float centerX, float centerY);
    Transform& rotate(float angle, const Vector2f& center);

    Transform& scale(float scaleX, float scaleY);
    Transform& scale(const Vector2f& factors);

    // Scales about the given centre, which stays in place.
    Transform& scale(float scaleX, float scaleY, float centerX, float centerY);
    Transform& scale(const Vector2f& factors, const Vector2f& center);

    static const Transform Identity;

private:
    float m_matrix[16];
};

// A copy of the left transform combined with the right one (the right one acts first).
ZK_GRAPHICS_API Transform operator*(const Transform& left, const Transform& right);

// Combines the left transform with the right one in place.
ZK_GRAPHICS_API Transform& operator*=(Transform& left, const Transform& right);

constexpr Vector2f operator*(const Transform& left, const Vector2f& right)
{
    return left.transformPoint(right);
}

// Whether all 16 elements are equal (exact float comparison).
ZK_GRAPHICS_API bool operator==(const Transform& left, const Transform& right);
ZK_GRAPHICS_API bool operator!=(const Transform& left, const Transform& right);

} // namespace zk
