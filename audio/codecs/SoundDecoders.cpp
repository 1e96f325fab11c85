/*
 * Recognises a sound file by its opening bytes and starts the decoder that fits. openSoundDecoder
 * takes every step on one source with a single read position, so it goes back to the start after
 * sniffing and again after the Ogg page check, before ownership passes to an opener. startDecoder
 * lets a decoder out only once its header has been read and its info accepted.
 */
#include "codecs/SoundDecoder.hpp"
#include "codecs/SoundMessages.hpp"

#include <cstring>

namespace zk::priv
{
namespace
{

bool hasAt(const unsigned char* data, std::size_t size, std::size_t offset, const char* text,
           std::size_t length)
{
    // The size test comes first, so memcmp never reaches beyond the bytes that were read.
    return size >= offset + length && std::memcmp(data + offset, text, length) == 0;
}

// Whether the bytes begin with an MPEG audio frame header: the sync bits, a layer, a bitrate
// index other than the invalid one, and a sample rate index other than the reserved one.
bool isMpegFrame(const unsigned char* data, std::size_t size)
{
    // The bytes FF FB 90 00 pass: 0xFB has the sync bits and layer bits 0x02, and 0x90 gives
    // bitrate index 9 and rate index 0.
    return size >= 4 && data[0] == 0xFF && (data[1] & 0xE0) == 0xE0 && (data[1] & 0x06) != 0 &&
           (data[2] & 0xF0) != 0xF0 && (data[2] & 0x0C) != 0x0C;
}

// The length of the ID3v2 tag the bytes begin with (header, body and footer), or 0.
std::uint64_t id3TagLength(const unsigned char* data, std::size_t size)
{
    if (!hasAt(data, size, 0, "ID3", 3) || size < 10)
        return 0;
    // The tag stores its body size in four bytes of 7 bits each: 00 00 02 01 is 2 x 128 + 1 = 257,
    // which gives 267 with the 10-byte header.
    std::uint64_t length = 0;
    for (std::size_t i = 6; i < 10; ++i)
        length = (length << 7) | (data[i] & 0x7F);
    return 10 + length + ((data[5] & 0x10) != 0 ? 10 : 0);
}

} // namespace

std::string SoundDecoder::failure() const
{
    return m_source->hasFailed() ? m_source->failure() : m_failure;
}

void SoundDecoder::fail(std::string reason)
{
    // The first reason stays. When OpusDecoder's skip gets no frames because read failed, its own
    // "ends before the frame sought" must not hide the cause read recorded.
    if (m_failure.empty())
        m_failure = std::move(reason);
}

SoundFormat sniffSoundFormat(const unsigned char* header, std::size_t size)
{
    if ((hasAt(header, size, 0, "RIFF", 4) || hasAt(header, size, 0, "RIFX", 4)) &&
        hasAt(header, size, 8, "WAVE", 4))
        return SoundFormat::Wav;
    if (hasAt(header, size, 0, "fLaC", 4))
        return SoundFormat::Flac;
    // More than 27 bytes are needed because header[26], the segment count, is read next.
    if (hasAt(header, size, 0, "OggS", 4) && size > 27)
    {
        // The first packet follows the first page's segment table.
        const std::size_t packet = 27 + std::size_t{header[26]};
        if (hasAt(header, size, packet, "\x01vorbis", 7))
            return SoundFormat::Vorbis;
        if (hasAt(header, size, packet, "OpusHead", 8))
            return SoundFormat::Opus;
        // The literal is split because the hex escape would otherwise take in the F of FLAC as
        // another digit.
        if (hasAt(header, size, packet,
                  "\x7f"
                  "FLAC",
                  5))
            return SoundFormat::OggFlac;
        return SoundFormat::Unknown;
    }
    // An ID3 tag alone does not prove MP3; openSoundDecoder looks behind the tag before it settles
    // on this.
    if (hasAt(header, size, 0, "ID3", 3) || isMpegFrame(header, size))
        return SoundFormat::Mp3;
    return SoundFormat::Unknown;
}

std::unique_ptr<SoundDecoder> startDecoder(std::unique_ptr<SoundDecoder> decoder,
                                           std::string& failure)
{
    if (!decoder->readHeader())
    {
        // The reason is copied out here because the decoder, and the source it owns, are destroyed
        // on return.
        failure = decoder->failure();
        return nullptr;
    }
    failure = checkSoundInfo(decoder->getInfo());
    if (!failure.empty())
        return nullptr;
    return decoder;
}

std::unique_ptr<SoundDecoder> openSoundDecoder(std::unique_ptr<ByteSource> source,
                                               std::string& failure)
{
    // Enough for an Ogg page's header with its longest segment table and a packet's signature.
    unsigned char header[27 + 255 + 8];
    const std::size_t size = source->read(header, sizeof(header));
    SoundFormat format = sniffSoundFormat(header, size);
    // FLAC files may carry an ID3 tag in front, as MP3 files do.
    const std::uint64_t tag = id3TagLength(header, size);
    if (format == SoundFormat::Mp3 && tag > 0 && tag < source->size() && source->seek(tag))
    {
        unsigned char marker[4];
        if (source->read(marker, sizeof(marker)) == sizeof(marker) &&
            std::memcmp(marker, "fLaC", 4) == 0)
            format = SoundFormat::Flac;
    }
    // A failed read during sniffing surfaces here, ahead of any verdict on the format.
    if (source->hasFailed() || !source->seek(0))
    {
        failure = source->failure();
        return nullptr;
    }
    if (format == SoundFormat::Vorbis || format == SoundFormat::Opus ||
        format == SoundFormat::OggFlac)
    {
        // The check reads to the end of the source, hence the second return to the start.
        failure = checkOggPages(*source);
        if (failure.empty() && !source->seek(0))
            failure = source->failure();
        if (!failure.empty())
            return nullptr;
    }

    switch (format)
    {
    case SoundFormat::Wav:
        return openWavDecoder(std::move(source), failure);
    case SoundFormat::Flac:
        return openFlacDecoder(std::move(source), false, failure);
    case SoundFormat::OggFlac:
        return openFlacDecoder(std::move(source), true, failure);
    case SoundFormat::Vorbis:
        return openVorbisDecoder(std::move(source), failure);
    case SoundFormat::Opus:
        return openOpusDecoder(std::move(source), failure);
    case SoundFormat::Mp3:
        return openMp3Decoder(std::move(source), failure);
    case SoundFormat::Unknown:
        break;
    }
    failure = soundMessages::unknownFormat();
    return nullptr;
}

std::string checkSoundInfo(const SoundInfo& info)
{
    // Later code relies on these limits: OpusDecoder's skip divides by the channel count.
    if (info.channelCount < 1 || info.channelCount > 8)
        return soundMessages::channelCount(info.channelCount);
    if (info.sampleRate < 1 || info.sampleRate > MaxSampleRate)
        return soundMessages::sampleRate(info.sampleRate);
    if (info.frameCount == 0)
        return soundMessages::noFrames();
    return {};
}

} // namespace zk::priv
