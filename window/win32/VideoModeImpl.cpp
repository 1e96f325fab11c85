/*
 * Reads the current desktop mode and the list of fullscreen modes from the primary display's
 * settings, reduced to width, height and color depth.
 */
#include "window/VideoModeImpl.hpp"

#include "window/VideoModeList.hpp"

#include <zk/Err.hpp>

#include <windows.h>

namespace
{

DEVMODEW emptyDeviceMode()
{
    DEVMODEW mode = {};
    // The system reads dmSize to learn the structure's version, so it must be set before each
    // first use.
    mode.dmSize = sizeof(mode);
    return mode;
}

zk::VideoMode toVideoMode(const DEVMODEW& mode)
{
    return zk::VideoMode(mode.dmPelsWidth, mode.dmPelsHeight, mode.dmBitsPerPel);
}

} // namespace

namespace zk::priv
{

VideoMode VideoModeImpl::getDesktopMode()
{
    DEVMODEW mode = emptyDeviceMode();
    if (!EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode))
    {
        err() << "Failed to read the current display mode" << std::endl;
        return VideoMode();
    }
    return toVideoMode(mode);
}

std::vector<VideoMode> VideoModeImpl::getFullscreenModes()
{
    std::vector<VideoMode> listed;
    DEVMODEW mode = emptyDeviceMode();
    // Mode indices run from 0 without gaps; the first failing call marks the end.
    for (DWORD index = 0; EnumDisplaySettingsW(nullptr, index, &mode); ++index)
        listed.push_back(toVideoMode(mode));
    return removeDuplicateModes(listed);
}

} // namespace zk::priv
