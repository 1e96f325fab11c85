#pragma once

#include <zk/Config.hpp>
#include <zk/SoundStream.hpp>
#include <zk/Time.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zk
{
class InputStream;
namespace priv
{
class SoundFileReader;
}

/// A sound file streamed as it plays, decoded on the stream's thread a little ahead of the
/// output: long music that would not fit in memory whole. It reads the formats SoundBuffer
/// reads. The file stays open, and memory or a stream is read, as long as the music is open, so
/// they must outlive it.
///
/// A looping music plays between its loop points, going from the loop's end straight back to
/// its start with no gap. A file that fails while it plays stops the music, with the reason on
/// zk::err().
class ZK_AUDIO_API Music : public SoundStream
{
public:
    /// A stretch of the music, in frames (one sample per channel).
    struct Span
    {
        std::uint64_t offset = 0; ///< The first frame.
        std::uint64_t length = 0; ///< How many frames.
    };

    /// A music with nothing open.
    Music();

    /// Stops the music and closes what is open.
    ~Music() override;

    /// Opens a sound file, stopping the music first; false, said on zk::err(), when it cannot
    /// be decoded.
    /// \param filename The file's path.
    /// \return True when the file is open.
    bool openFromFile(const std::string& filename);

    /// Opens a sound file held in memory, which must stay there while the music is open.
    /// \param data The file's bytes.
    /// \param size How many bytes there are.
    /// \return True when the data could be opened.
    bool openFromMemory(const void* data, std::size_t size);

    /// Opens a sound file read from a stream, from its start, which must stay open while the
    /// music is.
    /// \param stream The stream.
    /// \return True when the stream could be opened.
    bool openFromStream(InputStream& stream);

    /// How long the music lasts.
    /// \return The duration; zero when nothing is open.
    Time getDuration() const;

    /// Sets where a looping music goes back to and where it turns: the whole music after
    /// opening. A span reaching past the end is cut at the end; an empty one or one beginning
    /// past the end is refused, said on zk::err(). Takes effect from the next turn; a music
    /// already past the new end plays to its end first.
    /// \param span The loop, in frames.
    void setLoopSpan(Span span);

    /// The loop, in frames.
    /// \return The loop span.
    Span getLoopSpan() const;

    /// setLoopSpan() in time: each end is the frame nearest it.
    /// \param offset The loop's start.
    /// \param length The loop's length.
    void setLoopPoints(Time offset, Time length);

    /// The loop's start, in time.
    /// \return The start.
    Time getLoopOffset() const;

    /// The loop's length, in time.
    /// \return The length.
    Time getLoopLength() const;

protected:
    /// Decodes the next samples, up to the loop's end while looping.
    /// \param data Set to the samples.
    /// \return False at the end, or when decoding failed.
    bool onGetData(Chunk& data) override;

    /// Moves the decoder to the offset.
    /// \param offset The time from the start.
    void onSeek(Time offset) override;

    /// Moves the decoder to the loop's start.
    /// \return The loop's first frame, or -1 when it cannot be sought.
    std::int64_t onLoop() override;

private:
    bool opened(bool success);

    std::unique_ptr<priv::SoundFileReader> m_reader;
    mutable std::mutex m_mutex; // the loop span, read by the stream's thread
    Span m_loop;
    std::uint64_t m_frameCount = 0;
    std::vector<std::int16_t> m_samples;
};

} // namespace zk
