/*
 * Checks that a zk::ThreadLocal keeps a separate pointer for each thread, null until that thread
 * sets one; the constructor's value counts only for the constructing thread. The last test uses up
 * the process's TLS indexes to see how a slot behaves without one.
 */
#include <zk/ThreadLocal.hpp>

#include "support/StderrCapture.hpp"

#include <gtest/gtest.h>

#include <windows.h>

#include <thread>
#include <type_traits>
#include <vector>

static_assert(!std::is_copy_constructible_v<zk::ThreadLocal> &&
              !std::is_copy_assignable_v<zk::ThreadLocal>);

TEST(ThreadLocal, TheInitialValueBelongsToTheConstructingThread)
{
    int mine = 0;
    int theirs = 0;
    zk::ThreadLocal slot(&mine);
    EXPECT_EQ(slot.getValue(), &mine);

    // Starts as something other than null, so the null expected below must come from getValue().
    void* seenBefore = &mine;
    void* seenAfter = nullptr;
    std::thread other(
        [&]
        {
            seenBefore = slot.getValue();
            slot.setValue(&theirs);
            seenAfter = slot.getValue();
        });
    other.join();

    EXPECT_EQ(seenBefore, nullptr);
    EXPECT_EQ(seenAfter, &theirs);
    EXPECT_EQ(slot.getValue(), &mine);
}

TEST(ThreadLocal, SlotsAreIndependent)
{
    int a = 0;
    int b = 0;
    zk::ThreadLocal first;
    zk::ThreadLocal second(&b);
    EXPECT_EQ(first.getValue(), nullptr);
    EXPECT_EQ(second.getValue(), &b);

    first.setValue(&a);
    EXPECT_EQ(first.getValue(), &a);
    EXPECT_EQ(second.getValue(), &b);

    second.setValue(nullptr);
    EXPECT_EQ(first.getValue(), &a);
    EXPECT_EQ(second.getValue(), nullptr);
}

TEST(ThreadLocal, ManyThreadsEachKeepTheirOwnValue)
{
    zk::ThreadLocal slot;
    const int count = 8;
    int values[count] = {};
    bool kept[count] = {};
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i)
        threads.emplace_back(
            [&, i]
            {
                slot.setValue(&values[i]);
                // The pause lets the threads overlap, so that a shared value would be overwritten
                // before it is read back.
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                kept[i] = slot.getValue() == &values[i];
            });
    for (std::thread& thread : threads)
        thread.join();
    for (int i = 0; i < count; ++i)
        EXPECT_TRUE(kept[i]) << "thread " << i;
    // This thread set nothing, whatever the others stored.
    EXPECT_EQ(slot.getValue(), nullptr);
}

TEST(ThreadLocal, ReportsWhenNoIndexIsLeft)
{
    StderrCapture capture;
    ASSERT_TRUE(capture.isActive());

    std::vector<DWORD> taken;
    // Takes indexes until none is left for the slot built below.
    for (DWORD index = TlsAlloc(); index != TLS_OUT_OF_INDEXES; index = TlsAlloc())
        taken.push_back(index);

    int value = 0;
    {
        zk::ThreadLocal slot(&value);
        EXPECT_EQ(slot.getValue(), nullptr);
        // Without an index the value is dropped, and this call must not add a second message to
        // the one expected below.
        slot.setValue(&value);
        EXPECT_EQ(slot.getValue(), nullptr);
    }

    // The indexes belong to the whole process, so they are given back before anything else needs
    // one.
    for (DWORD index : taken)
        TlsFree(index);

    EXPECT_EQ(capture.take(),
              "Failed to allocate a thread-local storage index: every index is in use\n");

    // With indices free again, a slot works.
    zk::ThreadLocal slot(&value);
    EXPECT_EQ(slot.getValue(), &value);
}
