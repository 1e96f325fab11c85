#pragma once

#include <zk/priv/InternalApi.hpp>

#include <windows.h>

namespace zk::priv
{

// The monitor's effective DPI through Shcore's GetDpiForMonitor (loaded at run time); the
// screen's DPI where Shcore cannot tell, 0 when neither can.
ZK_WINDOW_INTERNAL unsigned int monitorDpi(HMONITOR monitor);

// The window's DPI through user32's GetDpiForWindow (loaded at run time); that of the monitor
// it is on where user32 cannot tell.
ZK_WINDOW_INTERNAL unsigned int windowDpi(HWND handle);

} // namespace zk::priv
