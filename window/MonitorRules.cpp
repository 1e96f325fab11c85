/*
 * Does the arithmetic behind monitor lookup, using only its arguments and no system call. The
 * lookup first compares overlap areas and falls back to distances when nothing overlaps.
 * Coordinates are widened to 64 bits before they are added, so rectangles near the ends of the int
 * range do not overflow.
 */
#include "MonitorRules.hpp"

#include <algorithm>
#include <cstdint>

namespace zk::priv
{
namespace
{

const unsigned int BaseDpi = 96;

// The overlap of two rectangles along one axis, computed in 64 bits.
std::int64_t overlap(int start, int length, int otherStart, int otherLength)
{
    // For spans 0 to 1920 and 1800 to 2200, the nearer end is 1920 and the later start 1800, which
    // leaves 120 shared.
    const std::int64_t end = std::int64_t{start} + std::max(length, 0);
    const std::int64_t otherEnd = std::int64_t{otherStart} + std::max(otherLength, 0);
    return std::max<std::int64_t>(0, std::min(end, otherEnd) -
                                         std::max<std::int64_t>(start, otherStart));
}

// How far a value lies outside [start, start + length].
double distanceOutside(std::int64_t value, std::int64_t start, std::int64_t length)
{
    const std::int64_t end = start + std::max<std::int64_t>(length, 0);
    if (value < start)
        return static_cast<double>(start - value);
    if (value > end)
        return static_cast<double>(value - end);
    return 0;
}

} // namespace

int monitorHolding(const std::vector<Rect<int>>& monitors, const Rect<int>& area)
{
    int best = -1;
    std::int64_t bestOverlap = 0;
    for (std::size_t i = 0; i < monitors.size(); ++i)
    {
        const Rect<int>& monitor = monitors[i];
        const std::int64_t shared = overlap(monitor.left, monitor.width, area.left, area.width) *
                                    overlap(monitor.top, monitor.height, area.top, area.height);
        // The strict comparison keeps the first monitor on a tie and leaves best at -1 when no
        // area is shared.
        if (shared > bestOverlap)
        {
            bestOverlap = shared;
            best = static_cast<int>(i);
        }
    }
    if (best >= 0)
        return best;

    // Twice the centre, so that odd sizes stay exact.
    const std::int64_t centreX = 2 * std::int64_t{area.left} + std::max(area.width, 0);
    const std::int64_t centreY = 2 * std::int64_t{area.top} + std::max(area.height, 0);
    double bestDistance = 0;
    for (std::size_t i = 0; i < monitors.size(); ++i)
    {
        const Rect<int>& monitor = monitors[i];
        // The monitor's edges are doubled to match the doubled centre. An area at 1930 of width
        // 101 has centre 3961; a monitor from 0 to 1920 ends at 3840, so dx is 121, meaning 60.5
        // pixels.
        const double dx = distanceOutside(centreX, 2 * std::int64_t{monitor.left},
                                          2 * std::int64_t{monitor.width});
        const double dy = distanceOutside(centreY, 2 * std::int64_t{monitor.top},
                                          2 * std::int64_t{monitor.height});
        // Squared distances sort like real ones, so no root is needed.
        const double distance = dx * dx + dy * dy;
        if (best < 0 || distance < bestDistance)
        {
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    return best;
}

float scaleForDpi(unsigned int dpi)
{
    if (dpi == 0)
        return 1.f;
    // For example, 144 dots per inch give 1.5.
    return static_cast<float>(dpi) / static_cast<float>(BaseDpi);
}

VideoMode currentModeFor(const VideoMode& reported, const Rect<int>& bounds)
{
    VideoMode mode = reported;
    // One missing dimension replaces both, so width and height come from the same source.
    if (mode.width == 0 || mode.height == 0)
    {
        mode.width = static_cast<unsigned int>(std::max(bounds.width, 0));
        mode.height = static_cast<unsigned int>(std::max(bounds.height, 0));
    }
    if (mode.bitsPerPixel == 0)
        mode.bitsPerPixel = 32;
    return mode;
}

} // namespace zk::priv
