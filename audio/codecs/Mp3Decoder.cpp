// MP3 (and MPEG layer 1 and 2) files through libmpg123, reading the byte source with its reader
// replaced, in builds made with ZK_AUDIO_MP3 (mpg123 is LGPL); elsewhere they are refused. The
// whole file is scanned when opened, so that the length is exact and seeking lands on the frame
// (gapless: the encoder's delay and padding are left out). A damaged stream can hold frames that
// the scan's seek index places wrongly: once a seek lands elsewhere, or decoding after a seek
// stops before the length, that stream is sought by decoding from its start. A stream that changes
// its format midway is refused.
#include "codecs/SoundDecoder.hpp"
#include "codecs/SoundMessages.hpp"

#if defined(ZK_AUDIO_MP3)

#include <mpg123.h>

#include <cstring>
#include <vector>

namespace zk::priv
{
namespace
{

mpg123_ssize_t readMp3Bytes(void* source, void* data, std::size_t size)
{
    ByteSource& bytes = *static_cast<ByteSource*>(source);
    const std::size_t count = bytes.read(data, size);
    return bytes.hasFailed() ? -1 : static_cast<mpg123_ssize_t>(count);
}

off_t seekMp3Bytes(void* source, off_t offset, int origin)
{
    ByteSource& bytes = *static_cast<ByteSource*>(source);
    if (!bytes.seekFrom(offset, origin))
        return -1;
    return static_cast<off_t>(bytes.tell());
}

std::string mpg123Reason(int error)
{
    return std::string("Invalid MP3 file (") + mpg123_plain_strerror(error) + ")";
}

class Mp3Decoder : public SoundDecoder
{
public:
    using SoundDecoder::SoundDecoder;
    ~Mp3Decoder() override
    {
        if (m_handle)
            mpg123_delete(m_handle);
    }

    bool readHeader() override
    {
        // The reader's offsets are off_t, 32 bits with some Windows runtimes.
        if (sizeof(off_t) < 8 && source().size() > 0x7FFFFFFF)
        {
            fail("MP3 files larger than 2 GiB are not supported");
            return false;
        }
        static const int initialised = mpg123_init();
        int error = initialised;
        if (error == MPG123_OK)
            m_handle = mpg123_new(nullptr, &error);
        if (!m_handle)
        {
            fail(mpg123Reason(error));
            return false;
        }
        // No text of mpg123's own on the error stream; 16-bit samples at every rate it decodes.
        mpg123_param(m_handle, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0.0);
        mpg123_format_none(m_handle);
        const long* rates = nullptr;
        std::size_t rateCount = 0;
        mpg123_rates(&rates, &rateCount);
        for (std::size_t i = 0; i < rateCount; ++i)
            mpg123_format(m_handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);

        error = mpg123_replace_reader_handle(m_handle, &readMp3Bytes, &seekMp3Bytes, nullptr);
        if (error == MPG123_OK)
            error = mpg123_open_handle(m_handle, &source());
        if (error == MPG123_OK)
            error = mpg123_scan(m_handle);
        long rate = 0;
        int channels = 0;
        int encoding = 0;
        if (error == MPG123_OK)
            error = mpg123_getformat(m_handle, &rate, &channels, &encoding);
        if (error != MPG123_OK)
        {
            fail(mpg123Reason(error));
            return false;
        }
        const off_t length = mpg123_length(m_handle);
        if (length < 0)
        {
            fail("Invalid MP3 file (its length cannot be found)");
            return false;
        }
        m_info.frameCount = static_cast<std::uint64_t>(length);
        m_info.channelCount = static_cast<unsigned int>(channels);
        m_info.sampleRate = static_cast<unsigned int>(rate);
        return true;
    }

    std::uint64_t read(std::int16_t* samples, std::uint64_t frameCount) override
    {
        std::string problem;
        std::uint64_t done = decode(samples, frameCount, problem);
        m_position += done;
        // Decoding that stops short of the length after a seek through the index was misled.
        if (done < frameCount && m_position < m_info.frameCount && m_afterIndexSeek &&
            !source().hasFailed())
        {
            problem.clear();
            if (seekByDecoding(m_position, problem))
            {
                const std::uint64_t more =
                    decode(samples + done * m_info.channelCount, frameCount - done, problem);
                m_position += more;
                done += more;
            }
        }
        if (!problem.empty())
            fail(problem);
        return done;
    }

    bool seek(std::uint64_t frame) override
    {
        if (!m_seekByDecoding)
        {
            const off_t reached = mpg123_seek(m_handle, static_cast<off_t>(frame), SEEK_SET);
            if (reached < 0)
            {
                fail(mpg123Reason(mpg123_errcode(m_handle)));
                return false;
            }
            if (static_cast<std::uint64_t>(reached) == frame)
            {
                m_position = frame;
                m_afterIndexSeek = true;
                return true;
            }
        }
        std::string problem;
        if (!seekByDecoding(frame, problem))
        {
            fail(problem);
            return false;
        }
        return true;
    }

private:
    // Goes back to the first frame and decodes up to `frame`; the stream is sought this way from
    // then on, as its index misleads.
    bool seekByDecoding(std::uint64_t frame, std::string& problem)
    {
        m_seekByDecoding = true;
        m_afterIndexSeek = false;
        m_position = 0;
        if (mpg123_seek(m_handle, 0, SEEK_SET) != 0)
        {
            problem = mpg123Reason(mpg123_errcode(m_handle));
            return false;
        }
        std::vector<std::int16_t> skipped(4096 * std::size_t{m_info.channelCount});
        while (m_position < frame)
        {
            const std::uint64_t count =
                decode(skipped.data(), std::min<std::uint64_t>(frame - m_position, 4096), problem);
            if (count == 0)
            {
                if (problem.empty())
                    problem = "Invalid MP3 file (it ends before its length)";
                return false;
            }
            m_position += count;
        }
        return true;
    }

    // Decodes up to `frameCount` frames from where mpg123 stands; `problem` says why it stopped
    // early, when it was not the end of the data.
    std::uint64_t decode(std::int16_t* samples, std::uint64_t frameCount, std::string& problem)
    {
        const std::size_t frameBytes = 2 * std::size_t{m_info.channelCount};
        std::uint64_t done = 0;
        while (done < frameCount)
        {
            const std::uint64_t wanted = std::min<std::uint64_t>(frameCount - done, 1 << 16);
            std::size_t bytes = 0;
            const int error = mpg123_read(m_handle, samples + done * m_info.channelCount,
                                          static_cast<std::size_t>(wanted) * frameBytes, &bytes);
            done += bytes / frameBytes;
            if (error == MPG123_DONE)
                break;
            if (error == MPG123_NEW_FORMAT)
            {
                long rate = 0;
                int channels = 0;
                int encoding = 0;
                mpg123_getformat(m_handle, &rate, &channels, &encoding);
                if (static_cast<unsigned int>(rate) != m_info.sampleRate ||
                    static_cast<unsigned int>(channels) != m_info.channelCount)
                {
                    problem = "The MP3 file changes its channel count or rate";
                    break;
                }
                continue;
            }
            if (error != MPG123_OK)
            {
                problem = mpg123Reason(error);
                break;
            }
            if (bytes == 0)
                break;
        }
        return done;
    }

    mpg123_handle* m_handle = nullptr;
    std::uint64_t m_position = 0;
    bool m_seekByDecoding = false;
    bool m_afterIndexSeek = false;
};

} // namespace

std::unique_ptr<SoundDecoder> openMp3Decoder(std::unique_ptr<ByteSource> source,
                                             std::string& failure)
{
    return startDecoder(std::make_unique<Mp3Decoder>(std::move(source)), failure);
}

} // namespace zk::priv

#else

namespace zk::priv
{

std::unique_ptr<SoundDecoder> openMp3Decoder(std::unique_ptr<ByteSource>, std::string& failure)
{
    failure = soundMessages::noMp3Support();
    return nullptr;
}

} // namespace zk::priv

#endif
