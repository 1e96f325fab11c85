#pragma once

#include "codecs/SoundDecoder.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace zk
{
class InputStream;

namespace priv
{

// Reads a sound file of any format the library knows, found by its content, frame by frame:
// what streamed music decodes while it plays. A file stays open and a stream or memory is read
// as long as the reader is open, so they must outlive it. Every failure is said once on
// zk::err(), naming the file; after a failed read or seek the reader gives nothing more.
class ZK_AUDIO_INTERNAL SoundFileReader
{
public:
    SoundFileReader();
    ~SoundFileReader();

    SoundFileReader(const SoundFileReader&) = delete;
    SoundFileReader& operator=(const SoundFileReader&) = delete;

    // Each opens the sound, closing what was open before; false when it cannot be decoded.
    bool openFromFile(const std::string& filename);
    bool openFromMemory(const void* data, std::size_t size);
    // Reads the stream from its start, whatever its position.
    bool openFromStream(InputStream& stream);

    void close();
    bool isOpen() const { return m_decoder != nullptr; }

    // The open sound's info; all zeros when none is open.
    const SoundInfo& getInfo() const;

    // Decodes up to `frameCount` frames into `samples` (room for frameCount x channelCount);
    // the frames decoded, fewer than asked at the end of the sound and after a failure.
    std::uint64_t read(std::int16_t* samples, std::uint64_t frameCount);

    // Moves to `frame`, so that the next read starts with it exactly; a frame at or past the end
    // leaves nothing to read. False when the sound cannot be sought.
    bool seek(std::uint64_t frame);

    // The frame the next read starts with.
    std::uint64_t getPosition() const { return m_position; }

    // Whether a read or seek has failed since the sound was opened.
    bool hasFailed() const { return m_failed; }

private:
    bool open(std::unique_ptr<ByteSource> source, std::string failure);
    void report(const char* operation, const std::string& reason);

    std::unique_ptr<SoundDecoder> m_decoder;
    std::string m_subject;
    std::uint64_t m_position = 0;
    bool m_failed = false;
    bool m_pastEnd = false;
};

} // namespace priv
} // namespace zk
