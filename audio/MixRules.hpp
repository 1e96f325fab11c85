#pragma once

#include <zk/priv/InternalApi.hpp>

#include <zk/Vector3.hpp>

#include <cstdint>

namespace zk::priv
{

// The most output channels the mixer feeds (7.1).
constexpr unsigned int MaxOutputChannels = 8;

// The gain of a source at `distance` from the listener, inverse-distance clamped: 1 up to the
// minimum distance, then minDistance / (minDistance + attenuation x (distance - minDistance)).
// An attenuation of 0 or a minimum distance of 0 or less keeps the gain at 1.
ZK_AUDIO_INTERNAL float distanceGain(float distance, float minDistance, float attenuation);

// The gain a directional source gives the listener: 1 inside half the inner angle (degrees)
// around its direction, outerGain outside half the outer angle, linear in the angle between.
// `toListener` runs from the source to the listener; a zero direction or a zero vector to the
// listener is heard at 1.
ZK_AUDIO_INTERNAL float coneGain(const Vector3f& direction, const Vector3f& toListener,
                                 float innerAngle, float outerAngle, float outerGain);

// Where a source lies as the listener hears it: `offset` (source minus listener) in the
// listener's frame, x to its right, y up, z forward.
ZK_AUDIO_INTERNAL Vector3f listenerSpace(const Vector3f& offset, const Vector3f& direction,
                                         const Vector3f& up);

// The gain of each output channel for a mono source at `local` (listener space), constant
// power: the squares of the gains add up to 1. Stereo pans by the sine of the source's angle
// from straight ahead; more channels pan between the two speakers around it (the low-frequency
// channel of 5.1 and 7.1 gets nothing); one channel gets 1. A source at the listener is heard
// straight ahead. Channels beyond a known layout (3, 5, 7) take the stereo pair only.
ZK_AUDIO_INTERNAL void panningGains(const Vector3f& local, unsigned int channelCount, float* gains);

// How far a voice moves through its source for each output frame.
ZK_AUDIO_INTERNAL double resampleStep(float pitch, unsigned int sourceRate,
                                      unsigned int outputRate);

// The frame a looping voice reads after moving `advance` frames from `frame`, within
// [loopStart, loopEnd): frames reaching the end come back to the start, however far past it.
ZK_AUDIO_INTERNAL std::uint64_t wrapLoop(std::uint64_t frame, std::uint64_t advance,
                                         std::uint64_t loopStart, std::uint64_t loopEnd);

// A time in microseconds as the nearest frame at `sampleRate`, and back: a frame turned into a
// time and back is the same frame at any rate up to 1 MHz. Negative times give frame 0.
ZK_AUDIO_INTERNAL std::uint64_t framesFromMicroseconds(std::int64_t microseconds,
                                                       unsigned int sampleRate);
ZK_AUDIO_INTERNAL std::int64_t microsecondsFromFrames(std::uint64_t frames,
                                                      unsigned int sampleRate);

} // namespace zk::priv
