/*
 * Checks that a counter grows when a thread's current context changes or when a thread that had
 * one ends, and stays put otherwise; only differences are compared, since its starting value is
 * not fixed.
 */
#include "window/ContextChanges.hpp"

#include <zk/Context.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>

using zk::priv::getContextChangeCount;

TEST(ContextChanges, CountEveryChangeOfACurrentContext)
{
    zk::Context first;
    zk::Context second;

    std::uint64_t before = getContextChangeCount();
    first.setActive(true);
    EXPECT_GT(getContextChangeCount(), before) << "activation";

    before = getContextChangeCount();
    first.setActive(true);
    EXPECT_EQ(getContextChangeCount(), before) << "the current context activated again";

    before = getContextChangeCount();
    second.setActive(true);
    second.setActive(false);
    EXPECT_GE(getContextChangeCount(), before + 2) << "a switch and a deactivation";
}

TEST(ContextChanges, CountTheEndOfAThreadThatHadAContextCurrent)
{
    std::uint64_t lastSeenInThread = 0;
    std::thread(
        [&]
        {
            {
                // The inner block destroys the context before the count is read, so the growth
                // seen after the join comes from the end of the thread itself.
                zk::Context context;
            }
            lastSeenInThread = getContextChangeCount();
        })
        .join();
    EXPECT_GT(getContextChangeCount(), lastSeenInThread);

    // A thread that never had a context ends without a change.
    const std::uint64_t before = getContextChangeCount();
    std::thread([] {}).join();
    EXPECT_EQ(getContextChangeCount(), before);
}
