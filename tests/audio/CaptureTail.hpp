#pragma once

#include "support/CapturedAudio.hpp"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Follows the capture file of tools/audio-sink.sh while the device plays: what ALSA's file
// plugin has written of the output so far, read as it grows. The plugin writes a frame once
// the frames a device buffer after it are written, and the device takes those only once the
// paced PulseAudio sink has taken that frame: a frame in the file has been handed to the sink.
class CaptureTail
{
public:
    ~CaptureTail()
    {
        if (m_file != INVALID_HANDLE_VALUE)
            CloseHandle(m_file);
    }

    // Opens the file ("Z:" + its Linux path) and reads its header; false with the reason in
    // error() when it is missing or not yet a WAV file.
    bool open(const std::string& path)
    {
        m_file = openShared(path);
        if (m_file == INVALID_HANDLE_VALUE)
            return failed("the capture file " + path + " cannot be opened");
        unsigned char header[256] = {};
        DWORD got = 0;
        if (!ReadFile(m_file, header, sizeof(header), &got, nullptr) || got < 44)
            return failed("the capture file " + path + " has no WAV header yet");
        for (std::size_t at = 12; at + 8 <= got;)
        {
            const std::uint32_t size = little32(header + at + 4);
            if (std::string(reinterpret_cast<const char*>(header + at), 4) == "fmt " &&
                at + 24 <= got)
                m_bytesPerSecond = little32(header + at + 16);
            if (std::string(reinterpret_cast<const char*>(header + at), 4) == "data")
            {
                m_dataStart = at + 8;
                break;
            }
            at += 8 + size + (size & 1);
        }
        if (m_dataStart == 0 || m_bytesPerSecond == 0)
            return failed("the capture file " + path + " has no format or data chunk");
        m_position = m_dataStart;
        return true;
    }

    // Opens a file of raw samples with no header, at that many bytes a second.
    bool openRaw(const std::string& path, std::uint32_t bytesPerSecond)
    {
        m_file = openShared(path);
        if (m_file == INVALID_HANDLE_VALUE)
            return failed("the recording " + path + " cannot be opened");
        m_bytesPerSecond = bytesPerSecond;
        return true;
    }

    const std::string& error() const { return m_error; }
    std::uint32_t bytesPerSecond() const { return m_bytesPerSecond; }

    // Passes over everything written so far.
    void skipToEnd()
    {
        LARGE_INTEGER size{};
        if (GetFileSizeEx(m_file, &size) && static_cast<std::uint64_t>(size.QuadPart) > m_position)
            m_position = static_cast<std::uint64_t>(size.QuadPart);
        m_silentBytes = 0;
    }

    // Reads what has been written since; true when it holds a byte of sound.
    bool readSound()
    {
        bool sound = false;
        read(
            [&](const unsigned char* bytes, std::size_t count)
            {
                for (std::size_t i = 0; i < count && !sound; ++i)
                    sound = bytes[i] != 0;
            });
        return sound;
    }

    // Reads what has been written since; true once the file ends in that many seconds of
    // silence.
    bool readSilence(double seconds)
    {
        read(
            [&](const unsigned char* bytes, std::size_t count)
            {
                for (std::size_t i = 0; i < count; ++i)
                    m_silentBytes = bytes[i] == 0 ? m_silentBytes + 1 : 0;
            });
        return static_cast<double>(m_silentBytes) >= seconds * m_bytesPerSecond;
    }

private:
    static HANDLE openShared(const std::string& path)
    {
        const std::wstring wide(path.begin(), path.end());
        return CreateFileW(wide.c_str(), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    }

    static std::uint32_t little32(const unsigned char* bytes)
    {
        return bytes[0] | bytes[1] << 8 | bytes[2] << 16 |
               static_cast<std::uint32_t>(bytes[3]) << 24;
    }

    bool failed(std::string reason)
    {
        m_error = std::move(reason);
        return false;
    }

    template <typename Take> void read(Take take)
    {
        LARGE_INTEGER at{};
        at.QuadPart = static_cast<LONGLONG>(m_position);
        if (!SetFilePointerEx(m_file, at, nullptr, FILE_BEGIN))
            return;
        DWORD got = 0;
        while (ReadFile(m_file, m_buffer, sizeof(m_buffer), &got, nullptr) && got > 0)
        {
            take(m_buffer, got);
            m_position += got;
        }
    }

    HANDLE m_file = INVALID_HANDLE_VALUE;
    std::uint64_t m_dataStart = 0;
    std::uint64_t m_position = 0;
    std::uint32_t m_bytesPerSecond = 0;
    std::uint64_t m_silentBytes = 0;
    unsigned char m_buffer[65536] = {};
    std::string m_error;
};

// Whether the program plays into the paced sink of tools/audio-sink.sh --paced; when not, says
// so on the error stream in the program's name.
inline bool playsIntoPacedSink(const char* program)
{
    if (CapturedAudio::isPaced() && !CapturedAudio::capturePath().empty())
        return true;
    std::fprintf(stderr,
                 "%s: it needs the paced sink: run it through tools/audio-sink.sh --paced, as "
                 "./zk bench does\n",
                 program);
    return false;
}
