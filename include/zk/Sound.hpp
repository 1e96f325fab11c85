#pragma once

#include <zk/Config.hpp>
#include <zk/SoundSource.hpp>
#include <zk/Time.hpp>

namespace zk
{
class SoundBuffer;

/// A voice playing a SoundBuffer: short sounds held whole in memory. The buffer must outlive
/// the sound's use of it; a buffer that goes first stops and detaches its sounds.
///
/// \code
/// zk::SoundBuffer buffer;
/// buffer.loadFromSamples(samples.data(), samples.size(), 2, 48000);
/// zk::Sound sound(buffer);
/// sound.play();
/// \endcode
class ZK_AUDIO_API Sound : public SoundSource
{
public:
    /// A sound with no buffer.
    Sound();

    /// A sound of the buffer, stopped.
    /// \param buffer The buffer it plays.
    explicit Sound(const SoundBuffer& buffer);

    /// A sound of the other's buffer with its settings, stopped.
    /// \param other The sound copied.
    Sound(const Sound& other);

    /// Takes the other's buffer and settings, stopped.
    /// \param other The sound copied.
    /// \return This sound.
    Sound& operator=(const Sound& other);

    /// Stops the sound.
    ~Sound() override;

    /// Starts playing, or goes on after a pause. A sound with no buffer does nothing.
    void play() override;

    /// Holds the sound where it is.
    void pause() override;

    /// Stops the sound and moves it back to its start.
    void stop() override;

    /// Whether the sound plays, is paused or stopped; it stops by itself at its end unless it
    /// loops.
    /// \return The status.
    Status getStatus() const override;

    /// Plays the buffer, stopping the sound first.
    /// \param buffer The buffer.
    void setBuffer(const SoundBuffer& buffer);

    /// Stops the sound and leaves it with no buffer.
    void resetBuffer();

    /// The buffer played, or null.
    /// \return The buffer.
    const SoundBuffer* getBuffer() const;

    /// Makes the sound start again from its first sample when it ends, with no gap; off by
    /// default.
    /// \param loop Whether it loops.
    void setLoop(bool loop);

    /// Whether the sound loops.
    /// \return True when it does.
    bool getLoop() const;

    /// Moves the sound to the sample frame nearest the offset (exact for an offset made from a
    /// frame's time), playing or not; an offset past the end stops it.
    /// \param offset The time from the buffer's start.
    void setPlayingOffset(Time offset);

    /// Where the sound is in its buffer, as the mixer last played it.
    /// \return The time from the buffer's start.
    Time getPlayingOffset() const;

private:
    friend class SoundBuffer;

    // Called by the buffer: stops the sound and points its voice at these samples (or none),
    // and leaves the buffer it is gone.
    void bindSamples(const SoundBuffer* buffer);
    void detachBuffer();

    const SoundBuffer* m_buffer = nullptr;
    bool m_loop = false;
};

} // namespace zk
