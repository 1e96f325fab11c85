#pragma once

#include <cmath>

namespace zk::priv
{

// The float nearest to pi.
constexpr float Pi = 3.1415927f;

// The angle brought into [0, 360): the remainder with 360 is taken in double precision (it
// has the sign of the angle) and a negative one is moved up by 360 in single precision. A
// negative remainder too small to leave 360 when moved up (-1e-6) is a whole turn: zero.
inline float normalizeAngle(float degrees)
{
    float remainder = static_cast<float>(std::fmod(static_cast<double>(degrees), 360.0));
    if (remainder < 0.f)
        remainder += 360.f;
    if (remainder >= 360.f)
        remainder = 0.f;
    return remainder;
}

// Degrees to radians as (pi x degrees) / 180 in single precision. An angle so large that the
// product would overflow (beyond 1e38) is brought into [0, 360) first: the same rotation.
inline float toRadians(float degrees)
{
    if (std::fabs(degrees) > 1e38f)
        degrees = normalizeAngle(degrees);
    return Pi * degrees / 180.f;
}

} // namespace zk::priv
