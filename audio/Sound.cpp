/*
 * Plays the samples of a SoundBuffer through a mixer voice that points straight at them. A sound
 * attaches itself to its buffer, and the buffer calls bindSamples or detachBuffer when its samples
 * change or it is destroyed, so the voice does not keep a stale pointer. Play, pause, stop, loop
 * and seek only store to the voice's atomics. A source may have no voice; playback calls then do
 * nothing and the status reads as stopped.
 */
#include <zk/Sound.hpp>
#include <zk/SoundBuffer.hpp>

#include "AudioDevice.hpp"
#include "Mixer.hpp"
#include "MixRules.hpp"

namespace zk
{
namespace
{

using priv::VoiceStatus;

// Points a stopped voice at the buffer's samples, or at none.
void bindVoice(priv::Voice& voice, const SoundBuffer* buffer)
{
    // The order matters: the voice stops, the mixer is quiesced, and only then do the plain fields
    // below change, so the mixer does not meet a half-changed set.
    voice.status.store(static_cast<int>(VoiceStatus::Stopped));
    voice.seekRequest.store(0);
    priv::mixer().quiesce();
    voice.samples = buffer != nullptr ? buffer->getSamples() : nullptr;
    voice.channelCount = buffer != nullptr ? buffer->getChannelCount() : 0;
    // 88200 samples in stereo make 44100 frames. No buffer, or one without channels, gives 0 and
    // avoids the division.
    voice.frameCount = voice.channelCount > 0 ? buffer->getSampleCount() / voice.channelCount : 0;
    voice.sampleRate = buffer != nullptr ? buffer->getSampleRate() : 0;
    voice.stream = nullptr;
}

} // namespace

Sound::Sound() = default;

Sound::Sound(const SoundBuffer& buffer)
{
    setBuffer(buffer);
}

Sound::Sound(const Sound& other) : SoundSource(other)
{
    // The copy shares the buffer but not the playback: setBuffer leaves its voice stopped at the
    // start.
    if (other.m_buffer != nullptr)
        setBuffer(*other.m_buffer);
    setLoop(other.m_loop);
}

Sound& Sound::operator=(const Sound& other)
{
    if (this == &other)
        return *this;
    SoundSource::operator=(other);
    if (other.m_buffer != nullptr)
        setBuffer(*other.m_buffer);
    else
        resetBuffer();
    setLoop(other.m_loop);
    return *this;
}

Sound::~Sound()
{
    // The buffer must forget this sound, and the voice its samples, before the base class gives
    // the voice back.
    resetBuffer();
}

void Sound::play()
{
    if (m_buffer == nullptr || getVoice() == nullptr)
        return;
    priv::useOutput();
    getVoice()->status.store(static_cast<int>(VoiceStatus::Playing));
}

void Sound::pause()
{
    if (getVoice() == nullptr)
        return;
    // The exchange succeeds only from Playing, so a stopped sound is not turned into a paused one.
    int playing = static_cast<int>(VoiceStatus::Playing);
    getVoice()->status.compare_exchange_strong(playing, static_cast<int>(VoiceStatus::Paused));
}

void Sound::stop()
{
    if (getVoice() == nullptr)
        return;
    getVoice()->status.store(static_cast<int>(VoiceStatus::Stopped));
    getVoice()->seekRequest.store(0);
}

Sound::Status Sound::getStatus() const
{
    if (getVoice() == nullptr)
        return Status::Stopped;
    return static_cast<Status>(getVoice()->status.load());
}

void Sound::setBuffer(const SoundBuffer& buffer)
{
    if (m_buffer != nullptr)
        m_buffer->detach(*this);
    m_buffer = &buffer;
    buffer.attach(*this);
    // Samples to play: the output opens now rather than at the first play().
    if (buffer.getSampleCount() > 0)
        priv::useOutput();
    if (getVoice() != nullptr)
        bindVoice(*getVoice(), m_buffer);
}

void Sound::resetBuffer()
{
    if (m_buffer != nullptr)
        m_buffer->detach(*this);
    detachBuffer();
}

// SoundBuffer::replaceSamples calls this while holding its lock, so it must not call attach or
// detach, which take the same lock.
void Sound::bindSamples(const SoundBuffer* buffer)
{
    if (getVoice() != nullptr)
        bindVoice(*getVoice(), buffer);
}

// A buffer being destroyed calls this after emptying its own set, so there is no detach call back
// to it here.
void Sound::detachBuffer()
{
    m_buffer = nullptr;
    bindSamples(nullptr);
}

const SoundBuffer* Sound::getBuffer() const
{
    return m_buffer;
}

void Sound::setLoop(bool loop)
{
    m_loop = loop;
    if (getVoice() != nullptr)
        getVoice()->loop.store(loop);
}

bool Sound::getLoop() const
{
    return m_loop;
}

void Sound::setPlayingOffset(Time offset)
{
    if (m_buffer == nullptr || getVoice() == nullptr)
        return;
    const std::uint64_t frame =
        priv::framesFromMicroseconds(offset.asMicroseconds(), m_buffer->getSampleRate());
    getVoice()->seekRequest.store(static_cast<std::int64_t>(frame));
}

Time Sound::getPlayingOffset() const
{
    if (m_buffer == nullptr || getVoice() == nullptr)
        return Time::Zero;
    // A seek not yet taken up counts as the position already; a negative value means none is
    // waiting. After a seek to frame 24000 at 48000 Hz this gives 0.5 s at once.
    const std::int64_t pending = getVoice()->seekRequest.load();
    const std::uint64_t frame = pending >= 0 ? static_cast<std::uint64_t>(pending)
                                             : getVoice()->position.load(std::memory_order_acquire);
    return microseconds(priv::microsecondsFromFrames(frame, m_buffer->getSampleRate()));
}

} // namespace zk
