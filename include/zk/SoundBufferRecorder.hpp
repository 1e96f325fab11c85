#pragma once

#include <zk/Config.hpp>
#include <zk/SoundBuffer.hpp>
#include <zk/SoundRecorder.hpp>

#include <cstdint>
#include <mutex>
#include <vector>

namespace zk
{

/// A recorder that collects what it records and puts it into a SoundBuffer when it stops.
///
/// \code
/// zk::SoundBufferRecorder recorder;
/// recorder.start(48000);
/// // ...
/// recorder.stop();
/// zk::Sound sound(recorder.getBuffer());
/// \endcode
class ZK_AUDIO_API SoundBufferRecorder : public SoundRecorder
{
public:
    /// A recorder with an empty buffer.
    SoundBufferRecorder();

    /// Stops recording.
    ~SoundBufferRecorder() override;

    /// What the last recording captured, complete once it stopped.
    /// \return The buffer.
    const SoundBuffer& getBuffer() const;

protected:
    /// Forgets the last recording.
    /// \return True.
    bool onStart() override;

    /// Keeps the samples.
    /// \param samples The interleaved samples.
    /// \param sampleCount How many samples there are.
    /// \return True.
    bool onProcessSamples(const std::int16_t* samples, std::size_t sampleCount) override;

    /// Puts what was recorded into the buffer.
    void onStop() override;

private:
    std::mutex m_mutex;
    std::vector<std::int16_t> m_samples;
    SoundBuffer m_buffer;
};

} // namespace zk
