/*
 * Holds 16-bit samples with their channel count and rate, and keeps the set of sounds that play
 * them. After construction, samples change only in replaceSamples, which unbinds the attached
 * sounds, swaps the array and binds them again. m_soundsMutex guards the set of sounds, and attach
 * and detach take it too, so whatever is called on a sound under that lock must not lead back to
 * them.
 */
#include <zk/Sound.hpp>
#include <zk/SoundBuffer.hpp>

#include "MixRules.hpp"
#include "SoundLimits.hpp"
#include "codecs/SoundFiles.hpp"

#include <zk/Err.hpp>

namespace zk
{
SoundBuffer::SoundBuffer() = default;

// Only the samples and their format are copied; sounds attached to the other buffer stay with it.
SoundBuffer::SoundBuffer(const SoundBuffer& other)
    : m_samples(other.m_samples), m_channelCount(other.m_channelCount),
      m_sampleRate(other.m_sampleRate)
{
}

SoundBuffer& SoundBuffer::operator=(const SoundBuffer& other)
{
    if (this != &other)
    {
        // replaceSamples swaps its argument away, so it gets a copy and the other buffer stays
        // whole. Sounds attached here remain attached and are bound to the new samples.
        priv::SampleArray copy(other.m_samples);
        replaceSamples(copy, other.m_channelCount, other.m_sampleRate);
    }
    return *this;
}

SoundBuffer::~SoundBuffer()
{
    std::set<Sound*> sounds;
    {
        std::lock_guard<std::mutex> lock(m_soundsMutex);
        // The set is emptied under the lock, but the sounds are told after it is released, so no
        // call into a sound runs with the mutex held.
        sounds.swap(m_sounds);
    }
    for (Sound* sound : sounds)
        sound->detachBuffer();
}

bool SoundBuffer::loadFromFile(const std::string& filename)
{
    priv::DecodedSound sound;
    const bool loaded = priv::loadSoundFromFile(filename, sound);
    // The result is taken over even when loading failed, so the old samples do not outlive a
    // failed load.
    replaceSamples(sound.samples, sound.channelCount, sound.sampleRate);
    return loaded;
}

bool SoundBuffer::loadFromMemory(const void* data, std::size_t size)
{
    // No data at all leaves the buffer as it was.
    priv::DecodedSound sound;
    const bool loaded = priv::loadSoundFromMemory(data, size, sound);
    if (data != nullptr && size > 0)
        replaceSamples(sound.samples, sound.channelCount, sound.sampleRate);
    return loaded;
}

bool SoundBuffer::loadFromStream(InputStream& stream)
{
    priv::DecodedSound sound;
    const bool loaded = priv::loadSoundFromStream(stream, sound);
    replaceSamples(sound.samples, sound.channelCount, sound.sampleRate);
    return loaded;
}

bool SoundBuffer::saveToFile(const std::string& filename) const
{
    return priv::saveSoundToFile(filename, getSamples(),
                                 m_channelCount > 0 ? m_samples.size() / m_channelCount : 0,
                                 m_channelCount, m_sampleRate);
}

bool SoundBuffer::loadFromSamples(const std::int16_t* samples, std::uint64_t sampleCount,
                                  unsigned int channelCount, unsigned int sampleRate)
{
    const char* failure = "Failed to load a sound buffer from samples: ";
    // Each check comes before any change, so refused input leaves the buffer and its sounds as
    // they were.
    if (samples == nullptr || sampleCount == 0)
    {
        err() << failure << "there are no samples" << std::endl;
        return false;
    }
    if (channelCount == 0 || channelCount > priv::MaxOutputChannels)
    {
        err() << failure << channelCount << " channels, where 1 to " << priv::MaxOutputChannels
              << " can be played" << std::endl;
        return false;
    }
    if (sampleRate == 0 || sampleRate > priv::MaxSampleRate)
    {
        err() << failure << "a rate of " << sampleRate << " Hz, where 1 to " << priv::MaxSampleRate
              << " Hz can be played" << std::endl;
        return false;
    }
    // For example, 7 samples in 2 channels leave half a frame over and are refused.
    if (sampleCount % channelCount != 0)
    {
        err() << failure << sampleCount << " samples are not a whole number of frames of "
              << channelCount << " channels" << std::endl;
        return false;
    }
    // The samples are copied, so the caller may free its array after the call.
    priv::SampleArray copy(samples, samples + sampleCount);
    replaceSamples(copy, channelCount, sampleRate);
    return true;
}

void SoundBuffer::replaceSamples(priv::SampleArray& samples, unsigned int channelCount,
                                 unsigned int sampleRate)
{
    std::lock_guard<std::mutex> lock(m_soundsMutex);
    // The sounds must let go of the old array before the swap and take the new one after it.
    // bindSamples also stops them, so a playing sound does not run on into the new samples. The
    // caller's array ends up with the old samples and frees them when it goes.
    for (Sound* sound : m_sounds)
        sound->bindSamples(nullptr);
    m_samples.swap(samples);
    m_channelCount = channelCount;
    m_sampleRate = sampleRate;
    for (Sound* sound : m_sounds)
        sound->bindSamples(this);
}

const std::int16_t* SoundBuffer::getSamples() const
{
    return m_samples.empty() ? nullptr : m_samples.data();
}

std::uint64_t SoundBuffer::getSampleCount() const
{
    return m_samples.size();
}

unsigned int SoundBuffer::getSampleRate() const
{
    return m_sampleRate;
}

unsigned int SoundBuffer::getChannelCount() const
{
    return m_channelCount;
}

Time SoundBuffer::getDuration() const
{
    // An empty buffer has no channels to divide by. Otherwise 88200 samples in stereo at 44100 Hz
    // are 44100 frames, so 1 s.
    if (m_channelCount == 0)
        return Time::Zero;
    return microseconds(
        priv::microsecondsFromFrames(m_samples.size() / m_channelCount, m_sampleRate));
}

// Const, because a sound holds its buffer as a pointer to const. Attaching the same sound twice
// leaves one entry in the set.
void SoundBuffer::attach(Sound& sound) const
{
    std::lock_guard<std::mutex> lock(m_soundsMutex);
    m_sounds.insert(&sound);
}

void SoundBuffer::detach(Sound& sound) const
{
    std::lock_guard<std::mutex> lock(m_soundsMutex);
    m_sounds.erase(&sound);
}

} // namespace zk
