#pragma once

#include <zk/Config.hpp>
#include <zk/Rect.hpp>
#include <zk/String.hpp>
#include <zk/Vector2.hpp>
#include <zk/VideoMode.hpp>

#include <vector>

namespace zk
{

class Window;

/// A display of the desktop, as the system described it when the Monitor was read: its name,
/// where it sits on the virtual screen (the primary monitor's top-left corner is (0, 0); others
/// may lie at negative coordinates), its work area, its scale and its display mode. A Monitor
/// is a snapshot: read the list again after the user changes the displays.
class ZK_WINDOW_API Monitor
{
public:
    /// No monitor: empty name, zero rectangles, scale 1, not primary, mode 0 x 0 x 0.
    Monitor() = default;

    /// Every monitor of the desktop, the primary one first, then in the system's order. Empty,
    /// with a message, when the system lists none.
    /// \return The monitors.
    static std::vector<Monitor> getMonitors();

    /// The primary monitor, the one holding the screen origin; a default Monitor, with a
    /// message, when the system lists none.
    /// \return The primary monitor.
    static Monitor getPrimary();

    /// The monitor that holds the largest part of the window (the nearest one when it lies
    /// outside every monitor). A closed window is refused with a message and gives the primary
    /// monitor.
    /// \param window The window.
    /// \return Its monitor.
    static Monitor getMonitorOf(const Window& window);

    /// The system's name of the display device (such as "\\.\DISPLAY1"), which tells monitors
    /// apart; empty for a default Monitor.
    /// \return The name.
    const String& getName() const;

    /// The top-left corner on the virtual screen, in pixels.
    /// \return The position.
    Vector2<int> getPosition() const;

    /// The size in pixels.
    /// \return The size.
    Vector2<unsigned int> getSize() const;

    /// The part of the monitor that windows may cover without hiding the taskbar or docked
    /// bars, on the virtual screen; the whole monitor when it has none.
    /// \return The work area.
    Rect<int> getWorkArea() const;

    /// How much larger than at 96 dots per inch the system wants content drawn on this monitor
    /// (1 at 96 DPI, 1.5 at 144 DPI); 1 when the system cannot tell.
    /// \return The scale.
    float getScale() const;

    /// Whether this is the primary monitor.
    /// \return True for the primary monitor.
    bool isPrimary() const;

    /// The mode the monitor was in when it was read.
    /// \return The current mode.
    VideoMode getCurrentMode() const;

    /// The modes this monitor lists, best first as VideoMode::getFullscreenModes orders them
    /// (asked of the system on every call). Empty, with a message, for a default Monitor or a
    /// monitor the system no longer lists.
    /// \return The modes.
    std::vector<VideoMode> getModes() const;

private:
    String m_name;
    Rect<int> m_bounds;
    Rect<int> m_workArea;
    float m_scale = 1.f;
    bool m_primary = false;
    VideoMode m_mode;
};

} // namespace zk
