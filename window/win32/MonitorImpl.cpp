#include "MonitorImpl.hpp"

#include "VideoModeList.hpp"

#include <windows.h>

namespace zk::priv
{
namespace
{

const int EffectiveDpi = 0; // MDT_EFFECTIVE_DPI
using GetDpiForMonitorFunction = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);

// Shcore's GetDpiForMonitor (Windows 8.1 on), loaded once and kept; null where it is missing.
GetDpiForMonitorFunction getDpiForMonitor()
{
    static const GetDpiForMonitorFunction function = []() -> GetDpiForMonitorFunction
    {
        const HMODULE shcore = LoadLibraryW(L"shcore.dll");
        if (!shcore)
            return nullptr;
        return reinterpret_cast<GetDpiForMonitorFunction>(
            reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")));
    }();
    return function;
}

// The monitor's effective DPI; the screen's where Shcore cannot tell, 0 when neither can.
unsigned int monitorDpi(HMONITOR monitor)
{
    if (const GetDpiForMonitorFunction function = getDpiForMonitor())
    {
        UINT x = 0;
        UINT y = 0;
        if (SUCCEEDED(function(monitor, EffectiveDpi, &x, &y)) && x > 0)
            return x;
    }
    const HDC screen = GetDC(NULL);
    if (!screen)
        return 0;
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(NULL, screen);
    return dpi > 0 ? static_cast<unsigned int>(dpi) : 0;
}

Rect<int> toRect(const RECT& rectangle)
{
    return Rect<int>(rectangle.left, rectangle.top, rectangle.right - rectangle.left,
                     rectangle.bottom - rectangle.top);
}

DEVMODEW emptyDeviceMode()
{
    DEVMODEW mode = {};
    mode.dmSize = sizeof(mode);
    return mode;
}

BOOL CALLBACK addMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM list)
{
    MONITORINFOEXW info = {};
    info.cbSize = sizeof(info);
    if (!GetMonitorInfoW(monitor, &info))
        return TRUE;

    MonitorDescription description;
    description.name = String(info.szDevice);
    description.bounds = toRect(info.rcMonitor);
    description.workArea = toRect(info.rcWork);
    description.primary = (info.dwFlags & MONITORINFOF_PRIMARY) != 0;
    description.dpi = monitorDpi(monitor);

    DEVMODEW mode = emptyDeviceMode();
    if (EnumDisplaySettingsW(info.szDevice, ENUM_CURRENT_SETTINGS, &mode))
        description.mode = VideoMode(mode.dmPelsWidth, mode.dmPelsHeight, mode.dmBitsPerPel);

    reinterpret_cast<std::vector<MonitorDescription>*>(list)->push_back(description);
    return TRUE;
}

} // namespace

std::vector<MonitorDescription> MonitorImpl::getMonitors()
{
    std::vector<MonitorDescription> monitors;
    EnumDisplayMonitors(NULL, NULL, &addMonitor, reinterpret_cast<LPARAM>(&monitors));
    return monitors;
}

std::vector<VideoMode> MonitorImpl::getModes(const String& name)
{
    const std::wstring device = name.toWideString();
    std::vector<VideoMode> listed;
    DEVMODEW mode = emptyDeviceMode();
    for (DWORD index = 0; EnumDisplaySettingsW(device.c_str(), index, &mode); ++index)
        listed.push_back(VideoMode(mode.dmPelsWidth, mode.dmPelsHeight, mode.dmBitsPerPel));
    return removeDuplicateModes(listed);
}

bool MonitorImpl::getWindowBounds(WindowHandle handle, Rect<int>& bounds)
{
    RECT rectangle;
    if (!handle || !GetWindowRect(handle, &rectangle))
        return false;
    bounds = toRect(rectangle);
    return true;
}

} // namespace zk::priv
