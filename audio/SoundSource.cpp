/*
 * Keeps the settings shared by the kinds of sound source and passes them to a mixer voice. The
 * members are what the getters return; a setter changes its member and calls publish, which writes
 * the whole set to the voice. Voices come from a limited pool, so a source may have none, and then
 * its settings are kept but reach no voice. Each source also holds the output from its
 * construction to its destruction.
 */
#include <zk/SoundSource.hpp>

#include "AudioDevice.hpp"
#include "Mixer.hpp"

#include <zk/Err.hpp>

#include <algorithm>

namespace zk
{

SoundSource::SoundSource()
{
    priv::holdOutput();
    m_voice = priv::mixer().acquire();
    if (m_voice == nullptr)
        err() << "Failed to create a sound source: all " << priv::Mixer::VoiceCapacity
              << " voices are in use" << std::endl;
}

// Delegating gives the copy its own hold on the output and its own voice; the assignment then
// brings over the settings alone.
SoundSource::SoundSource(const SoundSource& other) : SoundSource()
{
    *this = other;
}

// m_voice is left out on purpose: each destructor releases its own voice, so two sources must not
// share one.
SoundSource& SoundSource::operator=(const SoundSource& other)
{
    m_pitch = other.m_pitch;
    m_volume = other.m_volume;
    m_position = other.m_position;
    m_relative = other.m_relative;
    m_minDistance = other.m_minDistance;
    m_attenuation = other.m_attenuation;
    m_direction = other.m_direction;
    m_cone = other.m_cone;
    publish();
    return *this;
}

SoundSource::~SoundSource()
{
    // The reverse of the constructor: the voice goes back before the hold on the output ends.
    if (m_voice != nullptr)
        priv::mixer().release(*m_voice);
    priv::releaseOutput();
}

void SoundSource::publish() const
{
    if (m_voice == nullptr)
        return;
    // These stores are separate, so the mixer may briefly see a new pitch beside an old gain.
    m_voice->pitch.store(m_pitch, std::memory_order_relaxed);
    // Volume is in percent: 50 gives a gain of 0.5, and 150 gives 1.5.
    m_voice->gain.store(m_volume / 100.f, std::memory_order_relaxed);
    m_voice->location.store(m_position);
    m_voice->relative.store(m_relative, std::memory_order_relaxed);
    m_voice->minDistance.store(m_minDistance, std::memory_order_relaxed);
    m_voice->attenuation.store(m_attenuation, std::memory_order_relaxed);
    m_voice->direction.store(m_direction);
    m_voice->coneInner.store(m_cone.innerAngle, std::memory_order_relaxed);
    m_voice->coneOuter.store(m_cone.outerAngle, std::memory_order_relaxed);
    m_voice->coneOuterGain.store(m_cone.outerGain, std::memory_order_relaxed);
}

void SoundSource::setPitch(float pitch)
{
    m_pitch = pitch;
    publish();
}

float SoundSource::getPitch() const
{
    return m_pitch;
}

void SoundSource::setVolume(float volume)
{
    // Negative volumes become 0; there is no upper limit.
    m_volume = std::max(volume, 0.f);
    publish();
}

float SoundSource::getVolume() const
{
    return m_volume;
}

void SoundSource::setPosition(const Vector3f& position)
{
    m_position = position;
    publish();
}

Vector3f SoundSource::getPosition() const
{
    return m_position;
}

void SoundSource::setRelativeToListener(bool relative)
{
    m_relative = relative;
    publish();
}

bool SoundSource::isRelativeToListener() const
{
    return m_relative;
}

// The distance and the attenuation are passed on as given, without the clamping that the volume
// gets.
void SoundSource::setMinDistance(float distance)
{
    m_minDistance = distance;
    publish();
}

float SoundSource::getMinDistance() const
{
    return m_minDistance;
}

void SoundSource::setAttenuation(float attenuation)
{
    m_attenuation = attenuation;
    publish();
}

float SoundSource::getAttenuation() const
{
    return m_attenuation;
}

void SoundSource::setDirection(const Vector3f& direction)
{
    m_direction = direction;
    publish();
}

Vector3f SoundSource::getDirection() const
{
    return m_direction;
}

void SoundSource::setCone(const Cone& cone)
{
    m_cone = cone;
    publish();
}

SoundSource::Cone SoundSource::getCone() const
{
    return m_cone;
}

} // namespace zk
