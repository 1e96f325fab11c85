/*
 * Plays the part of a guarded front to one decoder: the three open functions each make a byte
 * source and share open(), while read and seek keep the frame position. Any failure after opening
 * is reported once and then latched, so that later reads give 0 and seeks give false until close()
 * clears the state.
 */
#include "codecs/SoundFileReader.hpp"
#include "codecs/SoundMessages.hpp"

#include <zk/Err.hpp>

#include <new>
#include <ostream>

namespace zk::priv
{

SoundFileReader::SoundFileReader() = default;
SoundFileReader::~SoundFileReader() = default;

bool SoundFileReader::openFromFile(const std::string& filename)
{
    close();
    m_subject = soundMessages::fileSubject(filename);
    std::string failure;
    std::unique_ptr<ByteSource> source = openFileSource(filename, failure);
    return open(std::move(source), failure);
}

bool SoundFileReader::openFromMemory(const void* data, std::size_t size)
{
    close();
    if (!data || size == 0)
    {
        err() << soundMessages::noMemoryData() << std::endl;
        return false;
    }
    m_subject = soundMessages::memorySubject();
    std::string failure;
    std::unique_ptr<ByteSource> source = openMemorySource(data, size, failure);
    return open(std::move(source), failure);
}

bool SoundFileReader::openFromStream(InputStream& stream)
{
    close();
    m_subject = soundMessages::streamSubject();
    std::string failure;
    std::unique_ptr<ByteSource> source = openStreamSource(stream, failure);
    return open(std::move(source), failure);
}

bool SoundFileReader::open(std::unique_ptr<ByteSource> source, std::string failure)
{
    // With no source, the reason its opener left in failure goes straight to the message below.
    if (source)
    {
        try
        {
            m_decoder = openSoundDecoder(std::move(source), failure);
        }
        catch (const std::bad_alloc&)
        {
            m_decoder.reset();
            failure = soundMessages::outOfMemory();
        }
    }
    if (m_decoder)
        return true;
    err() << soundMessages::failed("load", m_subject, failure) << std::endl;
    return false;
}

void SoundFileReader::close()
{
    m_decoder.reset();
    m_position = 0;
    m_failed = false;
    m_pastEnd = false;
}

const SoundInfo& SoundFileReader::getInfo() const
{
    // Without a decoder the caller still gets a valid reference, with all counts zero.
    static const SoundInfo none;
    return m_decoder ? m_decoder->getInfo() : none;
}

void SoundFileReader::report(const char* operation, const std::string& reason)
{
    m_failed = true;
    err() << soundMessages::failed(operation, m_subject, reason) << std::endl;
}

std::uint64_t SoundFileReader::read(std::int16_t* samples, std::uint64_t frameCount)
{
    if (!m_decoder || m_failed || m_pastEnd)
        return 0;
    const std::uint64_t total = m_decoder->getInfo().frameCount;
    // Comparing with the remainder avoids an overflowing sum. With 1000 frames in all and the
    // position at 900, a request for 200 becomes 100.
    const std::uint64_t wanted = frameCount < total - m_position ? frameCount : total - m_position;
    std::uint64_t count = 0;
    try
    {
        count = m_decoder->read(samples, wanted);
    }
    catch (const std::bad_alloc&)
    {
        report("read", soundMessages::outOfMemory());
        return 0;
    }
    // The position moves before the check, so that the message for an early end names the frame
    // really reached.
    m_position += count;
    // The request was already cut to what remains, so a shortfall here is a failure and not the
    // normal end. The frames that were decoded are still returned.
    if (count < wanted)
    {
        const std::string failure = m_decoder->failure();
        report("read", failure.empty() ? soundMessages::endedEarly(m_position, total) : failure);
    }
    return count;
}

bool SoundFileReader::seek(std::uint64_t frame)
{
    if (!m_decoder || m_failed)
        return false;
    const std::uint64_t total = m_decoder->getInfo().frameCount;
    // The decoder's seek accepts only frames below the count, so it is not called for later ones
    // and its own position stays behind. The flag keeps read from using it until a seek to a valid
    // frame clears it.
    m_pastEnd = frame >= total;
    if (m_pastEnd)
    {
        m_position = total;
        return true;
    }
    bool sought = false;
    try
    {
        sought = m_decoder->seek(frame);
    }
    catch (const std::bad_alloc&)
    {
        report("seek", soundMessages::outOfMemory());
        return false;
    }
    if (!sought)
    {
        report("seek", m_decoder->failure());
        return false;
    }
    // Set only after the decoder has moved, as read works out the remaining frames from it.
    m_position = frame;
    return true;
}

} // namespace zk::priv
