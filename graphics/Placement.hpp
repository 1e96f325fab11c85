#pragma once

#include "Angle.hpp"
#include "SineCosine.hpp"

#include <zk/Transform.hpp>
#include <zk/Vector2.hpp>

namespace zk::priv
{

// The transform of a Transformable: scaled and turned (degrees, already in [0, 360)) about the
// origin, then moved to the position.
inline Transform placementTransform(const Vector2f& position, float rotation, const Vector2f& scale,
                                    const Vector2f& origin)
{
    const SineCosine turn = sineCosine(-rotation);
    const float sxc = scale.x * turn.cosine;
    const float syc = scale.y * turn.cosine;
    const float sxs = scale.x * turn.sine;
    const float sys = scale.y * turn.sine;
    const float tx = -origin.x * sxc - origin.y * sys + position.x;
    const float ty = origin.x * sxs - origin.y * syc + position.y;
    return Transform(sxc, sys, tx, -sxs, syc, ty, 0.f, 0.f, 1.f);
}

} // namespace zk::priv
