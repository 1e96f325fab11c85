/*
 * Requests the finest timer period around a single Sleep, so that the wait overshoots less.
 */
#include "win32/SleepImpl.hpp"

#include <windows.h>
#include <mmsystem.h>

namespace zk::priv
{

void sleepImpl(Time time)
{
    TIMECAPS capabilities{};
    timeGetDevCaps(&capabilities, sizeof(TIMECAPS));

    timeBeginPeriod(capabilities.wPeriodMin);
    Sleep(static_cast<DWORD>(time.asMilliseconds()));
    // Must name the period given to timeBeginPeriod, or that request stays in force.
    timeEndPeriod(capabilities.wPeriodMin);
}

} // namespace zk::priv
