#include "window/ContextChanges.hpp"

#include <windows.h>

#include <atomic>

namespace
{

std::atomic<std::uint64_t> changes{0};

void WINAPI onThreadEnd(void*)
{
    changes.fetch_add(1, std::memory_order_relaxed);
}

// A fiber-local slot whose callback runs when a thread that set it ends, so that a later
// thread given the same identifier does not find a target's record still valid. Made on first
// use; freed when the module goes, so that no thread ends into a callback no longer there.
std::atomic<DWORD> threadEndIndex{FLS_OUT_OF_INDEXES};
std::atomic<bool> threadEndFreed{false};

DWORD threadEndSlot()
{
    const DWORD known = threadEndIndex.load();
    if (known != FLS_OUT_OF_INDEXES || threadEndFreed.load())
        return known;
    const DWORD made = FlsAlloc(&onThreadEnd);
    DWORD expected = FLS_OUT_OF_INDEXES;
    if (made != FLS_OUT_OF_INDEXES && !threadEndIndex.compare_exchange_strong(expected, made))
    {
        FlsFree(made); // another thread made one first
        return expected;
    }
    return made;
}

struct ThreadEndRelease
{
    ~ThreadEndRelease()
    {
        threadEndFreed = true;
        const DWORD index = threadEndIndex.exchange(FLS_OUT_OF_INDEXES);
        if (index != FLS_OUT_OF_INDEXES)
            FlsFree(index);
    }
} threadEndRelease;

} // namespace

namespace zk::priv
{

std::uint64_t getContextChangeCount()
{
    return changes.load(std::memory_order_relaxed);
}

void noteContextChange()
{
    // Only the changing thread relies on its own changes being seen, which program order
    // gives it; no ordering with other threads is needed.
    changes.fetch_add(1, std::memory_order_relaxed);
    const DWORD slot = threadEndSlot();
    if (slot != FLS_OUT_OF_INDEXES && !FlsGetValue(slot))
        FlsSetValue(slot, reinterpret_cast<void*>(1));
}

} // namespace zk::priv
