// WAV files, little-endian (RIFF) or big-endian (RIFX): integer PCM of 8, 16, 24 or 32 bits and
// float PCM of 32 or 64 bits, in the plain format or in WAVE_FORMAT_EXTENSIBLE (whose channel
// mask is not read: the channels are taken in the standard layout of their count). The chunks
// before the data are walked up to the data chunk, which must follow the format chunk and whose
// frames must lie whole in the file; the bytes of a last partial frame are left out. The RIFF size
// is not read, as writers often leave it wrong: the file's own end bounds the chunks.
#include "codecs/SampleConversion.hpp"
#include "codecs/SoundDecoder.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

namespace zk::priv
{
namespace
{

enum class Encoding
{
    Integer,
    Float
};

constexpr std::uint16_t FormatPcm = 0x0001;
constexpr std::uint16_t FormatFloat = 0x0003;
constexpr std::uint16_t FormatExtensible = 0xFFFE;

// The last eight bytes of the KSDATAFORMAT_SUBTYPE GUIDs of PCM and IEEE float, whose first
// two bytes hold the format tag.
const unsigned char SubtypeTail[8] = {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Frames converted per pass of a read.
constexpr std::size_t FramesPerPass = 4096;

std::string hex4(unsigned int value)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text = "0x0000";
    for (int i = 0; i < 4; ++i)
        text[static_cast<std::size_t>(5 - i)] = digits[(value >> (4 * i)) & 0xF];
    return text;
}

// Converts `count` samples of the file's format into 16-bit samples.
using Converter = void (*)(const unsigned char* bytes, std::int16_t* samples, std::size_t count);

// A sample's `Width` bytes as one number, in the file's byte order.
template <unsigned int Width, bool BigEndian> std::uint64_t bitsOf(const unsigned char* sample)
{
    std::uint64_t bits = 0;
    for (unsigned int b = 0; b < Width; ++b)
        bits = (bits << 8) | sample[BigEndian ? b : Width - 1 - b];
    return bits;
}

void convertUnsigned8(const unsigned char* bytes, std::int16_t* samples, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        samples[i] = sampleFromUnsigned8(bytes[i]);
}

template <unsigned int Width, bool BigEndian>
void convertIntegers(const unsigned char* bytes, std::int16_t* samples, std::size_t count)
{
    constexpr unsigned int unused = 32 - 8 * Width;
    for (std::size_t i = 0; i < count; ++i, bytes += Width)
    {
        // Sign-extended from the sample's width.
        const std::uint32_t bits = static_cast<std::uint32_t>(bitsOf<Width, BigEndian>(bytes));
        const std::int32_t value =
            static_cast<std::int32_t>(bits << unused) / (std::int32_t{1} << unused);
        samples[i] = sampleFromBits(value, 8 * Width);
    }
}

template <bool BigEndian>
void convertFloats(const unsigned char* bytes, std::int16_t* samples, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i, bytes += 4)
    {
        const std::uint32_t bits = static_cast<std::uint32_t>(bitsOf<4, BigEndian>(bytes));
        float value;
        std::memcpy(&value, &bits, sizeof(value));
        samples[i] = sampleFromFloat(value);
    }
}

template <bool BigEndian>
void convertDoubles(const unsigned char* bytes, std::int16_t* samples, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i, bytes += 8)
    {
        const std::uint64_t bits = bitsOf<8, BigEndian>(bytes);
        double value;
        std::memcpy(&value, &bits, sizeof(value));
        samples[i] = sampleFromFloat(value);
    }
}

// The conversion of samples of this encoding, size in bytes and byte order.
template <bool BigEndian> Converter converterFor(Encoding encoding, unsigned int width)
{
    if (encoding == Encoding::Float)
        return width == 4 ? &convertFloats<BigEndian> : &convertDoubles<BigEndian>;
    switch (width)
    {
    case 1:
        return &convertUnsigned8;
    case 2:
        return &convertIntegers<2, BigEndian>;
    case 3:
        return &convertIntegers<3, BigEndian>;
    default:
        return &convertIntegers<4, BigEndian>;
    }
}

class WavDecoder : public SoundDecoder
{
public:
    using SoundDecoder::SoundDecoder;

    bool readHeader() override;
    std::uint64_t read(std::int16_t* samples, std::uint64_t frameCount) override;
    bool seek(std::uint64_t frame) override;

private:
    std::uint32_t read16(const unsigned char* bytes) const
    {
        return m_bigEndian ? (std::uint32_t{bytes[0]} << 8) | bytes[1]
                           : (std::uint32_t{bytes[1]} << 8) | bytes[0];
    }

    std::uint32_t read32(const unsigned char* bytes) const
    {
        return m_bigEndian ? (read16(bytes) << 16) | read16(bytes + 2)
                           : (read16(bytes + 2) << 16) | read16(bytes);
    }

    // Reads the format chunk's body of `size` bytes; false with the reason given.
    bool readFormat(std::uint32_t size);

    bool m_bigEndian = false;
    Encoding m_encoding = Encoding::Integer;
    unsigned int m_bytesPerSample = 0;
    std::uint32_t m_blockSize = 0;
    std::uint64_t m_dataStart = 0;
    // The frame the source is at.
    std::uint64_t m_position = 0;
    // 16-bit samples in the host's order are the output already, read straight into it; the
    // others pass through m_bytes, FramesPerPass frames at a time.
    bool m_direct = false;
    Converter m_convert = nullptr;
    std::vector<unsigned char> m_bytes;
};

bool WavDecoder::readFormat(std::uint32_t size)
{
    if (size < 16)
    {
        fail("The format chunk is " + std::to_string(size) + " bytes long, less than 16");
        return false;
    }
    unsigned char format[40] = {};
    const std::size_t wanted = std::min<std::size_t>(size, sizeof(format));
    if (source().read(format, wanted) != wanted)
    {
        fail("The file ends inside its format chunk");
        return false;
    }
    std::uint32_t tag = read16(format);
    m_info.channelCount = read16(format + 2);
    const std::uint32_t rate = read32(format + 4);
    m_blockSize = read16(format + 12);
    const std::uint32_t bits = read16(format + 14);
    if (tag == FormatExtensible)
    {
        // cbSize, the valid bits, the channel mask, then the subformat GUID.
        if (size < 40 || read16(format + 16) < 22)
        {
            fail("The extensible format chunk is too short (" + std::to_string(size) + " bytes)");
            return false;
        }
        const std::uint32_t validBits = read16(format + 18);
        // The GUID's first fields are stored in the file's byte order, its last eight as bytes.
        const unsigned char* subtype = format + 24;
        if (read16(subtype + 2) != 0 || read16(subtype + 4) != 0 || read16(subtype + 6) != 0x0010 ||
            std::memcmp(subtype + 8, SubtypeTail, 8) != 0)
        {
            fail("Unsupported WAV extensible subformat");
            return false;
        }
        tag = read16(subtype);
        if (validBits > bits)
        {
            fail("The format chunk declares " + std::to_string(validBits) +
                 " valid bits in samples of " + std::to_string(bits));
            return false;
        }
    }
    if (tag != FormatPcm && tag != FormatFloat)
    {
        fail("Unsupported WAV encoding " + hex4(tag) + " (integer and float PCM are supported)");
        return false;
    }
    m_encoding = tag == FormatFloat ? Encoding::Float : Encoding::Integer;
    const bool supported = m_encoding == Encoding::Float
                               ? bits == 32 || bits == 64
                               : bits == 8 || bits == 16 || bits == 24 || bits == 32;
    if (!supported)
    {
        fail("Unsupported sample size of " + std::to_string(bits) + " bits in " +
             (m_encoding == Encoding::Float ? "float" : "integer") +
             " PCM (integer: 8, 16, 24, 32; float: 32, 64)");
        return false;
    }
    m_bytesPerSample = bits / 8;
    m_info.sampleRate = rate;
    const std::string refused = checkSoundInfo({1, m_info.channelCount, rate});
    if (!refused.empty())
    {
        fail(refused);
        return false;
    }
    if (m_blockSize != m_info.channelCount * m_bytesPerSample)
    {
        fail("The block size of " + std::to_string(m_blockSize) + " bytes does not match " +
             std::to_string(m_info.channelCount) + " channels of " + std::to_string(bits) +
             " bits");
        return false;
    }
    return true;
}

bool WavDecoder::readHeader()
{
    unsigned char riff[12];
    if (source().read(riff, sizeof(riff)) != sizeof(riff))
    {
        fail("The file ends inside its RIFF header");
        return false;
    }
    m_bigEndian = std::memcmp(riff, "RIFX", 4) == 0;

    bool haveFormat = false;
    for (;;)
    {
        unsigned char chunk[8];
        const std::uint64_t start = source().tell();
        const std::size_t received = source().read(chunk, sizeof(chunk));
        if (received != sizeof(chunk))
        {
            fail(haveFormat ? "The file has no data chunk" : "The file has no format chunk");
            return false;
        }
        const std::uint32_t size = read32(chunk + 4);
        const std::uint64_t body = start + 8;
        // Chunks of odd length are followed by a pad byte.
        const std::uint64_t next = body + size + (size & 1);
        if (std::memcmp(chunk, "fmt ", 4) == 0)
        {
            if (haveFormat)
            {
                fail("The file has two format chunks");
                return false;
            }
            if (!readFormat(size))
                return false;
            haveFormat = true;
        }
        else if (std::memcmp(chunk, "data", 4) == 0)
        {
            if (!haveFormat)
            {
                fail("The data chunk comes before the format chunk");
                return false;
            }
            // A last partial frame is left out, so only whole frames need to be there.
            if (body + size / m_blockSize * m_blockSize > source().size())
            {
                fail("The data chunk declares " + std::to_string(size) + " bytes, but the file " +
                     "ends " + std::to_string(source().size() - body) + " bytes after its start");
                return false;
            }
            m_dataStart = body;
            m_info.frameCount = size / m_blockSize;
            m_direct = m_encoding == Encoding::Integer && m_bytesPerSample == 2 &&
                       m_bigEndian != hostIsLittleEndian();
            if (!m_direct)
            {
                m_convert = m_bigEndian ? converterFor<true>(m_encoding, m_bytesPerSample)
                                        : converterFor<false>(m_encoding, m_bytesPerSample);
                m_bytes.resize(FramesPerPass * m_blockSize);
            }
            return source().seek(m_dataStart);
        }
        if (next > source().size())
        {
            fail(haveFormat ? "The file has no data chunk" : "The file has no format chunk");
            return false;
        }
        if (!source().seek(next))
            return false;
    }
}

std::uint64_t WavDecoder::read(std::int16_t* samples, std::uint64_t frameCount)
{
    frameCount = std::min(frameCount, m_info.frameCount - m_position);
    const std::size_t frameBytes = m_blockSize;
    std::uint64_t done = 0;
    if (m_direct)
    {
        const std::size_t wanted = static_cast<std::size_t>(frameCount) * frameBytes;
        const std::size_t received = source().read(samples, wanted);
        done = received == wanted ? frameCount : received / frameBytes;
    }
    else
    {
        const unsigned int channels = m_info.channelCount;
        while (done < frameCount)
        {
            const std::size_t frames =
                static_cast<std::size_t>(std::min<std::uint64_t>(frameCount - done, FramesPerPass));
            const std::size_t received = source().read(m_bytes.data(), frames * frameBytes);
            const std::size_t whole =
                received == frames * frameBytes ? frames : received / frameBytes;
            m_convert(m_bytes.data(), samples + done * channels, whole * channels);
            done += whole;
            if (whole != frames)
                break;
        }
    }
    m_position += done;
    return done;
}

bool WavDecoder::seek(std::uint64_t frame)
{
    if (!source().seek(m_dataStart + frame * m_blockSize))
        return false;
    m_position = frame;
    return true;
}

} // namespace

std::unique_ptr<SoundDecoder> openWavDecoder(std::unique_ptr<ByteSource> source,
                                             std::string& failure)
{
    return startDecoder(std::make_unique<WavDecoder>(std::move(source)), failure);
}

} // namespace zk::priv
