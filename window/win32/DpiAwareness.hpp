#pragma once

#include <zk/priv/InternalApi.hpp>

#include <windows.h>

namespace zk::priv
{

// The two ways a process declares itself DPI-aware: Shcore's SetProcessDpiAwareness (Windows
// 8.1 on) and user32's older SetProcessDPIAware. Either may be missing (null).
struct ZK_WINDOW_INTERNAL DpiAwarenessFunctions
{
    HRESULT(WINAPI* setProcessDpiAwareness)(int awareness) = nullptr;
    BOOL(WINAPI* setProcessDPIAware)() = nullptr;
};

// Declares the process DPI-aware: with Shcore's function when it is there, falling back on
// user32's when it is missing or rejects the request as invalid. Each rejection is reported.
ZK_WINDOW_INTERNAL void declareDpiAware(const DpiAwarenessFunctions& functions);

// Loads Shcore.dll and user32.dll at run time and declares the process DPI-aware through them.
ZK_WINDOW_INTERNAL void makeProcessDpiAware();

} // namespace zk::priv
