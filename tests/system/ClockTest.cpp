#include <zk/Clock.hpp>
#include <zk/Sleep.hpp>

#include "system/win32/ClockImpl.hpp"
#include "support/KernelCallCounter.hpp"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <limits>

using zk::priv::ClockImpl;

TEST(ClockImpl, CounterConversionStaysExactPastTheProductOverflow)
{
    const std::int64_t max = std::numeric_limits<std::int64_t>::max();
    struct Case
    {
        std::int64_t counter;
        std::int64_t frequency;
        std::int64_t expected;
    };
    const Case cases[] = {
        {0, 10000000, 0},
        {9, 10000000, 0},
        {10, 10000000, 1},
        {12345678, 10000000, 1234567},
        {-15, 10000000, -1}, // truncated toward zero
        {3, 3, 1000000},
        {1, 3, 333333},
        // Products beyond 2^63: at 10 MHz, after ten and a half days of uptime...
        {9300000000000LL, 10000000, 930000000000LL},
        {9300000000009LL, 10000000, 930000000000LL},
        {9300000000019LL, 10000000, 930000000001LL},
        // ...at 3 GHz, after an hour...
        {10000000000007LL, 3000000000LL, 3333333333LL},
        // ...and at the very end of the counter's range.
        {max, 10000000, 922337203685477580LL},
        {max, 1000000, max},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClockImpl::toMicroseconds(c.counter, c.frequency), c.expected)
            << c.counter << " counts at " << c.frequency << " Hz";
}

TEST(ClockImpl, ReadsTheSystemCounter)
{
    LARGE_INTEGER frequency;
    LARGE_INTEGER before;
    LARGE_INTEGER after;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&before);
    const std::int64_t now = ClockImpl::getCurrentTime().asMicroseconds();
    QueryPerformanceCounter(&after);
    EXPECT_GE(now, ClockImpl::toMicroseconds(before.QuadPart, frequency.QuadPart));
    EXPECT_LE(now, ClockImpl::toMicroseconds(after.QuadPart, frequency.QuadPart));
}

TEST(ClockImpl, NeverChangesTheThreadAffinity)
{
    DWORD_PTR processMask = 0;
    DWORD_PTR systemMask = 0;
    ASSERT_TRUE(GetProcessAffinityMask(GetCurrentProcess(), &processMask, &systemMask));

    // Pinned to the last processor of the process, which a pin to the first would change.
    DWORD_PTR chosen = processMask;
    while (chosen & (chosen - 1))
        chosen &= chosen - 1;
    const HANDLE thread = GetCurrentThread();
    const DWORD_PTR original = SetThreadAffinityMask(thread, chosen);
    ASSERT_NE(original, 0u);

    {
        KernelCallCounter<decltype(&SetThreadAffinityMask)> counter("SetThreadAffinityMask",
                                                                    L"zelk-system.dll");
        ASSERT_TRUE(counter.isActive());

        zk::Clock clock;
        for (int read = 0; read < 100; ++read)
        {
            ClockImpl::getCurrentTime();
            clock.getElapsedTime();
            clock.restart();
        }
        EXPECT_EQ(counter.count(), 0);
    }

    EXPECT_EQ(SetThreadAffinityMask(thread, original), chosen);
}

TEST(Clock, MeasuresElapsedTimeAndRestarts)
{
    zk::Clock clock;
    zk::sleep(zk::milliseconds(20));
    const zk::Time beforeRestart = clock.getElapsedTime();
    const zk::Time restarted = clock.restart();
    const zk::Time afterRestart = clock.getElapsedTime();

    EXPECT_GE(beforeRestart, zk::milliseconds(19));
    EXPECT_GE(restarted, beforeRestart);
    EXPECT_LT(afterRestart, restarted);
    EXPECT_GE(afterRestart, zk::Time::Zero);
}

TEST(Clock, ConsecutiveRestartsLoseNoInterval)
{
    zk::Clock reference;
    zk::Clock clock;
    zk::Time sum;
    for (int i = 0; i < 5; ++i)
    {
        zk::sleep(zk::milliseconds(2));
        sum += clock.restart();
    }
    const zk::Time total = reference.getElapsedTime();
    // The clock started after the reference and was last read before it: its pieces add up
    // to no more than the reference's span, and lose nothing between restarts.
    EXPECT_LE(sum, total);
    EXPECT_GE(sum, zk::milliseconds(10));
}
