/*
 * Plays sound that a subclass supplies in chunks. fillBlock cuts the chunks from onGetData into
 * blocks and pushes them to a StreamQueue, which the voice points at. start seeks, fills the queue
 * on the caller's thread and then leaves the feeding to m_thread; halt joins that thread, stops
 * the voice and empties the queue. Because start halts first, m_nextFrame, m_pending and
 * m_dataEnded are used by one thread at a time and need no lock.
 */
#include <zk/SoundStream.hpp>

#include "AudioDevice.hpp"
#include "Mixer.hpp"
#include "MixRules.hpp"
#include "SoundLimits.hpp"
#include "StreamQueue.hpp"

#include <zk/Err.hpp>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace zk
{
namespace
{

using priv::VoiceStatus;

// Each block holds this long a stretch of the stream; the queue's blocks together are what the
// feeding thread works ahead of the output.
constexpr unsigned int BlockMilliseconds = 40;

} // namespace

SoundStream::SoundStream() : m_queue(std::make_unique<priv::StreamQueue>())
{
}

SoundStream::~SoundStream()
{
    // Ends the thread and the voice's use of the queue before the queue is destroyed. A subclass
    // has to stop in its own destructor already, as Music does, because feed calls its overrides.
    halt();
}

bool SoundStream::initialize(unsigned int channelCount, unsigned int sampleRate)
{
    if (channelCount == 0 || channelCount > priv::MaxOutputChannels || sampleRate == 0 ||
        sampleRate > priv::MaxSampleRate)
    {
        err() << "Failed to set up a sound stream of " << channelCount << " channels at "
              << sampleRate << " Hz: 1 to " << priv::MaxOutputChannels << " channels at 1 to "
              << priv::MaxSampleRate << " Hz can be played" << std::endl;
        return false;
    }
    // The queue and the voice's plain fields may change only with no thread feeding and the voice
    // stopped.
    halt();
    m_channelCount = channelCount;
    m_sampleRate = sampleRate;
    m_startFrame = 0;
    // At 48000 Hz a block holds 1920 frames; at 1000 Hz the 40 frames are raised to 64.
    const std::size_t frames = std::max<std::size_t>(sampleRate * BlockMilliseconds / 1000, 64);
    m_queue->resize(frames * channelCount);
    if (priv::Voice* voice = getVoice())
    {
        voice->samples = nullptr;
        voice->frameCount = 0;
        voice->channelCount = channelCount;
        voice->sampleRate = sampleRate;
        voice->stream = m_queue.get();
        voice->position.store(0);
    }
    return true;
}

void SoundStream::play()
{
    priv::Voice* voice = getVoice();
    if (voice == nullptr || m_channelCount == 0)
        return;
    const auto status = static_cast<VoiceStatus>(voice->status.load());
    if (status == VoiceStatus::Playing)
        return;
    priv::useOutput();
    // A paused stream still has its queue and its feeding thread, so changing the status is enough
    // to go on.
    if (status == VoiceStatus::Paused)
        voice->status.store(static_cast<int>(VoiceStatus::Playing));
    else
        start(m_startFrame, false);
}

void SoundStream::pause()
{
    if (getVoice() == nullptr)
        return;
    int playing = static_cast<int>(VoiceStatus::Playing);
    getVoice()->status.compare_exchange_strong(playing, static_cast<int>(VoiceStatus::Paused));
}

void SoundStream::stop()
{
    halt();
    m_startFrame = 0;
    if (getVoice() != nullptr)
        getVoice()->position.store(0);
}

SoundStream::Status SoundStream::getStatus() const
{
    if (getVoice() == nullptr)
        return Status::Stopped;
    return static_cast<Status>(getVoice()->status.load());
}

unsigned int SoundStream::getChannelCount() const
{
    return m_channelCount;
}

unsigned int SoundStream::getSampleRate() const
{
    return m_sampleRate;
}

void SoundStream::setPlayingOffset(Time offset)
{
    if (getVoice() == nullptr || m_channelCount == 0)
        return;
    const std::uint64_t frame = priv::framesFromMicroseconds(offset.asMicroseconds(), m_sampleRate);
    const Status status = getStatus();
    if (status == Status::Stopped)
    {
        // A stopped stream only remembers the frame, and the next play starts there. A playing or
        // paused one is restarted at the new frame and keeps its status.
        m_startFrame = frame;
        getVoice()->position.store(frame);
        return;
    }
    start(frame, status == Status::Paused);
}

Time SoundStream::getPlayingOffset() const
{
    if (getVoice() == nullptr || m_sampleRate == 0)
        return Time::Zero;
    // start sets m_startFrame to 0, so a stream that ended by itself reports 0 and plays from the
    // beginning next time.
    const std::uint64_t frame = getStatus() == Status::Stopped
                                    ? m_startFrame
                                    : getVoice()->position.load(std::memory_order_acquire);
    return microseconds(priv::microsecondsFromFrames(frame, m_sampleRate));
}

void SoundStream::setLoop(bool loop)
{
    m_loop.store(loop);
}

bool SoundStream::getLoop() const
{
    return m_loop.load();
}

// Returns the frame at which playback goes on; a negative result from an override ends the stream
// instead.
std::int64_t SoundStream::onLoop()
{
    onSeek(Time::Zero);
    return 0;
}

// Needs a voice and a set-up stream, which play and setPlayingOffset check before they call it.
void SoundStream::start(std::uint64_t frame, bool paused)
{
    halt();
    priv::Voice& voice = *getVoice();
    onSeek(microseconds(priv::microsecondsFromFrames(frame, m_sampleRate)));
    m_nextFrame = frame;
    m_pending = Chunk();
    m_dataEnded = false;
    m_startFrame = 0;
    // The queue is full before the output plays any of it.
    bool ended = false;
    // Ends when no block is free, when the stream has ended or when the source has no samples yet.
    while (!ended && fillBlock(ended))
    {
    }
    voice.frame = 0;
    voice.fraction = 0.0;
    voice.position.store(frame);
    // Set before the thread starts, or feed would return at once. A stream that fits whole into
    // the queue needs no thread.
    m_feeding.store(true);
    if (!ended)
        m_thread = std::thread(&SoundStream::feed, this);
    // The status comes last, once the queue and the position are ready for the mixer.
    voice.status.store(static_cast<int>(paused ? VoiceStatus::Paused : VoiceStatus::Playing));
}

void SoundStream::halt()
{
    // The order matters: the feeding thread pushes to the queue and the voice plays from it, so
    // both must be done with it before it is cleared.
    m_feeding.store(false);
    if (m_thread.joinable())
        m_thread.join();
    if (priv::Voice* voice = getVoice())
    {
        voice->status.store(static_cast<int>(VoiceStatus::Stopped));
        priv::mixer().quiesce();
        voice->frame = 0;
        voice->fraction = 0.0;
    }
    m_queue->clear();
}

void SoundStream::feed()
{
    while (m_feeding.load())
    {
        bool ended = false;
        // The queue is full or the source has nothing yet, so it tries again after 40 / 8 = 5 ms.
        if (!fillBlock(ended))
            std::this_thread::sleep_for(std::chrono::milliseconds(BlockMilliseconds / 8));
        else if (ended)
            return;
    }
}

// Returns false when nothing was pushed, because no block is free or no samples have come yet.
// Sets ended once it has pushed the stream's last block.
bool SoundStream::fillBlock(bool& ended)
{
    priv::StreamQueue::Block* block = m_queue->back();
    if (block == nullptr)
        return false;
    const std::size_t capacity = block->samples.size() / m_channelCount;
    std::size_t filled = 0;
    bool waiting = false;
    block->firstFrame = m_nextFrame;
    block->last = false;
    while (filled < capacity && !waiting)
    {
        if (m_pending.sampleCount > 0)
        {
            // With 1764-frame blocks at 44100 Hz, a chunk of 2205 frames fills one block and
            // leaves 441 frames in m_pending for the next.
            const std::size_t frames =
                std::min(m_pending.sampleCount / m_channelCount, capacity - filled);
            std::memcpy(block->samples.data() + filled * m_channelCount, m_pending.samples,
                        frames * m_channelCount * sizeof(std::int16_t));
            m_pending.samples += frames * m_channelCount;
            m_pending.sampleCount -= frames * m_channelCount;
            // A remainder smaller than one frame is dropped.
            if (m_pending.sampleCount < m_channelCount)
                m_pending = Chunk();
            filled += frames;
            m_nextFrame += frames;
            continue;
        }
        if (!m_dataEnded)
        {
            Chunk chunk;
            // Samples that come along with a false result are still played, since m_pending is
            // used up before the end is handled. Only the pointer is kept, so the subclass must
            // leave the samples in place until its next onGetData call.
            m_dataEnded = !onGetData(chunk);
            if (chunk.samples != nullptr && chunk.sampleCount >= m_channelCount)
                m_pending = chunk;
            else
                waiting = !m_dataEnded; // no samples yet: asked again at the next try
            continue;
        }
        const std::int64_t loopFrame = m_loop.load() ? onLoop() : -1;
        if (loopFrame < 0)
        {
            // The last block is pushed even with no frames in it, as it carries the end mark.
            block->last = true;
            ended = true;
            break;
        }
        // Back to the loop's start: this block ends here, the next one begins there.
        m_dataEnded = false;
        m_nextFrame = static_cast<std::uint64_t>(loopFrame);
        // Frames in a block count on from firstFrame, so a jump needs a new block; one that is
        // still empty just takes the loop's start as its first frame.
        if (filled > 0)
            break;
        block->firstFrame = m_nextFrame;
    }
    // A partly filled block goes out rather than holding its samples back; an empty one is not
    // pushed.
    if (waiting && filled == 0)
        return false;
    block->frameCount = filled;
    m_queue->push();
    return true;
}

} // namespace zk
