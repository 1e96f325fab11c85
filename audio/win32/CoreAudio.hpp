#pragma once

#include <windows.h>

#include <audioclient.h>
#include <mmdeviceapi.h>
#include <mmreg.h>

#include <string>
#include <vector>

namespace zk::priv
{

// The identifiers the Core Audio calls need, defined here so that no import library of GUIDs
// is needed.
extern const IID IidIUnknown;
extern const CLSID ClsidMMDeviceEnumerator;
extern const IID IidIMMDeviceEnumerator;
extern const IID IidIMMNotificationClient;
extern const IID IidIAudioClient;
extern const IID IidIAudioRenderClient;
extern const IID IidIAudioCaptureClient;
extern const GUID SubtypeIeeeFloat;
extern const GUID SubtypePcm;

// Releases a COM interface when it goes.
template <typename T> class ComRef
{
public:
    ComRef() = default;
    ~ComRef() { reset(); }
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;

    T** out()
    {
        reset();
        return &m_pointer;
    }
    void reset()
    {
        if (m_pointer != nullptr)
            m_pointer->Release();
        m_pointer = nullptr;
    }
    T* get() const { return m_pointer; }
    T* operator->() const { return m_pointer; }
    explicit operator bool() const { return m_pointer != nullptr; }

private:
    T* m_pointer = nullptr;
};

// COM initialised on the calling thread for its lifetime (multithreaded apartment).
class ComScope
{
public:
    ComScope();
    ~ComScope();
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

private:
    bool m_initialised;
};

// "<text> (error 0x...)" for a failed call's result.
std::string describeResult(HRESULT result);

// A device's friendly name, UTF-8; empty when it has none.
std::string getFriendlyName(IMMDevice& device);

// The device of that friendly name in that direction, the default for an empty name; false with
// the reason when there is none.
bool findDevice(IMMDeviceEnumerator& enumerator, EDataFlow flow, const std::string& name,
                ComRef<IMMDevice>& device, std::string& failure);

// The friendly names of the active devices in that direction, and the default one's (empty
// when there is none), COM initialised for the call.
std::vector<std::string> listDeviceNames(EDataFlow flow);
std::string getDefaultDeviceName(EDataFlow flow);

// A 32-bit float format of the rate and channels of `mix`, with its speaker mask.
WAVEFORMATEXTENSIBLE makeFloatFormat(const WAVEFORMATEX& mix);

// The thread asks the system for audio scheduling (MMCSS) for its lifetime, through avrt.dll
// loaded at run time; nothing happens where the system has none.
class MmcssScope
{
public:
    MmcssScope();
    ~MmcssScope();
    MmcssScope(const MmcssScope&) = delete;
    MmcssScope& operator=(const MmcssScope&) = delete;

private:
    HMODULE m_library = nullptr;
    HANDLE m_task = nullptr;
};

} // namespace zk::priv
