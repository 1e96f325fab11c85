/*
 * Keeps the process's one audio output behind a mutex and a count of holders. Taking a hold only
 * counts; the output opens on a use made while the count is above zero, and the last release
 * closes it. Each hold must be paired with one release, or the count no longer tells when to
 * close. The shared mixer feeds whatever output is open, and the chosen device name is kept for
 * the next opening.
 */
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
    std::atomic<bool> open{false}; // output is set, for uses that find it so without the lock
    std::string deviceName;
};

// Made on first use and never destroyed, so that sources kept in statics can go at any time.
OutputState& outputState()
{
    static OutputState& state = *new OutputState;
    return state;
}

std::atomic<bool> wasapiRefused{false};

void openIfHeld(OutputState& state)
{
    // Call it with state.mutex held, since the test and the opening must not be split between two
    // threads.
    if (state.users > 0 && !state.output)
    {
        state.output = openAudioOutput(state.deviceName, mixer());
        state.open.store(true);
    }
}

} // namespace

void holdOutput()
{
    OutputState& state = outputState();
    std::lock_guard<std::mutex> lock(state.mutex);
    ++state.users;
}

void releaseOutput()
{
    // Declared before the lock, so it is destroyed after the mutex is released: the output's
    // destructor, which ends its thread, runs here without the mutex.
    std::unique_ptr<AudioOutput> closing;
    OutputState& state = outputState();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (--state.users == 0)
    {
        closing = std::move(state.output);
        state.open.store(false);
    }
}

void useOutput()
{
    OutputState& state = outputState();
    if (state.open.load())
        return;
    std::lock_guard<std::mutex> lock(state.mutex);
    openIfHeld(state);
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
    openIfHeld(state);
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
        // The old output closes before the new one opens, so two output threads do not render from
        // the mixer at once. `open` stays true, as openAudioOutput falls back on a silent output.
        state.output.reset();
        state.output = openAudioOutput(state.deviceName, mixer());
    }
    return true;
}

} // namespace zk::priv
