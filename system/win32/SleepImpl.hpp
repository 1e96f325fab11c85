#pragma once

#include <zk/Time.hpp>

namespace zk::priv
{

// Sleeps for the span truncated to whole milliseconds, with the timer at its finest period.
void sleepImpl(Time time);

} // namespace zk::priv
