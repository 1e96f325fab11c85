#pragma once

#include <zk/priv/InternalApi.hpp>

#include <memory>
#include <string>
#include <vector>

namespace zk::priv
{
class Mixer;

// The output as the mixer sees it: its rate and channel count.
struct OutputFormat
{
    unsigned int sampleRate = 0;
    unsigned int channelCount = 0;
};

// A platform's audio output: plays what the mixer renders, in 32-bit float at the device's
// own format, on a thread of its own from construction to destruction.
class AudioOutput
{
public:
    virtual ~AudioOutput() = default;
    virtual OutputFormat getFormat() const = 0;
    // The system interface it plays through ("WASAPI", "waveOut").
    virtual const char* getInterfaceName() const = 0;
};

// The platform's factory: the named output device (the default for an empty name) through the
// best interface that opens; when none does, having said why on zk::err(), a silent output.
std::unique_ptr<AudioOutput> openAudioOutput(const std::string& deviceName, Mixer& mixer);

// The names of the output devices, and the default's ("" when there is none).
std::vector<std::string> listOutputDevices();
std::string getDefaultOutputDevice();

// Every audio object holds the output from its construction to its destruction. The output opens
// at the first use while one is held (a sound given samples, a music opened, a source played,
// the format asked) and closes when the last one goes. Opening waits for the output's thread, so it
// is never done at construction: audio objects may be built where no thread can start yet, as in a
// library's statics while the library loads.
ZK_AUDIO_INTERNAL void holdOutput();
ZK_AUDIO_INTERNAL void releaseOutput();
ZK_AUDIO_INTERNAL void useOutput();

// What the library's test programs ask: whether the output is open, its format (a use: zeros
// when no object holds the output) and the interface it plays through; and a way to make WASAPI
// fail to open, so that the waveOut path runs.
ZK_AUDIO_INTERNAL bool isOutputOpen();
ZK_AUDIO_INTERNAL OutputFormat getOutputFormat();
ZK_AUDIO_INTERNAL std::string getOutputInterfaceName();
ZK_AUDIO_INTERNAL void setWasapiRefused(bool refused);
bool isWasapiRefused();

// The chosen output device ("" for the default) and choosing another, which moves an open
// output there at once.
std::string getChosenOutputDevice();
bool chooseOutputDevice(const std::string& name);

} // namespace zk::priv
