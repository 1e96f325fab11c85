#pragma once

#include "system/InternalApi.hpp"

#include <zk/String.hpp>

#include <windows.h>

#include <iosfwd>

namespace zk::priv
{

// The system's text for a Win32 error code, with the line break it ends with; empty when the
// system has none.
ZK_WINDOW_INTERNAL String getErrorString(DWORD errorCode);

// Writes "<message>: <the system's text for the calling thread's last error>" to err(), reading
// the error before anything else can change it, and returns err() for any line that follows.
ZK_WINDOW_INTERNAL std::ostream& reportLastError(const char* message);

} // namespace zk::priv
