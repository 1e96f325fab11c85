/*
 * Checks that zk::Lock holds a mutex from construction to the end of its scope, also when nested
 * or left by an exception. A Contender, which tries for the mutex from another thread, shows
 * whether it is free.
 */
#include <zk/Lock.hpp>
#include <zk/Mutex.hpp>

#include "Contender.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>
#include <type_traits>

using namespace std::chrono_literals;

// A copy would release a level that it had not locked.
static_assert(!std::is_copy_constructible_v<zk::Lock> && !std::is_copy_assignable_v<zk::Lock>);

TEST(Lock, HoldsTheMutexForItsScope)
{
    zk::Mutex mutex;
    std::unique_ptr<Contender> other;
    {
        zk::Lock outer(mutex);
        zk::Lock inner(mutex); // nested on the same thread
        other = std::make_unique<Contender>(mutex);
        std::this_thread::sleep_for(100ms);
        EXPECT_FALSE(other->hasAcquired());
    }
    EXPECT_TRUE(other->finish(2));
}

TEST(Lock, ReleasesTheMutexWhenAnExceptionLeavesTheScope)
{
    zk::Mutex mutex;
    try
    {
        zk::Lock outer(mutex);
        zk::Lock inner(mutex);
        // Unwinding has to release both levels, inner before outer.
        throw std::runtime_error("leaving the scope");
    }
    catch (const std::runtime_error&)
    {
    }

    Contender other(mutex);
    EXPECT_TRUE(other.finish(2));
}
