#pragma once

#include <zk/priv/InternalApi.hpp>

#include <zk/Rect.hpp>
#include <zk/VideoMode.hpp>

#include <cstddef>
#include <vector>

namespace zk::priv
{

// The index of the monitor that holds the largest part of the area, the first one on a tie;
// when the area meets none of them (or is empty), the one nearest to the area's centre. -1 for
// no monitor at all.
ZK_WINDOW_INTERNAL int monitorHolding(const std::vector<Rect<int>>& monitors,
                                      const Rect<int>& area);

// The content scale for a monitor's dots per inch: 1 at 96; 1 for 0 (unknown).
ZK_WINDOW_INTERNAL float scaleForDpi(unsigned int dpi);

// A monitor's current mode from the one the system reports: a mode of no size (a system that
// cannot tell) takes the monitor's size, and no depth becomes 32 bits.
ZK_WINDOW_INTERNAL VideoMode currentModeFor(const VideoMode& reported, const Rect<int>& bounds);

} // namespace zk::priv
