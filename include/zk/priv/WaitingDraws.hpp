#pragma once

#include <zk/Config.hpp>

namespace zk::priv
{

// The graphics module lets draws wait in a render target's batch; they must reach the driver
// before the OpenGL context of their thread is changed, released or used by anything else. It
// names the function that sends the calling thread's waiting draws, and every activation,
// release, destruction and use of a context calls it first.
using WaitingDrawsFlush = void (*)();

ZK_WINDOW_API void setWaitingDrawsFlush(WaitingDrawsFlush flush);

// Sends the calling thread's waiting draws, if any.
ZK_WINDOW_API void flushWaitingDraws();

} // namespace zk::priv
