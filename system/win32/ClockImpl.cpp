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
    // The counter is consistent across processors on every supported system, so it is read on
    // whichever processor the thread runs: pinning the thread would cost far more than the
    // read itself and would get in the way of the scheduler.
    static const LARGE_INTEGER frequency = []
    {
        LARGE_INTEGER value;
        QueryPerformanceFrequency(&value);
        return value;
    }();

    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return microseconds(toMicroseconds(counter.QuadPart, frequency.QuadPart));
}

} // namespace zk::priv
