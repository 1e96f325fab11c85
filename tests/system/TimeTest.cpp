/*
 * Checks zk::Time, a signed 64-bit count of microseconds, through its factories, conversions and
 * operators. Three rules run through the tests: fractions are cut toward zero, integer arithmetic
 * that leaves the range wraps around, and a floating-point result that leaves it stops at the
 * nearest limit, with NaN giving zero. The tables compare exact counts, since a tolerance would
 * hide the very rounding they are about.
 */
#include <zk/Time.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using zk::microseconds;
using zk::milliseconds;
using zk::seconds;
using zk::Time;

TEST(Time, FactoriesTruncateTowardZero)
{
    struct Case
    {
        const char* what;
        Time time;
        std::int64_t expected;
    };
    // A sixtieth of a second is 16666.67 us and becomes 16666; -1.5 us becomes -1, not -2. The
    // largest 32-bit millisecond count must be widened before it is multiplied by 1000.
    const Case cases[] = {
        {"seconds(1/60)", seconds(1.0f / 60), 16666},
        {"seconds(0.1)", seconds(0.1f), 100000},
        {"seconds(-0.0000015)", seconds(-0.0000015f), -1},
        {"seconds(0)", seconds(0.f), 0},
        {"milliseconds(-1500)", milliseconds(-1500), -1500000},
        {"milliseconds(INT32_MAX)", milliseconds(std::numeric_limits<std::int32_t>::max()),
         2147483647000LL},
        {"microseconds(-7)", microseconds(-7), -7},
        {"default", Time(), 0},
        {"Zero", Time::Zero, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.time.asMicroseconds(), c.expected) << c.what;
}

TEST(Time, Conversions)
{
    EXPECT_EQ(milliseconds(-1500).asSeconds(), -1.5f);
    EXPECT_EQ(microseconds(1).asSeconds(), 0.000001f);
    // Toward zero again: -1.5 ms gives -1, where rounding down would give -2.
    EXPECT_EQ(microseconds(-1500).asMilliseconds(), -1);
    EXPECT_EQ(microseconds(999).asMilliseconds(), 0);
    EXPECT_EQ(microseconds(1999).asMilliseconds(), 1);
    // Narrowing keeps the low 32 bits of the millisecond count.
    EXPECT_EQ(microseconds((std::int64_t{1} << 32) * 1000 + 5000).asMilliseconds(), 5);
    // 2^31 ms is one more than a signed 32-bit value holds, so its bits read as the lowest one.
    EXPECT_EQ(microseconds(std::int64_t{0x80000000} * 1000).asMilliseconds(),
              std::numeric_limits<std::int32_t>::min());
}

TEST(Time, Comparisons)
{
    const Time a = microseconds(-1);
    const Time b = microseconds(1);
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(b > a);
    EXPECT_TRUE(a <= a);
    EXPECT_TRUE(a >= a);
    EXPECT_TRUE(a == microseconds(-1));
    EXPECT_TRUE(a != b);
    EXPECT_FALSE(b < a);
    EXPECT_FALSE(a >= b);
}

TEST(Time, Arithmetic)
{
    struct Case
    {
        const char* what;
        Time result;
        std::int64_t expected;
    };
    Time accumulated = microseconds(10);
    accumulated += microseconds(5);
    accumulated -= microseconds(20);
    Time scaled = microseconds(10);
    // The integer type selects the exact overloads: 10 * 3 / 4 is 30 / 4, cut to 7.
    scaled *= std::int64_t{3};
    scaled /= std::int64_t{4};
    Time scaledByFloat = microseconds(1000000);
    scaledByFloat *= 0.5f;
    scaledByFloat /= 2.f;
    Time remainder = microseconds(10);
    remainder %= microseconds(4);
    // A float factor may cost a microsecond even when it is 1: 1000001 us comes back as 1000000,
    // while the 64-bit integer factor keeps it. 16777217 is 2^24 + 1, the first whole number a
    // float cannot hold. A remainder takes the sign of the left operand, so -7 % 3 is -1 and 7 %
    // -3 is 1.
    const Case cases[] = {
        {"unary minus", -microseconds(5), -5},
        {"sum", microseconds(3) + microseconds(-5), -2},
        {"difference", microseconds(3) - microseconds(5), -2},
        {"+= then -=", accumulated, -5},
        {"16777217 us * 1.0f", microseconds(16777217) * 1.0f, 16777216},
        {"1000001 us * 1.0f", microseconds(1000001) * 1.0f, 1000000},
        {"1.0f * 1000001 us", 1.0f * microseconds(1000001), 1000000},
        {"1000001 us * 1", microseconds(1000001) * std::int64_t{1}, 1000001},
        {"2 * 1000001 us", std::int64_t{2} * microseconds(1000001), 2000002},
        {"1000000 us / 3.0f", microseconds(1000000) / 3.0f, 333333},
        {"1000000 us / 3", microseconds(1000000) / std::int64_t{3}, 333333},
        {"-1000000 us / 3", microseconds(-1000000) / std::int64_t{3}, -333333},
        {"*= 3 then /= 4", scaled, 7},
        {"*= 0.5f then /= 2.f", scaledByFloat, 250000},
        {"-7 % 3", microseconds(-7) % microseconds(3), -1},
        {"7 % -3", microseconds(7) % microseconds(-3), 1},
        {"%=", remainder, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result.asMicroseconds(), c.expected) << c.what;

    // Dividing one time by another gives a plain ratio, not a time.
    EXPECT_EQ(microseconds(1500000) / microseconds(500000), 3.0f);
}

TEST(Time, ExtremeCountsWrapInsteadOfTrapping)
{
    const std::int64_t min = std::numeric_limits<std::int64_t>::min();
    const std::int64_t max = std::numeric_limits<std::int64_t>::max();
    // Signed overflow is undefined in C++, so plain signed arithmetic in the operators could not
    // promise these results.
    EXPECT_EQ((microseconds(max) + microseconds(1)).asMicroseconds(), min);
    EXPECT_EQ((microseconds(min) - microseconds(1)).asMicroseconds(), max);
    EXPECT_EQ((-microseconds(min)).asMicroseconds(), min);
    // Twice 2^63 - 1 is 2^64 - 2, whose low 64 bits read as -2.
    EXPECT_EQ((microseconds(max) * std::int64_t{2}).asMicroseconds(), -2);
    // The hardware division of the lowest count by -1 traps; these must not.
    EXPECT_EQ((microseconds(min) / std::int64_t{-1}).asMicroseconds(), min);
    EXPECT_EQ((microseconds(min) % microseconds(-1)).asMicroseconds(), 0);
    // Ordinary counts must still be negated by the same divisor.
    EXPECT_EQ((microseconds(7) / std::int64_t{-1}).asMicroseconds(), -7);
}

namespace
{

// The value, read back from memory: the compiler cannot fold a conversion of it.
float atRunTime(float value)
{
    volatile float held = value;
    return held;
}

} // namespace

// Conversions from single-precision seconds that leave the count's range saturate, and NaN
// gives zero.
TEST(Time, FloatConversionsSaturate)
{
    const std::int64_t min = std::numeric_limits<std::int64_t>::min();
    const std::int64_t max = std::numeric_limits<std::int64_t>::max();
    const float infinity = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* what;
        Time time;
        std::int64_t expected;
    };
    Time scaled = microseconds(1);
    scaled *= 1e30f;
    // A negative count divided by zero is minus infinity, which stops at the lowest count.
    Time divided = microseconds(-1);
    divided /= 0.f;
    // The sign of a zero divisor counts: 1 us / -0 goes to the lowest count, and 0 / 0 is NaN and
    // gives zero. The largest count has no exact float and rounds up to 2^63, so "max * 1" returns
    // it only thanks to the limit. 2^63 - 2^39 is the next float below 2^63 and must pass
    // unchanged. The last case carries float rounding, which is why its count is not a round
    // 9.2e18.
    const Case cases[] = {
        {"seconds(1e13)", seconds(1e13f), max},
        {"seconds(-1e13)", seconds(-1e13f), min},
        {"seconds(inf)", seconds(infinity), max},
        {"seconds(-inf)", seconds(-infinity), min},
        {"seconds(NaN)", seconds(nan), 0},
        {"seconds(3.4e38)", seconds(std::numeric_limits<float>::max()), max},
        // 2^63 / 10^6 seconds makes exactly 2^63 microseconds, one beyond the largest count.
        {"seconds(2^63 / 10^6)", seconds(9223372036854.775808f), max},
        // The same, and the largest count a float holds below it, converted by the processor.
        {"seconds(2^63 / 10^6) at run time", seconds(atRunTime(9223372036854.775808f)), max},
        {"2^63 - 2^39 us at run time",
         microseconds(zk::priv::saturatedCount(atRunTime(9223371487098961920.f))),
         9223371487098961920LL},
        {"10 s * 1e12", seconds(10.f) * 1e12f, max},
        {"10 s * -1e12", seconds(10.f) * -1e12f, min},
        {"1e12 * 10 s", 1e12f * seconds(10.f), max},
        {"1 us * NaN", microseconds(1) * nan, 0},
        {"*= 1e30", scaled, max},
        {"1 us / 0", microseconds(1) / 0.f, max},
        {"1 us / -0", microseconds(1) / -0.f, min},
        {"/= 0", divided, min},
        {"0 / 0", Time::Zero / 0.f, 0},
        {"max * 1", microseconds(max) * 1.f, max},
        {"min * 1", microseconds(min) * 1.f, min},
        // Within the range the conversion still truncates.
        {"seconds(9.2e12)", seconds(9.2e12f), 9200000267938955264LL},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.time.asMicroseconds(), c.expected) << c.what;
}
