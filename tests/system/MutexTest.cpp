/*
 * Checks that zk::Mutex is recursive for its owner and exclusive between threads. One test counts
 * lock levels against a Contender on another thread; the other lets two threads race on a plain
 * counter.
 */
#include <zk/Mutex.hpp>

#include "Contender.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <type_traits>

using namespace std::chrono_literals;

static_assert(!std::is_copy_constructible_v<zk::Mutex> && !std::is_copy_assignable_v<zk::Mutex>);

TEST(Mutex, AnOwnerLocksAgainAndOthersWaitUntilEveryLevelIsReleased)
{
    zk::Mutex mutex;
    mutex.lock();
    mutex.lock(); // the owner enters again at once

    Contender other(mutex);
    // Gives the other thread time to try; without the pause it might simply not have run yet.
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(other.hasAcquired()) << "locked twice, released never";

    mutex.unlock();
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(other.hasAcquired()) << "locked twice, released once";

    mutex.unlock();
    EXPECT_TRUE(other.finish(0)) << "released twice";
}

TEST(Mutex, SerialisesThreads)
{
    zk::Mutex mutex;
    long counter = 0; // deliberately not atomic: only the mutex protects it
    const int rounds = 100000;
    auto work = [&]
    {
        for (int i = 0; i < rounds; ++i)
        {
            mutex.lock();
            const long seen = counter;
            // Yielding between the read and the write invites the other thread in, so without
            // exclusion updates would be lost and the sum would fall short of 200000.
            std::this_thread::yield();
            counter = seen + 1;
            mutex.unlock();
        }
    };
    std::thread first(work);
    std::thread second(work);
    first.join();
    second.join();
    EXPECT_EQ(counter, 2L * rounds);
}
