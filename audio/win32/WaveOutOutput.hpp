#pragma once

#include "AudioDevice.hpp"

#include <windows.h>

#include <mmsystem.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace zk::priv
{

// The waveOut output, for systems where WASAPI does not open: stereo 32-bit float at 48 kHz on
// the default device, a few short buffers the thread mixes into as the device returns them.
class WaveOutOutput : public AudioOutput
{
public:
    WaveOutOutput(Mixer& mixer);
    ~WaveOutOutput() override;

    bool isOpen() const { return m_device != nullptr; }
    const std::string& failure() const { return m_failure; }

    OutputFormat getFormat() const override { return OutputFormat{SampleRate, ChannelCount}; }
    const char* getInterfaceName() const override { return "waveOut"; }

private:
    static constexpr unsigned int SampleRate = 48000;
    static constexpr unsigned int ChannelCount = 2;
    static constexpr unsigned int BufferCount = 8;
    static constexpr unsigned int BufferFrames = 480;

    void run();

    Mixer& m_mixer;
    HWAVEOUT m_device = nullptr;
    HANDLE m_wake;
    std::vector<float> m_samples;
    WAVEHDR m_headers[BufferCount] = {};
    std::atomic<bool> m_stop{false};
    std::string m_failure;
    std::thread m_thread;
};

} // namespace zk::priv
