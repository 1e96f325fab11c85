/*
 * Pure arithmetic for the mixer: how loud a source is on each output channel, how fast it is read,
 * and how frames and times convert. For a mono voice the mixer multiplies the distance and cone
 * gains, turns the source's offset into the listener's frame and takes the channel gains from
 * that. Nothing is kept between calls.
 */
#include "MixRules.hpp"

#include <algorithm>
#include <cmath>

namespace zk::priv
{
namespace
{

constexpr float Pi = 3.14159265358979f;

float dot(const Vector3f& a, const Vector3f& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vector3f cross(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

Vector3f normalized(const Vector3f& v)
{
    const float length = std::sqrt(dot(v, v));
    return length > 0.f ? Vector3f(v.x / length, v.y / length, v.z / length) : v;
}

// Speakers by channel count, as azimuths in degrees (0 ahead, 90 to the right), in the channel
// order of the output; NaN for a channel that takes no panned sound (low frequency).
struct SpeakerLayout
{
    unsigned int count;
    float azimuths[MaxOutputChannels];
};

const SpeakerLayout* findLayout(unsigned int channelCount)
{
    static const float lfe = std::nanf("");
    static const SpeakerLayout layouts[] = {
        {4, {-45.f, 45.f, -135.f, 135.f}},
        {6, {-30.f, 30.f, 0.f, lfe, -110.f, 110.f}},
        {8, {-30.f, 30.f, 0.f, lfe, -150.f, 150.f, -90.f, 90.f}},
    };
    for (const SpeakerLayout& layout : layouts)
        if (layout.count == channelCount)
            return &layout;
    return nullptr;
}

// The angle from a to b going clockwise (to the right), in [0, 360).
float clockwise(float a, float b)
{
    float angle = std::fmod(b - a, 360.f);
    return angle < 0.f ? angle + 360.f : angle;
}

void panBetweenSpeakers(float azimuth, const SpeakerLayout& layout, float* gains)
{
    // The nearest speaker at or to the left of the source, and the nearest to its right.
    int left = -1;
    int right = -1;
    for (unsigned int i = 0; i < layout.count; ++i)
    {
        if (std::isnan(layout.azimuths[i]))
            continue;
        if (left < 0 ||
            clockwise(layout.azimuths[i], azimuth) < clockwise(layout.azimuths[left], azimuth))
            left = static_cast<int>(i);
        if (right < 0 ||
            clockwise(azimuth, layout.azimuths[i]) < clockwise(azimuth, layout.azimuths[right]))
            right = static_cast<int>(i);
    }
    // With four speakers and azimuth 0, left is -45 and right is 45, so span is 90, t is 0.5 and
    // both gain about 0.707. In 5.1 a source at 180 falls between 110 and -110, a span of 140.
    const float span = clockwise(layout.azimuths[left], layout.azimuths[right]);
    const float t = span > 0.f ? clockwise(layout.azimuths[left], azimuth) / span : 0.f;
    // A source exactly on a speaker finds it on both sides: span and t are 0, and the sums give it
    // 1 + 0. Plain assignment would let the sine's 0 overwrite the 1.
    gains[left] += std::cos(t * Pi / 2.f);
    gains[right] += std::sin(t * Pi / 2.f);
}

} // namespace

float distanceGain(float distance, float minDistance, float attenuation)
{
    if (minDistance <= 0.f || attenuation <= 0.f || distance <= minDistance)
        return 1.f;
    // A minimum of 1 and an attenuation of 2 give 1 / (1 + 2 x 2) = 0.2 at distance 3.
    return minDistance / (minDistance + attenuation * (distance - minDistance));
}

float coneGain(const Vector3f& direction, const Vector3f& toListener, float innerAngle,
               float outerAngle, float outerGain)
{
    const float lengths = std::sqrt(dot(direction, direction) * dot(toListener, toListener));
    if (lengths <= 0.f)
        return 1.f;
    // Rounding can push the quotient just past 1, where acos gives NaN.
    const float cosine = std::clamp(dot(direction, toListener) / lengths, -1.f, 1.f);
    const float angle = std::acos(cosine) * 360.f / Pi; // twice the angle off the axis
    if (angle <= innerAngle)
        return 1.f;
    if (angle >= outerAngle)
        return outerGain;
    // With inner 90, outer 270, outerGain 0 and the listener 90 degrees off the axis, the angle is
    // 180, so t and the gain are 0.5. The returns above leave outerAngle greater than innerAngle
    // here, so the divisor is not 0.
    const float t = (angle - innerAngle) / (outerAngle - innerAngle);
    return 1.f + (outerGain - 1.f) * t;
}

Vector3f listenerSpace(const Vector3f& offset, const Vector3f& direction, const Vector3f& up)
{
    const Vector3f forward = normalized(direction);
    // `up` need not be perpendicular to the direction, as the second cross product rebuilds a true
    // up. Facing -z with y up, right is +x. An `up` along the direction leaves both axes zero, so
    // x and y come out 0 rather than NaN.
    const Vector3f right = normalized(cross(forward, up));
    const Vector3f trueUp = cross(right, forward);
    return Vector3f(dot(offset, right), dot(offset, trueUp), dot(offset, forward));
}

void panningGains(const Vector3f& local, unsigned int channelCount, float* gains)
{
    std::fill(gains, gains + channelCount, 0.f);
    if (channelCount == 1)
    {
        gains[0] = 1.f;
        return;
    }
    const float horizontal = std::sqrt(local.x * local.x + local.z * local.z);
    const SpeakerLayout* layout = findLayout(channelCount);
    if (layout == nullptr)
    {
        // Straight ahead gives 0.707 on both channels, full right gives 0 and 1. A source behind
        // pans like its mirror image in front, since only the share of x counts.
        const float pan = horizontal > 0.f ? local.x / horizontal : 0.f;
        gains[0] = std::cos((pan + 1.f) * Pi / 4.f);
        gains[1] = std::sin((pan + 1.f) * Pi / 4.f);
    }
    else
    {
        const float azimuth = horizontal > 0.f ? std::atan2(local.x, local.z) * 180.f / Pi : 0.f;
        panBetweenSpeakers(azimuth, *layout, gains);
    }
    // A speaker the source is not heard on gets nothing at all, not rounding dust.
    for (unsigned int c = 0; c < channelCount; ++c)
        if (std::fabs(gains[c]) < 1e-6f)
            gains[c] = 0.f;
}

double resampleStep(float pitch, unsigned int sourceRate, unsigned int outputRate)
{
    if (outputRate == 0 || pitch <= 0.f)
        return 0.0;
    // A 44100 Hz source at pitch 1 on a 48000 Hz output moves 0.91875 frames per output frame.
    return static_cast<double>(pitch) * sourceRate / outputRate;
}

std::uint64_t wrapLoop(std::uint64_t frame, std::uint64_t advance, std::uint64_t loopStart,
                       std::uint64_t loopEnd)
{
    const std::uint64_t next = frame + advance;
    if (next < loopEnd || loopEnd <= loopStart)
        return next;
    // In a loop from 20 to 100, frame 95 moved by 12 is 107, 7 past the end, so frame 27.
    return loopStart + (next - loopEnd) % (loopEnd - loopStart);
}

std::uint64_t framesFromMicroseconds(std::int64_t microseconds, unsigned int sampleRate)
{
    if (microseconds <= 0)
        return 0;
    // Adding 500000 rounds to the nearest frame: 1.5 s at 44100 Hz is 44100 + 22050 = 66150.
    const auto us = static_cast<std::uint64_t>(microseconds);
    // Whole seconds apart, so that the product cannot overflow.
    return us / 1000000 * sampleRate + (us % 1000000 * sampleRate + 500000) / 1000000;
}

std::int64_t microsecondsFromFrames(std::uint64_t frames, unsigned int sampleRate)
{
    if (sampleRate == 0)
        return 0;
    // Frame 1 at 44100 Hz lasts 22.68 microseconds and becomes 23, which framesFromMicroseconds
    // turns back into 1.
    const std::uint64_t us = frames / sampleRate * 1000000 +
                             (frames % sampleRate * 1000000 + sampleRate / 2) / sampleRate;
    return static_cast<std::int64_t>(us);
}

} // namespace zk::priv
