// A thread's contexts are released when the thread ends: a fiber-local slot, set by each thread
// that gets an internal context, calls back into the registry on that thread as it ends (before
// the system's per-module thread notifications, outside the loader's lock), where its windows
// and contexts may still be destroyed.
#include "GlContext.hpp"
#include "win32/ThreadEndSlot.hpp"

#include <windows.h>

#include <cstdint>

namespace
{

// True once the process has begun to end: its other threads are gone, and what they held may
// never be let go.
bool processEnding()
{
    using Query = BOOLEAN(WINAPI*)();
    static const Query query = []
    {
        const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
        return ntdll ? reinterpret_cast<Query>(reinterpret_cast<void (*)()>(
                           GetProcAddress(ntdll, "RtlDllShutdownInProgress")))
                     : nullptr;
    }();
    return query && query() != FALSE;
}

void WINAPI releaseAtThreadEnd(void* value);

// The value is the identifier of the thread that set it: freeing the slot calls back for every
// thread's value on the freeing thread, which must leave other threads' contexts alone.
zk::priv::ThreadEndSlot releaseSlot(&releaseAtThreadEnd);

void WINAPI releaseAtThreadEnd(void* value)
{
    if (releaseSlot.isFreed() || reinterpret_cast<std::uintptr_t>(value) != GetCurrentThreadId() ||
        processEnding())
        return;
    zk::priv::GlContext::releaseThreadContexts();
}

} // namespace

namespace zk::priv
{

void GlContext::releaseContextsAtThreadEnd()
{
    releaseSlot.set(reinterpret_cast<void*>(static_cast<std::uintptr_t>(GetCurrentThreadId())));
}

void GlContext::releasePlatformContext()
{
    wglMakeCurrent(nullptr, nullptr);
}

} // namespace zk::priv
