#include "system/win32/ClockImpl.hpp"

#include <windows.h>

namespace zk::priv
{

std::int64_t ClockImpl::toMicroseconds(std::int64_t counter, std::int64_t frequency)
{
    // counter = whole × frequency + rest, both parts with the counter's sign, so the sum of
    // the two scaled parts truncates exactly as the full product would.
    const std::int64_t whole = counter / frequency;
    const std::int64_t rest = counter % frequency;
    return whole * 1000000 + rest * 1000000 / frequency;
}

Time ClockImpl::getCurrentTime()
{
    // The counter is read on the first processor: some systems' counters differ per core.
    const HANDLE thread = GetCurrentThread();
    const DWORD_PTR previousMask = SetThreadAffinityMask(thread, 1);

    static const LARGE_INTEGER frequency = []
    {
        LARGE_INTEGER value;
        QueryPerformanceFrequency(&value);
        return value;
    }();

    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);

    SetThreadAffinityMask(thread, previousMask);

    return microseconds(toMicroseconds(counter.QuadPart, frequency.QuadPart));
}

} // namespace zk::priv
