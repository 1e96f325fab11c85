/*
 * Allocates a fiber-local slot on first use without a lock, so that racing threads settle on one
 * index, and frees it at destruction.
 */
#include "win32/ThreadEndSlot.hpp"

namespace zk::priv
{

ThreadEndSlot::~ThreadEndSlot()
{
    // Set before the index is taken away: index() then makes no new slot, and callbacks run by
    // FlsFree see isFreed().
    m_freed = true;
    const DWORD made = m_index.exchange(FLS_OUT_OF_INDEXES);
    if (made != FLS_OUT_OF_INDEXES)
        FlsFree(made);
}

void* ThreadEndSlot::get()
{
    const DWORD slot = index();
    return slot != FLS_OUT_OF_INDEXES ? FlsGetValue(slot) : nullptr;
}

void ThreadEndSlot::set(void* value)
{
    const DWORD slot = index();
    if (slot != FLS_OUT_OF_INDEXES)
        FlsSetValue(slot, value);
}

DWORD ThreadEndSlot::index()
{
    const DWORD known = m_index.load();
    if (known != FLS_OUT_OF_INDEXES || m_freed.load())
        return known;
    const DWORD made = FlsAlloc(m_callback);
    DWORD expected = FLS_OUT_OF_INDEXES;
    if (made != FLS_OUT_OF_INDEXES && !m_index.compare_exchange_strong(expected, made))
    {
        FlsFree(made); // another thread made one first
        // The failed exchange has put the winner's index in expected.
        return expected;
    }
    return made;
}

} // namespace zk::priv
