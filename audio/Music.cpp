/*
 * Plays a sound file as a stream: the reader decodes it stretch by stretch as the stream asks for
 * samples through onGetData, onSeek and onLoop. The three ways to open a file stop playback first
 * and then meet in opened, which sets up the stream and sizes the decode buffer from the file's
 * format. The loop span is used by both the caller and the feeding thread, so m_mutex guards it.
 * The reader and the sample buffer have no lock and are replaced only while the stream is stopped.
 */
#include <zk/Music.hpp>

#include "AudioDevice.hpp"
#include "MixRules.hpp"
#include "codecs/SoundFileReader.hpp"

#include <zk/Err.hpp>

#include <algorithm>

namespace zk
{
namespace
{

// Each call of onGetData decodes this long a stretch.
constexpr unsigned int ChunkMilliseconds = 50;

} // namespace

Music::Music() : m_reader(std::make_unique<priv::SoundFileReader>())
{
}

Music::~Music()
{
    // The feeding thread calls this class's overrides and reads through m_reader, so it must end
    // before the members go; the base destructor would be too late.
    stop();
}

bool Music::openFromFile(const std::string& filename)
{
    stop();
    return opened(m_reader->openFromFile(filename));
}

bool Music::openFromMemory(const void* data, std::size_t size)
{
    stop();
    return opened(m_reader->openFromMemory(data, size));
}

bool Music::openFromStream(InputStream& stream)
{
    stop();
    return opened(m_reader->openFromStream(stream));
}

bool Music::opened(bool success)
{
    if (!success)
    {
        // With 0 frames the duration is zero and setLoopSpan refuses any span.
        m_frameCount = 0;
        return false;
    }
    const priv::SoundInfo& info = m_reader->getInfo();
    if (!initialize(info.channelCount, info.sampleRate))
    {
        m_reader->close();
        m_frameCount = 0;
        return false;
    }
    m_frameCount = info.frameCount;
    // Room for one chunk: 44100 Hz in stereo gives 2205 frames, so 4410 samples. Very low rates
    // still get 64 frames.
    m_samples.assign(std::max<std::size_t>(info.sampleRate * ChunkMilliseconds / 1000, 64) *
                         info.channelCount,
                     0);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_loop = Span{0, m_frameCount};
    }
    // Something to play: the output opens now rather than at the first play().
    priv::useOutput();
    return true;
}

Time Music::getDuration() const
{
    return microseconds(priv::microsecondsFromFrames(m_frameCount, getSampleRate()));
}

void Music::setLoopSpan(Span span)
{
    if (span.length == 0 || span.offset >= m_frameCount)
    {
        err() << "Failed to set the loop of a music: frames " << span.offset << " to "
              << span.offset + span.length << " are not within its " << m_frameCount << " frames"
              << std::endl;
        return;
    }
    // A span that runs past the end is cut: offset 900 and length 500 in 1000 frames leave a
    // length of 100.
    span.length = std::min(span.length, m_frameCount - span.offset);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_loop = span;
}

Music::Span Music::getLoopSpan() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_loop;
}

void Music::setLoopPoints(Time offset, Time length)
{
    const unsigned int rate = getSampleRate();
    const std::uint64_t first = priv::framesFromMicroseconds(offset.asMicroseconds(), rate);
    // The end is converted as one time, so the length is the distance between two frames. An end
    // not past the first frame gives length 0, which setLoopSpan refuses.
    const std::uint64_t end =
        priv::framesFromMicroseconds(offset.asMicroseconds() + length.asMicroseconds(), rate);
    setLoopSpan(Span{first, end > first ? end - first : 0});
}

Time Music::getLoopOffset() const
{
    return microseconds(priv::microsecondsFromFrames(getLoopSpan().offset, getSampleRate()));
}

Time Music::getLoopLength() const
{
    return microseconds(priv::microsecondsFromFrames(getLoopSpan().length, getSampleRate()));
}

bool Music::onGetData(Chunk& data)
{
    const unsigned int channels = getChannelCount();
    if (channels == 0 || !m_reader->isOpen())
        return false;
    std::uint64_t frames = m_samples.size() / channels;
    const std::uint64_t position = m_reader->getPosition();
    const Span loop = getLoopSpan();
    const std::uint64_t loopEnd = loop.offset + loop.length;
    // A position already past the loop, as after a seek, plays on to the end of the file. Within a
    // loop ending at frame 3000, a read from 2900 is cut to 100 frames.
    const bool looping = getLoop() && position < loopEnd;
    if (looping)
        frames = std::min(frames, loopEnd - position);
    const std::uint64_t read = m_reader->read(m_samples.data(), frames);
    data.samples = m_samples.data();
    data.sampleCount = static_cast<std::size_t>(read * channels);
    if (m_reader->hasFailed())
        return false;
    // False at the loop's end makes the stream call onLoop, which moves the reader back.
    if (looping)
        return position + read < loopEnd;
    return read == frames;
}

void Music::onSeek(Time offset)
{
    m_reader->seek(priv::framesFromMicroseconds(offset.asMicroseconds(), getSampleRate()));
}

std::int64_t Music::onLoop()
{
    const Span loop = getLoopSpan();
    // A negative result ends the stream instead of looping it.
    if (m_reader->hasFailed() || !m_reader->seek(loop.offset))
        return -1;
    return static_cast<std::int64_t>(loop.offset);
}

} // namespace zk
