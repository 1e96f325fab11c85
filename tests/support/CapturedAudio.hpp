#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What a test program played, as tools/audio-sink.sh captures it: the WAV file that ALSA's
// file plugin writes, holding the samples in the very format the program played them in,
// interleaved frame by frame. The file's format tag says integer PCM even for float samples,
// so the reader says how it takes 32-bit samples. The file starts anew each time the device
// is opened: read it once the program has closed its output.
class CapturedAudio
{
public:
    // The capture file tools/audio-sink.sh names (ZK_AUDIO_CAPTURE) as Wine reaches it, "Z:"
    // before the Linux path; empty when the program does not run under the script.
    static std::string capturePath();

    // The raw signal (16-bit little-endian, interleaved, unless the test asked for another
    // form) that the script feeds to the capture device over and over (ZK_AUDIO_RECORD), as
    // Wine reaches it; empty when the program records nothing.
    static std::string recordedSignalPath();

    // The paced sink's monitor as tools/audio-sink.sh --paced records it (ZK_AUDIO_MONITOR):
    // raw 16-bit little-endian stereo at the sink's rate, growing as the sink takes samples, as
    // Wine reaches it; empty without the paced sink.
    static std::string monitorPath();

    // Whether the output plays in real time through the paced sink (ZK_AUDIO_PACED).
    static bool isPaced();

    // Reads a WAV file as the plugin writes it; a data size the plugin has not written yet
    // (the device still open) is taken to be the rest of the file. False, with the reason in
    // error(), when the file is missing or no such WAV file.
    bool load(const std::string& path);

    // load(capturePath()).
    bool loadCapture();

    unsigned channelCount() const { return m_channelCount; }
    unsigned sampleRate() const { return m_sampleRate; }
    unsigned bitsPerSample() const { return m_bitsPerSample; }
    std::size_t frameCount() const;
    const std::string& error() const { return m_error; }

    // The samples as 16-bit integers; empty unless the file holds 16-bit samples.
    std::vector<std::int16_t> int16Samples() const;

    // The samples of a float stream, 32 bits each whatever the header's format tag says;
    // empty unless the file holds 32-bit samples.
    std::vector<float> floatSamples() const;

    // The first frame with a sample that is not all zero bits, or frameCount() if none is.
    std::size_t firstSoundFrame() const;

private:
    std::vector<unsigned char> m_data;
    unsigned m_channelCount = 0;
    unsigned m_sampleRate = 0;
    unsigned m_bitsPerSample = 0;
    std::string m_error;
};

// The 16-bit little-endian samples of a raw file (such as the recorded signal); empty when it
// cannot be read.
std::vector<std::int16_t> readRawInt16(const std::string& path);
