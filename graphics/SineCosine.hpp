#pragma once

#include "Angle.hpp"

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
    // No rotation at all is the common case, answered before the division.
    if (degrees == 0.f)
        return {0.f, 1.f};

    // Beyond 2^62 quarters (and for infinities and NaN) the trigonometry answers.
    const float quarters = degrees / 90.f;
    if (std::fabs(quarters) < 4.6e18f)
    {
        const long long whole = static_cast<long long>(quarters);
        if (static_cast<float>(whole) == quarters && quarters * 90.f == degrees)
        {
            static const SineCosine turns[] = {{0.f, 1.f}, {1.f, 0.f}, {0.f, -1.f}, {-1.f, 0.f}};
            return turns[whole & 3];
        }
    }
    const float radians = toRadians(degrees);
    return {std::sin(radians), std::cos(radians)};
}

} // namespace zk::priv
