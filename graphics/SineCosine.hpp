#pragma once

#include "graphics/Angle.hpp"

#include <cmath>

namespace zk::priv
{

struct SineCosine
{
    float sine;
    float cosine;
};

// The sine and cosine of an angle in degrees. A whole number of quarter turns gives the exact
// values (0, 1 and -1) without any trigonometry; other angles go through toRadians.
inline SineCosine sineCosine(float degrees)
{
    const float quarters = degrees / 90.f;
    if (std::isfinite(quarters) && quarters == std::floor(quarters) && quarters * 90.f == degrees)
    {
        static const SineCosine turns[] = {{0.f, 1.f}, {1.f, 0.f}, {0.f, -1.f}, {-1.f, 0.f}};
        float turn = std::fmod(quarters, 4.f);
        if (turn < 0.f)
            turn += 4.f;
        return turns[static_cast<int>(turn)];
    }
    const float radians = toRadians(degrees);
    return {std::sin(radians), std::cos(radians)};
}

} // namespace zk::priv
