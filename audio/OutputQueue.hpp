#pragma once

#include <zk/priv/InternalApi.hpp>

#include <cstdint>

namespace zk::priv
{

// How far ahead an output mixes into a device whose buffer holds `bufferFrames` and which takes
// `periodFrames` at a time. It begins with the whole buffer queued. Each frame queued ahead delays
// a sound that starts now, so once the mixing thread has woken on time for CalmWakes wakes in a
// row (none found more than half a period gone beyond the period the device takes) the queue
// shrinks to two periods. A wake that then finds less than half a period left (the thread woke
// so late that the device nearly ran dry) gives the whole buffer back for good: a system that
// is late once will be late again. A period of 0 (unknown) or one of which two do not fit keeps
// the whole buffer.
class ZK_AUDIO_INTERNAL OutputQueue
{
public:
    // The wakes on time before the queue shrinks: 2 s at the usual 10 ms period.
    static constexpr std::uint32_t CalmWakes = 200;

    OutputQueue(std::uint32_t periodFrames, std::uint32_t bufferFrames);

    // The frames to mix at a wake that found `queuedFrames` still waiting in the device.
    std::uint32_t framesToMix(std::uint32_t queuedFrames);

    std::uint32_t length() const { return m_length; }

private:
    std::uint32_t m_periodFrames;
    std::uint32_t m_bufferFrames;
    std::uint32_t m_length;
    std::uint32_t m_calmWakes = 0;
    bool m_mayShrink;
};

} // namespace zk::priv
