#pragma once

#include <zk/Config.hpp>
#include <zk/Rect.hpp>
#include <zk/Vector2.hpp>

namespace zk
{

/// A 2D affine transform: a 3x3 matrix kept in a 4x4 column-major float array, so that it can
/// be handed to glLoadMatrixf unchanged. The z row and column stay those of the identity.
/// Composition and point transformation work on the value in place and never allocate.
class ZK_GRAPHICS_API Transform
{
public:
    /// The identity.
    constexpr Transform()
        : m_matrix{1.f, 0.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 0.f, 1.f}
    {
    }

    /// The 3x3 matrix given row by row.
    /// \param a00 Row 0, column 0.
    /// \param a01 Row 0, column 1.
    /// \param a02 Row 0, column 2.
    /// \param a10 Row 1, column 0.
    /// \param a11 Row 1, column 1.
    /// \param a12 Row 1, column 2.
    /// \param a20 Row 2, column 0.
    /// \param a21 Row 2, column 1.
    /// \param a22 Row 2, column 2.
    constexpr Transform(float a00, float a01, float a02, float a10, float a11, float a12, float a20,
                        float a21, float a22)
        : m_matrix{a00, a10, 0.f, a20, a01, a11, 0.f, a21, 0.f, 0.f, 1.f, 0.f, a02, a12, 0.f, a22}
    {
    }

    /// The 16 elements in column-major order (element k is row k % 4, column k / 4).
    /// \return The first of the 16 elements.
    constexpr const float* getMatrix() const { return m_matrix; }

    /// The inverse transform; the identity when the matrix is singular (zero determinant).
    /// \return The inverse, or the identity.
    Transform getInverse() const;

    /// Applies the affine part to a point; the third row is ignored (no perspective division).
    /// \param x The point's horizontal coordinate.
    /// \param y The point's vertical coordinate.
    /// \return The transformed point.
    constexpr Vector2f transformPoint(float x, float y) const
    {
        return Vector2f(m_matrix[0] * x + m_matrix[4] * y + m_matrix[12],
                        m_matrix[1] * x + m_matrix[5] * y + m_matrix[13]);
    }

    /// Applies the affine part to a point, as transformPoint(x, y) does.
    /// \param point The point.
    /// \return The transformed point.
    constexpr Vector2f transformPoint(const Vector2f& point) const
    {
        return transformPoint(point.x, point.y);
    }

    /// The axis-aligned bounding rectangle of the four transformed corners.
    /// \param rectangle The rectangle.
    /// \return The bounding rectangle.
    FloatRect transformRect(const FloatRect& rectangle) const;

    /// Replaces this transform by this x other: the other one acts on points first.
    /// \param other The transform that acts first.
    /// \return This transform.
    Transform& combine(const Transform& other);

    /// Combines this transform with a translation.
    /// \param x The horizontal offset.
    /// \param y The vertical offset.
    /// \return This transform.
    Transform& translate(float x, float y);
    /// Combines this transform with a translation.
    /// \param offset The offset.
    /// \return This transform.
    Transform& translate(const Vector2f& offset);

    /// Rotates by an angle in degrees about (0, 0); positive turns clockwise with y downwards.
    /// \param angle The angle in degrees.
    /// \return This transform.
    Transform& rotate(float angle);

    /// Rotates by an angle in degrees about the given centre, which stays in place.
    /// \param angle The angle in degrees.
    /// \param centerX The centre's horizontal coordinate.
    /// \param centerY The centre's vertical coordinate.
    /// \return This transform.
    Transform& rotate(float angle, float centerX, float centerY);
    /// Rotates by an angle in degrees about the given centre, which stays in place.
    /// \param angle The angle in degrees.
    /// \param center The centre.
    /// \return This transform.
    Transform& rotate(float angle, const Vector2f& center);

    /// Combines this transform with a scaling about (0, 0).
    /// \param scaleX The horizontal factor.
    /// \param scaleY The vertical factor.
    /// \return This transform.
    Transform& scale(float scaleX, float scaleY);
    /// Combines this transform with a scaling about (0, 0).
    /// \param factors The horizontal and vertical factors.
    /// \return This transform.
    Transform& scale(const Vector2f& factors);

    /// Scales about the given centre, which stays in place.
    /// \param scaleX The horizontal factor.
    /// \param scaleY The vertical factor.
    /// \param centerX The centre's horizontal coordinate.
    /// \param centerY The centre's vertical coordinate.
    /// \return This transform.
    Transform& scale(float scaleX, float scaleY, float centerX, float centerY);
    /// Scales about the given centre, which stays in place.
    /// \param factors The horizontal and vertical factors.
    /// \param center The centre.
    /// \return This transform.
    Transform& scale(const Vector2f& factors, const Vector2f& center);

    /// The identity.
    static const Transform Identity;

private:
    float m_matrix[16];
};

/// A copy of the left transform combined with the right one (the right one acts first).
/// \param left The transform that acts second.
/// \param right The transform that acts first.
/// \return The combined transform.
ZK_GRAPHICS_API Transform operator*(const Transform& left, const Transform& right);

/// Combines the left transform with the right one in place.
/// \param left The transform changed, which acts second.
/// \param right The transform that acts first.
/// \return The left transform.
ZK_GRAPHICS_API Transform& operator*=(Transform& left, const Transform& right);

/// The point transformed, as left.transformPoint(right).
/// \param left The transform.
/// \param right The point.
/// \return The transformed point.
constexpr Vector2f operator*(const Transform& left, const Vector2f& right)
{
    return left.transformPoint(right);
}

/// Whether all 16 elements are equal (exact float comparison).
/// \param left The first transform.
/// \param right The second transform.
/// \return True when the transforms are equal.
ZK_GRAPHICS_API bool operator==(const Transform& left, const Transform& right);
/// Whether any of the 16 elements differs (exact float comparison).
/// \param left The first transform.
/// \param right The second transform.
/// \return True when the transforms differ.
ZK_GRAPHICS_API bool operator!=(const Transform& left, const Transform& right);

} // namespace zk
