#pragma once

#include <zk/Config.hpp>

#include <cstdint>
#include <vector>

namespace zk
{

// A display mode: a size in pixels and a colour depth in bits per pixel.
struct ZK_WINDOW_API VideoMode
{
    // A 0 x 0 mode of 0 bits per pixel, which is never valid.
    constexpr VideoMode() = default;

    constexpr VideoMode(unsigned int modeWidth, unsigned int modeHeight,
                        unsigned int modeBitsPerPixel)
        : width(modeWidth), height(modeHeight), bitsPerPixel(modeBitsPerPixel)
    {
    }

    // The mode the primary display is in now (asked afresh on every call); 0 x 0 x 0 when the
    // system cannot tell.
    static VideoMode getDesktopMode();

    // The modes a fullscreen window may use, best first: the highest colour depth first, then
    // the widest, then the tallest. Read from the system once and kept; empty when the system
    // lists none (it is then asked again on the next call).
    static const std::vector<VideoMode>& getFullscreenModes();

    // Whether this mode is one of the fullscreen modes.
    bool isValid() const;

    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t bitsPerPixel = 0;
};

ZK_WINDOW_API bool operator==(const VideoMode& left, const VideoMode& right);
ZK_WINDOW_API bool operator!=(const VideoMode& left, const VideoMode& right);

// Orders by colour depth first, then by width, then by height.
ZK_WINDOW_API bool operator<(const VideoMode& left, const VideoMode& right);
ZK_WINDOW_API bool operator>(const VideoMode& left, const VideoMode& right);
ZK_WINDOW_API bool operator<=(const VideoMode& left, const VideoMode& right);
ZK_WINDOW_API bool operator>=(const VideoMode& left, const VideoMode& right);

} // namespace zk
