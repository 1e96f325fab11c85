/*
 * Finds DPI values through entry points looked up at run time, with a chain of fallbacks: a
 * window's own value, then that of the nearest monitor, then that of the screen's device context.
 * A result of 0 passes a query on to the next source, and from the last one it reaches the caller.
 */
#include "win32/DpiQueries.hpp"

namespace zk::priv
{
namespace
{

const int EffectiveDpi = 0; // MDT_EFFECTIVE_DPI
using GetDpiForMonitorFunction = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);

template <typename Function> Function loadOnce(const wchar_t* library, const char* name)
{
    const HMODULE module = LoadLibraryW(library);
    if (!module)
        return nullptr;
    // The module is not released, because the pointer handed back is kept in a static variable and
    // points into it; a missing entry point gives null.
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

} // namespace

unsigned int monitorDpi(HMONITOR monitor)
{
    // Loaded once and kept for the process's lifetime.
    static const GetDpiForMonitorFunction getDpiForMonitor =
        loadOnce<GetDpiForMonitorFunction>(L"shcore.dll", "GetDpiForMonitor");
    if (getDpiForMonitor)
    {
        UINT x = 0;
        UINT y = 0;
        if (SUCCEEDED(getDpiForMonitor(monitor, EffectiveDpi, &x, &y)) && x > 0)
            return x;
    }
    const HDC screen = GetDC(NULL);
    if (!screen)
        return 0;
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(NULL, screen);
    return dpi > 0 ? static_cast<unsigned int>(dpi) : 0;
}

unsigned int windowDpi(HWND handle)
{
    static const GetDpiForWindowFunction getDpiForWindow =
        loadOnce<GetDpiForWindowFunction>(L"user32.dll", "GetDpiForWindow");
    if (getDpiForWindow)
        if (const UINT dpi = getDpiForWindow(handle))
            return dpi;
    return monitorDpi(MonitorFromWindow(handle, MONITOR_DEFAULTTONEAREST));
}

} // namespace zk::priv
