/*
 * Pins down the arithmetic behind mixing with tables of inputs and expected results: distance and
 * cone gains, the turn into the listener's space, speaker panning, resampling steps, loop wrapping
 * and the conversion between frames and time. The functions are called directly with plain values,
 * so no audio device or mixer is involved. Most expected values can be worked out by hand, and the
 * edge cases sit in the same tables as the ordinary ones.
 */
#include "audio/MixRules.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using zk::Vector3f;

TEST(MixRules, DistanceGainIsInverseDistanceClamped)
{
    struct Case
    {
        float distance, minDistance, attenuation, gain;
    };
    // The gains fit min / (min + attenuation * (distance - min)), with the distance raised to min
    // first: 3 with min 1 and attenuation 2 gives 1 / (1 + 2 * 2) = 0.2. A minimum distance of 0
    // would make that 0 everywhere, but full gain is expected instead.
    const Case cases[] = {
        {0.f, 1.f, 1.f, 1.f},   {1.f, 1.f, 1.f, 1.f},   {2.f, 1.f, 1.f, 0.5f},
        {5.f, 1.f, 1.f, 0.2f},  {3.f, 1.f, 2.f, 0.2f},  {10.f, 5.f, 1.f, 0.5f},
        {100.f, 1.f, 0.f, 1.f}, {100.f, 0.f, 1.f, 1.f}, {4.f, 2.f, 0.5f, 2.f / 3.f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(zk::priv::distanceGain(c.distance, c.minDistance, c.attenuation), c.gain)
            << c.distance << " " << c.minDistance << " " << c.attenuation;
}

TEST(MixRules, ConeGainBlendsBetweenTheInnerAndOuterAngles)
{
    struct Case
    {
        Vector3f direction, toListener;
        float inner, outer, outerGain, gain;
    };
    // The cone angles are full widths, so the angle off the axis is held against half of each. In
    // the fourth case 90 degrees lies midway between 45 and 135, which gives 0.5 between gains of
    // 1 and 0. The default cone has no width to blend over, and still has to give 1 directly
    // behind.
    const Case cases[] = {
        {{0, 0, 1}, {0, 0, 1}, 90.f, 180.f, 0.25f, 1.f},    // on the axis
        {{0, 0, 1}, {0, 0, -1}, 90.f, 180.f, 0.25f, 0.25f}, // behind
        {{0, 0, 1}, {1, 0, 1}, 90.f, 180.f, 0.25f, 1.f},    // 45 degrees off: the inner edge
        {{0, 0, 1}, {1, 0, 0}, 90.f, 270.f, 0.f, 0.5f},     // 90 off: halfway between
        {{0, 0, 0}, {0, 0, -1}, 90.f, 180.f, 0.25f, 1.f},   // undirected
        {{0, 0, 1}, {0, 0, -1}, 360.f, 360.f, 0.f, 1.f},    // the default cone
    };
    for (const Case& c : cases)
        EXPECT_NEAR(zk::priv::coneGain(c.direction, c.toListener, c.inner, c.outer, c.outerGain),
                    c.gain, 1e-5f);
}

TEST(MixRules, ListenerSpaceTurnsWithTheListener)
{
    struct Case
    {
        Vector3f offset, direction, up, local;
    };
    // In the result x points right, y up and z ahead, so a sound in front has a positive z
    // although the default listener faces -z. Lengths are kept: an up vector of length 2 must not
    // turn a height of 3 into 6.
    const Case cases[] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},  // right of a listener facing -z
        {{0, 0, -2}, {0, 0, -1}, {0, 1, 0}, {0, 0, 2}}, // ahead
        {{1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},   // facing +x: ahead
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}},   // facing +x, +z is to the right
        {{0, 3, 0}, {0, 0, -1}, {0, 2, 0}, {0, 3, 0}},  // above; up of any length
    };
    for (const Case& c : cases)
    {
        const Vector3f local = zk::priv::listenerSpace(c.offset, c.direction, c.up);
        EXPECT_NEAR(local.x, c.local.x, 1e-6f);
        EXPECT_NEAR(local.y, c.local.y, 1e-6f);
        EXPECT_NEAR(local.z, c.local.z, 1e-6f);
    }
}

TEST(MixRules, PanningKeepsThePowerAndFollowsTheAngle)
{
    const float half = std::sqrt(0.5f);
    struct Case
    {
        Vector3f local;
        unsigned int channels;
        float gains[8];
    };
    // Gains left out of a row are zero, so a row also demands silence from the channels it does
    // not name.
    const Case cases[] = {
        {{0, 0, 1}, 1, {1}},
        {{0, 0, 1}, 2, {half, half}},
        {{0, 0, 0}, 2, {half, half}},       // at the listener: ahead
        {{1, 0, 0}, 2, {0, 1}},             // right
        {{-1, 0, 0}, 2, {1, 0}},            // left
        {{0, 0, -1}, 2, {half, half}},      // behind sounds as ahead on two speakers
        {{0, 5, 0}, 2, {half, half}},       // straight above
        {{0, 0, 1}, 6, {0, 0, 1, 0, 0, 0}}, // ahead on 5.1: the centre speaker
        {{1, 0, 0}, 4, {0, half, 0, half}}, // right on quad: between front and back right
        {{0, 0, -1}, 8, {0, 0, 0, 0, half, half, 0, 0}}, // behind on 7.1
        {{0, 0, 1}, 3, {half, half, 0}},                 // no known layout: the stereo pair
    };
    for (const Case& c : cases)
    {
        // Cleared for every case, so that nothing is carried over from the one before.
        float gains[8] = {};
        zk::priv::panningGains(c.local, c.channels, gains);
        float power = 0.f;
        for (unsigned int i = 0; i < c.channels; ++i)
        {
            EXPECT_NEAR(gains[i], c.gains[i], 1e-6f) << "channel " << i << " of " << c.channels;
            power += gains[i] * gains[i];
        }
        // The squares of the gains add up to 1 in every layout, so a sound keeps its loudness as
        // it moves between speakers.
        EXPECT_NEAR(power, 1.f, 1e-6f);
    }
    // Stereo pans by the sine of the angle: 30 degrees to the right is a pan of one half.
    float gains[2] = {};
    // 0.5236 radians are 30 degrees. A pan of 0.5 on the scale from -1 to 1 lies three quarters of
    // the way from left to right, or 67.5 of 90 degrees, and the right to left ratio is its
    // tangent, about 2.41.
    zk::priv::panningGains({std::sin(0.5236f), 0.f, std::cos(0.5236f)}, 2, gains);
    EXPECT_NEAR(gains[1] / gains[0], std::tan(0.75f * 3.14159265f / 2.f), 1e-3f);
}

TEST(MixRules, ResampleStepAndLoopWrap)
{
    EXPECT_EQ(zk::priv::resampleStep(1.f, 48000, 48000), 1.0);
    EXPECT_EQ(zk::priv::resampleStep(2.f, 48000, 48000), 2.0);
    EXPECT_DOUBLE_EQ(zk::priv::resampleStep(1.f, 44100, 48000), 0.91875);
    EXPECT_DOUBLE_EQ(zk::priv::resampleStep(0.5f, 96000, 48000), 1.0);
    // A pitch of zero or below stops the voice at its frame; it never plays backwards.
    EXPECT_EQ(zk::priv::resampleStep(0.f, 48000, 48000), 0.0);
    EXPECT_EQ(zk::priv::resampleStep(-1.f, 48000, 48000), 0.0);

    struct Case
    {
        std::uint64_t frame, advance, start, end, result;
    };
    // The end is exclusive: 9 + 1 in [0, 10) lands on 0. An advance may span several loops: 9 + 9
    // in [4, 10) is 18, 14 past the start, and 14 % 6 = 2 gives 6. A frame before the loop plays
    // into it unwrapped, and an empty loop leaves the plain sum.
    const Case cases[] = {
        {5, 1, 0, 10, 6}, {9, 1, 0, 10, 0}, {9, 3, 0, 10, 2}, {8, 25, 0, 10, 3},
        {9, 1, 4, 10, 4}, {9, 9, 4, 10, 6}, {3, 1, 4, 10, 4}, {2, 1, 5, 5, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zk::priv::wrapLoop(c.frame, c.advance, c.start, c.end), c.result)
            << c.frame << "+" << c.advance << " in [" << c.start << ", " << c.end << ")";
}

TEST(MixRules, FramesAndTimesConvertBackExactly)
{
    // Truncating both ways would lose frames: frame 1 at 44100 Hz is 22.68 microseconds, and 22
    // would convert back to 0.97, hence frame 0. The last frame lies an hour in, where small
    // errors would have added up.
    for (unsigned int rate : {8000u, 11025u, 22050u, 44100u, 48000u, 96000u, 192000u, 384000u})
        for (std::uint64_t frame : {std::uint64_t(0), std::uint64_t(1), std::uint64_t(7),
                                    std::uint64_t(12345), std::uint64_t(rate) * 3600 + 17})
            EXPECT_EQ(zk::priv::framesFromMicroseconds(
                          zk::priv::microsecondsFromFrames(frame, rate), rate),
                      frame)
                << frame << " at " << rate;
    // A negative time gives frame 0 instead of wrapping round to a huge unsigned number.
    EXPECT_EQ(zk::priv::framesFromMicroseconds(-5, 48000), 0u);
    EXPECT_EQ(zk::priv::framesFromMicroseconds(1000000, 48000), 48000u);
    EXPECT_EQ(zk::priv::microsecondsFromFrames(44100, 44100), 1000000);
}

} // namespace
