#pragma once

#include <zk/Config.hpp>
#include <zk/Time.hpp>

namespace zk
{

/// Blocks the calling thread for the given span, truncated to whole milliseconds, with the
/// system timer at its finest period meanwhile. A negative span returns at once; a zero span
/// still yields the rest of the time slice.
/// \param duration How long to sleep.
ZK_SYSTEM_API void sleep(Time duration);

} // namespace zk
