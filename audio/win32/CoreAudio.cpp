/*
 * Holds what WASAPI playback and capture share: interface identifiers, scopes for COM and thread
 * scheduling, device lookup by friendly name, error texts and the float format. The lookups take a
 * data flow, so the same code serves render and capture devices. findDevice works with an
 * enumerator the caller made on a thread with COM running, while listDeviceNames and
 * getDefaultDeviceName set up both themselves. Failures come back as empty results, false or a
 * reason text, not as exceptions of their own.
 */
#include "win32/CoreAudio.hpp"

#include <propidl.h>
#include <propsys.h>

#include <cstdio>
#include <vector>

namespace zk::priv
{

const IID IidIUnknown = {
    0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const CLSID ClsidMMDeviceEnumerator = {
    0xBCDE0395, 0xE52F, 0x467C, {0x8E, 0x3D, 0xC4, 0x57, 0x92, 0x91, 0x69, 0x2E}};
const IID IidIMMDeviceEnumerator = {
    0xA95664D2, 0x9614, 0x4F35, {0xA7, 0x46, 0xDE, 0x8D, 0xB6, 0x36, 0x17, 0xE6}};
const IID IidIMMNotificationClient = {
    0x7991EEC9, 0x7E89, 0x4D85, {0x83, 0x90, 0x6C, 0x70, 0x3C, 0xEC, 0x60, 0xC0}};
const IID IidIAudioClient = {
    0x1CB9AD4C, 0xDBFA, 0x4C32, {0xB1, 0x78, 0xC2, 0xF5, 0x68, 0xA7, 0x03, 0xB2}};
const IID IidIAudioRenderClient = {
    0xF294ACFC, 0x3146, 0x4483, {0xA7, 0xBF, 0xAD, 0xDC, 0xA7, 0xC2, 0x60, 0xE2}};
const IID IidIAudioCaptureClient = {
    0xC8ADBD64, 0xE71E, 0x48A0, {0xA4, 0xDE, 0x18, 0x5C, 0x39, 0x5C, 0xD3, 0x17}};
const GUID SubtypeIeeeFloat = {
    0x00000003, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
const GUID SubtypePcm = {
    0x00000001, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

namespace
{

const PROPERTYKEY FriendlyNameKey = {
    {0xA45C254E, 0xDF1C, 0x4EFD, {0x80, 0x20, 0x67, 0xD1, 0x46, 0xA8, 0x50, 0xE0}}, 14};

std::string toUtf8(const wchar_t* text)
{
    // The length of -1 makes the size include the closing zero: "ab" gives 3, an empty text 1 and
    // a failed conversion 0. The last two both return an empty string.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1)
        return std::string();
    std::string result(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, &result[0], size, nullptr, nullptr);
    // Drops the closing zero that the conversion wrote, so "ab" ends with length 2.
    result.resize(static_cast<std::size_t>(size - 1));
    return result;
}

// Only these five channel counts have a layout here. Others, such as 3, get 0, which assigns the
// channels to no particular speakers.
DWORD defaultChannelMask(WORD channels)
{
    switch (channels)
    {
    case 1:
        return SPEAKER_FRONT_CENTER;
    case 2:
        return SPEAKER_FRONT_LEFT | SPEAKER_FRONT_RIGHT;
    case 4:
        return SPEAKER_FRONT_LEFT | SPEAKER_FRONT_RIGHT | SPEAKER_BACK_LEFT | SPEAKER_BACK_RIGHT;
    case 6:
        return SPEAKER_FRONT_LEFT | SPEAKER_FRONT_RIGHT | SPEAKER_FRONT_CENTER |
               SPEAKER_LOW_FREQUENCY | SPEAKER_BACK_LEFT | SPEAKER_BACK_RIGHT;
    case 8:
        return SPEAKER_FRONT_LEFT | SPEAKER_FRONT_RIGHT | SPEAKER_FRONT_CENTER |
               SPEAKER_LOW_FREQUENCY | SPEAKER_BACK_LEFT | SPEAKER_BACK_RIGHT | SPEAKER_SIDE_LEFT |
               SPEAKER_SIDE_RIGHT;
    default:
        return 0;
    }
}

} // namespace

ComScope::ComScope()
{
    const HRESULT result = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    // S_FALSE, for a thread already in this apartment, counts as success and needs its own
    // CoUninitialize. When the thread is in a single-threaded apartment the call fails, and the
    // destructor must then leave COM alone.
    m_initialised = SUCCEEDED(result);
}

ComScope::~ComScope()
{
    if (m_initialised)
        CoUninitialize();
}

std::string describeResult(HRESULT result)
{
    char code[32];
    std::snprintf(code, sizeof(code), "error 0x%08lX", static_cast<unsigned long>(result));
    wchar_t* text = nullptr;
    // With ALLOCATE_BUFFER the system makes the buffer and stores its address in text, hence the
    // cast of a pointer to a pointer. LocalFree gives it back once the text has been converted.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(result), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string message = length > 0 ? toUtf8(text) : std::string();
    if (text != nullptr)
        LocalFree(text);
    // System messages usually end in a full stop and a line break. Trimming them lets the code
    // follow in brackets: "Access is denied.\r\n" becomes "Access is denied (error 0x80070005)".
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                message.back() == '.' || message.back() == ' '))
        message.pop_back();
    return message.empty() ? std::string(code) : message + " (" + code + ")";
}

std::string getFriendlyName(IMMDevice& device)
{
    ComRef<IPropertyStore> store;
    if (FAILED(device.OpenPropertyStore(STGM_READ, store.out())))
        return std::string();
    PROPVARIANT value;
    PropVariantInit(&value);
    std::string name;
    // A store without the property can succeed with an empty value, so the type is checked before
    // the string pointer is read.
    if (SUCCEEDED(store->GetValue(FriendlyNameKey, &value)) && value.vt == VT_LPWSTR)
        name = toUtf8(value.pwszVal);
    // Frees the string inside the value, so the name has to be copied out before this.
    PropVariantClear(&value);
    return name;
}

bool findDevice(IMMDeviceEnumerator& enumerator, EDataFlow flow, const std::string& name,
                ComRef<IMMDevice>& device, std::string& failure)
{
    if (name.empty())
    {
        // Asks for the console role, the same one DeviceWatcher listens for in playback.
        const HRESULT result = enumerator.GetDefaultAudioEndpoint(flow, eConsole, device.out());
        if (FAILED(result))
            failure = "there is no default device: " + describeResult(result);
        return SUCCEEDED(result);
    }
    ComRef<IMMDeviceCollection> devices;
    UINT count = 0;
    // If the listing fails, count stays 0 and the search ends as if no device had that name.
    if (SUCCEEDED(enumerator.EnumAudioEndpoints(flow, DEVICE_STATE_ACTIVE, devices.out())))
        devices->GetCount(&count);
    for (UINT i = 0; i < count; ++i)
    {
        // out() releases the device of the previous turn before the next is stored. When several
        // devices share a name, the first one listed wins.
        if (SUCCEEDED(devices->Item(i, device.out())) && getFriendlyName(*device.get()) == name)
            return true;
    }
    // The loop may leave the last device it looked at in the reference; a failed search must hand
    // back none.
    device.reset();
    failure = "there is no device named \"" + name + "\"";
    return false;
}

std::vector<std::string> listDeviceNames(EDataFlow flow)
{
    std::vector<std::string> names;
    // Declared before the interface references: locals are destroyed in reverse order, so these
    // are released before COM is shut down.
    const ComScope com;
    ComRef<IMMDeviceEnumerator> enumerator;
    ComRef<IMMDeviceCollection> devices;
    UINT count = 0;
    if (FAILED(CoCreateInstance(ClsidMMDeviceEnumerator, nullptr, CLSCTX_ALL,
                                IidIMMDeviceEnumerator,
                                reinterpret_cast<void**>(enumerator.out()))) ||
        FAILED(enumerator->EnumAudioEndpoints(flow, DEVICE_STATE_ACTIVE, devices.out())) ||
        FAILED(devices->GetCount(&count)))
        return names;
    for (UINT i = 0; i < count; ++i)
    {
        ComRef<IMMDevice> device;
        // A device whose name cannot be read still adds an entry, an empty string.
        if (SUCCEEDED(devices->Item(i, device.out())))
            names.push_back(getFriendlyName(*device.get()));
    }
    return names;
}

std::string getDefaultDeviceName(EDataFlow flow)
{
    const ComScope com;
    ComRef<IMMDeviceEnumerator> enumerator;
    ComRef<IMMDevice> device;
    std::string failure;
    if (FAILED(CoCreateInstance(ClsidMMDeviceEnumerator, nullptr, CLSCTX_ALL,
                                IidIMMDeviceEnumerator,
                                reinterpret_cast<void**>(enumerator.out()))) ||
        !findDevice(*enumerator.get(), flow, "", device, failure))
        return std::string();
    return getFriendlyName(*device.get());
}

// Keeps the rate and channel count of the mix format and changes only the sample type. Stereo at
// 48000 Hz gives blocks of 2 * 4 = 8 bytes and 384000 bytes per second.
WAVEFORMATEXTENSIBLE makeFloatFormat(const WAVEFORMATEX& mix)
{
    WAVEFORMATEXTENSIBLE format = {};
    format.Format.wFormatTag = WAVE_FORMAT_EXTENSIBLE;
    format.Format.nChannels = mix.nChannels;
    format.Format.nSamplesPerSec = mix.nSamplesPerSec;
    format.Format.wBitsPerSample = 32;
    format.Format.nBlockAlign = static_cast<WORD>(mix.nChannels * 4);
    format.Format.nAvgBytesPerSec = mix.nSamplesPerSec * format.Format.nBlockAlign;
    format.Format.cbSize = sizeof(WAVEFORMATEXTENSIBLE) - sizeof(WAVEFORMATEX);
    format.Samples.wValidBitsPerSample = 32;
    format.dwChannelMask = defaultChannelMask(mix.nChannels);
    // The mask lies beyond the plain WAVEFORMATEX. It may be read only when the tag and an extra
    // size of at least 22 bytes show that the larger structure is there.
    if (mix.wFormatTag == WAVE_FORMAT_EXTENSIBLE && mix.cbSize >= 22)
        format.dwChannelMask = reinterpret_cast<const WAVEFORMATEXTENSIBLE&>(mix).dwChannelMask;
    format.SubFormat = SubtypeIeeeFloat;
    return format;
}

// Scheduling applies to the calling thread, so the object belongs on the stack of the audio thread
// itself. If the library or its function is absent, m_task stays null and the thread runs as
// before.
MmcssScope::MmcssScope()
{
    m_library = LoadLibraryW(L"avrt.dll");
    if (m_library == nullptr)
        return;
    using SetCharacteristics = HANDLE(WINAPI*)(LPCWSTR, LPDWORD);
    const auto set = reinterpret_cast<SetCharacteristics>(
        reinterpret_cast<void*>(GetProcAddress(m_library, "AvSetMmThreadCharacteristicsW")));
    DWORD taskIndex = 0;
    if (set != nullptr)
        m_task = set(L"Pro Audio", &taskIndex);
}

MmcssScope::~MmcssScope()
{
    // The task is reverted while the library is still loaded, since the function called lives in
    // it.
    if (m_task != nullptr)
    {
        using Revert = BOOL(WINAPI*)(HANDLE);
        const auto revert = reinterpret_cast<Revert>(
            reinterpret_cast<void*>(GetProcAddress(m_library, "AvRevertMmThreadCharacteristics")));
        if (revert != nullptr)
            revert(m_task);
    }
    if (m_library != nullptr)
        FreeLibrary(m_library);
}

} // namespace zk::priv
