#pragma once

#include <zk/Transform.hpp>

namespace zk::priv
{

// Whether the third row is (0, 0, 1), as it is for every translation, rotation and scaling.
inline bool isAffine(const Transform& transform)
{
    const float* m = transform.getMatrix();
    return m[3] == 0.f && m[7] == 0.f && m[15] == 1.f;
}

// Whether the transform is the identity, as the default render states' one is.
inline bool isIdentity(const Transform& transform)
{
    const float* m = transform.getMatrix();
    return m[0] == 1.f && m[1] == 0.f && m[4] == 0.f && m[5] == 1.f && m[12] == 0.f &&
           m[13] == 0.f && isAffine(transform);
}

// left x right for two affine transforms: the values left.combine(right) gives them, without
// the products with the third rows' zeros and ones.
inline Transform affineProduct(const Transform& left, const Transform& right)
{
    const float* a = left.getMatrix();
    const float* b = right.getMatrix();
    return Transform(a[0] * b[0] + a[4] * b[1], a[0] * b[4] + a[4] * b[5],
                     a[0] * b[12] + a[4] * b[13] + a[12], a[1] * b[0] + a[5] * b[1],
                     a[1] * b[4] + a[5] * b[5], a[1] * b[12] + a[5] * b[13] + a[13], 0.f, 0.f, 1.f);
}

// parent x own, the transform of a drawable whose own transform is `own` drawn with the
// states' `parent`: without a product for the identity, and without the third rows' products
// for an affine parent.
inline Transform combine(const Transform& parent, const Transform& own)
{
    if (isIdentity(parent))
        return own;
    return isAffine(parent) ? affineProduct(parent, own) : parent * own;
}

} // namespace zk::priv
