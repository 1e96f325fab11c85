#include <zk/priv/ContextChanges.hpp>

#include "win32/ThreadEndSlot.hpp"

#include <windows.h>

#include <atomic>

namespace
{

std::atomic<std::uint64_t> changes{0};

void WINAPI countChangeAtThreadEnd(void*)
{
    changes.fetch_add(1, std::memory_order_relaxed);
}

// Set by each thread whose current context changed, so that a later thread given the same
// identifier does not find a target's record still valid.
zk::priv::ThreadEndSlot changeSlot(&countChangeAtThreadEnd);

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
    if (!changeSlot.get())
        changeSlot.set(reinterpret_cast<void*>(1));
}

} // namespace zk::priv
