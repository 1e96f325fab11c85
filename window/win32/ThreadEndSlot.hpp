#pragma once

#include <windows.h>

#include <atomic>

namespace zk::priv
{

// A fiber-local slot whose callback runs on a thread that set a value in it, as the thread
// ends. The slot is allocated on first use and freed with this object (when its module goes),
// so that no thread ends into a callback no longer there; the object is initialised at compile
// time, ready for other files' static initialisers. Freeing also calls the callback, on the
// freeing thread, for every thread's value: isFreed() then answers true.
class ThreadEndSlot
{
public:
    constexpr explicit ThreadEndSlot(PFLS_CALLBACK_FUNCTION callback) : m_callback(callback) {}
    ~ThreadEndSlot();
    ThreadEndSlot(const ThreadEndSlot&) = delete;
    ThreadEndSlot& operator=(const ThreadEndSlot&) = delete;

    // The calling thread's value; null when it set none or there is no slot.
    void* get();

    // Sets the calling thread's value; nothing when there is no slot.
    void set(void* value);

    bool isFreed() const { return m_freed.load(); }

private:
    DWORD index();

    PFLS_CALLBACK_FUNCTION m_callback;
    std::atomic<DWORD> m_index{FLS_OUT_OF_INDEXES};
    std::atomic<bool> m_freed{false};
};

} // namespace zk::priv
