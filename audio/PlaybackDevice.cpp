/*
 * Passes the listing and choice of output devices on to the internal output functions; nothing is
 * stored here, so the chosen device is kept there.
 */
#include <zk/PlaybackDevice.hpp>

#include "AudioDevice.hpp"

namespace zk
{

std::vector<std::string> PlaybackDevice::getAvailableDevices()
{
    return priv::listOutputDevices();
}

std::string PlaybackDevice::getDefaultDevice()
{
    return priv::getDefaultOutputDevice();
}

bool PlaybackDevice::setDevice(const std::string& name)
{
    return priv::chooseOutputDevice(name);
}

std::string PlaybackDevice::getDevice()
{
    return priv::getChosenOutputDevice();
}

} // namespace zk
