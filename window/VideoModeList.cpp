/*
 * Removes duplicates from mode lists and sorts them, using the comparison operators of VideoMode.
 */
#include "VideoModeList.hpp"

#include <algorithm>
#include <functional>

namespace zk::priv
{

std::vector<VideoMode> removeDuplicateModes(const std::vector<VideoMode>& modes)
{
    std::vector<VideoMode> unique;
    // Searching the result for each mode keeps the first-seen order without sorting.
    for (const VideoMode& mode : modes)
        if (std::find(unique.begin(), unique.end(), mode) == unique.end())
            unique.push_back(mode);
    return unique;
}

void sortBestFirst(std::vector<VideoMode>& modes)
{
    std::sort(modes.begin(), modes.end(), std::greater<VideoMode>());
}

} // namespace zk::priv
