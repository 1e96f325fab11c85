/*
 * Tells the mixing thread at each wake how many frames bring the device's queue up to a target
 * length, which drops after a calm run and returns after a near miss.
 */
#include "OutputQueue.hpp"

namespace zk::priv
{

OutputQueue::OutputQueue(std::uint32_t periodFrames, std::uint32_t bufferFrames)
    : m_periodFrames(periodFrames), m_bufferFrames(bufferFrames), m_length(bufferFrames),
      m_mayShrink(periodFrames > 0 && periodFrames <= bufferFrames / 2)
{
}

std::uint32_t OutputQueue::framesToMix(std::uint32_t queuedFrames)
{
    if (m_length < m_bufferFrames)
    {
        if (queuedFrames < m_periodFrames / 2)
        {
            m_length = m_bufferFrames;
            m_mayShrink = false;
        }
    }
    else if (m_mayShrink)
    {
        // No more than the period and half another gone since the queue was last topped up.
        const bool onTime =
            std::uint64_t{queuedFrames} + m_periodFrames + m_periodFrames / 2 >= m_length;
        // With a period of 480 and a buffer of 1920, 1200 queued frames or more count as on time;
        // one late wake restarts the count.
        m_calmWakes = onTime ? m_calmWakes + 1 : 0;
        if (m_calmWakes >= CalmWakes)
            m_length = 2 * m_periodFrames;
    }
    return queuedFrames >= m_length ? 0 : m_length - queuedFrames;
}

} // namespace zk::priv
