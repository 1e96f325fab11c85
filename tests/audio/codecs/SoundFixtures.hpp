#pragma once

// What the codec tests share: WAV files of any layout made byte by byte, test signals, the
// sound loads of every kind (file, memory, stream) and streams that misbehave.

#include "audio/codecs/SoundFiles.hpp"

#include "support/MemoryStream.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace soundtest
{

using Bytes = std::vector<unsigned char>;

inline Bytes readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Little- or big-endian fields of a file being made.
class ByteWriter
{
public:
    explicit ByteWriter(bool bigEndian = false) : m_bigEndian(bigEndian) {}

    ByteWriter& text(const char* value)
    {
        for (const char* c = value; *c; ++c)
            m_bytes.push_back(static_cast<unsigned char>(*c));
        return *this;
    }

    // The `size` low bytes of `value` in the writer's order.
    ByteWriter& value(std::uint64_t value, unsigned int size)
    {
        for (unsigned int i = 0; i < size; ++i)
        {
            const unsigned int shift = 8 * (m_bigEndian ? size - 1 - i : i);
            m_bytes.push_back(static_cast<unsigned char>((value >> shift) & 0xFF));
        }
        return *this;
    }

    ByteWriter& u16(std::uint32_t v) { return value(v, 2); }
    ByteWriter& u32(std::uint32_t v) { return value(v, 4); }
    ByteWriter& bytes(const Bytes& more)
    {
        m_bytes.insert(m_bytes.end(), more.begin(), more.end());
        return *this;
    }

    const Bytes& get() const { return m_bytes; }

private:
    bool m_bigEndian;
    Bytes m_bytes;
};

// A WAV file's format: the tag (1 integer, 3 float, 0xFFFE extensible with `subtag`).
struct WavFormat
{
    std::uint16_t tag = 1;
    unsigned int channels = 2;
    std::uint32_t rate = 44100;
    unsigned int bits = 16;
    bool bigEndian = false;
    std::uint16_t subtag = 1;
};

// The format chunk's body for the format; `blockSize` 0 for the right one.
inline Bytes formatChunkBody(const WavFormat& format, unsigned int blockSize = 0)
{
    const unsigned int block = blockSize != 0 ? blockSize : format.channels * format.bits / 8;
    ByteWriter body(format.bigEndian);
    body.u16(format.tag).u16(format.channels).u32(format.rate).u32(format.rate * block);
    body.u16(block).u16(format.bits);
    if (format.tag == 0xFFFE)
    {
        body.u16(22).u16(format.bits).u32(0).u16(format.subtag).u16(0).u16(0).u16(0x0010);
        body.bytes({0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71});
    }
    return body.get();
}

// One chunk: its name, size and body (padded to an even length).
inline Bytes chunk(const char* name, const Bytes& body, bool bigEndian = false)
{
    ByteWriter writer(bigEndian);
    writer.text(name).u32(static_cast<std::uint32_t>(body.size())).bytes(body);
    if (body.size() % 2 != 0)
        writer.value(0, 1);
    return writer.get();
}

// A whole file of the given chunks.
inline Bytes riffFile(const std::vector<Bytes>& chunks, bool bigEndian = false)
{
    Bytes body;
    for (const Bytes& c : chunks)
        body.insert(body.end(), c.begin(), c.end());
    ByteWriter writer(bigEndian);
    writer.text(bigEndian ? "RIFX" : "RIFF").u32(static_cast<std::uint32_t>(4 + body.size()));
    writer.text("WAVE").bytes(body);
    return writer.get();
}

inline Bytes wavFile(const WavFormat& format, const Bytes& data)
{
    return riffFile({chunk("fmt ", formatChunkBody(format), format.bigEndian),
                     chunk("data", data, format.bigEndian)},
                    format.bigEndian);
}

// A deterministic test signal: a few sines and some noise, loud enough to reach near the
// ends of the range.
inline std::vector<std::int16_t> testSignal(std::size_t frames, unsigned int channels,
                                            unsigned int rate = 44100, unsigned int seed = 1)
{
    std::vector<std::int16_t> samples(frames * channels);
    std::uint32_t noise = seed * 2654435761u + 1;
    for (std::size_t f = 0; f < frames; ++f)
        for (unsigned int c = 0; c < channels; ++c)
        {
            noise = noise * 1664525u + 1013904223u;
            const double t = static_cast<double>(f) / rate;
            const double value =
                12000.0 * std::sin(2 * 3.14159265358979 * (220.0 + 110.0 * c) * t) +
                6000.0 * std::sin(2 * 3.14159265358979 * 1375.0 * t + c) +
                static_cast<double>(static_cast<int>(noise >> 20) - 2048);
            samples[f * channels + c] = static_cast<std::int16_t>(std::lrint(value));
        }
    return samples;
}

// A loaded sound's samples as a plain vector, to compare with the samples a test expects.
inline std::vector<std::int16_t> plainSamples(const zk::priv::SampleArray& samples)
{
    return std::vector<std::int16_t>(samples.begin(), samples.end());
}

// The three ways of loading: from a file, from memory, from a stream.
enum class LoadFrom
{
    File,
    Memory,
    Stream
};

inline const char* nameOf(LoadFrom from)
{
    return from == LoadFrom::File ? "file" : from == LoadFrom::Memory ? "memory" : "stream";
}

// Loads the bytes one way (through `path` for a file) into `sound`.
inline bool loadSound(LoadFrom from, const Bytes& bytes, zk::priv::DecodedSound& sound,
                      const std::string& path = "load-test.bin")
{
    switch (from)
    {
    case LoadFrom::File:
        writeBytes(path, bytes);
        return zk::priv::loadSoundFromFile(path, sound);
    case LoadFrom::Memory:
        return zk::priv::loadSoundFromMemory(bytes.data(), bytes.size(), sound);
    case LoadFrom::Stream:
    {
        MemoryStream stream(bytes);
        return zk::priv::loadSoundFromStream(stream, sound);
    }
    }
    return false;
}

// The sentence a failed load of the bytes that way gives.
inline std::string loadFailure(LoadFrom from, const std::string& reason,
                               const std::string& path = "load-test.bin")
{
    switch (from)
    {
    case LoadFrom::File:
        return "Failed to load sound file \"" + path + "\". Reason: " + reason + "\n";
    case LoadFrom::Memory:
        return "Failed to load sound file from memory. Reason: " + reason + "\n";
    case LoadFrom::Stream:
        return "Failed to load sound file from stream. Reason: " + reason + "\n";
    }
    return {};
}

// A stream over bytes that hands them over in reads of 1 to 7 bytes and may misbehave: reads
// that fail from a byte on, a size larger than the data, a seek that fails, no size.
class FaultyStream : public zk::InputStream
{
public:
    enum class Fault
    {
        None,
        ReadFailsAt,
        SizeLarger,
        SeekFails,
        NoSize
    };

    FaultyStream(Bytes bytes, Fault fault = Fault::None, std::int64_t amount = 0)
        : m_bytes(std::move(bytes)), m_fault(fault), m_amount(amount)
    {
    }

    std::int64_t read(void* data, std::int64_t size) override
    {
        const std::int64_t held = static_cast<std::int64_t>(m_bytes.size());
        if (m_fault == Fault::ReadFailsAt && m_position >= m_amount)
            return -1;
        std::int64_t end = held;
        if (m_fault == Fault::ReadFailsAt && m_amount < end)
            end = m_amount;
        m_next = m_next % 7 + 1;
        const std::int64_t count = std::min({size, m_next, end - m_position});
        if (count <= 0)
            return 0;
        std::memcpy(data, m_bytes.data() + m_position, static_cast<std::size_t>(count));
        m_position += count;
        return count;
    }

    std::int64_t seek(std::int64_t position) override
    {
        if (m_fault == Fault::SeekFails || position < 0 ||
            position > static_cast<std::int64_t>(m_bytes.size()))
            return -1;
        m_position = position;
        return position;
    }

    std::int64_t tell() override { return m_position; }

    // Every read from now on fails.
    void failReadsFromNow()
    {
        m_fault = Fault::ReadFailsAt;
        m_amount = 0;
    }

    std::int64_t getSize() override
    {
        if (m_fault == Fault::NoSize)
            return -1;
        return static_cast<std::int64_t>(m_bytes.size()) +
               (m_fault == Fault::SizeLarger ? m_amount : 0);
    }

private:
    Bytes m_bytes;
    Fault m_fault;
    std::int64_t m_amount;
    std::int64_t m_position = 0;
    std::int64_t m_next = 0;
};

} // namespace soundtest
