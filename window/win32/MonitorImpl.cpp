/*
 * Lists monitors and their video modes in the library's own types, and reads window bounds.
 * Enumeration runs through a callback that fills the caller's vector; a monitor's name is the
 * device name that getModes expects back.
 */
#include "MonitorImpl.hpp"

#include "VideoModeList.hpp"
#include "win32/DpiQueries.hpp"

#include <windows.h>

namespace zk::priv
{
namespace
{

// Turns edges into a position and a size: left -1920 and right 0 give a width of 1920.
Rect<int> toRect(const RECT& rectangle)
{
    return Rect<int>(rectangle.left, rectangle.top, rectangle.right - rectangle.left,
                     rectangle.bottom - rectangle.top);
}

// EnumDisplaySettingsW needs dmSize set before the call.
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
    // Returning TRUE skips this monitor; FALSE would end the enumeration and lose the ones after
    // it.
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
    // The callbacks run before this returns, so passing the address of a local vector is valid.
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
    // The system can list one size and depth several times, for instance at different refresh
    // rates, which are not copied here, so repeats are expected.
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
