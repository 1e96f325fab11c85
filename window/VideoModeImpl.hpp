#pragma once

#include "system/InternalApi.hpp"

#include <zk/VideoMode.hpp>

#include <vector>

namespace zk::priv
{

// Reads the display modes of the primary display (defined by the back-end).
class ZK_WINDOW_INTERNAL VideoModeImpl
{
public:
    // The current mode; 0 x 0 x 0, with a message, when the system cannot tell.
    static VideoMode getDesktopMode();

    // Every mode the display lists, once each, in the order of first listing.
    static std::vector<VideoMode> getFullscreenModes();
};

} // namespace zk::priv
