/*
 * Answers queries about display modes and defines how modes compare. The fullscreen list is read
 * once from the back-end, sorted best first and then shared, and isValid searches it. The ordering
 * operators rest on operator<, so they agree with each other and with the sort.
 */
#include <zk/VideoMode.hpp>

#include "window/VideoModeList.hpp"
#include "window/VideoModeImpl.hpp"

#include <algorithm>
#include <mutex>

namespace zk
{

VideoMode VideoMode::getDesktopMode()
{
    return priv::VideoModeImpl::getDesktopMode();
}

const std::vector<VideoMode>& VideoMode::getFullscreenModes()
{
    // Filled under a lock so that threads making their first calls at once stay apart; once
    // filled the list never changes.
    static std::mutex mutex;
    static std::vector<VideoMode> modes;

    std::lock_guard<std::mutex> lock(mutex);
    // An empty result is not remembered as final: the next call asks the back-end again.
    if (modes.empty())
    {
        modes = priv::VideoModeImpl::getFullscreenModes();
        priv::sortBestFirst(modes);
    }
    return modes;
}

bool VideoMode::isValid() const
{
    const std::vector<VideoMode>& modes = getFullscreenModes();
    // The search uses operator==, so the colour depth must match as well as the size.
    return std::find(modes.begin(), modes.end(), *this) != modes.end();
}

bool operator==(const VideoMode& left, const VideoMode& right)
{
    return left.width == right.width && left.height == right.height &&
           left.bitsPerPixel == right.bitsPerPixel;
}

bool operator!=(const VideoMode& left, const VideoMode& right)
{
    return !(left == right);
}

bool operator<(const VideoMode& left, const VideoMode& right)
{
    // Depth outranks size: 1920 x 1080 at 16 bits sorts below 800 x 600 at 32 bits.
    if (left.bitsPerPixel != right.bitsPerPixel)
        return left.bitsPerPixel < right.bitsPerPixel;
    if (left.width != right.width)
        return left.width < right.width;
    return left.height < right.height;
}

bool operator>(const VideoMode& left, const VideoMode& right)
{
    return right < left;
}

bool operator<=(const VideoMode& left, const VideoMode& right)
{
    return !(right < left);
}

bool operator>=(const VideoMode& left, const VideoMode& right)
{
    return !(left < right);
}

} // namespace zk
