/*
 * Checks Rect's containment, intersection and position, size and center accessors, mostly through
 * tables of integer cases with a few float checks after each. The tables cover negative sizes,
 * empty rectangles and edges that do not fit in int, where adding position and size directly would
 * overflow. Failures in the first two tests print the rectangles through the stream operator
 * defined here.
 */
#include <zk/Rect.hpp>

#include <gtest/gtest.h>

#include <climits>
#include <ostream>

using zk::FloatRect;
using zk::IntRect;

namespace zk
{
// Lives in namespace zk so that argument-dependent lookup finds it from inside GoogleTest, which
// would otherwise print a rectangle as raw bytes.
template <typename T> std::ostream& operator<<(std::ostream& out, const Rect<T>& rect)
{
    return out << "(" << rect.left << ", " << rect.top << ", " << rect.width << ", " << rect.height
               << ")";
}
} // namespace zk

TEST(Rect, ContainsTakesTheLeftAndTopEdgesButNotTheOthers)
{
    struct Case
    {
        IntRect rect;
        int x;
        int y;
        bool expected;
    };
    // A rectangle {10, 5, -10, -5} covers x from 0 to 9 and y from 0 to 4, so its own corner (10,
    // 5) is outside. For {INT_MAX - 10, 0, 20, 20} the right edge would be INT_MAX + 10, so even x
    // = INT_MAX is inside.
    const Case cases[] = {
        {{0, 0, 10, 5}, 0, 0, true},
        {{0, 0, 10, 5}, 9, 4, true},
        {{0, 0, 10, 5}, 10, 4, false},
        {{0, 0, 10, 5}, 9, 5, false},
        {{0, 0, 10, 5}, -1, 0, false},
        {{0, 0, 0, 5}, 0, 0, false},
        // Negative sizes extend to the left and upwards.
        {{10, 5, -10, -5}, 0, 0, true},
        {{10, 5, -10, -5}, 10, 5, false},
        {{10, 5, -10, -5}, 9, 4, true},
        // Edges beyond the range of int.
        {{INT_MAX - 10, 0, 20, 20}, INT_MAX - 5, 5, true},
        {{INT_MAX - 10, 0, 20, 20}, INT_MAX, 19, true},
        {{INT_MAX - 10, 0, 20, 20}, INT_MAX - 11, 0, false},
        {{0, INT_MAX - 1, 1, INT_MAX}, 0, INT_MAX, true},
        {{INT_MIN + 5, 0, -10, 1}, INT_MIN, 0, true},
        {{INT_MIN + 5, 0, -10, 1}, INT_MIN + 4, 0, true},
        {{INT_MIN + 5, 0, -10, 1}, INT_MIN + 5, 0, false},
        {{0, 0, INT_MIN, 1}, INT_MIN, 0, true},
        {{0, 0, INT_MIN, 1}, -1, 0, true},
        {{0, 0, INT_MIN, 1}, 0, 0, false},
        {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, -2, -2, true},
        {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, -1, -2, false},
        {{INT_MAX, INT_MAX, INT_MAX, INT_MAX}, INT_MAX, INT_MAX, true},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.rect.contains(c.x, c.y), c.expected) << c.rect << " at " << c.x << ", " << c.y;
        // The vector overload must agree with the two-number one.
        EXPECT_EQ(c.rect.contains({c.x, c.y}), c.expected) << c.rect;
    }

    EXPECT_TRUE(FloatRect(0.f, 0.f, 1.f, 1.f).contains(0.5f, 0.999f));
    EXPECT_FALSE(FloatRect(0.f, 0.f, 1.f, 1.f).contains(1.f, 0.5f));
    // The negative size spans 0 to 1 on both axes, so (0, 0) is the included low corner.
    EXPECT_TRUE(FloatRect(1.f, 1.f, -1.f, -1.f).contains(0.f, 0.f));
}

TEST(Rect, IntersectionIsTheOverlapOrEmpty)
{
    struct Case
    {
        IntRect first;
        IntRect second;
        bool expected;
        IntRect intersection;
    };
    // In the first case the overlap starts at max(0, 5) = 5 and ends at min(10, 15) = 10, giving
    // size 5. {INT_MIN + 5, 0, -10, 1} starts at INT_MIN - 5, which int cannot hold, so the result
    // keeps its high edge and -10. {0, 0, INT_MIN, 1} has a low edge that fits but a width of 2^31
    // that does not, so it too is given from its high edge.
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 10, 10}, true, {5, 5, 5, 5}},
        {{10, 10, -10, -10}, {5, 5, 10, 10}, true, {5, 5, 5, 5}},
        {{0, 0, 10, 10}, {2, 3, 4, 5}, true, {2, 3, 4, 5}},
        {{0, 0, 10, 10}, {10, 0, 5, 5}, false, {}},
        {{0, 0, 10, 10}, {0, 10, 5, 5}, false, {}},
        {{0, 0, 10, 10}, {3, 3, 0, 4}, false, {}},
        // Edges beyond the range of int: the overlap is the same area, given from its low
        // edge when that and its size fit in int, else from its high edge with a negative size.
        {{INT_MAX - 10, 0, 20, 20}, {INT_MAX - 5, 5, 100, 100}, true, {INT_MAX - 5, 5, 15, 15}},
        {{INT_MAX - 10, 0, 20, 20}, {0, 0, 5, 5}, false, {}},
        {{INT_MIN + 5, 0, -10, 1}, {INT_MIN + 5, 0, -10, 1}, true, {INT_MIN + 5, 0, -10, 1}},
        {{INT_MIN + 5, 0, -10, 1}, {INT_MIN, 0, 1, 1}, true, {INT_MIN, 0, 1, 1}},
        {{0, 0, INT_MIN, 1}, {0, 0, INT_MIN, 1}, true, {0, 0, INT_MIN, 1}},
        {{INT_MIN, 0, INT_MAX, 1}, {-1, 0, INT_MIN, 1}, true, {INT_MIN, 0, INT_MAX, 1}},
        {{INT_MIN, 0, INT_MAX, 1}, {INT_MAX, 0, INT_MIN, 1}, false, {}},
    };
    for (const Case& c : cases)
    {
        // Filled with values that match no expected result, so the cases without overlap also show
        // that the output is reset to an empty rectangle and not left alone.
        IntRect intersection(1, 2, 3, 4);
        EXPECT_EQ(c.first.intersects(c.second, intersection), c.expected)
            << c.first << " and " << c.second;
        EXPECT_EQ(intersection, c.intersection) << c.first << " and " << c.second;
        // Swapping the operands must not change the answer; this also covers the overload without
        // an output.
        EXPECT_EQ(c.second.intersects(c.first), c.expected) << c.second << " and " << c.first;
    }

    FloatRect overlap;
    // The second rectangle spans x from -1 to 1 and y from 1 to 5, so the overlap with 0 to 2 is x
    // from 0 to 1 and y from 1 to 2.
    EXPECT_TRUE(FloatRect(0.f, 0.f, 2.f, 2.f).intersects(FloatRect(1.f, 1.f, -2.f, 4.f), overlap));
    EXPECT_EQ(overlap, FloatRect(0.f, 1.f, 1.f, 1.f));
}

TEST(Rect, PositionSizeAndCenter)
{
    struct Case
    {
        zk::IntRect rect;
        zk::Vector2i position;
        zk::Vector2i size;
        zk::Vector2i center;
    };
    // The center is position plus half the size, also for negative sizes: 10 - 4 / 2 = 8 and 10 -
    // 6 / 2 = 7.
    const Case cases[] = {
        {{10, 20, 100, 50}, {10, 20}, {100, 50}, {60, 45}},
        {{0, 0, 5, 3}, {0, 0}, {5, 3}, {2, 1}}, // halves rounded toward zero
        {{10, 10, -4, -6}, {10, 10}, {-4, -6}, {8, 7}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.rect.getPosition(), c.position);
        EXPECT_EQ(c.rect.getSize(), c.size);
        EXPECT_EQ(c.rect.getCenter(), c.center);
        // Position and size together must rebuild the same rectangle, signs of the size included.
        EXPECT_EQ(zk::IntRect(c.rect.getPosition(), c.rect.getSize()), c.rect);
    }
    // Float rectangles keep the halves that the integer case drops.
    EXPECT_EQ(zk::FloatRect(0.f, 0.f, 5.f, 3.f).getCenter(), zk::Vector2f(2.5f, 1.5f));
}
