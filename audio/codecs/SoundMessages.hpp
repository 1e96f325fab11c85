#pragma once

// The library's sentences about sound files, and the reasons more than one decoder gives. Each
// decoder's own reasons (a damaged header, an encoding it does not read) are written beside the
// check that finds them, in the same style: a capitalised sentence without a full stop.

#include "SoundLimits.hpp"

#include <cstdint>
#include <string>

namespace zk::priv::soundMessages
{

// The sentence for a failure of one operation on a sound file: `subject` is "sound file
// \"name\"", "sound file from memory" or "sound file from stream".
inline std::string failed(const char* operation, const std::string& subject,
                          const std::string& reason)
{
    return std::string("Failed to ") + operation + " " + subject + ". Reason: " + reason;
}

inline std::string fileSubject(const std::string& filename)
{
    return "sound file \"" + filename + "\"";
}

inline const char* memorySubject()
{
    return "sound file from memory";
}

inline const char* streamSubject()
{
    return "sound file from stream";
}

inline const char* noMemoryData()
{
    return "Failed to load sound file from memory, no data provided";
}

inline const char* unknownFormat()
{
    return "Unknown audio format (supported: WAV, FLAC, Ogg Vorbis, Ogg FLAC, Opus, MP3)";
}

inline const char* noMp3Support()
{
    return "MP3 file, but this build of the library has no MP3 support (ZK_AUDIO_MP3 is off)";
}

inline const char* noFrames()
{
    return "The file holds no samples";
}

inline std::string channelCount(unsigned int count)
{
    return "Unsupported channel count " + std::to_string(count) + " (1 to 8 are supported)";
}

inline std::string sampleRate(std::uint64_t rate)
{
    return "Unsupported sample rate " + std::to_string(rate) + " Hz (1 to " +
           std::to_string(MaxSampleRate) + " are supported)";
}

inline std::string sampleLimit(std::uint64_t samples, std::uint64_t limit)
{
    return "The file declares " + std::to_string(samples) + " samples, more than the limit of " +
           std::to_string(limit);
}

inline std::string endedEarly(std::uint64_t frames, std::uint64_t total)
{
    return "The data ends after " + std::to_string(frames) + " of its " + std::to_string(total) +
           " frames";
}

inline const char* outOfMemory()
{
    return "Out of memory";
}

inline const char* unknownExtension()
{
    return "Unknown file extension (supported: wav, flac, ogg)";
}

inline const char* emptySound()
{
    return "The sound is empty";
}

inline std::string openForReading(const char* systemReason)
{
    return std::string("Unable to open file (") + systemReason + ")";
}

inline std::string openForWriting(const char* systemReason)
{
    return std::string("Failed to open the file for writing (") + systemReason + ")";
}

inline std::string writeFailed(const char* systemReason)
{
    return std::string("Failed to write the file (") + systemReason + ")";
}

} // namespace zk::priv::soundMessages
