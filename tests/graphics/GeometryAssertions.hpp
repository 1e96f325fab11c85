/*
 * Compares vectors, rectangles and transforms component by component within an absolute tolerance.
 * Each isNear overload puts its components through close and returns a GoogleTest result, so a
 * failed EXPECT_TRUE prints the values and not just "false". Callers can pass a wider or tighter
 * tolerance per comparison.
 */
#pragma once

#include <zk/Rect.hpp>
#include <zk/Transform.hpp>
#include <zk/Vector2.hpp>

#include <gtest/gtest.h>

#include <cmath>

// Tolerant comparisons for values that go through sin and cos (cos of 90 degrees in single
// precision is about -4.4e-8, not 0).
namespace geometry
{

// Absolute, not scaled to the values: above 1024 neighbouring floats are at least 1.2e-4 apart, so
// there only equal values pass.
constexpr float Tolerance = 1e-4f;

inline bool close(float actual, float expected, float tolerance)
{
    // A difference equal to the tolerance passes. A NaN on either side makes the comparison false,
    // and so do two equal infinities, whose difference is NaN.
    return std::fabs(actual - expected) <= tolerance;
}

inline ::testing::AssertionResult isNear(zk::Vector2f actual, zk::Vector2f expected,
                                         float tolerance = Tolerance)
{
    if (close(actual.x, expected.x, tolerance) && close(actual.y, expected.y, tolerance))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << actual.x << ", " << actual.y << "), expected (" << expected.x << ", "
           << expected.y << ")";
}

inline ::testing::AssertionResult isNear(const zk::FloatRect& actual, const zk::FloatRect& expected,
                                         float tolerance = Tolerance)
{
    if (close(actual.left, expected.left, tolerance) &&
        close(actual.top, expected.top, tolerance) &&
        close(actual.width, expected.width, tolerance) &&
        close(actual.height, expected.height, tolerance))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << actual.left << ", " << actual.top << ", " << actual.width << ", "
           << actual.height << "), expected (" << expected.left << ", " << expected.top << ", "
           << expected.width << ", " << expected.height << ")";
}

inline ::testing::AssertionResult isNear(const zk::Transform& actual, const zk::Transform& expected,
                                         float tolerance = Tolerance)
{
    // Stops at the first element out of tolerance, so the message names the lowest failing index
    // of the 16.
    for (int i = 0; i < 16; ++i)
    {
        if (!close(actual.getMatrix()[i], expected.getMatrix()[i], tolerance))
            return ::testing::AssertionFailure()
                   << "element " << i << " is " << actual.getMatrix()[i] << ", expected "
                   << expected.getMatrix()[i];
    }
    return ::testing::AssertionSuccess();
}

} // namespace geometry
