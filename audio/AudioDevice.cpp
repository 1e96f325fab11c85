#include "AudioDevice.hpp"

#include "Mixer.hpp"

#include <zk/Err.hpp>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace zk::priv
{
namespace
{

struct OutputState
{
    std::mutex mutex;
    unsigned int users = 0;
    std::unique_ptr<AudioOutput> output;
    std::string deviceName;
};

// Made on first use and never destroyed, so that sources kept in statics can go at any time.
OutputState& outputState()
{
    static OutputState& state = *new OutputState;
    return state;
}

std::atomic<bool> wasapiRefused{false};

} // namespace

void holdOutput()
{
    OutputState& state = outputState();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.users++ == 0)
        state.output = openAudioOutput(state.deviceName, mixer());
}

void releaseOutput()
{
    std::unique_ptr<AudioOutput> closing;
    OutputState& state = outputState();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (--state.users == 0)
        closing = std::move(state.output);
}

bool isOutputOpen()
{
    OutputState& state = outputState();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.output != nullptr;
}

OutputFormat getOutputFormat()
{
    OutputState& state = outputState();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.output ? state.output->getFormat() : OutputFormat();
}

std::string getOutputInterfaceName()
{
    OutputState& state = outputState();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.output ? state.output->getInterfaceName() : "";
}

void setWasapiRefused(bool refused)
{
    wasapiRefused.store(refused);
}

bool isWasapiRefused()
{
    return wasapiRefused.load();
}

std::string getChosenOutputDevice()
{
    OutputState& state = outputState();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.deviceName;
}

bool chooseOutputDevice(const std::string& name)
{
    if (!name.empty())
    {
        const std::vector<std::string> names = listOutputDevices();
        if (std::find(names.begin(), names.end(), name) == names.end())
        {
            err() << "Failed to choose the audio output device \"" << name
                  << "\": there is no such device" << std::endl;
            return false;
        }
    }
    OutputState& state = outputState();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.deviceName = name;
    if (state.output)
    {
        state.output.reset();
        state.output = openAudioOutput(state.deviceName, mixer());
    }
    return true;
}

} // namespace zk::priv
