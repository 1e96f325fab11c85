#pragma once

#include "AudioDevice.hpp"

#include <atomic>
#include <thread>
#include <vector>

namespace zk::priv
{

// The output of a system where no device opens: it mixes at the pace of the clock into a
// buffer nobody hears, so that sounds still play, move on and end as they would.
class SilentOutput : public AudioOutput
{
public:
    explicit SilentOutput(Mixer& mixer);
    ~SilentOutput() override;

    OutputFormat getFormat() const override { return OutputFormat{SampleRate, ChannelCount}; }
    const char* getInterfaceName() const override { return "silence"; }

private:
    static constexpr unsigned int SampleRate = 48000;
    static constexpr unsigned int ChannelCount = 2;
    static constexpr unsigned int BlockFrames = 480;

    void run();

    Mixer& m_mixer;
    std::vector<float> m_block;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace zk::priv
