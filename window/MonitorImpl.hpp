#pragma once

#include <zk/priv/InternalApi.hpp>

#include <zk/Rect.hpp>
#include <zk/String.hpp>
#include <zk/VideoMode.hpp>
#include <zk/Window.hpp>

#include <vector>

namespace zk::priv
{

// One monitor as the system describes it.
struct ZK_WINDOW_INTERNAL MonitorDescription
{
    String name;
    Rect<int> bounds;
    Rect<int> workArea;
    unsigned int dpi = 0; // 0 when the system cannot tell
    bool primary = false;
    VideoMode mode;
};

// Reads the desktop's monitors (defined by the back-end).
class ZK_WINDOW_INTERNAL MonitorImpl
{
public:
    // Every monitor, in the system's order.
    static std::vector<MonitorDescription> getMonitors();

    // Every mode the named monitor lists, once each, in the order of first listing; empty when
    // it lists none.
    static std::vector<VideoMode> getModes(const String& name);

    // The outer rectangle of the native window on the virtual screen; false when there is no
    // such window.
    static bool getWindowBounds(WindowHandle handle, Rect<int>& bounds);
};

} // namespace zk::priv
