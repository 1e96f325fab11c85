/*
 * Builds and combines 3x3 transforms stored inside a 4x4 column-major array. The translate, rotate
 * and scale methods each build a small matrix and hand it to combine, which multiplies it on the
 * right of the current one and returns *this for chaining. With points as column vectors, the
 * operation added last therefore acts on a point first. The Transform constructor takes its nine
 * values row by row, unlike the storage order.
 */
#include <zk/Transform.hpp>

#include "graphics/SineCosine.hpp"

namespace zk
{

const Transform Transform::Identity;

Transform Transform::getInverse() const
{
    // Picks the nine used elements out of the 4x4 array; index 2 and its row and column (the z
    // axis) are skipped.
    const float* m = m_matrix;
    const float a00 = m[0], a01 = m[4], a02 = m[12];
    const float a10 = m[1], a11 = m[5], a12 = m[13];
    const float a20 = m[3], a21 = m[7], a22 = m[15];

    // Expands the determinant along the first column. The inverse below is the matrix of
    // cofactors, transposed, over this value: a scale of 2 by 4 has determinant 8, and its first
    // element becomes 4 / 8 = 0.5.
    const float det = a00 * (a22 * a11 - a21 * a12) - a10 * (a22 * a01 - a21 * a02) +
                      a20 * (a12 * a01 - a11 * a02);
    // A NaN determinant is not zero and yields a NaN inverse.
    if (det == 0.f)
        return Transform();

    return Transform((a22 * a11 - a21 * a12) / det, -(a22 * a01 - a21 * a02) / det,
                     (a12 * a01 - a11 * a02) / det, -(a22 * a10 - a20 * a12) / det,
                     (a22 * a00 - a20 * a02) / det, -(a12 * a00 - a10 * a02) / det,
                     (a21 * a10 - a20 * a11) / det, -(a21 * a00 - a20 * a01) / det,
                     (a11 * a00 - a10 * a01) / det);
}

// Transforms the four corners and returns the axis-aligned box around them, so a rotated rectangle
// generally yields a larger one. A 10 x 20 rectangle at the origin, with (x, y) sent to (-y, x),
// gives left -20, top 0, width 20, height 10. A negative input width or height still produces a
// non-negative size, since the extremes are searched among the corners.
FloatRect Transform::transformRect(const FloatRect& rectangle) const
{
    const float left = rectangle.left;
    const float top = rectangle.top;
    const float right = left + rectangle.width;
    const float bottom = top + rectangle.height;
    const Vector2f corners[4] = {transformPoint(left, top), transformPoint(left, bottom),
                                 transformPoint(right, top), transformPoint(right, bottom)};

    float minX = corners[0].x, maxX = corners[0].x;
    float minY = corners[0].y, maxY = corners[0].y;
    for (int i = 1; i < 4; ++i)
    {
        if (corners[i].x < minX)
            minX = corners[i].x;
        else if (corners[i].x > maxX)
            maxX = corners[i].x;
        if (corners[i].y < minY)
            minY = corners[i].y;
        else if (corners[i].y > maxY)
            maxY = corners[i].y;
    }
    return FloatRect(minX, minY, maxX - minX, maxY - minY);
}

Transform& Transform::combine(const Transform& other)
{
    // These pointers read the old elements while the new Transform is built as a temporary; the
    // assignment comes afterwards, so `other` may be this same object.
    const float* a = m_matrix;
    const float* b = other.m_matrix;
    // Row r, column c of the 3x3 matrix is element 4c + r, with the third row/column at 3.
    *this = Transform(
        a[0] * b[0] + a[4] * b[1] + a[12] * b[3], a[0] * b[4] + a[4] * b[5] + a[12] * b[7],
        a[0] * b[12] + a[4] * b[13] + a[12] * b[15], a[1] * b[0] + a[5] * b[1] + a[13] * b[3],
        a[1] * b[4] + a[5] * b[5] + a[13] * b[7], a[1] * b[12] + a[5] * b[13] + a[13] * b[15],
        a[3] * b[0] + a[7] * b[1] + a[15] * b[3], a[3] * b[4] + a[7] * b[5] + a[15] * b[7],
        a[3] * b[12] + a[7] * b[13] + a[15] * b[15]);
    return *this;
}

Transform& Transform::translate(float x, float y)
{
    return combine(Transform(1.f, 0.f, x, 0.f, 1.f, y, 0.f, 0.f, 1.f));
}

Transform& Transform::translate(const Vector2f& offset)
{
    return translate(offset.x, offset.y);
}

Transform& Transform::rotate(float angle)
{
    const priv::SineCosine turn = priv::sineCosine(angle);
    const float cosine = turn.cosine;
    const float sine = turn.sine;
    return combine(Transform(cosine, -sine, 0.f, sine, cosine, 0.f, 0.f, 0.f, 1.f));
}

Transform& Transform::rotate(float angle, float centerX, float centerY)
{
    const priv::SineCosine turn = priv::sineCosine(angle);
    const float cosine = turn.cosine;
    const float sine = turn.sine;
    // Equals moving the centre to the origin, rotating and moving back, folded into one matrix.
    // For cosine 0, sine 1 and centre (10, 0) the offsets are 10 and -10, which leave (10, 0)
    // where it was.
    return combine(Transform(cosine, -sine, centerX * (1.f - cosine) + centerY * sine, sine, cosine,
                             centerY * (1.f - cosine) - centerX * sine, 0.f, 0.f, 1.f));
}

Transform& Transform::rotate(float angle, const Vector2f& center)
{
    return rotate(angle, center.x, center.y);
}

Transform& Transform::scale(float scaleX, float scaleY)
{
    return combine(Transform(scaleX, 0.f, 0.f, 0.f, scaleY, 0.f, 0.f, 0.f, 1.f));
}

Transform& Transform::scale(const Vector2f& factors)
{
    return scale(factors.x, factors.y);
}

Transform& Transform::scale(float scaleX, float scaleY, float centerX, float centerY)
{
    // The offset holds the centre still: factor 3 about x 10 gives 10 * (1 - 3) = -20, and 3 * 10
    // - 20 is 10 again.
    return combine(Transform(scaleX, 0.f, centerX * (1.f - scaleX), 0.f, scaleY,
                             centerY * (1.f - scaleY), 0.f, 0.f, 1.f));
}

Transform& Transform::scale(const Vector2f& factors, const Vector2f& center)
{
    return scale(factors.x, factors.y, center.x, center.y);
}

Transform operator*(const Transform& left, const Transform& right)
{
    // Combines into a copy, leaving both operands unchanged.
    return Transform(left).combine(right);
}

Transform& operator*=(Transform& left, const Transform& right)
{
    return left.combine(right);
}

bool operator==(const Transform& left, const Transform& right)
{
    const float* a = left.getMatrix();
    const float* b = right.getMatrix();
    for (int i = 0; i < 16; ++i)
    {
        // Exact comparison without tolerance: transforms reached by different roundings differ,
        // and a NaN element makes a transform unequal even to itself.
        if (a[i] != b[i])
            return false;
    }
    return true;
}

bool operator!=(const Transform& left, const Transform& right)
{
    return !(left == right);
}

} // namespace zk
