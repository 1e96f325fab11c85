/*
 * Plays the mixer through shared-mode WASAPI from a thread that the output owns. The constructor
 * starts run and waits until the first device has opened or failed. After that the thread wakes on
 * an event, lets the Session mix into the device's buffer, and reopens on the default device when
 * feeding fails or DeviceWatcher asks for it. Other threads steer it only through atomic flags and
 * the wake event. The destructor sets the stop flag, wakes the thread and joins it before closing
 * the event handles.
 */
#include "win32/WasapiOutput.hpp"

#include "Mixer.hpp"
#include "OutputQueue.hpp"
#include "win32/CoreAudio.hpp"

#include <vector>

namespace zk::priv
{
namespace
{

// The device's buffer holds 20 ms or more, of which OutputQueue decides how much is kept filled.
constexpr REFERENCE_TIME OutputBufferDuration = 200000;

// Tells the output when the default render device changes or its device goes away. The system
// calls it on a thread of its own, where nothing but the flag may be done.
class DeviceWatcher : public IMMNotificationClient
{
public:
    explicit DeviceWatcher(WasapiOutput& output, bool followsDefault)
        : m_output(output), m_followsDefault(followsDefault)
    {
    }

    void setDeviceId(std::wstring id) { m_deviceId = std::move(id); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        if (IsEqualIID(iid, IidIUnknown) || IsEqualIID(iid, IidIMMNotificationClient))
        {
            *object = static_cast<IMMNotificationClient*>(this);
            // The pointer handed out counts as a reference of its own, which the receiver later
            // releases.
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    // Reaching zero deletes nothing: the watcher lives on the stack of run, which unregisters it
    // before leaving.
    ULONG STDMETHODCALLTYPE Release() override { return --m_references; }

    HRESULT STDMETHODCALLTYPE OnDefaultDeviceChanged(EDataFlow flow, ERole role, LPCWSTR) override
    {
        // The system reports a change for each direction and role. Only the role that findDevice
        // opens matters, and only when no device was asked for by name.
        if (flow == eRender && role == eConsole && m_followsDefault)
            m_output.requestDefaultDevice();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnDeviceStateChanged(LPCWSTR id, DWORD state) override
    {
        // Any state but active, such as disabled or unplugged, means this device can no longer
        // play. The null check comes first because comparing a wstring with a null pointer is
        // undefined.
        if (state != DEVICE_STATE_ACTIVE && id != nullptr && m_deviceId == id)
            m_output.requestDefaultDevice();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnDeviceRemoved(LPCWSTR id) override
    {
        if (id != nullptr && m_deviceId == id)
            m_output.requestDefaultDevice();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnDeviceAdded(LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnPropertyValueChanged(LPCWSTR, const PROPERTYKEY) override
    {
        return S_OK;
    }

private:
    WasapiOutput& m_output;
    bool m_followsDefault;
    std::wstring m_deviceId; // written before registering, read by the system's thread
    std::atomic<ULONG> m_references{1};
};

} // namespace

// One opened device: its client and render service, fed from the thread.
class WasapiOutput::Session
{
public:
    // Can be called again after close, which is how run changes devices. On failure it returns
    // false with the reason, and may leave m_client set until close or the next open releases it.
    bool open(IMMDeviceEnumerator& enumerator, const std::string& name, HANDLE wake,
              std::string& failure)
    {
        ComRef<IMMDevice> device;
        if (!findDevice(enumerator, eRender, name, device, failure))
            return false;
        wchar_t* id = nullptr;
        if (SUCCEEDED(device->GetId(&id)) && id != nullptr)
        {
            // The id is copied because the system allocated it and the caller has to free it.
            m_deviceId = id;
            CoTaskMemFree(id);
        }
        HRESULT result = device->Activate(IidIAudioClient, CLSCTX_ALL, nullptr,
                                          reinterpret_cast<void**>(m_client.out()));
        if (FAILED(result))
            return fail(failure, "the device cannot be activated", result);
        WAVEFORMATEX* mix = nullptr;
        result = m_client->GetMixFormat(&mix);
        if (FAILED(result))
            return fail(failure, "the device has no mix format", result);
        // Copies what it needs from the mix format, so that one can be freed right after. Keeping
        // its rate and channels means shared mode is asked for no rate conversion.
        WAVEFORMATEXTENSIBLE format = makeFloatFormat(*mix);
        CoTaskMemFree(mix);
        result = m_client->Initialize(AUDCLNT_SHAREMODE_SHARED, AUDCLNT_STREAMFLAGS_EVENTCALLBACK,
                                      OutputBufferDuration, 0, &format.Format, nullptr);
        if (FAILED(result))
            return fail(failure, "the device refuses 32-bit float samples", result);
        if (FAILED(result = m_client->SetEventHandle(wake)) ||
            FAILED(result = m_client->GetBufferSize(&m_bufferFrames)) ||
            FAILED(result = m_client->GetService(IidIAudioRenderClient,
                                                 reinterpret_cast<void**>(m_render.out()))))
            return fail(failure, "the device cannot be fed", result);
        m_channelCount = format.Format.nChannels;
        m_sampleRate = format.Format.nSamplesPerSec;
        // Periods are counted in units of 100 ns: 10 ms is 100000, and at 48000 Hz 100000 * 48000
        // / 10000000 gives 480 frames. If the period is not known, the queue is given 0.
        REFERENCE_TIME period = 0;
        if (FAILED(m_client->GetDevicePeriod(&period, nullptr)) || period < 0)
            period = 0;
        m_queue =
            OutputQueue(static_cast<UINT32>(period * m_sampleRate / 10000000), m_bufferFrames);
        return true;
    }

    bool start() { return SUCCEEDED(m_client->Start()); }

    // Mixes what the queue asks for; false when the device has gone.
    bool feed(Mixer& mixer)
    {
        // The padding is the number of frames written but not yet played, from which the queue
        // works out how many to add.
        UINT32 padding = 0;
        if (FAILED(m_client->GetCurrentPadding(&padding)))
            return false;
        const UINT32 frames = m_queue.framesToMix(padding);
        if (frames == 0)
            return true;
        BYTE* data = nullptr;
        if (FAILED(m_render->GetBuffer(frames, &data)))
            return false;
        // The cast holds because the stream was opened with makeFloatFormat, whose samples are
        // 32-bit floats.
        mixer.render(reinterpret_cast<float*>(data), frames, m_channelCount, m_sampleRate);
        return SUCCEEDED(m_render->ReleaseBuffer(frames, 0));
    }

    // Gives what was mixed the time to leave the device's buffer, 200 ms at most.
    void drain(HANDLE wake)
    {
        UINT32 padding = 0;
        // Ends early once the buffer is empty or the device fails. No new frames are written here,
        // so the padding can only fall.
        for (int i = 0; i < 20 && SUCCEEDED(m_client->GetCurrentPadding(&padding)) && padding > 0;
             ++i)
            WaitForSingleObject(wake, 10);
        WaitForSingleObject(wake, 10);
    }

    void close()
    {
        // The client is null before the first open and after an earlier close, so closing twice
        // does no harm. The destructor relies on this after run has closed the session.
        if (m_client)
            m_client->Stop();
        m_render.reset();
        m_client.reset();
    }

    ~Session() { close(); }

    unsigned int channelCount() const { return m_channelCount; }
    unsigned int sampleRate() const { return m_sampleRate; }
    const std::wstring& deviceId() const { return m_deviceId; }

private:
    static bool fail(std::string& failure, const char* what, HRESULT result)
    {
        failure = std::string(what) + ": " + describeResult(result);
        return false;
    }

    ComRef<IAudioClient> m_client;
    ComRef<IAudioRenderClient> m_render;
    UINT32 m_bufferFrames = 0;
    // Holds no real sizes until open replaces it with the device's period and buffer length.
    OutputQueue m_queue{0, 0};
    unsigned int m_channelCount = 0;
    unsigned int m_sampleRate = 0;
    std::wstring m_deviceId;
};

// The wake event resets itself after each wait, while the started event stays set once the thread
// has signalled it.
WasapiOutput::WasapiOutput(const std::string& deviceName, Mixer& mixer)
    : m_mixer(mixer), m_deviceName(deviceName),
      m_wake(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      m_started(CreateEventW(nullptr, TRUE, FALSE, nullptr))
{
    if (m_wake == nullptr || m_started == nullptr)
    {
        m_failure = "no event could be made";
        return;
    }
    m_thread = std::thread(&WasapiOutput::run, this);
    // The thread writes m_open and m_failure before it signals, so both can be read after this
    // wait. A thread that failed to open is already returning and is joined here.
    WaitForSingleObject(m_started, INFINITE);
    if (!m_open)
        m_thread.join();
}

WasapiOutput::~WasapiOutput()
{
    // The flag is set before the event, so the woken thread finds it. The handles are closed only
    // after the join, because the thread waits on them until its end.
    m_stop.store(true);
    if (m_thread.joinable())
    {
        SetEvent(m_wake);
        m_thread.join();
    }
    if (m_wake != nullptr)
        CloseHandle(m_wake);
    if (m_started != nullptr)
        CloseHandle(m_started);
}

OutputFormat WasapiOutput::getFormat() const
{
    return OutputFormat{m_sampleRate.load(), m_channelCount.load()};
}

// Runs on the system's notification thread, so it only leaves a request and wakes the playback
// thread, which does the reopening.
void WasapiOutput::requestDefaultDevice()
{
    m_moveToDefault.store(true);
    SetEvent(m_wake);
}

void WasapiOutput::run()
{
    const ComScope com;
    const MmcssScope scheduling;
    ComRef<IMMDeviceEnumerator> enumerator;
    HRESULT result =
        CoCreateInstance(ClsidMMDeviceEnumerator, nullptr, CLSCTX_ALL, IidIMMDeviceEnumerator,
                         reinterpret_cast<void**>(enumerator.out()));
    // Declared after the COM scope and the enumerator, so its interfaces are released while COM is
    // still running.
    Session session;
    if (FAILED(result))
        m_failure = "no device enumerator: " + describeResult(result);
    else if (session.open(*enumerator.get(), m_deviceName, m_wake, m_failure))
        m_open = session.start();
    if (m_open)
    {
        m_sampleRate.store(session.sampleRate());
        m_channelCount.store(session.channelCount());
    }
    else if (m_failure.empty())
        m_failure = "the device does not start";
    SetEvent(m_started);
    if (!m_open)
        return;

    // An empty name means that the output was asked to play on the default device and should
    // follow it.
    DeviceWatcher watcher(*this, m_deviceName.empty());
    watcher.setDeviceId(session.deviceId());
    const bool watching = SUCCEEDED(enumerator->RegisterEndpointNotificationCallback(&watcher));

    // Reasons from later reopenings go here, because other threads may read m_failure once the
    // constructor has returned.
    std::string failure;
    bool playing = true;
    while (!m_stop.load())
    {
        // The device signals when it wants more. The limit of 100 ms keeps the loop turning when
        // there is no device left to signal, and so paces the attempts to reopen.
        WaitForSingleObject(m_wake, 100);
        if (m_stop.load())
            break;
        // The exchange clears the request before reopening, so one that arrives meanwhile is kept
        // for the next turn. While nothing plays, each turn tries again.
        if (m_moveToDefault.exchange(false) || !playing)
        {
            // Only when the device changes: reopening talks to the system.
            session.close();
            // The empty name selects the default device, even if the output was first opened on a
            // named one.
            playing = session.open(*enumerator.get(), "", m_wake, failure) && session.start();
            if (playing)
            {
                m_sampleRate.store(session.sampleRate());
                m_channelCount.store(session.channelCount());
            }
            continue;
        }
        // A failed feed is only noted here; the next turn closes the session and reopens.
        if (!session.feed(m_mixer))
            playing = false;
    }
    // Must come before the watcher goes out of scope, or the system could call an object that no
    // longer exists.
    if (watching)
        enumerator->UnregisterEndpointNotificationCallback(&watcher);
    // Lets the last mixed frames be heard before close stops the client; without a working device
    // there is nothing to wait for.
    if (playing)
        session.drain(m_wake);
    session.close();
}

} // namespace zk::priv
