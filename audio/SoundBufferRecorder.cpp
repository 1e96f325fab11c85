/*
 * Gathers the captured samples in one growing array and loads them into a SoundBuffer when
 * recording stops; m_mutex guards the array.
 */
#include <zk/SoundBufferRecorder.hpp>

namespace zk
{

SoundBufferRecorder::SoundBufferRecorder() = default;

SoundBufferRecorder::~SoundBufferRecorder()
{
    // Stopping here lets onStop and the capture thread still reach this class's overrides and
    // members.
    stop();
}

const SoundBuffer& SoundBufferRecorder::getBuffer() const
{
    return m_buffer;
}

bool SoundBufferRecorder::onStart()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_samples.clear();
    return true;
}

bool SoundBufferRecorder::onProcessSamples(const std::int16_t* samples, std::size_t sampleCount)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_samples.insert(m_samples.end(), samples, samples + sampleCount);
    return true;
}

void SoundBufferRecorder::onStop()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A recording without samples keeps the buffer of the one before.
    if (!m_samples.empty())
        m_buffer.loadFromSamples(m_samples.data(), m_samples.size(), getChannelCount(),
                                 getSampleRate());
}

} // namespace zk
