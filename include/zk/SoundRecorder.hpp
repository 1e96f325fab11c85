#pragma once

#include <zk/Config.hpp>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace zk
{

/// Records from a capture device (the default one, or one chosen by name) through WASAPI, and
/// hands the 16-bit interleaved samples to onProcessSamples() on a thread of the recorder's
/// own, a few milliseconds at a time.
///
/// A subclass's destructor must call stop(): the thread calls onProcessSamples() until then.
class ZK_AUDIO_API SoundRecorder
{
public:
    /// Stops recording.
    virtual ~SoundRecorder();

    SoundRecorder(const SoundRecorder&) = delete;
    SoundRecorder& operator=(const SoundRecorder&) = delete;

    /// Whether the system has a capture device to record from.
    /// \return True when recording can start.
    static bool isAvailable();

    /// The names of the active capture devices, as the system shows them to the user.
    /// \return The names; empty when there is none.
    static std::vector<std::string> getAvailableDevices();

    /// The name of the system's default capture device.
    /// \return The name; empty when there is none.
    static std::string getDefaultDevice();

    /// Starts recording at that rate and the channel count set, stopping first if recording;
    /// false, said on zk::err() with the reason, when the device cannot record so or
    /// onStart() says no.
    /// \param sampleRate The frames per second, 1 Hz to 384 kHz.
    /// \return True when recording started.
    bool start(unsigned int sampleRate = 44100);

    /// Stops recording, once the thread has handed over what it captured; then onStop().
    void stop();

    /// The rate recorded at, as started.
    /// \return The sample rate; 0 before the first start.
    unsigned int getSampleRate() const;

    /// Sets the channels to record, 1 (the default) or 2; taken at the next start.
    /// \param channelCount The channel count.
    void setChannelCount(unsigned int channelCount);

    /// The channels recorded.
    /// \return The channel count.
    unsigned int getChannelCount() const;

    /// Records from the named device from the next start on; an empty name is the default.
    /// False, said on zk::err(), for a name that no active capture device has.
    /// \param name The device's name, as getAvailableDevices() gives it.
    /// \return True when the device is chosen.
    bool setDevice(const std::string& name);

    /// The chosen device's name; empty for the default.
    /// \return The name.
    const std::string& getDevice() const;

protected:
    /// A recorder of one channel on the default device.
    SoundRecorder();

    /// Called on start(), on the caller's thread, before recording begins.
    /// \return False to refuse to start.
    virtual bool onStart();

    /// Takes captured samples, on the recorder's thread.
    /// \param samples The interleaved samples.
    /// \param sampleCount How many samples (frames x channels) there are.
    /// \return False to stop recording.
    virtual bool onProcessSamples(const std::int16_t* samples, std::size_t sampleCount) = 0;

    /// Called when recording stops, on the thread that called stop().
    virtual void onStop();

private:
    void record(void* session);

    std::thread m_thread;
    std::atomic<bool> m_recording{false};
    unsigned int m_sampleRate = 0;
    unsigned int m_channelCount = 1;
    std::string m_device;
};

} // namespace zk
