/*
 * Plays the mixer through waveOut from a thread that refills eight short buffers in turn. The
 * device sets WHDR_DONE on a buffer it has finished and signals an event; the thread then mixes
 * into that buffer and queues it again, so the flag tells whose turn it is. The destructor joins
 * the thread before it touches the device.
 */
#include "win32/WaveOutOutput.hpp"

#include "Mixer.hpp"
#include "win32/CoreAudio.hpp"

namespace zk::priv
{
namespace
{

std::string describeWaveError(MMRESULT result)
{
    wchar_t text[MAXERRORLENGTH] = {};
    char utf8[4 * MAXERRORLENGTH] = {};
    if (waveOutGetErrorTextW(result, text, MAXERRORLENGTH) == MMSYSERR_NOERROR)
        WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof(utf8), nullptr, nullptr);
    return std::string(utf8) + " (error " + std::to_string(result) + ")";
}

} // namespace

WaveOutOutput::WaveOutOutput(Mixer& mixer)
    : m_mixer(mixer), m_wake(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      m_samples(BufferCount * BufferFrames * ChannelCount, 0.f)
{
    if (m_wake == nullptr)
    {
        m_failure = "no event could be made";
        return;
    }
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_IEEE_FLOAT;
    format.nChannels = ChannelCount;
    format.nSamplesPerSec = SampleRate;
    format.wBitsPerSample = 32;
    // 2 channels of 4 bytes make 8 bytes a frame, so 384000 bytes a second.
    format.nBlockAlign = ChannelCount * 4;
    format.nAvgBytesPerSec = SampleRate * format.nBlockAlign;
    const MMRESULT result = waveOutOpen(&m_device, WAVE_MAPPER, &format,
                                        reinterpret_cast<DWORD_PTR>(m_wake), 0, CALLBACK_EVENT);
    if (result != MMSYSERR_NOERROR)
    {
        m_device = nullptr;
        m_failure = describeWaveError(result);
        return;
    }
    for (unsigned int i = 0; i < BufferCount; ++i)
    {
        m_headers[i].lpData = reinterpret_cast<LPSTR>(&m_samples[i * BufferFrames * ChannelCount]);
        m_headers[i].dwBufferLength = BufferFrames * ChannelCount * sizeof(float);
        waveOutPrepareHeader(m_device, &m_headers[i], sizeof(WAVEHDR));
        // Marked as finished though never played, so the first pass of run() fills and queues all
        // eight: 3840 frames, or 80 ms.
        m_headers[i].dwFlags |= WHDR_DONE;
    }
    m_thread = std::thread(&WaveOutOutput::run, this);
}

WaveOutOutput::~WaveOutOutput()
{
    // Set before the event, so the woken thread sees it and leaves its loop.
    m_stop.store(true);
    if (m_thread.joinable())
    {
        SetEvent(m_wake);
        m_thread.join();
    }
    if (m_device != nullptr)
    {
        // What was mixed plays out first, 200 ms at most.
        for (int i = 0; i < 40; ++i)
        {
            bool done = true;
            for (const WAVEHDR& header : m_headers)
                done = done && (header.dwFlags & WHDR_DONE) != 0;
            if (done)
                break;
            Sleep(5);
        }
        // Takes back buffers still queued; a queued buffer can be neither unprepared nor left
        // behind for waveOutClose.
        waveOutReset(m_device);
        for (WAVEHDR& header : m_headers)
            waveOutUnprepareHeader(m_device, &header, sizeof(WAVEHDR));
        waveOutClose(m_device);
    }
    if (m_wake != nullptr)
        CloseHandle(m_wake);
}

void WaveOutOutput::run()
{
    const MmcssScope scheduling;
    while (!m_stop.load())
    {
        for (WAVEHDR& header : m_headers)
        {
            if ((header.dwFlags & WHDR_DONE) == 0)
                continue;
            // Cleared before the write, because a queued buffer may finish at any moment and a
            // later clear could wipe out that mark.
            header.dwFlags &= ~static_cast<DWORD>(WHDR_DONE);
            m_mixer.render(reinterpret_cast<float*>(header.lpData), BufferFrames, ChannelCount,
                           SampleRate);
            waveOutWrite(m_device, &header, sizeof(WAVEHDR));
        }
        // Several buffers may finish for one wake, hence the scan of all headers; the timeout
        // bounds the wait when no signal comes.
        WaitForSingleObject(m_wake, 100);
    }
}

} // namespace zk::priv
