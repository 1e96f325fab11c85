#pragma once

#include <gtest/gtest.h>

#include <cmath>

// Transformable and View bring their angles into [0, 360) the same way; each test runs these
// cases on its own class.
template <typename Rotatable> void checkAngleNormalisation()
{
    struct SetCase
    {
        float angle;
        float expected;
    };
    const SetCase setCases[] = {
        {-90.f, 270.f},
        {720.f, 0.f},
        {360.5f, 0.5f},
        {0.f, 0.f},
        {360.f, 0.f},
        {359.5f, 359.5f},
        {-360.5f, 359.5f},
        {1080.25f, 0.25f},
        // Exact remainder of a large angle: 1e9 = 2777777 x 360 + 280.
        {1e9f, 280.f},
        // Negative angles so small that 360 plus them rounds to 360 are a whole turn.
        {-1e-6f, 0.f},
        {-1e-30f, 0.f},
        // The largest float below 360 is kept.
        {-0.0000306f, 359.99997f},
    };
    for (const SetCase& c : setCases)
    {
        Rotatable object;
        object.setRotation(c.angle);
        EXPECT_EQ(object.getRotation(), c.expected) << "setRotation(" << c.angle << ")";
    }

    // A remainder of negative zero is kept as it is.
    const float negativeZeros[] = {-0.f, -720.f};
    for (float angle : negativeZeros)
    {
        Rotatable object;
        object.setRotation(angle);
        EXPECT_EQ(object.getRotation(), 0.f) << "setRotation(" << angle << ")";
        EXPECT_TRUE(std::signbit(object.getRotation())) << "setRotation(" << angle << ")";
    }

    struct RotateCase
    {
        float start;
        float added;
        float expected;
    };
    const RotateCase rotateCases[] = {
        {20.f, 350.f, 10.f},
        {10.f, -20.f, 350.f},
        {270.f, 90.f, 0.f},
        {100.f, 1000.f, 20.f},
    };
    for (const RotateCase& c : rotateCases)
    {
        Rotatable object;
        object.setRotation(c.start);
        object.rotate(c.added);
        EXPECT_EQ(object.getRotation(), c.expected) << c.start << " + " << c.added;
    }
}
