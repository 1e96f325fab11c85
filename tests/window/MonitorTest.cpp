#include <zk/Monitor.hpp>

#include <support/StderrCapture.hpp>

#include <zk/Window.hpp>

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using zk::Monitor;
using zk::VideoMode;

namespace
{

// The monitors as the system lists them, straight from EnumDisplayMonitors.
std::vector<MONITORINFOEXW> systemMonitors()
{
    std::vector<MONITORINFOEXW> monitors;
    EnumDisplayMonitors(
        NULL, NULL,
        [](HMONITOR monitor, HDC, LPRECT, LPARAM list) -> BOOL
        {
            MONITORINFOEXW info = {};
            info.cbSize = sizeof(info);
            GetMonitorInfoW(monitor, &info);
            reinterpret_cast<std::vector<MONITORINFOEXW>*>(list)->push_back(info);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&monitors));
    return monitors;
}

// Every mode the device lists, as the system lists them.
std::vector<VideoMode> systemModes(const wchar_t* device)
{
    std::vector<VideoMode> modes;
    DEVMODEW mode = {};
    mode.dmSize = sizeof(mode);
    for (DWORD index = 0; EnumDisplaySettingsW(device, index, &mode); ++index)
        modes.push_back(VideoMode(mode.dmPelsWidth, mode.dmPelsHeight, mode.dmBitsPerPel));
    return modes;
}

// The system's own answer for the monitor of a window.
std::string systemMonitorOf(HWND handle)
{
    MONITORINFOEXW info = {};
    info.cbSize = sizeof(info);
    GetMonitorInfoW(MonitorFromWindow(handle, MONITOR_DEFAULTTONEAREST), &info);
    return zk::String(info.szDevice).toAnsiString();
}

} // namespace

TEST(Monitor, ListsTheSystemsMonitorsPrimaryFirst)
{
    const std::vector<MONITORINFOEXW> expected = systemMonitors();
    const std::vector<Monitor> monitors = Monitor::getMonitors();
    ASSERT_EQ(monitors.size(), expected.size());
    ASSERT_FALSE(monitors.empty());
    // The two-screen run says how many screens its display has.
    if (const char* screens = std::getenv("ZK_SCREENS"))
    {
        EXPECT_EQ(monitors.size(), static_cast<std::size_t>(std::atoi(screens)));
    }

    EXPECT_TRUE(monitors.front().isPrimary());
    EXPECT_EQ(monitors.front().getPosition(), zk::Vector2<int>(0, 0));
    EXPECT_EQ(monitors.front().getSize(),
              zk::Vector2<unsigned int>(static_cast<unsigned int>(GetSystemMetrics(SM_CXSCREEN)),
                                        static_cast<unsigned int>(GetSystemMetrics(SM_CYSCREEN))));
    EXPECT_EQ(monitors.front().getCurrentMode(), VideoMode::getDesktopMode());

    for (const Monitor& monitor : monitors)
    {
        const auto found = std::find_if(expected.begin(), expected.end(),
                                        [&](const MONITORINFOEXW& info)
                                        {
                                            return zk::String(info.szDevice) == monitor.getName();
                                        });
        ASSERT_NE(found, expected.end()) << monitor.getName().toAnsiString();
        const RECT& bounds = found->rcMonitor;
        EXPECT_EQ(monitor.getPosition(), zk::Vector2<int>(bounds.left, bounds.top));
        EXPECT_EQ(monitor.getSize(),
                  zk::Vector2<unsigned int>(static_cast<unsigned int>(bounds.right - bounds.left),
                                            static_cast<unsigned int>(bounds.bottom - bounds.top)));
        const zk::Rect<int> work = monitor.getWorkArea();
        EXPECT_EQ(work, zk::Rect<int>(found->rcWork.left, found->rcWork.top,
                                      found->rcWork.right - found->rcWork.left,
                                      found->rcWork.bottom - found->rcWork.top));
        EXPECT_EQ(monitor.isPrimary(), (found->dwFlags & MONITORINFOF_PRIMARY) != 0);
        EXPECT_EQ(monitor.getCurrentMode().width, monitor.getSize().x);
        EXPECT_EQ(monitor.getCurrentMode().height, monitor.getSize().y);
        EXPECT_NE(monitor.getCurrentMode().bitsPerPixel, 0u);
        // The screen's own DPI here; every monitor has one scale of it.
        const HDC screen = GetDC(NULL);
        EXPECT_FLOAT_EQ(monitor.getScale(),
                        static_cast<float>(GetDeviceCaps(screen, LOGPIXELSX)) / 96.f);
        ReleaseDC(NULL, screen);

        // The device's own list, once each and best first.
        const std::vector<VideoMode> modes = monitor.getModes();
        std::vector<VideoMode> listed = systemModes(found->szDevice);
        std::sort(listed.begin(), listed.end(), std::greater<VideoMode>());
        listed.erase(std::unique(listed.begin(), listed.end()), listed.end());
        ASSERT_FALSE(modes.empty());
        EXPECT_EQ(modes, listed);
    }
    const std::vector<VideoMode> primaryModes = monitors.front().getModes();
    EXPECT_NE(
        std::find(primaryModes.begin(), primaryModes.end(), monitors.front().getCurrentMode()),
        primaryModes.end());
    EXPECT_EQ(Monitor::getPrimary().getName(), monitors.front().getName());
}

TEST(Monitor, PrimaryModesAreTheFullscreenModes)
{
    EXPECT_EQ(Monitor::getPrimary().getModes(), VideoMode::getFullscreenModes());
}

TEST(Monitor, ADefaultMonitorHasNothing)
{
    const Monitor none;
    EXPECT_TRUE(none.getName().isEmpty());
    EXPECT_EQ(none.getSize(), zk::Vector2<unsigned int>(0, 0));
    EXPECT_FLOAT_EQ(none.getScale(), 1.f);
    EXPECT_FALSE(none.isPrimary());

    StderrCapture capture;
    EXPECT_TRUE(none.getModes().empty());
    EXPECT_EQ(capture.take(), "The monitor \"\" lists no display mode\n");
}

TEST(Monitor, AWindowIsOnTheMonitorHoldingIt)
{
    zk::Window window(VideoMode(200, 150), "Monitor test");
    ASSERT_TRUE(window.isOpen());
    // Inside each monitor's work area, across the right edge of each, and far off the screen:
    // where monitors overlap (as the two-screen display's do), the system's answer decides.
    std::vector<zk::Vector2<int>> positions = {{-5000, -5000}, {5000, 300}};
    for (const Monitor& monitor : Monitor::getMonitors())
    {
        const zk::Rect<int> work = monitor.getWorkArea();
        positions.push_back({work.left + 10, work.top + 10});
        positions.push_back({work.left + work.width - 60, work.top + 20});
    }
    for (const zk::Vector2<int>& position : positions)
    {
        window.setPosition(position);
        EXPECT_EQ(Monitor::getMonitorOf(window).getName().toAnsiString(),
                  systemMonitorOf(window.getSystemHandle()))
            << position.x << ", " << position.y;
    }
}

TEST(Monitor, AClosedWindowGivesThePrimaryWithAMessage)
{
    const zk::Window closed;
    StderrCapture capture;
    const Monitor monitor = Monitor::getMonitorOf(closed);
    EXPECT_EQ(capture.take(), "Cannot tell the monitor of a closed window\n");
    EXPECT_TRUE(monitor.isPrimary());
}
