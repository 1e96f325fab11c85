/*
 * Captures sound on its own thread and hands the samples to the subclass through onProcessSamples.
 * start waits on a promise until the capture has reported how opening the device went, where an
 * empty string means success. m_recording asks the capture to end, and a joinable m_thread marks a
 * recording that has not been stopped yet. onStart and onStop run on the thread that calls start
 * and stop, onProcessSamples on the capture thread.
 */
#include <zk/SoundRecorder.hpp>

#include "AudioCapture.hpp"
#include "MixRules.hpp"
#include "SoundLimits.hpp"

#include <zk/Err.hpp>

#include <algorithm>

namespace zk
{
SoundRecorder::SoundRecorder() = default;

SoundRecorder::~SoundRecorder()
{
    // A subclass stops in its own destructor; this only ends the thread.
    m_recording.store(false);
    if (m_thread.joinable())
        m_thread.join();
}

bool SoundRecorder::isAvailable()
{
    return !priv::listCaptureDevices().empty();
}

std::vector<std::string> SoundRecorder::getAvailableDevices()
{
    return priv::listCaptureDevices();
}

std::string SoundRecorder::getDefaultDevice()
{
    return priv::getDefaultCaptureDevice();
}

bool SoundRecorder::start(unsigned int sampleRate)
{
    if (sampleRate == 0 || sampleRate > priv::MaxSampleRate)
    {
        err() << "Failed to start recording: a rate of " << sampleRate << " Hz, where 1 to "
              << priv::MaxSampleRate << " Hz can be recorded" << std::endl;
        return false;
    }
    // An earlier recording ends here, its onStop included, before onStart prepares the new one. It
    // also has to be joined: assigning to a joinable std::thread ends the program.
    stop();
    if (!onStart())
        return false;
    std::promise<std::string> opened;
    std::future<std::string> result = opened.get_future();
    // Set before the thread exists, or the capture could find it false and end at once.
    m_recording.store(true);
    // The thread works on copies, so setDevice and setChannelCount can change the members during a
    // recording; the new values count from the next start.
    const std::string device = m_device;
    const unsigned int channels = m_channelCount;
    m_thread = std::thread(
        [this, &opened, device, sampleRate, channels]
        {
            priv::runCapture(device, sampleRate, channels, m_recording, opened,
                             [this](const std::int16_t* samples, std::size_t count)
                             {
                                 return onProcessSamples(samples, count);
                             });
        });
    // The thread refers to the local promise, so start must not return before the answer is in.
    const std::string failure = result.get();
    if (!failure.empty())
    {
        m_recording.store(false);
        // Joining leaves no joinable thread, so a later stop does nothing and onStop is not called
        // for a recording that never began.
        m_thread.join();
        err() << "Failed to start recording from "
              << (device.empty() ? std::string("the default capture device") : "\"" + device + "\"")
              << ": " << failure << std::endl;
        return false;
    }
    m_sampleRate = sampleRate;
    return true;
}

void SoundRecorder::stop()
{
    if (!m_thread.joinable())
        return;
    m_recording.store(false);
    // The join comes before onStop, so no onProcessSamples call can overlap or follow it.
    m_thread.join();
    onStop();
}

unsigned int SoundRecorder::getSampleRate() const
{
    return m_sampleRate;
}

void SoundRecorder::setChannelCount(unsigned int channelCount)
{
    if (channelCount != 1 && channelCount != 2)
    {
        err() << "Failed to record " << channelCount << " channels: 1 or 2 can be recorded"
              << std::endl;
        return;
    }
    m_channelCount = channelCount;
}

unsigned int SoundRecorder::getChannelCount() const
{
    return m_channelCount;
}

bool SoundRecorder::setDevice(const std::string& name)
{
    // An empty name selects the default device and is not looked up.
    if (!name.empty())
    {
        const std::vector<std::string> names = priv::listCaptureDevices();
        if (std::find(names.begin(), names.end(), name) == names.end())
        {
            err() << "Failed to choose the capture device \"" << name
                  << "\": there is no such device" << std::endl;
            return false;
        }
    }
    m_device = name;
    return true;
}

const std::string& SoundRecorder::getDevice() const
{
    return m_device;
}

bool SoundRecorder::onStart()
{
    return true;
}

void SoundRecorder::onStop()
{
}

} // namespace zk
