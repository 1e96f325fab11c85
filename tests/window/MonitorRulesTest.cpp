#include "window/MonitorRules.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

using zk::Rect;

TEST(MonitorRules, TheMonitorHoldingTheLargestPartWins)
{
    // A 1280 x 1024 primary monitor and an 800 x 600 one to its right.
    const std::vector<Rect<int>> two = {{0, 0, 1280, 1024}, {1280, 0, 800, 600}};
    struct Case
    {
        Rect<int> area;
        int expected;
    };
    const Case cases[] = {
        {{100, 100, 200, 150}, 0},   // inside the first
        {{1300, 10, 200, 150}, 1},   // inside the second
        {{1200, 0, 200, 100}, 1},    // 80 columns on the first, 120 on the second
        {{1180, 0, 200, 100}, 0},    // 100 columns on each: the first on a tie
        {{1200, 700, 200, 100}, 0},  // below the second monitor's bottom edge
        {{3000, 100, 50, 50}, 1},    // beyond the right edge: the nearest
        {{-500, -500, 100, 100}, 0}, // beyond the top-left corner: the nearest
        {{1500, 700, 10, 10}, 1},    // just below the second: nearer to it than to the first
        {{INT_MAX - 5, INT_MAX - 5, 10, 10}, 1}, // edges beyond int, still the nearest
        {{100, 100, 0, 0}, 0},                   // an empty area: the one holding its point
        {{100, 100, -50, -50}, 0},               // a negative size counts as empty
    };
    for (const Case& test : cases)
        EXPECT_EQ(zk::priv::monitorHolding(two, test.area), test.expected)
            << test.area.left << ", " << test.area.top << ", " << test.area.width << " x "
            << test.area.height;
}

TEST(MonitorRules, NoMonitorGivesMinusOne)
{
    EXPECT_EQ(zk::priv::monitorHolding({}, Rect<int>(0, 0, 10, 10)), -1);
    // A monitor left of the primary one, at negative coordinates.
    EXPECT_EQ(zk::priv::monitorHolding({{0, 0, 800, 600}, {-1024, 0, 1024, 768}},
                                       Rect<int>(-300, 100, 200, 100)),
              1);
}

TEST(MonitorRules, ScaleIsTheDpiOver96)
{
    struct Case
    {
        unsigned int dpi;
        float scale;
    };
    const Case cases[] = {{96, 1.f}, {120, 1.25f}, {144, 1.5f}, {192, 2.f}, {72, 0.75f}, {0, 1.f}};
    for (const Case& test : cases)
        EXPECT_FLOAT_EQ(zk::priv::scaleForDpi(test.dpi), test.scale) << test.dpi;
}

TEST(MonitorRules, ACurrentModeOfNoSizeTakesTheMonitorsSize)
{
    using zk::VideoMode;
    const Rect<int> bounds(1280, 0, 800, 600);
    struct Case
    {
        VideoMode reported;
        VideoMode expected;
    };
    const Case cases[] = {
        {VideoMode(1024, 768, 16), VideoMode(1024, 768, 16)}, // as reported
        {VideoMode(0, 0, 0), VideoMode(800, 600, 32)},        // nothing known
        {VideoMode(0, 0, 24), VideoMode(800, 600, 24)},       // the depth alone
        {VideoMode(640, 0, 32), VideoMode(800, 600, 32)},     // half a size is no size
        {VideoMode(640, 480, 0), VideoMode(640, 480, 32)},    // no depth
    };
    for (const Case& test : cases)
        EXPECT_EQ(zk::priv::currentModeFor(test.reported, bounds), test.expected)
            << test.reported.width << " x " << test.reported.height << " x "
            << test.reported.bitsPerPixel;
    EXPECT_EQ(zk::priv::currentModeFor(VideoMode(), Rect<int>(0, 0, -5, -5)), VideoMode(0, 0, 32));
}
