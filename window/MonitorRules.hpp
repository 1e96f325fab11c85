#pragma once

#include <zk/priv/InternalApi.hpp>

#include <zk/Rect.hpp>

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

} // namespace zk::priv
