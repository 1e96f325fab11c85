// FLAC files of 16-bit samples through libFLAC's stream encoder, at its default compression
// level (5), with the length stated in the stream information.
#include "codecs/SoundEncoders.hpp"

#include <FLAC/stream_encoder.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace zk::priv
{
namespace
{

struct EncoderDeleter
{
    void operator()(FLAC__StreamEncoder* encoder) const { FLAC__stream_encoder_delete(encoder); }
};

// The file stays the caller's: libFLAC writes, seeks and tells through these (its own FILE
// set-up would close the file when it finishes).
FLAC__StreamEncoderWriteStatus writeBytes(const FLAC__StreamEncoder*, const FLAC__byte data[],
                                          std::size_t size, unsigned, unsigned, void* file)
{
    return std::fwrite(data, 1, size, static_cast<std::FILE*>(file)) == size
               ? FLAC__STREAM_ENCODER_WRITE_STATUS_OK
               : FLAC__STREAM_ENCODER_WRITE_STATUS_FATAL_ERROR;
}

FLAC__StreamEncoderSeekStatus seekBytes(const FLAC__StreamEncoder*, FLAC__uint64 position,
                                        void* file)
{
    // Only the stream information at the start is written again.
    if (position > 0x7FFFFFFF)
        return FLAC__STREAM_ENCODER_SEEK_STATUS_UNSUPPORTED;
    return std::fseek(static_cast<std::FILE*>(file), static_cast<long>(position), SEEK_SET) == 0
               ? FLAC__STREAM_ENCODER_SEEK_STATUS_OK
               : FLAC__STREAM_ENCODER_SEEK_STATUS_ERROR;
}

FLAC__StreamEncoderTellStatus tellBytes(const FLAC__StreamEncoder*, FLAC__uint64* position,
                                        void* file)
{
    const long offset = std::ftell(static_cast<std::FILE*>(file));
    if (offset < 0)
        return FLAC__STREAM_ENCODER_TELL_STATUS_UNSUPPORTED;
    *position = static_cast<FLAC__uint64>(offset);
    return FLAC__STREAM_ENCODER_TELL_STATUS_OK;
}

} // namespace

std::string writeFlac(std::FILE* file, const EncodeSource& sound)
{
    if (sound.sampleRate > 655350)
        return "FLAC files cannot hold a rate of " + std::to_string(sound.sampleRate) + " Hz";
    std::unique_ptr<FLAC__StreamEncoder, EncoderDeleter> encoder(FLAC__stream_encoder_new());
    if (!encoder)
        return "Out of memory for the FLAC encoder";
    FLAC__stream_encoder_set_channels(encoder.get(), sound.channelCount);
    FLAC__stream_encoder_set_bits_per_sample(encoder.get(), 16);
    FLAC__stream_encoder_set_sample_rate(encoder.get(), sound.sampleRate);
    FLAC__stream_encoder_set_compression_level(encoder.get(), 5);
    FLAC__stream_encoder_set_total_samples_estimate(encoder.get(), sound.frameCount);
    if (FLAC__stream_encoder_init_stream(encoder.get(), &writeBytes, &seekBytes, &tellBytes,
                                         nullptr, file) != FLAC__STREAM_ENCODER_INIT_STATUS_OK)
        return "The FLAC encoder cannot be started";

    // libFLAC takes interleaved samples widened to 32 bits, a block at a time.
    const std::uint64_t step = 4096;
    std::vector<FLAC__int32> block(step * sound.channelCount);
    bool written = true;
    for (std::uint64_t start = 0; start < sound.frameCount && written; start += step)
    {
        const std::uint64_t frames = std::min(step, sound.frameCount - start);
        const std::int16_t* in = sound.samples + start * sound.channelCount;
        for (std::size_t i = 0; i < frames * sound.channelCount; ++i)
            block[i] = in[i];
        written = FLAC__stream_encoder_process_interleaved(encoder.get(), block.data(),
                                                           static_cast<unsigned>(frames)) != 0;
    }
    // Finishing writes the last frames, then the final stream information at the start.
    const bool finished = FLAC__stream_encoder_finish(encoder.get()) != 0;
    if (!written || !finished)
        return "The FLAC encoder failed to write the file";
    return {};
}

} // namespace zk::priv
