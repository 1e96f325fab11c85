#pragma once

#include <zk/priv/InternalApi.hpp>

#include <windows.h>

namespace zk::priv
{

// The ways a process declares itself DPI-aware: user32's SetProcessDpiAwarenessContext (per
// monitor, version 2: Windows 10 1703 on), Shcore's SetProcessDpiAwareness (Windows 8.1 on)
// and user32's older SetProcessDPIAware. Any may be missing (null).
struct ZK_WINDOW_INTERNAL DpiAwarenessFunctions
{
    BOOL(WINAPI* setProcessDpiAwarenessContext)(HANDLE context) = nullptr;
    HRESULT(WINAPI* setProcessDpiAwareness)(int awareness) = nullptr;
    BOOL(WINAPI* setProcessDPIAware)() = nullptr;
};

// Declares the process DPI-aware: per monitor (version 2) where the system has it, which also
// settles it when the awareness was already declared; otherwise system-wide with Shcore's
// function when it is there, falling back on user32's when it is missing or rejects the request
// as invalid. Each rejection of the system-wide request is reported; a system without per
// monitor awareness (version 2) is not a failure.
ZK_WINDOW_INTERNAL void declareDpiAware(const DpiAwarenessFunctions& functions);

// The value of DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2.
ZK_WINDOW_INTERNAL HANDLE perMonitorAwareV2();

// Loads Shcore.dll and user32.dll at run time and declares the process DPI-aware through them.
ZK_WINDOW_INTERNAL void makeProcessDpiAware();

} // namespace zk::priv
