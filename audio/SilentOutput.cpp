/*
 * Renders a block per period on its own thread, from construction until the destructor sets m_stop
 * and joins.
 */
#include "SilentOutput.hpp"

#include "Mixer.hpp"

#include <chrono>

namespace zk::priv
{

SilentOutput::SilentOutput(Mixer& mixer)
    : m_mixer(mixer), m_block(BlockFrames * ChannelCount), m_thread(&SilentOutput::run, this)
{
}

SilentOutput::~SilentOutput()
{
    m_stop.store(true);
    m_thread.join();
}

void SilentOutput::run()
{
    const auto period = std::chrono::microseconds(1000000ll * BlockFrames / SampleRate);
    auto next = std::chrono::steady_clock::now();
    while (!m_stop.load())
    {
        m_mixer.render(m_block.data(), BlockFrames, ChannelCount, SampleRate);
        // Deadlines advance by a fixed 480 / 48000 s = 10 ms, so the time spent rendering does not
        // add up as drift.
        next += period;
        std::this_thread::sleep_until(next);
    }
}

} // namespace zk::priv
