/*
 * Records 16-bit samples from a capture device through shared-mode WASAPI and hands them to a
 * sink. runCapture does its work on the calling thread: it opens the device, reports the outcome
 * through a promise, then reads packets until the recording flag is cleared or the sink returns
 * false. An event signalled by the device wakes it. The two functions at the end only look up
 * names of capture devices.
 */
#include "AudioCapture.hpp"

#include "win32/CoreAudio.hpp"

namespace zk::priv
{
namespace
{

// The device's buffer holds this long a stretch: 100 ms.
constexpr REFERENCE_TIME CaptureBufferDuration = 1000000;
// Asks shared mode to convert to the client's format where the device's differs.
constexpr DWORD ConvertFlags = 0x80000000 | 0x08000000;

// Returns false so that a failing step can record its reason and leave in one statement.
bool fail(std::string& failure, const char* what, HRESULT result)
{
    failure = std::string(what) + ": " + describeResult(result);
    return false;
}

bool openClient(const std::string& name, unsigned int sampleRate, unsigned int channels,
                HANDLE wake, ComRef<IAudioClient>& client, ComRef<IAudioCaptureClient>& capture,
                std::string& failure)
{
    ComRef<IMMDeviceEnumerator> enumerator;
    HRESULT result =
        CoCreateInstance(ClsidMMDeviceEnumerator, nullptr, CLSCTX_ALL, IidIMMDeviceEnumerator,
                         reinterpret_cast<void**>(enumerator.out()));
    if (FAILED(result))
        return fail(failure, "no device enumerator", result);
    ComRef<IMMDevice> device;
    if (!findDevice(*enumerator.get(), eCapture, name, device, failure))
        return false;
    result = device->Activate(IidIAudioClient, CLSCTX_ALL, nullptr,
                              reinterpret_cast<void**>(client.out()));
    if (FAILED(result))
        return fail(failure, "the device cannot be activated", result);
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = static_cast<WORD>(channels);
    format.nSamplesPerSec = sampleRate;
    format.wBitsPerSample = 16;
    // One block is a sample for each channel: stereo at 44100 Hz gives 4 bytes a block and 176400
    // bytes per second.
    format.nBlockAlign = static_cast<WORD>(channels * 2);
    format.nAvgBytesPerSec = sampleRate * format.nBlockAlign;
    result = client->Initialize(AUDCLNT_SHAREMODE_SHARED,
                                AUDCLNT_STREAMFLAGS_EVENTCALLBACK | ConvertFlags,
                                CaptureBufferDuration, 0, &format, nullptr);
    // If the request with conversion is refused, the same format is tried without it, which
    // succeeds only where the device takes that format as it is.
    if (FAILED(result))
        result = client->Initialize(AUDCLNT_SHAREMODE_SHARED, AUDCLNT_STREAMFLAGS_EVENTCALLBACK,
                                    CaptureBufferDuration, 0, &format, nullptr);
    if (FAILED(result))
        return fail(failure, "the device cannot record 16-bit samples at that rate", result);
    // An event-driven stream needs its event handle before Start, so the order of these calls
    // matters. Each stores its result first, so the message describes the one that failed.
    if (FAILED(result = client->SetEventHandle(wake)) ||
        FAILED(result = client->GetService(IidIAudioCaptureClient,
                                           reinterpret_cast<void**>(capture.out()))) ||
        FAILED(result = client->Start()))
        return fail(failure, "the device does not start", result);
    return true;
}

} // namespace

void runCapture(const std::string& deviceName, unsigned int sampleRate, unsigned int channels,
                const std::atomic<bool>& recording, std::promise<std::string>& opened,
                const CaptureSink& sink)
{
    // Being first, it is destroyed last, after the client and capture references below have been
    // released.
    const ComScope com;
    const MmcssScope scheduling;
    HANDLE wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    ComRef<IAudioClient> client;
    ComRef<IAudioCaptureClient> capture;
    std::string failure;
    if (wake == nullptr)
        failure = "no event could be made";
    else
        openClient(deviceName, sampleRate, channels, wake, client, capture, failure);
    // Set once on either path, before any recording, so whoever waits on the promise learns the
    // outcome at once. An empty string means the device is running.
    opened.set_value(failure);
    if (!failure.empty())
    {
        if (wake != nullptr)
            CloseHandle(wake);
        return;
    }

    std::vector<std::int16_t> silence;
    bool going = true;
    while (going && recording.load())
    {
        // The limit of 50 ms lets the loop look at the recording flag even when the device signals
        // nothing.
        WaitForSingleObject(wake, 50);
        UINT32 packet = 0;
        // Takes all waiting packets, since one signal may stand for more than one of them.
        while (going && SUCCEEDED(capture->GetNextPacketSize(&packet)) && packet > 0)
        {
            BYTE* data = nullptr;
            UINT32 frames = 0;
            DWORD flags = 0;
            if (FAILED(capture->GetBuffer(&data, &frames, &flags, nullptr, nullptr)))
                break;
            const std::size_t count = static_cast<std::size_t>(frames) * channels;
            const std::int16_t* samples = reinterpret_cast<const std::int16_t*>(data);
            // With this flag the contents of the device's buffer are to be ignored, so the sink
            // gets zeros of the same length instead.
            if ((flags & AUDCLNT_BUFFERFLAGS_SILENT) != 0)
            {
                silence.assign(count, 0);
                samples = silence.data();
            }
            // An empty packet does not reach the sink and does not end the recording. The buffer
            // is released even after the sink has refused, as each successful GetBuffer needs its
            // ReleaseBuffer.
            going = count == 0 || sink(samples, count);
            capture->ReleaseBuffer(frames);
        }
    }
    client->Stop();
    CloseHandle(wake);
}

std::vector<std::string> listCaptureDevices()
{
    return listDeviceNames(eCapture);
}

std::string getDefaultCaptureDevice()
{
    return getDefaultDeviceName(eCapture);
}

} // namespace zk::priv
