/*
 * Checks the monitor list, the modes and the choice of a window's monitor against what Win32
 * itself answers, so most expected values come from the display the tests run on. The helpers ask
 * EnumDisplayMonitors and EnumDisplaySettingsW directly, and the tests pair the two lists by
 * device name. Later tests open real windows, windowed and fullscreen, and read their position,
 * size and native style back. Messages are read from stderr through StderrCapture; its take() also
 * empties what was gathered, so a second call sees only newer text.
 */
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
    // The lambda captures nothing, as it must to convert to a plain callback pointer, so the
    // vector's address travels through the LPARAM.
    EnumDisplayMonitors(
        NULL, NULL,
        [](HMONITOR monitor, HDC, LPRECT, LPARAM list) -> BOOL
        {
            MONITORINFOEXW info = {};
            // GetMonitorInfoW tells the extended structure from the plain one by this size;
            // szDevice is filled only for the extended one.
            info.cbSize = sizeof(info);
            GetMonitorInfoW(monitor, &info);
            reinterpret_cast<std::vector<MONITORINFOEXW>*>(list)->push_back(info);
            // Returning FALSE would end the enumeration after the first monitor.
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
    // The index runs from 0 until the call fails. Modes that differ only in refresh rate come out
    // as equal entries, because VideoMode keeps just size and depth.
    for (DWORD index = 0; EnumDisplaySettingsW(device, index, &mode); ++index)
        modes.push_back(VideoMode(mode.dmPelsWidth, mode.dmPelsHeight, mode.dmBitsPerPel));
    return modes;
}

// The system's own answer for the monitor of a window.
std::string systemMonitorOf(HWND handle)
{
    MONITORINFOEXW info = {};
    info.cbSize = sizeof(info);
    // The nearest monitor is asked for, so a window wholly off the screen still has an answer.
    GetMonitorInfoW(MonitorFromWindow(handle, MONITOR_DEFAULTTONEAREST), &info);
    return zk::String(info.szDevice).toAnsiString();
}

} // namespace

TEST(Monitor, ListsTheSystemsMonitorsPrimaryFirst)
{
    const std::vector<MONITORINFOEXW> expected = systemMonitors();
    const std::vector<Monitor> monitors = Monitor::getMonitors();
    ASSERT_EQ(monitors.size(), expected.size());
    // Must stop the test here when it fails, since front() is used below.
    ASSERT_FALSE(monitors.empty());
    // The two-screen run says how many screens its display has.
    if (const char* screens = std::getenv("ZK_SCREENS"))
    {
        EXPECT_EQ(monitors.size(), static_cast<std::size_t>(std::atoi(screens)));
    }

    EXPECT_TRUE(monitors.front().isPrimary());
    // Windows puts the origin of the desktop's coordinates at the primary monitor's top-left
    // corner; other monitors may lie at negative positions.
    EXPECT_EQ(monitors.front().getPosition(), zk::Vector2<int>(0, 0));
    EXPECT_EQ(monitors.front().getSize(),
              zk::Vector2<unsigned int>(static_cast<unsigned int>(GetSystemMetrics(SM_CXSCREEN)),
                                        static_cast<unsigned int>(GetSystemMetrics(SM_CYSCREEN))));
    EXPECT_EQ(monitors.front().getCurrentMode(), VideoMode::getDesktopMode());

    for (const Monitor& monitor : monitors)
    {
        // Pairing by device name leaves the order after the primary open: only the first place is
        // fixed.
        const auto found = std::find_if(expected.begin(), expected.end(),
                                        [&](const MONITORINFOEXW& info)
                                        {
                                            return zk::String(info.szDevice) == monitor.getName();
                                        });
        ASSERT_NE(found, expected.end()) << monitor.getName().toAnsiString();
        const RECT& bounds = found->rcMonitor;
        EXPECT_EQ(monitor.getPosition(), zk::Vector2<int>(bounds.left, bounds.top));
        // The right and bottom edges of a RECT are exclusive, so the differences are the size:
        // left 1280 and right 2080 make 800 columns.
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
        // 96 DPI is a scale of 1, so 120 DPI would give 1.25.
        EXPECT_FLOAT_EQ(monitor.getScale(),
                        static_cast<float>(GetDeviceCaps(screen, LOGPIXELSX)) / 96.f);
        ReleaseDC(NULL, screen);

        // The device's own list, once each and best first.
        const std::vector<VideoMode> modes = monitor.getModes();
        std::vector<VideoMode> listed = systemModes(found->szDevice);
        // Sorting first brings equal modes together, which std::unique needs because it drops only
        // neighbours. 1024x768x32 listed at two refresh rates thus ends up once, in the order
        // getModes() promises.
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
    // The quotes are empty because a default monitor has no name; the capture starts after the
    // other getters, so this message comes from getModes() alone.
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
        // Starts the window 60 columns before the right edge: with a work area from 0 to 1280 it
        // sits at 1220, and most of its 200 or more columns lie beyond.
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
    // Never created, so there is no native handle to ask the system about.
    const zk::Window closed;
    StderrCapture capture;
    const Monitor monitor = Monitor::getMonitorOf(closed);
    EXPECT_EQ(capture.take(), "Cannot tell the monitor of a closed window\n");
    EXPECT_TRUE(monitor.isPrimary());
}

namespace
{

DWORD nativeStyle(const zk::Window& window)
{
    // GetWindowLongW returns a signed value; the cast lets the style bits, WS_POPUP being the
    // topmost, be masked and compared as unsigned.
    return static_cast<DWORD>(GetWindowLongW(window.getSystemHandle(), GWL_STYLE));
}

// The mode a fullscreen window on the monitor asks for: its current one when it lists it.
VideoMode listedMode(const Monitor& monitor)
{
    // Falls back to the first, best mode when the current one is not listed, and to an empty mode
    // when the list is empty.
    const std::vector<VideoMode> modes = monitor.getModes();
    if (std::find(modes.begin(), modes.end(), monitor.getCurrentMode()) != modes.end())
        return monitor.getCurrentMode();
    return modes.empty() ? VideoMode() : modes.front();
}

} // namespace

TEST(Monitor, FullscreenCoversTheChosenMonitor)
{
    for (const Monitor& monitor : Monitor::getMonitors())
    {
        const VideoMode mode = listedMode(monitor);
        StderrCapture capture;
        zk::Window window;
        window.create(mode, "Fullscreen", monitor);
        // Silence means the mode was taken as asked, without the fallback to another mode or to a
        // windowed one.
        EXPECT_EQ(capture.take(), "") << monitor.getName().toAnsiString();
        ASSERT_TRUE(window.isOpen());
        EXPECT_EQ(window.getPosition(), monitor.getPosition());
        EXPECT_EQ(window.getSize(), zk::Vector2<unsigned int>(mode.width, mode.height));
        // Masking with both styles proves two things at once: the popup bit is set and no caption
        // bit is.
        EXPECT_EQ(nativeStyle(window) & (WS_POPUP | WS_CAPTION), static_cast<DWORD>(WS_POPUP));
        // Closing comes before the monitors are listed again, because the check is that the mode
        // is back once the window is gone.
        window.close();

        // The monitor is back in the mode it was in.
        const std::vector<Monitor> after = Monitor::getMonitors();
        const auto found = std::find_if(after.begin(), after.end(),
                                        [&](const Monitor& listed)
                                        {
                                            return listed.getName() == monitor.getName();
                                        });
        ASSERT_NE(found, after.end());
        EXPECT_EQ(found->getCurrentMode(), monitor.getCurrentMode());
    }
}

TEST(Monitor, FullscreenOnAMonitorFollowsTheFullscreenRules)
{
    const std::vector<Monitor> monitors = Monitor::getMonitors();
    // The primary comes first, so the last one is a secondary monitor where there are several and
    // the primary itself where there is one. The reference points into the vector above, which has
    // to outlive it.
    const Monitor& monitor = monitors.back();
    StderrCapture capture;

    // A mode the monitor does not list gives way to its best one.
    zk::Window first;
    first.create(VideoMode(123, 45, 32), "first", monitor);
    // Taking the text here also clears it, so the check on the second window sees its own message
    // only.
    EXPECT_EQ(capture.take(), "The requested video mode is not available, switching to a valid "
                              "mode\n");
    const VideoMode best = monitor.getModes().front();
    EXPECT_EQ(first.getSize(), zk::Vector2<unsigned int>(best.width, best.height));

    // While it is fullscreen, another window is made windowed, centred on the monitor.
    zk::Window second;
    // The first window has to be still open and fullscreen at this point; closing it earlier would
    // let this one go fullscreen too.
    second.create(VideoMode(200, 100), "second", monitor);
    EXPECT_EQ(capture.take(),
              "Creating two fullscreen windows is not allowed, switching to windowed mode\n");
    ASSERT_TRUE(second.isOpen());
    EXPECT_EQ(nativeStyle(second) & (WS_POPUP | WS_CAPTION | WS_THICKFRAME),
              static_cast<DWORD>(WS_CAPTION | WS_THICKFRAME));
    EXPECT_EQ(second.getSize(), zk::Vector2<unsigned int>(200, 100));
    RECT client;
    GetClientRect(second.getSystemHandle(), &client);
    // A client rectangle starts at 0, 0, so half its right and bottom edges is its centre, which
    // ClientToScreen then turns into screen coordinates.
    POINT centre = {client.right / 2, client.bottom / 2};
    ClientToScreen(second.getSystemHandle(), &centre);
    // The size is unsigned; the cast keeps the sum signed for a monitor left of the primary, as in
    // -1024 + 1024 / 2 = -512.
    const int middleX = monitor.getPosition().x + static_cast<int>(monitor.getSize().x) / 2;
    const int middleY = monitor.getPosition().y + static_cast<int>(monitor.getSize().y) / 2;
    // Centred as a whole, frame included: the client area's centre lies a frame's width off.
    EXPECT_LE(std::abs(centre.x - middleX), 20) << centre.x << " against " << middleX;
    // The title bar adds height at the top only, so more difference is allowed here than sideways.
    EXPECT_LE(std::abs(centre.y - middleY), 40) << centre.y << " against " << middleY;
}

TEST(Monitor, FullscreenOnAMonitorTheDesktopLacksIsRefused)
{
    // Opened beforehand to show that a refused create() still leaves the window closed, not in its
    // former state.
    zk::Window window(VideoMode(100, 80), "open before");
    StderrCapture capture;
    window.create(VideoMode(640, 480), "none", Monitor());
    EXPECT_EQ(capture.take(), "The monitor \"\" is not on the desktop\n");
    EXPECT_FALSE(window.isOpen());
}
