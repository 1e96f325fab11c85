#pragma once

#include "codecs/ByteSource.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace zk::priv
{

// What a sound file holds: its length in frames (one sample per channel), its channel count
// (1 to 8, in the order of WAVE_FORMAT_EXTENSIBLE's standard layouts: front left, front right,
// front centre, low frequency, back left, back right, side left, side right, as many as there
// are channels, 7 channels being 6.1 with a back centre in place of the back pair) and its
// sample rate in Hz.
struct SoundInfo
{
    std::uint64_t frameCount = 0;
    unsigned int channelCount = 0;
    unsigned int sampleRate = 0;
};

// Decodes one sound file from a byte source it owns into interleaved 16-bit samples, frame by
// frame, from any frame on.
class ZK_AUDIO_INTERNAL SoundDecoder
{
public:
    explicit SoundDecoder(std::unique_ptr<ByteSource> source) : m_source(std::move(source)) {}
    virtual ~SoundDecoder() = default;

    SoundDecoder(const SoundDecoder&) = delete;
    SoundDecoder& operator=(const SoundDecoder&) = delete;

    const SoundInfo& getInfo() const { return m_info; }

    // Decodes up to `frameCount` frames from the position into `samples`, which has room for
    // frameCount x channelCount samples; the frames decoded, fewer than asked only at the end of
    // the data or on a failure (failure() then says why).
    virtual std::uint64_t read(std::int16_t* samples, std::uint64_t frameCount) = 0;

    // Moves to `frame` (below the frame count), so that the next read starts with that frame
    // exactly; false on a failure.
    virtual bool seek(std::uint64_t frame) = 0;

    // Reads the file's header and fills the info; false on a failure. Called once, first.
    virtual bool readHeader() = 0;

    // Why the last read or seek failed: the source's reason if the source failed, else the
    // decoder's; empty while nothing has failed.
    std::string failure() const;

protected:
    ByteSource& source() { return *m_source; }
    void fail(std::string reason);

    SoundInfo m_info;

private:
    std::unique_ptr<ByteSource> m_source;
    std::string m_failure;
};

// The formats a file can be known as by its first bytes.
enum class SoundFormat
{
    Wav,
    Flac,
    OggFlac,
    Vorbis,
    Opus,
    Mp3,
    Unknown
};

// The format of a file that begins with `header` (`size` bytes: as many of the first 64 as the
// file has).
SoundFormat sniffSoundFormat(const unsigned char* header, std::size_t size);

// Each format's decoder over a source positioned at its start, started with startDecoder: null,
// with the reason set, when the file is not a sound of that format the library can play.
std::unique_ptr<SoundDecoder> openWavDecoder(std::unique_ptr<ByteSource> source,
                                             std::string& failure);
std::unique_ptr<SoundDecoder> openFlacDecoder(std::unique_ptr<ByteSource> source, bool ogg,
                                              std::string& failure);
std::unique_ptr<SoundDecoder> openVorbisDecoder(std::unique_ptr<ByteSource> source,
                                                std::string& failure);
std::unique_ptr<SoundDecoder> openOpusDecoder(std::unique_ptr<ByteSource> source,
                                              std::string& failure);
std::unique_ptr<SoundDecoder> openMp3Decoder(std::unique_ptr<ByteSource> source,
                                             std::string& failure);

// Reads an Ogg file's pages from the source's position to its end and checks that each is whole
// and undamaged (its checksum); the reason one is not, else an empty text.
std::string checkOggPages(ByteSource& source);

// Reads the decoder's header and checks its info with checkSoundInfo; the decoder, or null with
// the reason set.
std::unique_ptr<SoundDecoder> startDecoder(std::unique_ptr<SoundDecoder> decoder,
                                           std::string& failure);

// Opens the decoder of the source's format, known by its content, an Ogg file's pages checked
// first; null with the reason set when no decoder takes it (the source's own failure comes
// first).
std::unique_ptr<SoundDecoder> openSoundDecoder(std::unique_ptr<ByteSource> source,
                                               std::string& failure);

// The reason a file of these channels and rate is refused, or an empty text; frameCount 0 is
// refused too.
std::string checkSoundInfo(const SoundInfo& info);

} // namespace zk::priv
