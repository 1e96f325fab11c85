/*
 * Turns the back-end's monitor descriptions into Monitor values that keep their own copies of
 * name, bounds, scale and mode. The lookups of the primary monitor and of a window's monitor both
 * start from a fresh getMonitors list. A Monitor already handed out is not updated, but getModes
 * asks the back-end again, by name. A default Monitor with an empty name stands for no monitor.
 */
#include <zk/Monitor.hpp>

#include "MonitorImpl.hpp"
#include "MonitorRules.hpp"
#include "VideoModeList.hpp"

#include <zk/Err.hpp>
#include <zk/Window.hpp>

#include <algorithm>

namespace zk
{

std::vector<Monitor> Monitor::getMonitors()
{
    std::vector<priv::MonitorDescription> descriptions = priv::MonitorImpl::getMonitors();
    // The partition is stable, so the other monitors keep the system's order behind the primary
    // one; getPrimary relies on finding it at the front.
    std::stable_partition(descriptions.begin(), descriptions.end(),
                          [](const priv::MonitorDescription& description)
                          {
                              return description.primary;
                          });

    std::vector<Monitor> monitors;
    for (const priv::MonitorDescription& description : descriptions)
    {
        Monitor monitor;
        monitor.m_name = description.name;
        monitor.m_bounds = description.bounds;
        monitor.m_workArea = description.workArea;
        monitor.m_scale = priv::scaleForDpi(description.dpi);
        monitor.m_primary = description.primary;
        monitor.m_mode = priv::currentModeFor(description.mode, description.bounds);
        monitors.push_back(monitor);
    }
    if (monitors.empty())
        err() << "The system lists no monitor" << std::endl;
    return monitors;
}

Monitor Monitor::getPrimary()
{
    const std::vector<Monitor> monitors = getMonitors();
    return monitors.empty() ? Monitor() : monitors.front();
}

Monitor Monitor::getMonitorOf(const Window& window)
{
    Rect<int> bounds;
    // The open test comes first, so the back-end is not asked about the handle of a closed window.
    if (!window.isOpen() || !priv::MonitorImpl::getWindowBounds(window.getSystemHandle(), bounds))
    {
        err() << "Cannot tell the monitor of a closed window" << std::endl;
        return getPrimary();
    }

    const std::vector<Monitor> monitors = getMonitors();
    std::vector<Rect<int>> rectangles;
    for (const Monitor& monitor : monitors)
        rectangles.push_back(monitor.m_bounds);
    // The rectangles are in the order of monitors, so the index fits both; it is negative only
    // when the list is empty.
    const int index = priv::monitorHolding(rectangles, bounds);
    return index < 0 ? Monitor() : monitors[static_cast<std::size_t>(index)];
}

const String& Monitor::getName() const
{
    return m_name;
}

Vector2<int> Monitor::getPosition() const
{
    return Vector2<int>(m_bounds.left, m_bounds.top);
}

Vector2<unsigned int> Monitor::getSize() const
{
    // A negative extent would turn into a huge unsigned number, so it counts as 0.
    return Vector2<unsigned int>(static_cast<unsigned int>(std::max(m_bounds.width, 0)),
                                 static_cast<unsigned int>(std::max(m_bounds.height, 0)));
}

Rect<int> Monitor::getWorkArea() const
{
    return m_workArea;
}

float Monitor::getScale() const
{
    return m_scale;
}

bool Monitor::isPrimary() const
{
    return m_primary;
}

VideoMode Monitor::getCurrentMode() const
{
    return m_mode;
}

std::vector<VideoMode> Monitor::getModes() const
{
    std::vector<VideoMode> modes;
    // An empty name skips the back-end and ends in the message below.
    if (!m_name.isEmpty())
        modes = priv::MonitorImpl::getModes(m_name);
    if (modes.empty())
    {
        err() << "The monitor \"" << m_name.toAnsiString() << "\" lists no display mode"
              << std::endl;
        return modes;
    }
    priv::sortBestFirst(modes);
    return modes;
}

} // namespace zk
