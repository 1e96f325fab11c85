// How long a sound takes from play() to the sink: a short click played again and again through
// the paced PulseAudio sink of tools/audio-sink.sh --paced, each play timed from the call to the
// moment its first non-silent sample is in the recording of the sink's monitor, which parec
// takes in 1 ms fragments. Against it, a hand-written WASAPI stream in the same process that
// writes the click into the device's buffer at its next wake and keeps two device periods
// queued rather than its whole buffer, as a low-latency client would: what the platform itself
// takes. Under Wine that leaves its ALSA buffer only 10-20 ms full, and it underruns now and then
// when Wine's timer wakes late.
//
// What the measuring adds is timed too: the same click written into the script's probe pipe,
// which a native pacat of 1 ms latency plays into the same sink, from the write to its first
// sound in the recording. That path has the client's own buffer in it as well, so the
// recording lags the sink by at most that figure; it is printed, not subtracted.
//
// Also printed, for comparison with older figures: the time to the click's first sample in ALSA's
// file plugin's capture (see CaptureTail.hpp). The plugin writes a frame out only once a whole
// device buffer (Wine's is 40 ms) has been written after it, so that figure trails the sink by
// tens of milliseconds.
//
// Prints the medians and quartiles over the plays.
#include "CaptureTail.hpp"
#include "support/BenchmarkTiming.hpp"
#include "win32/CoreAudio.hpp"

#include <zk/Audio.hpp>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

namespace
{

constexpr unsigned int Rate = 48000;
constexpr unsigned int ClickFrames = Rate / 50;
constexpr int Plays = 41;

// 20 ms of noise with no zero sample, so that its first frame is the first non-silent one.
std::vector<std::int16_t> click()
{
    std::vector<std::int16_t> samples(ClickFrames);
    std::uint32_t state = 99;
    for (std::int16_t& sample : samples)
    {
        state = state * 1664525u + 1013904223u;
        sample = static_cast<std::int16_t>((state >> 17) | 1);
    }
    return samples;
}

double millisecondsSince(std::int64_t start)
{
    return zk::bench::microsecondsPerCall(start, zk::bench::counterNow(), 1) / 1000.0;
}

struct Latencies
{
    std::vector<double> atSink; // the first sample in the sink's monitor
    std::vector<double> inFile; // the first sample in ALSA's file plugin's capture
};

// Times each play from the call to its first sound in the sink's monitor and in the capture
// file, waiting after each for the click to pass and for a pause that moves the next call about
// within the output's period. Empty, having said why, when the capture cannot be followed or a
// click never arrives.
Latencies timePlays(const char* who, const std::function<void()>& play,
                    const std::function<void()>& stop)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // the output settles
    CaptureTail file;
    CaptureTail monitor;
    if (!file.open(CapturedAudio::capturePath()) ||
        !monitor.openRaw(CapturedAudio::monitorPath(), Rate * 4))
    {
        std::fprintf(stderr, "audio-latency-benchmark: %s: %s%s\n", who, file.error().c_str(),
                     monitor.error().c_str());
        return {};
    }
    Latencies latencies;
    for (int i = 0; i < Plays; ++i)
    {
        file.skipToEnd();
        monitor.skipToEnd();
        const std::int64_t start = zk::bench::counterNow();
        play();
        double atSink = -1;
        double inFile = -1;
        while (atSink < 0 || inFile < 0)
        {
            if (millisecondsSince(start) > 2000)
            {
                std::fprintf(stderr, "audio-latency-benchmark: %s: no sound reached the sink\n",
                             who);
                return {};
            }
            if (atSink < 0 && monitor.readSound())
                atSink = millisecondsSince(start);
            if (inFile < 0 && file.readSound())
                inFile = millisecondsSince(start);
            SwitchToThread();
        }
        latencies.atSink.push_back(atSink);
        latencies.inFile.push_back(inFile);
        const std::int64_t ended = zk::bench::counterNow();
        while (!(file.readSilence(0.05) && monitor.readSilence(0.05)) &&
               millisecondsSince(ended) < 2000)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        stop();
        std::this_thread::sleep_for(std::chrono::milliseconds(i * 7 % 11));
    }
    return latencies;
}

// Times the recording itself: the click, written into the probe pipe of tools/audio-sink.sh,
// played by a native client of 1 ms latency into the same sink, from the write to its first
// sound in the monitor's recording. That includes the client's own buffer, so the recording's
// lag behind the sink is at most this. Empty, having said why, when the pipe does not open.
std::vector<double> timeProbe(const std::vector<std::int16_t>& samples)
{
    const char* pipe = std::getenv("ZK_AUDIO_PROBE");
    const std::string path = pipe != nullptr ? std::string("Z:") + pipe : std::string();
    const std::wstring wide(path.begin(), path.end());
    const HANDLE probe = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
    CaptureTail monitor;
    if (probe == INVALID_HANDLE_VALUE || !monitor.openRaw(CapturedAudio::monitorPath(), Rate * 4))
    {
        std::fprintf(stderr,
                     "audio-latency-benchmark: the probe pipe \"%s\" or the monitor's "
                     "recording does not open\n",
                     path.c_str());
        if (probe != INVALID_HANDLE_VALUE)
            CloseHandle(probe);
        return {};
    }
    std::vector<std::int16_t> stereo;
    for (const std::int16_t sample : samples)
        stereo.insert(stereo.end(), {sample, sample});
    std::vector<double> lags;
    for (int i = 0; i < Plays; ++i)
    {
        monitor.skipToEnd();
        const std::int64_t start = zk::bench::counterNow();
        DWORD written = 0;
        if (!WriteFile(probe, stereo.data(), static_cast<DWORD>(stereo.size() * 2), &written,
                       nullptr))
            break;
        while (!monitor.readSound() && millisecondsSince(start) < 2000)
            SwitchToThread();
        const double lag = millisecondsSince(start);
        if (lag >= 2000)
            break;
        lags.push_back(lag);
        const std::int64_t ended = zk::bench::counterNow();
        while (!monitor.readSilence(0.05) && millisecondsSince(ended) < 2000)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        std::this_thread::sleep_for(std::chrono::milliseconds(i * 7 % 11));
    }
    CloseHandle(probe);
    if (lags.size() != static_cast<std::size_t>(Plays))
    {
        std::fprintf(stderr, "audio-latency-benchmark: a click from the native client never "
                             "reached the monitor's recording\n");
        return {};
    }
    return lags;
}

// The hand-written side: an event-driven shared-mode stream of the default device at its mix
// format in 32-bit float, its buffer the smallest the system allows, topped up at each wake to
// two periods queued with silence or, once asked, the click.
class PlainStream
{
public:
    explicit PlainStream(const std::vector<std::int16_t>& samples) : m_click(samples)
    {
        m_thread = std::thread(&PlainStream::run, this);
        while (m_state.load() == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~PlainStream()
    {
        m_stop.store(true);
        m_thread.join();
    }

    bool isOpen() const { return m_state.load() == 1; }
    unsigned int bufferFrames() const { return m_bufferFrames; }
    unsigned int queueFrames() const { return m_queueFrames; }
    void play() { m_start.store(true); }

private:
    void run()
    {
        using namespace zk::priv;
        const ComScope com;
        ComRef<IMMDeviceEnumerator> enumerator;
        ComRef<IMMDevice> device;
        ComRef<IAudioClient> client;
        ComRef<IAudioRenderClient> render;
        std::string failure;
        HANDLE wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
        WAVEFORMATEX* mix = nullptr;
        bool open = SUCCEEDED(CoCreateInstance(ClsidMMDeviceEnumerator, nullptr, CLSCTX_ALL,
                                               IidIMMDeviceEnumerator,
                                               reinterpret_cast<void**>(enumerator.out()))) &&
                    findDevice(*enumerator.get(), eRender, "", device, failure) &&
                    SUCCEEDED(device->Activate(IidIAudioClient, CLSCTX_ALL, nullptr,
                                               reinterpret_cast<void**>(client.out()))) &&
                    SUCCEEDED(client->GetMixFormat(&mix));
        WAVEFORMATEXTENSIBLE format{};
        REFERENCE_TIME standard = 0;
        REFERENCE_TIME period = 0;
        if (open)
        {
            format = makeFloatFormat(*mix);
            CoTaskMemFree(mix);
            open = SUCCEEDED(client->GetDevicePeriod(&standard, &period)) &&
                   SUCCEEDED(client->Initialize(AUDCLNT_SHAREMODE_SHARED,
                                                AUDCLNT_STREAMFLAGS_EVENTCALLBACK, period, 0,
                                                &format.Format, nullptr)) &&
                   SUCCEEDED(client->SetEventHandle(wake)) &&
                   SUCCEEDED(client->GetBufferSize(&m_bufferFrames)) &&
                   SUCCEEDED(client->GetService(IidIAudioRenderClient,
                                                reinterpret_cast<void**>(render.out()))) &&
                   SUCCEEDED(client->Start());
        }
        m_queueFrames = std::min<UINT32>(
            m_bufferFrames,
            static_cast<UINT32>(2 * standard * format.Format.nSamplesPerSec / 10000000));
        m_state.store(open ? 1 : 2);
        const unsigned int channels = format.Format.nChannels;
        std::size_t next = m_click.size();
        while (open && !m_stop.load())
        {
            WaitForSingleObject(wake, 100);
            UINT32 padding = 0;
            BYTE* data = nullptr;
            if (FAILED(client->GetCurrentPadding(&padding)))
                break;
            const UINT32 frames = padding >= m_queueFrames ? 0 : m_queueFrames - padding;
            if (frames == 0 || FAILED(render->GetBuffer(frames, &data)))
                continue;
            if (m_start.exchange(false))
                next = 0;
            auto* out = reinterpret_cast<float*>(data);
            for (UINT32 f = 0; f < frames; ++f, ++next)
                for (unsigned int c = 0; c < channels; ++c)
                    *out++ = next < m_click.size() ? m_click[next] / 32768.f : 0.f;
            render->ReleaseBuffer(frames, 0);
        }
        if (client)
            client->Stop();
        CloseHandle(wake);
    }

    const std::vector<std::int16_t>& m_click;
    std::thread m_thread;
    std::atomic<int> m_state{0}; // 1 open, 2 failed
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_start{false};
    UINT32 m_bufferFrames = 0;
    UINT32 m_queueFrames = 0;
};

void printSpread(const char* what, const std::vector<double>& latencies)
{
    const zk::bench::Spread spread = zk::bench::spreadOf(latencies);
    double worst = 0;
    for (const double latency : latencies)
        worst = std::max(worst, latency);
    std::printf("  %-24s %6.2f ms (quartiles %.2f to %.2f, worst %.2f)\n", what, spread.median,
                spread.low, spread.high, worst);
}

} // namespace

int main()
{
    if (!playsIntoPacedSink("audio-latency-benchmark"))
        return 1;
    const std::vector<std::int16_t> samples = click();

    const std::vector<double> probe = timeProbe(samples);
    if (probe.empty())
        return 1;
    Latencies library;
    double openingMilliseconds = 0;
    {
        zk::SoundBuffer buffer;
        if (!buffer.loadFromSamples(samples.data(), samples.size(), 1, Rate))
            return 1;
        // Given its samples, the first sound opens the output: what that costs, once.
        const std::int64_t opening = zk::bench::counterNow();
        zk::Sound sound(buffer);
        openingMilliseconds = millisecondsSince(opening);
        library = timePlays(
            "the library",
            [&]
            {
                sound.play();
            },
            [&]
            {
                sound.stop();
            });
    }
    // The library's output has closed: the plain stream opens the device anew.
    Latencies plain;
    unsigned int plainBuffer = 0;
    unsigned int plainQueue = 0;
    {
        PlainStream stream(samples);
        if (!stream.isOpen())
        {
            std::fprintf(stderr, "audio-latency-benchmark: the hand-written stream does not "
                                 "open\n");
            return 1;
        }
        plainBuffer = stream.bufferFrames();
        plainQueue = stream.queueFrames();
        plain = timePlays(
            "the hand-written stream",
            [&]
            {
                stream.play();
            },
            [] {});
    }
    if (library.atSink.empty() || plain.atSink.empty())
        return 1;

    std::printf("from play() to the first sample at the paced sink, %d plays of a %u ms click at "
                "%u Hz:\n",
                Plays, ClickFrames * 1000 / Rate, Rate);
    printSpread("the library's Sound", library.atSink);
    std::printf("  (the first sound given samples opens the output: %.2f ms, once)\n",
                openingMilliseconds);
    char what[64];
    std::snprintf(what, sizeof(what), "hand-written WASAPI (%u)", plainQueue);
    printSpread(what, plain.atSink);
    std::printf("in ALSA's capture file, which the file plugin writes a device buffer late:\n");
    printSpread("the library's Sound", library.inFile);
    printSpread(what, plain.inFile);
    printSpread("native pacat (measuring)", probe);
    const double ratio = zk::bench::median(library.atSink) / zk::bench::median(plain.atSink);
    std::printf("  median ratio library / hand-written %.2f; the hand-written stream keeps %u "
                "frames queued of the %u its buffer holds\n",
                ratio, plainQueue, plainBuffer);
    const zk::bench::Spread spread = zk::bench::spreadOf(library.atSink);
    std::printf("headline: play() to the sink %.2f ms (quartiles %.2f-%.2f; hand-written "
                "WASAPI %.2f ms)\n",
                spread.median, spread.low, spread.high, zk::bench::median(plain.atSink));
    return 0;
}
