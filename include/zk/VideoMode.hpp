#pragma once

#include <zk/Config.hpp>

#include <cstdint>
#include <vector>

namespace zk
{

/// A display mode: a size in pixels and a colour depth in bits per pixel.
struct ZK_WINDOW_API VideoMode
{
    /// A 0 x 0 mode of 0 bits per pixel, which is never valid.
    constexpr VideoMode() = default;

    /// The mode of the given size and depth (VideoMode(800, 600) is 800 x 600 x 32).
    /// \param modeWidth The width in pixels.
    /// \param modeHeight The height in pixels.
    /// \param modeBitsPerPixel The colour depth in bits per pixel, 32 unless given.
    constexpr VideoMode(unsigned int modeWidth, unsigned int modeHeight,
                        unsigned int modeBitsPerPixel = 32)
        : width(modeWidth), height(modeHeight), bitsPerPixel(modeBitsPerPixel)
    {
    }

    /// The mode the primary display is in now (asked afresh on every call); 0 x 0 x 0 when the
    /// system cannot tell.
    /// \return The desktop's mode.
    static VideoMode getDesktopMode();

    /// The modes a fullscreen window may use, best first: the highest colour depth first, then
    /// the widest, then the tallest. Read from the system once and kept; empty when the system
    /// lists none (it is then asked again on the next call).
    /// \return The modes.
    static const std::vector<VideoMode>& getFullscreenModes();

    /// Whether this mode is one of the fullscreen modes.
    /// \return True when a fullscreen window may use it.
    bool isValid() const;

    std::uint32_t width = 0;        ///< The width in pixels.
    std::uint32_t height = 0;       ///< The height in pixels.
    std::uint32_t bitsPerPixel = 0; ///< The colour depth in bits per pixel.
};

/// Whether the two modes have the same size and depth.
/// \param left The first mode.
/// \param right The second mode.
/// \return True when they are equal.
ZK_WINDOW_API bool operator==(const VideoMode& left, const VideoMode& right);
/// Whether the two modes differ in size or depth.
/// \param left The first mode.
/// \param right The second mode.
/// \return True when they differ.
ZK_WINDOW_API bool operator!=(const VideoMode& left, const VideoMode& right);

/// Orders by colour depth first, then by width, then by height.
/// \param left The first mode.
/// \param right The second mode.
/// \return True when the left mode orders before the right one.
ZK_WINDOW_API bool operator<(const VideoMode& left, const VideoMode& right);
/// Whether the left mode orders after the right one, by depth, width, then height.
/// \param left The first mode.
/// \param right The second mode.
/// \return True when the left mode orders after the right one.
ZK_WINDOW_API bool operator>(const VideoMode& left, const VideoMode& right);
/// Whether the left mode orders before the right one or equals it.
/// \param left The first mode.
/// \param right The second mode.
/// \return True unless the left mode orders after the right one.
ZK_WINDOW_API bool operator<=(const VideoMode& left, const VideoMode& right);
/// Whether the left mode orders after the right one or equals it.
/// \param left The first mode.
/// \param right The second mode.
/// \return True unless the left mode orders before the right one.
ZK_WINDOW_API bool operator>=(const VideoMode& left, const VideoMode& right);

} // namespace zk
