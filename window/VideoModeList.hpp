#pragma once

#include <zk/priv/InternalApi.hpp>

#include <zk/VideoMode.hpp>

#include <vector>

namespace zk::priv
{

// The modes in their order, each kept at its first occurrence only.
ZK_WINDOW_INTERNAL std::vector<VideoMode> removeDuplicateModes(const std::vector<VideoMode>& modes);

// Sorts the modes best first: the highest colour depth, then the widest, then the tallest.
ZK_WINDOW_INTERNAL void sortBestFirst(std::vector<VideoMode>& modes);

} // namespace zk::priv
