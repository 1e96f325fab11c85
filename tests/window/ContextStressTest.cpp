/*
 * Creates and destroys contexts and windows many times over and checks that drawing works in each
 * and that the process ends with the object counts it started from. The single-threaded tests
 * share one order: a warm-up object, a first count, timed cycles of create, draw and destroy, then
 * a second count compared by expectNothingKept. The threaded tests pass their work to
 * runOnEightThreads, which reports a deadlock as a failed test. drawAndCheck has no context
 * parameter, so a context must be current on the calling thread before it runs.
 */
#include "GlTestSupport.hpp"

#include "support/ProcessObjects.hpp"
#include "window/ContextRegistryState.hpp"

#include <zk/Clock.hpp>
#include <zk/Context.hpp>
#include <zk/Window.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace
{

void expectNothingKept(const ProcessObjects& before, const ProcessObjects& after)
{
    EXPECT_EQ(after.userObjects, before.userObjects);
    EXPECT_EQ(after.gdiObjects, before.gdiObjects);
    EXPECT_EQ(after.handleCount, before.handleCount);
    EXPECT_EQ(after.threadWindows, before.threadWindows);
    EXPECT_EQ(after.nextHandle, before.nextHandle);
    // Committed memory is not exactly repeatable, so it gets a margin where the counts above must
    // match. Over 1000 cycles the 33,554,432 bytes are passed by a loss of some 33,600 bytes per
    // cycle.
    const SIZE_T bound = 32 * 1024 * 1024;
    EXPECT_LT(after.committedBytes, before.committedBytes + bound)
        << "committed " << before.committedBytes << " -> " << after.committedBytes;
    std::printf("committed memory %zu -> %zu bytes, thread windows %d -> %d\n",
                before.committedBytes, after.committedBytes, before.threadWindows,
                after.threadWindows);
}

// Draws a colour of the thread's own into the current context and reads it back.
bool drawAndCheck(int seed)
{
    // Seed 10 gives red 370 % 256 = 114 and green 910 % 256 = 142. Both factors are odd, so 256
    // consecutive seeds give 256 different reds, and a pixel left over from the previous cycle
    // does not match.
    const std::uint8_t red = static_cast<std::uint8_t>(seed * 37 % 256);
    const std::uint8_t green = static_cast<std::uint8_t>(seed * 91 % 256);
    const Rgba pixel = clearAndReadPixel(red / 255.f, green / 255.f, 1.f);
    return pixel == Rgba{red, green, 255, 255};
}

TEST(ContextStress, ContextCyclesGiveBackWhatTheyTook)
{
    // Lives until the end of the test, so whatever it brings up is present in both counts.
    TestResource registry;
    {
        // The first context may allocate things the process then keeps. Making and destroying one
        // before the first count keeps these out of the comparison.
        zk::Context warmUp(zk::ContextSettings(24, 8), 32, 32);
    }
    const ProcessObjects before = countProcessObjects();
    const zk::Clock clock;
    const int cycles = 1000;
    for (int cycle = 0; cycle < cycles; ++cycle)
    {
        zk::Context context(zk::ContextSettings(24, 8), 32, 32);
        ASSERT_TRUE(drawAndCheck(cycle)) << cycle;
    }
    std::printf("context cycle: %.2f ms\n", clock.getElapsedTime().asSeconds() * 1000.f / cycles);
    expectNothingKept(before, countProcessObjects());
}

TEST(ContextStress, WindowCyclesGiveBackWhatTheyTook)
{
    TestResource registry;
    {
        zk::Window warmUp(zk::VideoMode(64, 48, 32), "warm-up", zk::Style::Titlebar);
    }
    const ProcessObjects before = countProcessObjects();
    const zk::Clock clock;
    const int cycles = 200;
    // One window object is reused by each cycle and is still alive at the second count, so it is
    // close(), not the destructor, that has to give the system objects back.
    zk::Window window;
    for (int cycle = 0; cycle < cycles; ++cycle)
    {
        window.create(zk::VideoMode(64, 48, 32), "cycle", zk::Style::Titlebar | zk::Style::Close);
        ASSERT_TRUE(window.setActive(true)) << cycle;
        ASSERT_TRUE(drawAndCheck(cycle)) << cycle;
        window.display();
        window.close();
    }
    std::printf("window cycle: %.2f ms\n", clock.getElapsedTime().asSeconds() * 1000.f / cycles);
    expectNothingKept(before, countProcessObjects());
}

TEST(ContextStress, RegistryCyclesGiveBackWhatTheyTook)
{
    {
        // No TestResource is held here, so each context of this test has to bring the registry up
        // and take it down again.
        zk::Context warmUp;
    }
    const ProcessObjects before = countProcessObjects();
    const zk::Clock clock;
    const int cycles = 200;
    for (int cycle = 0; cycle < cycles; ++cycle)
    {
        zk::Context context;
        ASSERT_TRUE(drawAndCheck(cycle)) << cycle;
    }
    std::printf("registry cycle (shared, internal and one context): %.2f ms\n",
                clock.getElapsedTime().asSeconds() * 1000.f / cycles);
    expectNothingKept(before, countProcessObjects());
}

// Runs `work(thread, iteration)` on eight threads, each many times; false if they did not
// all finish in time (a deadlock) or any iteration failed.
template <typename Work> bool runOnEightThreads(int iterations, Work work)
{
    constexpr int threadCount = 8;
    std::atomic<int> finished{0};
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int thread = 0; thread < threadCount; ++thread)
    {
        // The index is captured by value because the loop variable changes while the threads run;
        // the counters and the work are shared by reference.
        threads.emplace_back(
            [&, thread]
            {
                for (int iteration = 0; iteration < iterations; ++iteration)
                {
                    if (!work(thread, iteration))
                        ++failures;
                }
                ++finished;
            });
    }

    // std::thread::join has no time limit, so the finished count is polled every 10 ms until the
    // 120 seconds are up.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (finished < threadCount && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const bool allFinished = finished == threadCount;
    for (std::thread& thread : threads)
    {
        if (allFinished)
            thread.join();
        else
            thread.detach();
    }
    EXPECT_TRUE(allFinished) << finished << " of " << threadCount << " threads finished";
    EXPECT_EQ(failures, 0);
    return allFinished && failures == 0;
}

TEST(ContextStress, EightThreadsDrawInContextsOfTheirOwn)
{
    TestResource registry;
    const zk::Clock clock;
    // The thread number times 1000 keeps the seeds of the threads apart: thread 3 uses 3000 to
    // 3039. The result can be ignored because a failure is already recorded by the EXPECTs inside.
    runOnEightThreads(40,
                      [](int thread, int iteration)
                      {
                          zk::Context context(zk::ContextSettings(), 16, 16);
                          return drawAndCheck(thread * 1000 + iteration);
                      });
    std::printf("8 threads x 40 contexts: %.0f ms\n", clock.getElapsedTime().asSeconds() * 1000.f);
}

TEST(ContextStress, EightThreadsBringTheRegistryUpAndDown)
{
    // Nothing holds the registry: the threads' contexts bring it up and tear it down in turn.
    runOnEightThreads(15,
                      [](int thread, int iteration)
                      {
                          zk::Context context;
                          return drawAndCheck(thread * 1000 + iteration);
                      });
    // Read after the threads have ended, when the last context to go must have taken the shared
    // one with it.
    EXPECT_EQ(zk::priv::getContextRegistryState().sharedContext, nullptr);
}

} // namespace
