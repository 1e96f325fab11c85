#pragma once

#include "window/WindowImpl.hpp"

#include <zk/Event.hpp>

#include <vector>

// Every event queued (or produced by pumping) right now.
inline std::vector<zk::Event> drain(zk::priv::WindowImpl& window)
{
    std::vector<zk::Event> events;
    zk::Event event;
    while (window.popEvent(event, false))
        events.push_back(event);
    return events;
}

// The kinds of the events, in order.
inline std::vector<zk::Event::Kind> kinds(const std::vector<zk::Event>& events)
{
    std::vector<zk::Event::Kind> result;
    for (const zk::Event& event : events)
        result.push_back(event.kind);
    return result;
}
