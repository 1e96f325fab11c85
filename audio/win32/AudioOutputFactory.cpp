/*
 * Picks the way sounds are played, trying WASAPI first, then waveOut, then a silent output, so the
 * caller gets an output object even when no device opens. Only the WASAPI output is given the
 * device name.
 */
#include "AudioDevice.hpp"
#include "SilentOutput.hpp"

#include "win32/CoreAudio.hpp"
#include "win32/WasapiOutput.hpp"
#include "win32/WaveOutOutput.hpp"

#include <zk/Err.hpp>

#include <atomic>

namespace zk::priv
{

std::unique_ptr<AudioOutput> openAudioOutput(const std::string& deviceName, Mixer& mixer)
{
    // Stays the reason in the messages below when WASAPI is refused and so not tried.
    std::string failure = "it is turned off";
    if (!isWasapiRefused())
    {
        auto wasapi = std::make_unique<WasapiOutput>(deviceName, mixer);
        if (wasapi->isOpen())
            return wasapi;
        failure = wasapi->failure();
    }
    auto waveOut = std::make_unique<WaveOutOutput>(mixer);
    if (!waveOut->isOpen())
    {
        err() << "Failed to open the audio output (WASAPI: " << failure
              << "; waveOut: " << waveOut->failure() << "); sounds play in silence" << std::endl;
        return std::make_unique<SilentOutput>(mixer);
    }
    // Shared by all calls: exchange returns the old value, so one call prints the notice even if
    // several threads get here together.
    static std::atomic<bool> reported{false};
    if (!reported.exchange(true))
        err() << "Failed to open the audio output through WASAPI (" << failure
              << "); playing through waveOut instead" << std::endl;
    return waveOut;
}

std::vector<std::string> listOutputDevices()
{
    return listDeviceNames(eRender);
}

std::string getDefaultOutputDevice()
{
    return getDefaultDeviceName(eRender);
}

} // namespace zk::priv
