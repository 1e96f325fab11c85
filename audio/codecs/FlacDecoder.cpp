// FLAC files, native or in Ogg, through libFLAC's stream decoder reading the byte source. Every
// sample size (4 to 32 bits) comes out as 16-bit samples (SampleConversion.hpp); the first
// damaged frame (lost sync, a bad header, a checksum that does not match) ends the decoding with
// its reason, and so does a frame whose channels or sample size differ from the stream's. Files
// that do not state their length are refused; frames past the length stated are not read.
#include "codecs/SampleConversion.hpp"
#include "codecs/SoundDecoder.hpp"

#include <FLAC/stream_decoder.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace zk::priv
{
namespace
{

// Turns libFLAC's push model into the pull model of SoundDecoder. read() asks libFLAC for one step
// at a time; libFLAC fetches bytes through the byte callbacks and hands each decoded frame to
// write(), which stores it in m_pending for takePending() to give out in pieces of whatever size
// the caller wants. Here "frame" means a FLAC block in write() and one sample per channel
// elsewhere.
class FlacDecoder : public SoundDecoder
{
public:
    FlacDecoder(std::unique_ptr<ByteSource> source, bool ogg)
        : SoundDecoder(std::move(source)), m_ogg(ogg)
    {
    }

    ~FlacDecoder() override
    {
        // Runs before the base class is destroyed, so the byte source used by the callbacks still
        // exists while libFLAC shuts down. The pointer is null if readHeader was never called or
        // could not create the decoder.
        if (m_decoder)
            FLAC__stream_decoder_delete(m_decoder);
    }

    bool readHeader() override;
    std::uint64_t read(std::int16_t* samples, std::uint64_t frameCount) override;
    bool seek(std::uint64_t frame) override;

private:
    // libFLAC is a C library, so its callbacks are static and find their decoder through `self`,
    // which is the `this` that readHeader passes at initialisation.
    static FLAC__StreamDecoderReadStatus readBytes(const FLAC__StreamDecoder*, FLAC__byte data[],
                                                   std::size_t* size, void* self);
    static FLAC__StreamDecoderSeekStatus seekBytes(const FLAC__StreamDecoder*,
                                                   FLAC__uint64 position, void* self);
    static FLAC__StreamDecoderTellStatus tellBytes(const FLAC__StreamDecoder*,
                                                   FLAC__uint64* position, void* self);
    static FLAC__StreamDecoderLengthStatus lengthOf(const FLAC__StreamDecoder*,
                                                    FLAC__uint64* length, void* self);
    static FLAC__bool atEnd(const FLAC__StreamDecoder*, void* self);
    static FLAC__StreamDecoderWriteStatus write(const FLAC__StreamDecoder*,
                                                const FLAC__Frame* frame,
                                                const FLAC__int32* const channels[], void* self);
    static void metadata(const FLAC__StreamDecoder*, const FLAC__StreamMetadata* block, void* self);
    static void error(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus status,
                      void* self);

    // Hands out the pending samples of the last frame decoded; the frames handed out.
    std::uint64_t takePending(std::int16_t* samples, std::uint64_t frameCount);

    bool m_ogg;
    FLAC__StreamDecoder* m_decoder = nullptr;
    // Set by the first stream information block; until then write() refuses audio, as the channel
    // count and sample size are unknown.
    bool m_haveInfo = false;
    unsigned int m_bits = 0;
    // Once set it is never cleared: read() still gives out samples already pending but decodes no
    // more, and seek() refuses at once.
    bool m_damaged = false;
    // True only during libFLAC's own seek, when error() ignores what it is told.
    bool m_seeking = false;
    // The last frame's samples, interleaved, and how many of its frames have been handed out.
    std::vector<std::int16_t> m_pending;
    // Frames held in m_pending, against frames already given out; taken never exceeds pending, and
    // the two being equal means that a new block must be decoded.
    std::size_t m_pendingFrames = 0;
    std::size_t m_takenFrames = 0;
    // The frame the next read starts with: frames past the stated length are not read, as
    // files may end in other data (an ID3v1 tag).
    std::uint64_t m_position = 0;
};

// On entry `*size` is the room in `data`, on return the bytes put there.
FLAC__StreamDecoderReadStatus FlacDecoder::readBytes(const FLAC__StreamDecoder*, FLAC__byte data[],
                                                     std::size_t* size, void* self)
{
    ByteSource& bytes = static_cast<FlacDecoder*>(self)->source();
    *size = bytes.read(data, *size);
    // Tested before the count, because a failed source also gives 0 bytes and would otherwise pass
    // for a regular end of the stream.
    if (bytes.hasFailed())
        return FLAC__STREAM_DECODER_READ_STATUS_ABORT;
    return *size == 0 ? FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM
                      : FLAC__STREAM_DECODER_READ_STATUS_CONTINUE;
}

FLAC__StreamDecoderSeekStatus FlacDecoder::seekBytes(const FLAC__StreamDecoder*,
                                                     FLAC__uint64 position, void* self)
{
    ByteSource& bytes = static_cast<FlacDecoder*>(self)->source();
    // Refused here rather than by ByteSource::seek, which would record a lasting failure. A misled
    // libFLAC seek may ask for such a place, and the source must stay readable for the second
    // attempt in FlacDecoder::seek.
    if (position > bytes.size())
        return FLAC__STREAM_DECODER_SEEK_STATUS_ERROR;
    return bytes.seek(position) ? FLAC__STREAM_DECODER_SEEK_STATUS_OK
                                : FLAC__STREAM_DECODER_SEEK_STATUS_ERROR;
}

FLAC__StreamDecoderTellStatus FlacDecoder::tellBytes(const FLAC__StreamDecoder*,
                                                     FLAC__uint64* position, void* self)
{
    *position = static_cast<FlacDecoder*>(self)->source().tell();
    return FLAC__STREAM_DECODER_TELL_STATUS_OK;
}

FLAC__StreamDecoderLengthStatus FlacDecoder::lengthOf(const FLAC__StreamDecoder*,
                                                      FLAC__uint64* length, void* self)
{
    *length = static_cast<FlacDecoder*>(self)->source().size();
    return FLAC__STREAM_DECODER_LENGTH_STATUS_OK;
}

FLAC__bool FlacDecoder::atEnd(const FLAC__StreamDecoder*, void* self)
{
    ByteSource& bytes = static_cast<FlacDecoder*>(self)->source();
    // A failed source counts as ended, since it will give no more bytes.
    return bytes.tell() >= bytes.size() || bytes.hasFailed();
}

FLAC__StreamDecoderWriteStatus FlacDecoder::write(const FLAC__StreamDecoder*,
                                                  const FLAC__Frame* frame,
                                                  const FLAC__int32* const channels[], void* self)
{
    FlacDecoder& decoder = *static_cast<FlacDecoder*>(self);
    const unsigned int count = decoder.m_info.channelCount;
    // The channel count must match before the loops below, which index `channels` by the stream's
    // count: a mono frame in a stereo stream has no second array to read. The sample size must
    // match because the conversion uses the stream's bits for each sample.
    if (!decoder.m_haveInfo || frame->header.channels != count ||
        frame->header.bits_per_sample != decoder.m_bits)
    {
        decoder.fail("Invalid FLAC file (a frame's channels or sample size differ from the "
                     "stream's)");
        decoder.m_damaged = true;
        return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
    }
    const std::size_t frames = frame->header.blocksize;
    // Replaces the previous block, so libFLAC may only be asked for another once that one has been
    // given out or dropped. A stereo block of 4096 frames needs 8192 values.
    decoder.m_pending.resize(frames * count);
    std::int16_t* out = decoder.m_pending.data();
    const unsigned int bits = decoder.m_bits;
    // libFLAC gives one array per channel; they are interleaved here, so that in stereo the right
    // sample of frame 10 goes to index 10 * 2 + 1 = 21.
    for (unsigned int c = 0; c < count; ++c)
    {
        const FLAC__int32* in = channels[c];
        for (std::size_t i = 0; i < frames; ++i)
            out[i * count + c] = sampleFromBits(in[i], bits);
    }
    decoder.m_pendingFrames = frames;
    decoder.m_takenFrames = 0;
    return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
}

void FlacDecoder::metadata(const FLAC__StreamDecoder*, const FLAC__StreamMetadata* block,
                           void* self)
{
    FlacDecoder& decoder = *static_cast<FlacDecoder*>(self);
    // Only the first stream information counts. The block arrives again when seek() resets the
    // decoder, and the format already announced to the caller must not change then.
    if (block->type != FLAC__METADATA_TYPE_STREAMINFO || decoder.m_haveInfo)
        return;
    const FLAC__StreamMetadata_StreamInfo& info = block->data.stream_info;
    decoder.m_info.frameCount = info.total_samples;
    decoder.m_info.channelCount = info.channels;
    decoder.m_info.sampleRate = info.sample_rate;
    decoder.m_bits = info.bits_per_sample;
    decoder.m_haveInfo = true;
}

void FlacDecoder::error(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus status,
                        void* self)
{
    FlacDecoder& decoder = *static_cast<FlacDecoder*>(self);
    // A real error that libFLAC meets while seeking is not lost: the seek then fails, or the
    // damage shows up again when the frames are decoded normally.
    if (decoder.m_seeking)
        return;
    switch (status)
    {
    case FLAC__STREAM_DECODER_ERROR_STATUS_LOST_SYNC:
        decoder.fail("Invalid FLAC file (lost sync)");
        break;
    case FLAC__STREAM_DECODER_ERROR_STATUS_BAD_HEADER:
        decoder.fail("Invalid FLAC file (damaged frame header)");
        break;
    case FLAC__STREAM_DECODER_ERROR_STATUS_FRAME_CRC_MISMATCH:
        decoder.fail("Invalid FLAC file (frame checksum mismatch)");
        break;
    default:
        decoder.fail("Invalid FLAC file (unparseable stream)");
        break;
    }
    // The callback returns nothing, so this flag is how the code that called libFLAC learns of the
    // error; libFLAC itself may resynchronise and report success.
    decoder.m_damaged = true;
}

bool FlacDecoder::readHeader()
{
    m_decoder = FLAC__stream_decoder_new();
    if (!m_decoder)
    {
        fail("Out of memory for the FLAC decoder");
        return false;
    }
    // Both functions have the same signature and differ only in the container they expect, so one
    // call below serves the two.
    const auto init =
        m_ogg ? &FLAC__stream_decoder_init_ogg_stream : &FLAC__stream_decoder_init_stream;
    const FLAC__StreamDecoderInitStatus status =
        init(m_decoder, &readBytes, &seekBytes, &tellBytes, &lengthOf, &atEnd, &write, &metadata,
             &error, this);
    if (status != FLAC__STREAM_DECODER_INIT_STATUS_OK)
    {
        fail(status == FLAC__STREAM_DECODER_INIT_STATUS_UNSUPPORTED_CONTAINER
                 ? "This build of the library cannot read FLAC in Ogg"
                 : "The FLAC decoder cannot be started");
        return false;
    }
    // Success from libFLAC is not enough: the metadata may end without any stream information, and
    // errors reported on the way show only in m_damaged.
    if (!FLAC__stream_decoder_process_until_end_of_metadata(m_decoder) || m_damaged || !m_haveInfo)
    {
        fail("Invalid FLAC file (damaged or missing stream information)");
        return false;
    }
    // In FLAC a total of 0 means that the length is unknown. read() limits itself to this count
    // and would give nothing at all.
    if (m_info.frameCount == 0)
    {
        fail("FLAC files that do not state their length are not supported");
        return false;
    }
    if (m_bits < 4 || m_bits > 32)
    {
        fail("Invalid FLAC file (" + std::to_string(m_bits) + "-bit samples)");
        return false;
    }
    return true;
}

// Gives out what is asked for or what is left, whichever is less: with 4096 pending and 4000
// taken, a request for 500 gets 96. The caller goes on from there.
std::uint64_t FlacDecoder::takePending(std::int16_t* samples, std::uint64_t frameCount)
{
    const std::size_t count = m_info.channelCount;
    const std::uint64_t frames =
        std::min<std::uint64_t>(frameCount, m_pendingFrames - m_takenFrames);
    std::memcpy(samples, m_pending.data() + m_takenFrames * count,
                static_cast<std::size_t>(frames) * count * sizeof(std::int16_t));
    m_takenFrames += static_cast<std::size_t>(frames);
    return frames;
}

std::uint64_t FlacDecoder::read(std::int16_t* samples, std::uint64_t frameCount)
{
    // Limits the request to the stated length: at position 9000 of 10000, a request for 4096
    // becomes 1000. The inner minimum keeps the subtraction from wrapping if the position were
    // ever past the length.
    frameCount = std::min(frameCount, m_info.frameCount - std::min(m_position, m_info.frameCount));
    std::uint64_t done = 0;
    while (done < frameCount)
    {
        // Pending samples go first, since decoding another block would overwrite them. With blocks
        // of 4096, a read of 6000 takes one whole block and 1904 frames of the next, and leaves
        // 2192 for the following read.
        if (m_takenFrames < m_pendingFrames)
        {
            done += takePending(samples + done * m_info.channelCount, frameCount - done);
            continue;
        }
        if (m_damaged ||
            FLAC__stream_decoder_get_state(m_decoder) == FLAC__STREAM_DECODER_END_OF_STREAM)
            break;
        // One call handles a single metadata block or audio frame and may leave nothing pending;
        // the loop then simply tries again.
        if (!FLAC__stream_decoder_process_single(m_decoder) || m_damaged)
        {
            fail("Invalid FLAC file (the decoder stopped)");
            break;
        }
        if (m_takenFrames >= m_pendingFrames &&
            FLAC__stream_decoder_get_state(m_decoder) == FLAC__STREAM_DECODER_END_OF_STREAM)
            break;
    }
    // Counts only the frames delivered, so after a short read the position still says where the
    // next one starts.
    m_position += done;
    return done;
}

// Tries libFLAC's own seek first and falls back to decoding from the start. When both fail the
// decoder is marked as damaged, as its place in the stream is no longer known.
bool FlacDecoder::seek(std::uint64_t frame)
{
    if (m_damaged)
        return false;
    // Dropped before the seek, not after: write() runs inside the libFLAC call and leaves the
    // first samples of the target there. With blocks of 4096, a seek to 5000 leaves the 3192
    // frames from 5000 to 8191.
    m_pendingFrames = 0;
    m_takenFrames = 0;
    // The decoder hands the frame holding the target to the write callback, from the target on;
    // what it meets on the way (frames it lands inside of) are no errors of the file.
    m_seeking = true;
    const bool sought = FLAC__stream_decoder_seek_absolute(m_decoder, frame) != 0;
    m_seeking = false;
    if (sought && !m_damaged)
    {
        m_position = frame;
        return true;
    }
    // A damaged seek table can mislead libFLAC's seek: the frames are decoded from the start to
    // the target instead.
    m_pendingFrames = 0;
    // The failed seek may have left a block from some other place, which would be given out as the
    // start of the file.
    m_takenFrames = 0;
    m_position = 0;
    // The reset returns to the first byte and leaves libFLAC's seek error state, after which the
    // metadata has to be passed again before any audio. The second look at m_damaged catches
    // errors reported during that pass, which are no longer ignored.
    if (m_damaged || !FLAC__stream_decoder_reset(m_decoder) ||
        !FLAC__stream_decoder_process_until_end_of_metadata(m_decoder) || m_damaged)
    {
        fail("The FLAC file cannot be sought to frame " + std::to_string(frame));
        m_damaged = true;
        return false;
    }
    // Scratch space for frames that are decoded only to be thrown away. Reaching frame 10000 takes
    // reads of 4096, 4096 and 1808.
    std::vector<std::int16_t> dropped(std::size_t{4096} * m_info.channelCount);
    // read() itself advances m_position, which is what ends the loop. A read of 0 frames has to
    // stop it, or it would never end; that happens on damage, on data that runs out and on a
    // target past the stated length.
    while (m_position < frame)
        if (read(dropped.data(), std::min<std::uint64_t>(4096, frame - m_position)) == 0)
        {
            fail("The FLAC file cannot be sought to frame " + std::to_string(frame));
            m_damaged = true;
            return false;
        }
    return true;
}

} // namespace

// The caller decides between native and Ogg; the container is not detected here, and a wrong
// choice shows only when the header is read.
std::unique_ptr<SoundDecoder> openFlacDecoder(std::unique_ptr<ByteSource> source, bool ogg,
                                              std::string& failure)
{
    return startDecoder(std::make_unique<FlacDecoder>(std::move(source), ogg), failure);
}

} // namespace zk::priv
