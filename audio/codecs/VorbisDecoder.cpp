// Ogg Vorbis files through libvorbisfile, read through the byte source. The samples are
// vorbisfile's own 16-bit conversion (rounded, clipped), the channels put in the WAV order.
// Chained files whose streams change the channel count or rate are refused.
#include "codecs/ChannelOrder.hpp"
#include "codecs/SampleConversion.hpp"
#include "codecs/SoundDecoder.hpp"

#include <vorbis/vorbisfile.h>

#include <cstring>

namespace zk::priv
{
namespace
{

// Follows fread's contract, as vorbisfile expects: the result counts whole items of `size` bytes,
// not bytes. `source` is the ByteSource that readHeader gave to ov_open_callbacks.
std::size_t readVorbisBytes(void* data, std::size_t size, std::size_t count, void* source)
{
    // Guards the division below, which would otherwise divide by zero.
    if (size == 0)
        return 0;
    return static_cast<ByteSource*>(source)->read(data, size * count) / size;
}

// Follows fseek's contract: `origin` is SEEK_SET, SEEK_CUR or SEEK_END, and -1 reports failure.
int seekVorbisBytes(void* source, ogg_int64_t offset, int origin)
{
    return static_cast<ByteSource*>(source)->seekFrom(offset, origin) ? 0 : -1;
}

long tellVorbisBytes(void* source)
{
    // The cast keeps the whole position even where long has 32 bits, because readHeader refuses
    // sources larger than 0x7FFFFFFF bytes.
    return static_cast<long>(static_cast<ByteSource*>(source)->tell());
}

std::string vorbisReason(int error)
{
    switch (error)
    {
    case OV_HOLE:
        return "The Ogg Vorbis file has a gap (damaged or missing pages)";
    case OV_EREAD:
        return "Failed to read the Ogg Vorbis file";
    case OV_ENOTVORBIS:
        return "Invalid Ogg Vorbis file (no Vorbis stream)";
    case OV_EVERSION:
        return "Invalid Ogg Vorbis file (unsupported Vorbis version)";
    case OV_EBADHEADER:
        return "Invalid Ogg Vorbis file (damaged header)";
    case OV_EBADLINK:
        return "Invalid Ogg Vorbis file (damaged stream)";
    case OV_ENOSEEK:
        return "The Ogg Vorbis file cannot be sought";
    case OV_EINVAL:
        return "Invalid Ogg Vorbis file (inconsistent stream)";
    default:
        return "Invalid Ogg Vorbis file (error " + std::to_string(error) + ")";
    }
}

class VorbisDecoder : public SoundDecoder
{
public:
    using SoundDecoder::SoundDecoder;
    // ov_clear runs only after a successful open, since a failed ov_open_callbacks leaves nothing
    // to release. The base class is destroyed after this body, so the source still exists here.
    ~VorbisDecoder() override
    {
        if (m_open)
            ov_clear(&m_file);
    }

    bool readHeader() override
    {
        // vorbisfile's tell callback answers in long, 32 bits on Windows.
        if (source().size() > 0x7FFFFFFF)
        {
            fail("Ogg Vorbis files larger than 2 GiB are not supported");
            return false;
        }
        // The null entry is the close callback: ov_clear then leaves the source alone, which
        // belongs to the decoder.
        const ov_callbacks callbacks = {&readVorbisBytes, &seekVorbisBytes, nullptr,
                                        &tellVorbisBytes};
        const int error = ov_open_callbacks(&source(), &m_file, nullptr, 0, callbacks);
        if (error != 0)
        {
            fail(vorbisReason(error));
            return false;
        }
        // Set before the checks below, so that a file they refuse is still cleared by the
        // destructor.
        m_open = true;
        const vorbis_info* first = ov_info(&m_file, 0);
        // m_info holds one channel count and rate for the whole sound, and read sizes its frames
        // by them, so each further link must match the first. An unchained file has one link and
        // skips the loop.
        for (int link = 1; link < ov_streams(&m_file); ++link)
        {
            const vorbis_info* info = ov_info(&m_file, link);
            if (info->channels != first->channels || info->rate != first->rate)
            {
                fail("The Ogg Vorbis file's streams differ in channel count or rate");
                return false;
            }
        }
        // Link -1 asks for the frames of all links together; a negative result is an error code.
        const ogg_int64_t total = ov_pcm_total(&m_file, -1);
        if (total < 0 || first->channels < 1 || first->rate < 1)
        {
            fail(vorbisReason(static_cast<int>(total < 0 ? total : OV_EBADHEADER)));
            return false;
        }
        if (total == 0)
        {
            fail("Invalid Ogg Vorbis file (no complete page of samples: empty or cut short)");
            return false;
        }
        m_info.frameCount = static_cast<std::uint64_t>(total);
        m_info.channelCount = static_cast<unsigned int>(first->channels);
        m_info.sampleRate = static_cast<unsigned int>(first->rate);
        return true;
    }

    std::uint64_t read(std::int16_t* samples, std::uint64_t frameCount) override
    {
        const unsigned int channels = m_info.channelCount;
        const std::size_t frameBytes = 2 * std::size_t{channels};
        std::uint64_t done = 0;
        while (done < frameCount)
        {
            // At most 65536 frames are asked for at once, so the byte count fits ov_read's int: in
            // stereo, 65536 * 4 = 262144 bytes.
            const std::uint64_t wanted = std::min<std::uint64_t>(frameCount - done, 1 << 16);
            char* target = reinterpret_cast<char*>(samples + done * channels);
            int section = 0;
            // Asks for signed 16-bit words in the host's byte order. ov_read may return far less
            // than asked, hence the loop.
            const long count = ov_read(&m_file, target, static_cast<int>(wanted * frameBytes),
                                       hostIsLittleEndian() ? 0 : 1, 2, 1, &section);
            if (count <= 0)
            {
                // Zero is the plain end of the sound and records no failure; a negative count
                // does. Either way the frames decoded before it are returned.
                if (count < 0)
                    fail(vorbisReason(static_cast<int>(count)));
                break;
            }
            // ov_read counts bytes over all channels: 4096 bytes of stereo are 1024 frames.
            const std::size_t frames = static_cast<std::size_t>(count) / frameBytes;
            // Reorders in place just the frames this pass added; earlier ones are already in WAV
            // order.
            vorbisToWavOrder(samples + done * channels, frames, channels);
            done += frames;
        }
        return done;
    }

    bool seek(std::uint64_t frame) override
    {
        // Seeks to the exact frame, counted from the start of the first link across the whole
        // chain.
        const int error = ov_pcm_seek(&m_file, static_cast<ogg_int64_t>(frame));
        if (error != 0)
            fail(vorbisReason(error));
        return error == 0;
    }

private:
    OggVorbis_File m_file = {};
    bool m_open = false;
};

} // namespace

std::unique_ptr<SoundDecoder> openVorbisDecoder(std::unique_ptr<ByteSource> source,
                                                std::string& failure)
{
    return startDecoder(std::make_unique<VorbisDecoder>(std::move(source)), failure);
}

} // namespace zk::priv
