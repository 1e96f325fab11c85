// 16-bit PCM WAV files: the plain format for mono and stereo, WAVE_FORMAT_EXTENSIBLE with the
// standard channel mask of the count for more channels.
#include "codecs/SoundEncoders.hpp"

#include <algorithm>
#include <vector>

namespace zk::priv
{
namespace
{

void put16(std::vector<unsigned char>& bytes, std::uint32_t value)
{
    bytes.push_back(static_cast<unsigned char>(value & 0xFF));
    bytes.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
}

void put32(std::vector<unsigned char>& bytes, std::uint32_t value)
{
    put16(bytes, value & 0xFFFF);
    put16(bytes, value >> 16);
}

void putText(std::vector<unsigned char>& bytes, const char* text)
{
    bytes.insert(bytes.end(), text, text + 4);
}

// The speakers of the standard layout of each channel count, 1 to 8.
const std::uint32_t ChannelMasks[8] = {0x4, 0x3, 0x7, 0x33, 0x37, 0x3F, 0x70F, 0x63F};

// The GUID tail of the integer PCM subformat, after its tag.
const unsigned char PcmSubtype[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                      0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

} // namespace

std::string writeWav(std::FILE* file, const EncodeSource& sound)
{
    const std::uint32_t blockSize = 2 * sound.channelCount;
    const std::uint64_t dataSize = sound.frameCount * blockSize;
    const bool extensible = sound.channelCount > 2;
    const std::uint32_t formatSize = extensible ? 40 : 16;
    // RIFF counts its size in 32 bits: the header, the format chunk, the data chunk's header.
    if (dataSize > 0xFFFFFFFFu - (4 + 8 + formatSize + 8))
        return "The sound is too long for a WAV file (more than 4 GiB of samples)";

    std::vector<unsigned char> header;
    putText(header, "RIFF");
    put32(header, static_cast<std::uint32_t>(4 + 8 + formatSize + 8 + dataSize));
    putText(header, "WAVE");
    putText(header, "fmt ");
    put32(header, formatSize);
    put16(header, extensible ? 0xFFFE : 0x0001);
    put16(header, sound.channelCount);
    put32(header, sound.sampleRate);
    put32(header, sound.sampleRate * blockSize);
    put16(header, blockSize);
    put16(header, 16);
    if (extensible)
    {
        put16(header, 22);
        put16(header, 16);
        put32(header, ChannelMasks[sound.channelCount - 1]);
        put16(header, 0x0001);
        header.insert(header.end(), PcmSubtype, PcmSubtype + sizeof(PcmSubtype));
    }
    putText(header, "data");
    put32(header, static_cast<std::uint32_t>(dataSize));
    if (std::fwrite(header.data(), 1, header.size(), file) != header.size())
        return "Failed to write the WAV header";

    // Little-endian samples, a block of them at a time.
    std::vector<unsigned char> block;
    const std::uint64_t sampleCount = sound.frameCount * sound.channelCount;
    const std::uint64_t step = 1 << 16;
    for (std::uint64_t start = 0; start < sampleCount; start += step)
    {
        const std::uint64_t end = std::min(sampleCount, start + step);
        block.clear();
        for (std::uint64_t i = start; i < end; ++i)
            put16(block, static_cast<std::uint16_t>(sound.samples[i]));
        if (std::fwrite(block.data(), 1, block.size(), file) != block.size())
            return "Failed to write the WAV samples";
    }
    return {};
}

} // namespace zk::priv
