#pragma once

#include <zk/Config.hpp>

#include <string>
#include <vector>

namespace zk
{

/// The output devices sounds can play on, and the choice among them. By default everything
/// plays on the system's default device, following it when the user picks another default or
/// the device goes away, without stopping what plays.
///
/// The output opens (once, a matter of tens of milliseconds) when a sound is given samples to
/// play, a music opens its data or a stream first plays, and closes when the last sound, music
/// or stream goes; making one opens nothing, so they may live in a library's statics, which are
/// made while the library loads. It plays through WASAPI in shared mode at the device's own
/// rate and channel count; where WASAPI cannot be opened it plays through waveOut (stereo,
/// 48 kHz) and says so once on zk::err().
class ZK_AUDIO_API PlaybackDevice
{
public:
    /// The names of the active output devices, as the system shows them to the user.
    /// \return The names; empty when there is none.
    static std::vector<std::string> getAvailableDevices();

    /// The name of the system's default output device.
    /// \return The name; empty when there is none.
    static std::string getDefaultDevice();

    /// Plays on the named device from now on, moving an open output there at once; an empty
    /// name goes back to following the default. False, said on zk::err(), for a name that no
    /// active device has.
    /// \param name The device's name, as getAvailableDevices() gives it.
    /// \return True when the device is chosen.
    static bool setDevice(const std::string& name);

    /// The chosen device's name; empty while following the default.
    /// \return The name.
    static std::string getDevice();
};

} // namespace zk
