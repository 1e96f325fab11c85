/*
 * Measures elapsed time as the difference between two readings of the performance counter.
 */
#include <zk/Clock.hpp>

#include "win32/ClockImpl.hpp"

namespace zk
{

Clock::Clock() : m_startTime(priv::ClockImpl::getCurrentTime())
{
}

Time Clock::getElapsedTime() const
{
    return priv::ClockImpl::getCurrentTime() - m_startTime;
}

Time Clock::restart()
{
    // One reading ends the old span and starts the new one, so no time falls between them.
    const Time now = priv::ClockImpl::getCurrentTime();
    const Time elapsed = now - m_startTime;
    m_startTime = now;
    return elapsed;
}

} // namespace zk
