/*
 * Suspends the calling thread, ignoring negative spans.
 */
#include <zk/Sleep.hpp>

#include "win32/SleepImpl.hpp"

namespace zk
{

void sleep(Time duration)
{
    // A span of -1 ms would become the DWORD 4294967295, which Sleep takes as INFINITE.
    if (duration >= Time::Zero)
        priv::sleepImpl(duration);
}

} // namespace zk
