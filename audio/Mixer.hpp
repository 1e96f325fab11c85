#pragma once

#include <zk/priv/InternalApi.hpp>

#include "ListenerState.hpp"
#include "MixRules.hpp"
#include "StreamQueue.hpp"

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace zk::priv
{

enum class VoiceStatus : int
{
    Stopped,
    Paused,
    Playing
};

// One playing voice as user threads publish it to the mixer. Its parameters are atomics any
// thread may write at any time; its source (samples or stream) is written only while the voice
// is stopped and the mixer is between passes (Mixer::quiesce).
struct Voice
{
    std::atomic<bool> used{false};
    std::atomic<int> status{static_cast<int>(VoiceStatus::Stopped)};
    std::atomic<std::int64_t> seekRequest{-1}; // a frame to move to, or -1
    std::atomic<std::uint64_t> position{0};    // the frame played, published by the mixer

    std::atomic<float> gain{1.f}; // the voice's volume as a factor
    std::atomic<float> pitch{1.f};
    std::atomic<bool> loop{false};
    std::atomic<bool> relative{false};
    AtomicVector3 location{0.f, 0.f, 0.f};
    AtomicVector3 direction{0.f, 0.f, 0.f};
    std::atomic<float> minDistance{1.f};
    std::atomic<float> attenuation{1.f};
    std::atomic<float> coneInner{360.f};
    std::atomic<float> coneOuter{360.f};
    std::atomic<float> coneOuterGain{0.f};

    // The source: a whole buffer of samples, or a stream's queue.
    const std::int16_t* samples = nullptr;
    std::uint64_t frameCount = 0;
    unsigned int channelCount = 0;
    unsigned int sampleRate = 0;
    StreamQueue* stream = nullptr;

    // The mixer's own.
    std::uint64_t frame = 0; // in the buffer, or in the stream's front block
    double fraction = 0.0;   // between that frame and the next
    double lastStep = 0.0;
    float lastGains[MaxOutputChannels] = {};
    bool primed = false; // lastStep and lastGains hold the previous pass's values
    unsigned int lastOutputChannels = 0;
};

// The listener as one mixing pass reads it.
struct ListenerView
{
    Vector3f position;
    Vector3f direction;
    Vector3f up;
};

// Mixes every playing voice into the output, in 32-bit float, on the output's thread. Nothing
// in render() waits, locks or allocates: voices are a fixed array, claimed and released by user
// threads with atomics.
class ZK_AUDIO_INTERNAL Mixer
{
public:
    static constexpr unsigned int VoiceCapacity = 2048;

    // A free voice, reset to its defaults, or null when every one is in use.
    Voice* acquire();
    void release(Voice& voice);

    // Returns once the mixer is not inside a pass that began before the call: after it, a
    // voice stopped before the call is not being read.
    void quiesce() const;

    // Fills `frameCount` frames of `channelCount` interleaved channels at `sampleRate`.
    void render(float* output, std::size_t frameCount, unsigned int channelCount,
                unsigned int sampleRate);

private:
    void mixVoice(Voice& voice, float* output, std::size_t frameCount, unsigned int channels,
                  unsigned int sampleRate, const ListenerView& view, float globalGain);

    Voice m_voices[VoiceCapacity];
    std::atomic<unsigned int> m_highWater{0};
    std::atomic<std::uint64_t> m_passes{0}; // odd while a pass runs
};

ZK_AUDIO_INTERNAL Mixer& mixer();

} // namespace zk::priv
