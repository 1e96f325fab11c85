#pragma once

#include <zk/Config.hpp>
#include <zk/Time.hpp>

namespace zk
{

/// A stopwatch over the high-resolution performance counter. It starts running when it is
/// constructed and has no stopped state.
class ZK_SYSTEM_API Clock
{
public:
    /// Starts the clock from now.
    Clock();

    /// The time since construction or the last restart; the clock is not changed.
    /// \return The elapsed time.
    Time getElapsedTime() const;

    /// Starts again from now and returns the time elapsed until now, both from one reading.
    /// \return The time elapsed before the restart.
    Time restart();

private:
    Time m_startTime;
};

} // namespace zk
