#pragma once

#include "AudioDevice.hpp"

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

namespace zk::priv
{

// Shared-mode, event-driven WASAPI output. Its thread opens the device, then mixes into the
// device's buffer each time the device asks for more. When the default device changes or the
// device goes away, the thread opens the new default and goes on mixing the same voices.
class WasapiOutput : public AudioOutput
{
public:
    // Opens the named device (the default for an empty name); isOpen() says whether that
    // worked and failure() why not.
    WasapiOutput(const std::string& deviceName, Mixer& mixer);
    ~WasapiOutput() override;

    bool isOpen() const { return m_open; }
    const std::string& failure() const { return m_failure; }

    OutputFormat getFormat() const override;
    const char* getInterfaceName() const override { return "WASAPI"; }

    // Asks the thread to move to the default device (from the device notifications).
    void requestDefaultDevice();

private:
    class Session;
    void run();

    Mixer& m_mixer;
    std::string m_deviceName;
    HANDLE m_wake;
    HANDLE m_started;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_moveToDefault{false};
    std::atomic<unsigned int> m_sampleRate{0};
    std::atomic<unsigned int> m_channelCount{0};
    bool m_open = false;
    std::string m_failure;
    std::thread m_thread;
};

} // namespace zk::priv
