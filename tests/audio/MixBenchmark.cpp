// What mixing costs: 256 mono voices with pitch and 3D placement mixed into stereo at 48 kHz,
// as the output's thread does it, against a hand-written loop that mixes the same voices with
// the same linear interpolation and fixed gains (the least a mixer can do). Prints the share of
// one core each takes to keep up with the output, and their ratio.
#include "audio/Mixer.hpp"
#include "support/BenchmarkTiming.hpp"

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{

constexpr unsigned int Rate = 48000;
constexpr unsigned int Voices = 256;
constexpr unsigned int BlockFrames = 480; // 10 ms, as WASAPI asks
constexpr unsigned int Blocks = 200;      // 2 s of output a round
constexpr unsigned int SourceFrames = Rate * 2;

// The hand-written anchor: each voice's position and step, gains fixed per voice.
struct PlainVoice
{
    // In source frames, kept as a double so that its fraction gives the interpolation weight; it
    // stays in [0, SourceFrames) between blocks.
    double position;
    double step;
    float left;
    float right;
};

// Overwrites output with one block of interleaved stereo and advances every voice, so that the
// next call carries on where this one ended.
void mixPlain(const std::vector<std::int16_t>& samples, std::vector<PlainVoice>& voices,
              float* output)
{
    std::fill(output, output + BlockFrames * 2, 0.f);
    for (PlainVoice& voice : voices)
    {
        for (unsigned int i = 0; i < BlockFrames; ++i)
        {
            // Position 10.25 gives frame 10 and fraction 0.25: between samples of 1000 and 2000
            // the value is 1250, scaled to about 0.038.
            const auto frame = static_cast<std::size_t>(voice.position);
            const float fraction = static_cast<float>(voice.position - static_cast<double>(frame));
            const float a = samples[frame];
            // The last frame blends into frame 0, as the source loops; reading frame + 1 there
            // would run past the end of the vector.
            const float b = samples[frame + 1 < SourceFrames ? frame + 1 : 0];
            const float value = (a + (b - a) * fraction) * (1.f / 32768.f);
            output[i * 2] += value * voice.left;
            output[i * 2 + 1] += value * voice.right;
            voice.position += voice.step;
            // One subtraction is enough because a step is below 1.5 frames, far less than the
            // source's length.
            if (voice.position >= SourceFrames)
                voice.position -= SourceFrames;
        }
    }
    // Clamped only after all voices are summed: 256 of them together can go far beyond full scale.
    for (unsigned int i = 0; i < BlockFrames * 2; ++i)
        output[i] = std::fmin(std::fmax(output[i], -1.f), 1.f);
}

} // namespace

int main()
{
    std::vector<std::int16_t> samples(SourceFrames);
    // The two sines add up to 15000 at most, so the cast to 16 bits cannot overflow.
    for (unsigned int i = 0; i < SourceFrames; ++i)
        samples[i] =
            static_cast<std::int16_t>(12000 * std::sin(i * 0.031) + 3000 * std::sin(i * 0.17));

    auto mixer = std::make_unique<zk::priv::Mixer>();
    std::vector<PlainVoice> plain;
    std::vector<zk::priv::Voice*> voices;
    for (unsigned int v = 0; v < Voices; ++v)
    {
        zk::priv::Voice& voice = *mixer->acquire();
        voices.push_back(&voice);
        voice.samples = samples.data();
        voice.frameCount = SourceFrames;
        voice.channelCount = 1;
        voice.sampleRate = Rate;
        // The rounds take 22 s of output from a source of 2 s, so a voice that did not loop would
        // run out during the measurement.
        voice.loop.store(true);
        // Pitches run from 0.5 to just under 1.5 in steps of 1/256, voice 128 playing at 1.
        voice.pitch.store(0.5f + static_cast<float>(v) / Voices);
        // Spreads the voices around the origin at distances of 1 to 9, so that their gains differ
        // from the start.
        voice.location.store(zk::Vector3f(
            std::cos(static_cast<float>(v) * 0.7f) * static_cast<float>(1 + v % 9), 0.f,
            std::sin(static_cast<float>(v) * 0.7f) * static_cast<float>(1 + v % 9)));
        // Staggered starts, the last at 255 * 97 = 24735, well inside the source.
        voice.frame = v * 97;
        voice.status.store(static_cast<int>(zk::priv::VoiceStatus::Playing));
        // The same start and step as the mixer's voice: the source has the output's rate, so the
        // pitch alone is the step. Only the gains differ, fixed at one half instead of following a
        // placement.
        plain.push_back(
            {static_cast<double>(v * 97), 0.5 + static_cast<double>(v) / Voices, 0.5f, 0.5f});
    }

    std::vector<float> output(BlockFrames * 2);
    std::vector<double> mixerShares;
    std::vector<double> plainShares;
    std::vector<double> ratios;
    // 480 * 200 frames at 48 kHz are 2,000,000 microseconds; a round mixed in 40,000 would be a
    // share of 2 %.
    const double outputMicroseconds = 1e6 * BlockFrames * Blocks / Rate;
    // Both mixers run in each round, so a change in the machine's speed between rounds weighs on
    // both sides. Neither side's voices are reset: they play on from round to round.
    for (int round = 0; round < 11; ++round)
    {
        std::int64_t start = zk::bench::counterNow();
        // Block b moves voices b % 4, b % 4 + 4 and so on, 64 of the 256, so each one moves once
        // in four blocks. These stores fall within the timed stretch and count towards the mixer's
        // cost.
        for (unsigned int b = 0; b < Blocks; ++b)
        {
            // A quarter of the voices move every block, as in a game: their gains glide.
            for (unsigned int v = b % 4; v < Voices; v += 4)
                voices[v]->location.store(
                    zk::Vector3f(std::cos(static_cast<float>(b + v) * 0.01f), 0.f,
                                 std::sin(static_cast<float>(b + v) * 0.01f)));
            mixer->render(output.data(), BlockFrames, 2, Rate);
        }
        // A count of 1 call makes this the time of the whole round, the unit that
        // outputMicroseconds is in.
        const double mixed = zk::bench::microsecondsPerCall(start, zk::bench::counterNow(), 1);
        start = zk::bench::counterNow();
        for (unsigned int b = 0; b < Blocks; ++b)
            mixPlain(samples, plain, output.data());
        const double anchored = zk::bench::microsecondsPerCall(start, zk::bench::counterNow(), 1);
        mixerShares.push_back(100.0 * mixed / outputMicroseconds);
        plainShares.push_back(100.0 * anchored / outputMicroseconds);
        // Taken per round rather than from the two medians, so that each ratio compares runs made
        // right after each other.
        ratios.push_back(mixed / anchored);
    }
    const zk::bench::Spread mixerShare = zk::bench::spreadOf(mixerShares);
    const zk::bench::Spread plainShare = zk::bench::spreadOf(plainShares);
    const zk::bench::Spread ratio = zk::bench::spreadOf(ratios);
    std::printf("mixing %u mono voices with pitch and 3D placement into stereo at %u Hz, "
                "blocks of %u frames, 11 rounds of 2 s:\n",
                Voices, Rate, BlockFrames);
    std::printf("  the library's mixer   %6.2f %% of one core (quartiles %.2f to %.2f)\n",
                mixerShare.median, mixerShare.low, mixerShare.high);
    std::printf("  hand-written loop     %6.2f %% of one core (quartiles %.2f to %.2f)\n",
                plainShare.median, plainShare.low, plainShare.high);
    std::printf("  cost ratio mixer / hand-written %.2f (quartiles %.2f to %.2f)\n", ratio.median,
                ratio.low, ratio.high);
    std::printf("headline: 256 voices cost %.2f %% of one core at 48 kHz (hand-written loop %.2f "
                "%%; cost ratio %.2f)\n",
                mixerShare.median, plainShare.median, ratio.median);
    return 0;
}
