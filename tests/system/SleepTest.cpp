#include <zk/Clock.hpp>
#include <zk/Sleep.hpp>

#include <gtest/gtest.h>

using zk::microseconds;
using zk::milliseconds;

TEST(Sleep, BlocksForAtLeastTheWholeMilliseconds)
{
    struct Case
    {
        zk::Time duration;
        zk::Time atLeast;
    };
    const Case cases[] = {
        {milliseconds(30), milliseconds(29)},
        {microseconds(5999), milliseconds(4)}, // 5 ms, truncated
    };
    for (const Case& c : cases)
    {
        zk::Clock clock;
        zk::sleep(c.duration);
        EXPECT_GE(clock.getElapsedTime(), c.atLeast) << c.duration.asMicroseconds() << " us";
    }
}

TEST(Sleep, ShortAndNegativeSpansReturn)
{
    // Under a millisecond sleeps 0 ms; a negative span does nothing: each returns rather than
    // being mistaken for an endless wait.
    zk::sleep(zk::Time::Zero);
    zk::sleep(microseconds(999));
    zk::sleep(microseconds(-1));
    zk::sleep(milliseconds(-1000000));
    SUCCEED();
}
