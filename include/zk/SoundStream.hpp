#pragma once

#include <zk/Config.hpp>
#include <zk/SoundSource.hpp>
#include <zk/Time.hpp>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace zk
{
namespace priv
{
class StreamQueue;
}

/// A source whose samples a subclass makes as it plays: streamed music, procedural audio, a
/// voice from the network. A thread of the stream's own asks onGetData() for 16-bit interleaved
/// samples a little ahead of the output and hands them to the mixer in a few fixed blocks, so
/// the output never waits for it.
///
/// A subclass calls initialize() with its channel count and rate before playing, and its
/// destructor must call stop(): the thread calls onGetData() and onSeek() until then.
class ZK_AUDIO_API SoundStream : public SoundSource
{
public:
    /// Samples handed to the stream: interleaved 16-bit samples, a whole number of frames.
    struct Chunk
    {
        const std::int16_t* samples = nullptr; ///< The first sample.
        std::size_t sampleCount = 0;           ///< How many samples there are.
    };

    /// Stops the stream.
    ~SoundStream() override;

    /// Starts playing (from the playing offset), or goes on after a pause. A stream that was
    /// never initialized does nothing.
    void play() override;

    /// Holds the stream where it is.
    void pause() override;

    /// Stops the stream and moves it back to its start.
    void stop() override;

    /// Whether the stream plays, is paused or stopped; it stops by itself at the end of its
    /// data unless it loops.
    /// \return The status.
    Status getStatus() const override;

    /// The stream's channel count, as initialized.
    /// \return The channel count.
    unsigned int getChannelCount() const;

    /// The stream's frames per second, as initialized.
    /// \return The sample rate.
    unsigned int getSampleRate() const;

    /// Moves the stream to the frame nearest the offset, playing or not: onSeek() is called
    /// and the stream goes on from there. While playing, the output may fall silent for one
    /// mixing block (about 10 ms) between the old place and the new.
    /// \param offset The time from the stream's start.
    void setPlayingOffset(Time offset);

    /// Where the stream is, as the mixer last played it.
    /// \return The time from the stream's start.
    Time getPlayingOffset() const;

    /// Makes the stream start again when its data ends, with no gap (onLoop() says where);
    /// off by default.
    /// \param loop Whether it loops.
    void setLoop(bool loop);

    /// Whether the stream loops.
    /// \return True when it does.
    bool getLoop() const;

protected:
    /// A stream with no format yet.
    SoundStream();

    /// Sets the format of the samples onGetData() gives, stopping the stream first; false,
    /// said on zk::err(), for 0 or more than 8 channels or a rate of 0 or above 384 kHz.
    /// \param channelCount The channels.
    /// \param sampleRate The frames per second.
    /// \return True when the format can be played.
    bool initialize(unsigned int channelCount, unsigned int sampleRate);

    /// Gives the next samples, on the stream's thread. The chunk's samples must stay valid
    /// until the next call. A stream with no samples yet (a network voice between packets)
    /// leaves the chunk empty and returns true: it plays silence meanwhile and is asked again
    /// a few milliseconds later.
    /// \param data Set to the samples.
    /// \return False when these are the last samples (the data ends, or failed).
    virtual bool onGetData(Chunk& data) = 0;

    /// Moves the data to the offset, on the stream's thread or the caller's of play() and
    /// setPlayingOffset(), never at once on both.
    /// \param offset The time from the start.
    virtual void onSeek(Time offset) = 0;

    /// Moves a looping stream's data back when it ends; by default to the start (onSeek(0)).
    /// \return The frame the next samples begin with, or -1 to end the stream after all.
    virtual std::int64_t onLoop();

private:
    void start(std::uint64_t frame, bool paused);
    void halt();
    void feed();
    bool fillBlock(bool& ended);

    std::unique_ptr<priv::StreamQueue> m_queue;
    unsigned int m_channelCount = 0;
    unsigned int m_sampleRate = 0;
    std::atomic<bool> m_loop{false};
    std::atomic<bool> m_feeding{false};
    std::thread m_thread;
    std::uint64_t m_startFrame = 0; // where a stopped stream starts
    std::uint64_t m_nextFrame = 0;  // the feeder's: where the next samples begin
    Chunk m_pending;                // the feeder's: what onGetData gave and is not yet queued
    bool m_dataEnded = false;       // the feeder's: onGetData said these were the last
};

} // namespace zk
