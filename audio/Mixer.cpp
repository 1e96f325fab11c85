/*
 * Adds up the playing voices into one float buffer for the output's thread. Each pass clears the
 * buffer, takes one snapshot of the listener and goes over the claimed voices: a pending seek is
 * applied, channel gains and read step are worked out, and samples are interpolated through a
 * reader for either a whole buffer or a stream's queue. User threads steer a running pass through
 * atomics; a voice's source may be changed only after stopping the voice and waiting in quiesce(),
 * which watches a pass counter that is odd during a pass.
 */
#include "Mixer.hpp"

#include <algorithm>
#include <cmath>
#include <thread>

namespace zk::priv
{
namespace
{

constexpr float SampleScale = 1.f / 32768.f;

// Where a voice reads its samples: a whole buffer, or the blocks of a stream's queue.
class BufferReader
{
public:
    // The frame is the reader's own while it mixes, and the voice's again at commit().
    explicit BufferReader(Voice& voice)
        : m_voice(voice), m_samples(voice.samples), m_frame(voice.frame),
          m_frameCount(voice.frameCount), m_channels(voice.channelCount), m_loop(voice.loop.load())
    {
    }

    bool ready() const { return true; }
    const std::int16_t* current() const { return m_samples + m_frame * m_channels; }
    const std::int16_t* next() const
    {
        // The last frame is interpolated towards the first one in a loop, so the seam is smooth,
        // and towards itself otherwise, so nothing past the buffer is read.
        if (m_frame + 1 < m_frameCount)
            return current() + m_channels;
        return m_loop ? m_samples : current();
    }
    // Moves on; false when the voice has played its last frame.
    bool advance(std::uint64_t frames)
    {
        m_frame += frames;
        if (m_frame < m_frameCount)
            return true;
        // The move is taken back first, as wrapLoop adds it itself: frame 8 of 10 moved by 3 makes
        // 11, then wraps to 1.
        if (m_loop)
            m_frame = wrapLoop(m_frame - frames, frames, 0, m_frameCount);
        return m_loop;
    }
    void commit() { m_voice.frame = m_frame; }
    bool ended() const { return !m_loop; }
    std::uint64_t position() const { return m_frame; }

private:
    Voice& m_voice;
    const std::int16_t* m_samples;
    std::uint64_t m_frame;
    std::uint64_t m_frameCount;
    unsigned int m_channels;
    bool m_loop;
};

class StreamReader
{
public:
    explicit StreamReader(Voice& voice)
        : m_voice(voice), m_queue(*voice.stream), m_block(m_queue.front())
    {
        // An empty queue leaves the reader not ready: the voice adds nothing in this pass but
        // stays Playing and tries again in the next.
        if (m_block == nullptr)
            m_queue.underruns.fetch_add(1, std::memory_order_relaxed);
        else if (m_voice.frame >= m_block->frameCount)
            advance(0); // an empty last block, or a frame already past its block
    }

    bool ready() const { return m_block != nullptr && !m_ended; }
    const std::int16_t* current() const
    {
        return m_block->samples.data() + m_voice.frame * m_voice.channelCount;
    }
    const std::int16_t* next() const
    {
        if (m_voice.frame + 1 < m_block->frameCount)
            return current() + m_voice.channelCount;
        // The frame after a block's last is the first of the next queued block; until that one
        // arrives, the current frame is held.
        const StreamQueue::Block* following = m_queue.front(1);
        return following != nullptr ? following->samples.data() : current();
    }
    bool advance(std::uint64_t frames)
    {
        m_voice.frame += frames;
        // One move may cross several blocks. At frame 98 of a 100-frame block, a move by 5 makes
        // 103, so the block is popped and reading goes on at frame 3 of the next. The last block
        // is not popped; it ends the voice.
        while (m_block != nullptr && m_voice.frame >= m_block->frameCount)
        {
            if (m_block->last)
            {
                m_ended = true;
                return false;
            }
            m_voice.frame -= m_block->frameCount;
            m_lastPosition = m_block->firstFrame + m_block->frameCount;
            m_queue.pop();
            m_block = m_queue.front();
            if (m_block == nullptr)
            {
                // Returning false stops the voice for this pass, so a pass counts one underrun at
                // most. Frames left over stay in voice.frame and carry into the block that comes
                // next.
                m_queue.underruns.fetch_add(1, std::memory_order_relaxed);
                return false;
            }
        }
        return true;
    }
    // This reader moves voice.frame directly, so nothing is left to hand back.
    void commit() {}
    bool ended() const { return m_ended; }
    std::uint64_t position() const
    {
        return m_block != nullptr ? m_block->firstFrame + m_voice.frame : m_lastPosition;
    }

private:
    Voice& m_voice;
    StreamQueue& m_queue;
    StreamQueue::Block* m_block;
    std::uint64_t m_lastPosition = 0;
    bool m_ended = false;
};

// The frame loop, with the channel counts fixed at compile time for the common layouts (0: read
// at run time); false once the voice has no more to play.
template <unsigned int FixedOutput, unsigned int FixedSource, typename Reader>
bool mixLoop(Reader& reader, Voice& voice, float* output, std::size_t frameCount,
             unsigned int outputChannels, float* gains, const float* gainSteps, double step,
             double stepChange, bool ramp)
{
    const unsigned int channels = FixedOutput != 0 ? FixedOutput : outputChannels;
    const unsigned int sourceChannels = FixedSource != 0 ? FixedSource : voice.channelCount;
    const bool spread = sourceChannels == 1;       // one source channel to every output
    const bool downmix = !spread && channels == 1; // every source channel to one output
    const unsigned int direct = std::min(sourceChannels, channels);
    bool playing = reader.ready();
    double position = voice.fraction;
    for (std::size_t i = 0; i < frameCount && playing; ++i)
    {
        if (ramp)
        {
            // Stepping before use makes the last frame of the pass land on the target values, up
            // to rounding.
            for (unsigned int c = 0; c < channels; ++c)
                gains[c] += gainSteps[c];
            step += stepChange;
        }
        const std::int16_t* first = reader.current();
        const std::int16_t* second = reader.next();
        const float fraction = static_cast<float>(position);
        float* out = output + i * channels;
        if (spread)
        {
            const float value = (first[0] + (second[0] - first[0]) * fraction) * SampleScale;
            for (unsigned int c = 0; c < channels; ++c)
                out[c] += value * gains[c];
        }
        else if (downmix)
        {
            // The sum is divided by the channel count, so a full-scale stereo source does not
            // double in level on one output.
            float sum = 0.f;
            for (unsigned int c = 0; c < sourceChannels; ++c)
                sum += first[c] + (second[c] - first[c]) * fraction;
            out[0] += sum * (gains[0] * SampleScale) / static_cast<float>(sourceChannels);
        }
        else
        {
            // Channels map one to one; surplus source channels are dropped and surplus outputs get
            // nothing from this voice.
            for (unsigned int c = 0; c < direct; ++c)
                out[c] += (first[c] + (second[c] - first[c]) * fraction) * (gains[c] * SampleScale);
        }
        position += step;
        // The position never runs backwards, so the conversion is the floor (a signed one,
        // which the processor does in one instruction).
        const auto whole = static_cast<std::int64_t>(position);
        // With position 0.5 and step 1.75 the sum is 2.25: the reader moves 2 frames and 0.25
        // stays as the next interpolation weight.
        if (whole > 0)
        {
            position -= static_cast<double>(whole);
            playing = reader.advance(static_cast<std::uint64_t>(whole));
        }
    }
    voice.fraction = position;
    reader.commit();
    return playing;
}

template <typename Reader>
void mixFrames(Reader& reader, Voice& voice, float* output, std::size_t frameCount,
               unsigned int channels, const float* targetGains, double targetStep)
{
    float gains[MaxOutputChannels];
    float gainSteps[MaxOutputChannels];
    bool ramp = targetStep != voice.lastStep;
    for (unsigned int c = 0; c < channels; ++c)
    {
        gains[c] = voice.lastGains[c];
        // Gains move in a straight line from the previous pass's values, as a jump between passes
        // would click: 0.5 to 1 over 500 frames adds 0.001 a frame. render() keeps passes of zero
        // frames away from this division.
        gainSteps[c] = (targetGains[c] - gains[c]) / static_cast<float>(frameCount);
        ramp = ramp || gainSteps[c] != 0.f;
    }
    double step = voice.lastStep;
    const double stepChange = (targetStep - step) / static_cast<double>(frameCount);
    if (!ramp)
        step = targetStep;

    bool playing;
    if (channels == 2 && voice.channelCount == 1)
        playing = mixLoop<2, 1>(reader, voice, output, frameCount, channels, gains, gainSteps, step,
                                stepChange, ramp);
    else if (channels == 2 && voice.channelCount == 2)
        playing = mixLoop<2, 2>(reader, voice, output, frameCount, channels, gains, gainSteps, step,
                                stepChange, ramp);
    else
        playing = mixLoop<0, 0>(reader, voice, output, frameCount, channels, gains, gainSteps, step,
                                stepChange, ramp);
    std::copy(targetGains, targetGains + channels, voice.lastGains);
    voice.lastStep = targetStep;

    // ended() is asked as well because an empty stream queue also stops the loop, and that voice
    // must go on when blocks arrive.
    if (!playing && reader.ended())
    {
        // Only a status still Playing becomes Stopped, so a pause set by another thread during the
        // pass is not overwritten.
        int expected = static_cast<int>(VoiceStatus::Playing);
        voice.status.compare_exchange_strong(expected, static_cast<int>(VoiceStatus::Stopped));
        // Must come after the reader's commit in mixLoop, which would otherwise put the end frame
        // back.
        voice.frame = 0;
        voice.fraction = 0.0;
        voice.primed = false;
        voice.position.store(0, std::memory_order_release);
        return;
    }
    voice.position.store(reader.position(), std::memory_order_release);
}

float length(const Vector3f& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

} // namespace

// Made on first use and never destroyed, so that sources kept in statics can go at any time.
Mixer& mixer()
{
    static Mixer& instance = *new Mixer;
    return instance;
}

Voice* Mixer::acquire()
{
    for (unsigned int i = 0; i < VoiceCapacity; ++i)
    {
        Voice& voice = m_voices[i];
        // The plain load skips voices in use cheaply; the exchange settles which thread gets a
        // free one.
        bool expected = false;
        if (voice.used.load(std::memory_order_relaxed) ||
            !voice.used.compare_exchange_strong(expected, true))
            continue;
        // Raised but never lowered: claiming voice 4 makes it at least 5, so render() looks at
        // voices 0 to 4. A failed exchange reloads `high`, and the loop ends once another thread
        // has raised it far enough.
        unsigned int high = m_highWater.load();
        while (high < i + 1 && !m_highWater.compare_exchange_weak(high, i + 1))
        {
        }
        return &voice;
    }
    return nullptr;
}

void Mixer::release(Voice& voice)
{
    // Stopping comes before the wait, so that a pass starting later does not play from the source
    // about to be cleared. On the thread running render(), inside a pass, the wait would never
    // end.
    voice.status.store(static_cast<int>(VoiceStatus::Stopped));
    quiesce();
    voice.seekRequest.store(-1);
    voice.position.store(0);
    voice.gain.store(1.f);
    voice.pitch.store(1.f);
    voice.loop.store(false);
    voice.relative.store(false);
    voice.location.store(Vector3f());
    voice.direction.store(Vector3f());
    voice.minDistance.store(1.f);
    voice.attenuation.store(1.f);
    voice.coneInner.store(360.f);
    voice.coneOuter.store(360.f);
    voice.coneOuterGain.store(0.f);
    voice.samples = nullptr;
    voice.frameCount = 0;
    voice.channelCount = 0;
    voice.sampleRate = 0;
    voice.stream = nullptr;
    voice.frame = 0;
    voice.fraction = 0.0;
    voice.primed = false;
    // Last, and with release order, so that the thread claiming the voice next sees the resets
    // above. lastGains and lastStep keep old values, which the cleared primed flag makes the mixer
    // replace.
    voice.used.store(false, std::memory_order_release);
}

void Mixer::quiesce() const
{
    const std::uint64_t pass = m_passes.load();
    if ((pass & 1) == 0)
        return;
    // A count of 7 means a pass is running; any other value, 8 or already 9, means that pass is
    // over.
    while (m_passes.load() == pass)
        std::this_thread::yield();
}

void Mixer::render(float* output, std::size_t frameCount, unsigned int channelCount,
                   unsigned int sampleRate)
{
    // Makes the count odd before any voice is read; the matching increment at the end must follow
    // the last read, or quiesce() would return too early.
    m_passes.fetch_add(1);
    std::fill(output, output + frameCount * channelCount, 0.f);
    const ListenerState& state = listenerState();
    const ListenerView view{state.position.load(), state.direction.load(), state.up.load()};
    const float globalGain = state.volume.load(std::memory_order_relaxed) / 100.f;
    const unsigned int count = m_highWater.load(std::memory_order_acquire);
    if (frameCount > 0 && channelCount > 0 && channelCount <= MaxOutputChannels)
    {
        for (unsigned int i = 0; i < count; ++i)
        {
            Voice& voice = m_voices[i];
            if (voice.used.load(std::memory_order_acquire))
                mixVoice(voice, output, frameCount, channelCount, sampleRate, view, globalGain);
        }
    }
    // Voices add up without a limit until here: two at 0.8 make 1.6, which is cut to 1.
    for (std::size_t i = 0; i < frameCount * channelCount; ++i)
        output[i] = std::clamp(output[i], -1.f, 1.f);
    m_passes.fetch_add(1);
}

void Mixer::mixVoice(Voice& voice, float* output, std::size_t frameCount, unsigned int channels,
                     unsigned int sampleRate, const ListenerView& view, float globalGain)
{
    // Taken and cleared in one step, so a request is used once and a later one waits for the next
    // pass. It comes before the status check, so paused and stopped voices move too; a stream
    // voice drops it.
    const std::int64_t seek = voice.seekRequest.exchange(-1);
    if (seek >= 0 && voice.stream == nullptr)
    {
        // In a buffer of 1000 frames a request for 5000 becomes 1000, and a playing voice is then
        // stopped by the end check below.
        voice.frame = std::min(static_cast<std::uint64_t>(seek), voice.frameCount);
        voice.fraction = 0.0;
        voice.position.store(voice.frame, std::memory_order_release);
    }
    if (voice.status.load() != static_cast<int>(VoiceStatus::Playing) || voice.channelCount == 0 ||
        voice.channelCount > MaxOutputChannels)
    {
        // On resuming, the voice starts at its gains of that moment instead of ramping from those
        // before the pause.
        voice.primed = false;
        return;
    }
    // Catches an empty buffer or a seek to the end, looping or not, before a reader could read
    // past the samples.
    if (voice.stream == nullptr && voice.frame >= voice.frameCount)
    {
        voice.frame = 0;
        voice.status.store(static_cast<int>(VoiceStatus::Stopped));
        voice.position.store(0, std::memory_order_release);
        return;
    }

    float gain = voice.gain.load(std::memory_order_relaxed) * globalGain;
    float targetGains[MaxOutputChannels] = {};
    if (voice.channelCount == 1)
    {
        const bool relative = voice.relative.load(std::memory_order_relaxed);
        const Vector3f location = voice.location.load();
        const Vector3f offset =
            relative ? location
                     : Vector3f(location.x - view.position.x, location.y - view.position.y,
                                location.z - view.position.z);
        gain *= distanceGain(length(offset), voice.minDistance.load(std::memory_order_relaxed),
                             voice.attenuation.load(std::memory_order_relaxed));
        gain *= coneGain(voice.direction.load(), Vector3f(-offset.x, -offset.y, -offset.z),
                         voice.coneInner.load(std::memory_order_relaxed),
                         voice.coneOuter.load(std::memory_order_relaxed),
                         voice.coneOuterGain.load(std::memory_order_relaxed));
        // A relative location is already an offset from the listener with -z ahead, while
        // panningGains takes z as forward: (0, 0, -2) becomes 2 ahead.
        const Vector3f local = relative ? Vector3f(offset.x, offset.y, -offset.z)
                                        : listenerSpace(offset, view.direction, view.up);
        panningGains(local, channels, targetGains);
        for (unsigned int c = 0; c < channels; ++c)
            targetGains[c] *= gain;
    }
    else
    {
        // Sources with several channels are not placed in space: position, distance and cone have
        // no effect on them.
        for (unsigned int c = 0; c < channels; ++c)
            targetGains[c] = gain;
    }
    const double step =
        resampleStep(voice.pitch.load(std::memory_order_relaxed), voice.sampleRate, sampleRate);
    // Gains stored for an earlier playback or another channel count are no starting point for a
    // ramp, so this pass begins at its targets.
    if (!voice.primed || voice.lastOutputChannels != channels)
    {
        std::copy(targetGains, targetGains + channels, voice.lastGains);
        voice.lastStep = step;
        voice.lastOutputChannels = channels;
        voice.primed = true;
    }

    // Readers last for one pass; the voice itself carries the frame, fraction, gains and step into
    // the next.
    if (voice.stream != nullptr)
    {
        StreamReader reader(voice);
        mixFrames(reader, voice, output, frameCount, channels, targetGains, step);
    }
    else
    {
        BufferReader reader(voice);
        mixFrames(reader, voice, output, frameCount, channels, targetGains, step);
    }
}

} // namespace zk::priv
