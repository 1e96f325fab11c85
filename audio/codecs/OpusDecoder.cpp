// Ogg Opus files through libopusfile, read through the byte source, always at 48 kHz. The
// samples are opusfile's 16-bit conversion without dithering (so that a sought read gives what
// a read from the start gives), the channels put in the WAV order. Chained files whose streams
// change the channel count are refused.
#include "codecs/ChannelOrder.hpp"
#include "codecs/SoundDecoder.hpp"

#include <opusfile.h>

#include <algorithm>
#include <climits>

namespace zk::priv
{
namespace
{

int readOpusBytes(void* source, unsigned char* data, int size)
{
    ByteSource& bytes = *static_cast<ByteSource*>(source);
    const std::size_t count = bytes.read(data, static_cast<std::size_t>(size));
    return bytes.hasFailed() ? -1 : static_cast<int>(count);
}

int seekOpusBytes(void* source, opus_int64 offset, int origin)
{
    return static_cast<ByteSource*>(source)->seekFrom(offset, origin) ? 0 : -1;
}

opus_int64 tellOpusBytes(void* source)
{
    return static_cast<opus_int64>(static_cast<ByteSource*>(source)->tell());
}

std::string opusReason(int error)
{
    switch (error)
    {
    case OP_HOLE:
        return "The Opus file has a gap (damaged or missing pages)";
    case OP_EREAD:
        return "Failed to read the Opus file";
    case OP_EFAULT:
        return "The Opus decoder failed (out of memory or an internal error)";
    case OP_EIMPL:
        return "The Opus file uses a feature that is not supported";
    case OP_ENOTFORMAT:
        return "Invalid Opus file (no Opus stream)";
    case OP_EBADHEADER:
        return "Invalid Opus file (damaged header)";
    case OP_EVERSION:
        return "Invalid Opus file (unsupported version)";
    case OP_EBADPACKET:
        return "Invalid Opus file (damaged packet)";
    case OP_EBADLINK:
        return "Invalid Opus file (damaged stream)";
    case OP_ENOSEEK:
        return "The Opus file cannot be sought";
    case OP_EBADTIMESTAMP:
        return "Invalid Opus file (bad timestamp)";
    default:
        return "Invalid Opus file (error " + std::to_string(error) + ")";
    }
}

class OpusDecoder : public SoundDecoder
{
public:
    using SoundDecoder::SoundDecoder;
    ~OpusDecoder() override
    {
        if (m_file)
            op_free(m_file);
    }

    bool readHeader() override
    {
        const OpusFileCallbacks callbacks = {&readOpusBytes, &seekOpusBytes, &tellOpusBytes,
                                             nullptr};
        int error = 0;
        m_file = op_open_callbacks(&source(), &callbacks, nullptr, 0, &error);
        if (!m_file)
        {
            fail(opusReason(error));
            return false;
        }
        op_set_dither_enabled(m_file, 0);
        const int channels = op_channel_count(m_file, 0);
        for (int link = 1; link < op_link_count(m_file); ++link)
            if (op_channel_count(m_file, link) != channels)
            {
                fail("The Opus file's streams differ in channel count");
                return false;
            }
        const ogg_int64_t total = op_pcm_total(m_file, -1);
        if (total < 0)
        {
            fail(opusReason(static_cast<int>(total)));
            return false;
        }
        m_info.frameCount = static_cast<std::uint64_t>(total);
        m_info.channelCount = static_cast<unsigned int>(channels);
        m_info.sampleRate = 48000;
        return true;
    }

    std::uint64_t read(std::int16_t* samples, std::uint64_t frameCount) override
    {
        const unsigned int channels = m_info.channelCount;
        std::uint64_t done = 0;
        while (done < frameCount)
        {
            const std::uint64_t wanted =
                std::min<std::uint64_t>((frameCount - done) * channels, INT_MAX / 2);
            int link = 0;
            const int count =
                op_read(m_file, samples + done * channels, static_cast<int>(wanted), &link);
            if (count <= 0)
            {
                if (count < 0)
                    fail(opusReason(count));
                break;
            }
            vorbisToWavOrder(samples + done * channels, static_cast<std::size_t>(count), channels);
            done += static_cast<std::uint64_t>(count);
        }
        return done;
    }

    bool seek(std::uint64_t frame) override
    {
        // opusfile's own seek a short way forward gives some hundred wrong samples first: those
        // frames are decoded and dropped instead, which gives what a read from the start does.
        const ogg_int64_t position = op_pcm_tell(m_file);
        const ogg_int64_t target = static_cast<ogg_int64_t>(frame);
        if (position >= 0 && target >= position && target - position <= ShortSeek)
            return skip(static_cast<std::uint64_t>(target - position));
        const int error = op_pcm_seek(m_file, target);
        if (error != 0)
            fail(opusReason(error));
        return error == 0;
    }

private:
    // Two seconds: what decoding takes less time for than opusfile's seek with its pre-roll.
    static constexpr ogg_int64_t ShortSeek = 2 * 48000;

    // Decodes `frames` frames and drops them; false on a failure.
    bool skip(std::uint64_t frames)
    {
        std::int16_t dropped[4096];
        const unsigned int channels = m_info.channelCount;
        while (frames > 0)
        {
            const std::uint64_t wanted = std::min<std::uint64_t>(frames, 4096 / channels);
            const std::uint64_t count = read(dropped, wanted);
            if (count == 0)
            {
                fail("The Opus file ends before the frame sought");
                return false;
            }
            frames -= count;
        }
        return true;
    }

    OggOpusFile* m_file = nullptr;
};

} // namespace

std::unique_ptr<SoundDecoder> openOpusDecoder(std::unique_ptr<ByteSource> source,
                                              std::string& failure)
{
    return startDecoder(std::make_unique<OpusDecoder>(std::move(source)), failure);
}

} // namespace zk::priv
