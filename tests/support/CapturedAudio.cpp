/*
 * Pulls a WAV file into memory in one read, walks its chunks for the format and the sample bytes,
 * and hands the samples out as typed copies. load() fills the members from which the frame and
 * sample queries work, so before a successful load those queries give zero or an empty vector. The
 * paths come from environment variables, looked up anew at each call.
 */
#include "support/CapturedAudio.hpp"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace
{

// A Linux path from the environment as Wine reaches it, through its Z: drive.
std::string winePathFromEnvironment(const char* name)
{
    const char* path = std::getenv(name);
    // A variable set to nothing counts the same as one that is not set.
    if (path == nullptr || *path == '\0')
        return {};
    // "/tmp/a.wav" becomes "Z:/tmp/a.wav"; a path without the leading slash is passed on as it
    // stands.
    return path[0] == '/' ? std::string("Z:") + path : std::string(path);
}

bool readFile(const std::string& path, std::vector<unsigned char>& bytes)
{
    // Text mode on Windows would turn CR LF pairs into LF and so corrupt the samples.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return true;
}

std::uint32_t little32(const unsigned char* bytes)
{
    // The top byte is cast before its shift, since a byte of 0x80 or more would otherwise land in
    // the sign bit of an int. The bytes 44 AC 00 00 give 0xAC44, which is 44100.
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

std::uint16_t little16(const unsigned char* bytes)
{
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

} // namespace

std::string CapturedAudio::capturePath()
{
    return winePathFromEnvironment("ZK_AUDIO_CAPTURE");
}

std::string CapturedAudio::recordedSignalPath()
{
    return winePathFromEnvironment("ZK_AUDIO_RECORD");
}

std::string CapturedAudio::monitorPath()
{
    return winePathFromEnvironment("ZK_AUDIO_MONITOR");
}

bool CapturedAudio::isPaced()
{
    const char* paced = std::getenv("ZK_AUDIO_PACED");
    return paced != nullptr && std::strcmp(paced, "1") == 0;
}

bool CapturedAudio::loadCapture()
{
    return load(capturePath());
}

bool CapturedAudio::load(const std::string& path)
{
    // Results of an earlier load go first, so that a failed one leaves no old samples behind.
    m_data.clear();
    m_channelCount = m_sampleRate = m_bitsPerSample = 0;
    m_error.clear();
    std::vector<unsigned char> file;
    if (path.empty() || !readFile(path, file))
    {
        m_error = "no capture file at \"" + path + "\" (is the test run by tools/audio-sink.sh?)";
        return false;
    }
    // The size is tested first because the comparisons read up to byte 11.
    if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 ||
        std::memcmp(file.data() + 8, "WAVE", 4) != 0)
    {
        m_error = "\"" + path + "\" is not a WAV file";
        return false;
    }
    // Stays zero until a format chunk is read, which is how the data branch knows whether one came
    // before it.
    std::size_t blockAlign = 0;
    std::size_t position = 12;
    while (position + 8 <= file.size())
    {
        const unsigned char* chunk = file.data() + position;
        const std::size_t size = little32(chunk + 4);
        const std::size_t body = position + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16 && body + 16 <= file.size())
        {
            m_channelCount = little16(file.data() + body + 2);
            m_sampleRate = little32(file.data() + body + 4);
            blockAlign = little16(file.data() + body + 12);
            m_bitsPerSample = little16(file.data() + body + 14);
        }
        else if (std::memcmp(chunk, "data", 4) == 0)
        {
            if (blockAlign == 0)
                break;
            // The loop condition keeps `body` within the file, so this cannot wrap below zero.
            std::size_t available = file.size() - body;
            if (size != 0 && size <= available)
                available = size;
            // Drops a frame cut short at the end: with 4-byte frames, 10 available bytes become 8.
            available -= available % blockAlign;
            m_data.assign(file.begin() + static_cast<std::ptrdiff_t>(body),
                          file.begin() + static_cast<std::ptrdiff_t>(body + available));
            return true;
        }
        // Chunks are padded to an even length: a body of 5 bytes is followed by one pad byte, so
        // the next header lies 6 bytes after the start of this body.
        position = body + size + (size & 1);
    }
    m_error = "\"" + path + "\" has no format and data chunks";
    // A format chunk may have been read before the search failed.
    m_channelCount = m_sampleRate = m_bitsPerSample = 0;
    return false;
}

std::size_t CapturedAudio::frameCount() const
{
    // Two channels of 16 bits make frames of 4 bytes. With nothing loaded this is 0, which must
    // not reach the division.
    const std::size_t frameBytes = std::size_t{m_channelCount} * (m_bitsPerSample / 8);
    return frameBytes == 0 ? 0 : m_data.size() / frameBytes;
}

std::vector<std::int16_t> CapturedAudio::int16Samples() const
{
    std::vector<std::int16_t> samples;
    if (m_bitsPerSample != 16)
        return samples;
    samples.resize(m_data.size() / 2);
    // Copies the bytes as they lie, which fits because the file and Windows are both
    // little-endian.
    std::memcpy(samples.data(), m_data.data(), samples.size() * 2);
    return samples;
}

std::vector<float> CapturedAudio::floatSamples() const
{
    std::vector<float> samples;
    if (m_bitsPerSample != 32)
        return samples;
    samples.resize(m_data.size() / 4);
    std::memcpy(samples.data(), m_data.data(), samples.size() * 4);
    return samples;
}

std::size_t CapturedAudio::firstSoundFrame() const
{
    const std::size_t frameBytes = std::size_t{m_channelCount} * (m_bitsPerSample / 8);
    for (std::size_t byte = 0; byte < m_data.size(); ++byte)
    {
        // Works on bytes, not samples: with 4-byte frames, a first non-zero byte at index 9 gives
        // frame 2.
        if (m_data[byte] != 0)
            return byte / frameBytes;
    }
    return frameCount();
}

std::vector<std::int16_t> readRawInt16(const std::string& path)
{
    std::vector<unsigned char> bytes;
    std::vector<std::int16_t> samples;
    if (!readFile(path, bytes))
        return samples;
    // An odd last byte is left out.
    samples.resize(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}
