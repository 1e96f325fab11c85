// How long a sound takes from play() to the sink: a short click played again and again through
// the paced PulseAudio sink of tools/audio-sink.sh --paced, each play timed from the call to the
// moment its first non-silent sample is in the capture file (see CaptureTail.hpp). Against it, a
// hand-written WASAPI stream in the same process that writes the click into the device's buffer
// at its next wake, with the smallest buffer the system gives: what the platform itself takes.
// Prints the medians and quartiles over the plays.
#include "CaptureTail.hpp"
#include "support/BenchmarkTiming.hpp"
#include "win32/CoreAudio.hpp"

#include <zk/Audio.hpp>

#include <atomic>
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

// Times each play from the call to its first sound in the capture, waiting after each for the
// click to pass and for a pause that moves the next call about within the output's period.
// Empty, having said why, when the capture cannot be followed or a click never arrives.
std::vector<double> timePlays(const char* who, const std::function<void()>& play,
                              const std::function<void()>& stop)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // the output settles
    CaptureTail tail;
    if (!tail.open(CapturedAudio::capturePath()))
    {
        std::fprintf(stderr, "audio-latency-benchmark: %s: %s\n", who, tail.error().c_str());
        return {};
    }
    std::vector<double> latencies;
    for (int i = 0; i < Plays; ++i)
    {
        tail.skipToEnd();
        const std::int64_t start = zk::bench::counterNow();
        play();
        while (!tail.readSound())
        {
            if (millisecondsSince(start) > 2000)
            {
                std::fprintf(stderr, "audio-latency-benchmark: %s: no sound reached the sink\n",
                             who);
                return {};
            }
            SwitchToThread();
        }
        latencies.push_back(millisecondsSince(start));
        const std::int64_t ended = zk::bench::counterNow();
        while (!tail.readSilence(0.05) && millisecondsSince(ended) < 2000)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        stop();
        std::this_thread::sleep_for(std::chrono::milliseconds(i * 7 % 11));
    }
    return latencies;
}

// The hand-written side: an event-driven shared-mode stream of the default device at its mix
// format in 32-bit float, its buffer the smallest the system allows, filled at each wake with
// silence or, once asked, the click.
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
        REFERENCE_TIME period = 0;
        if (open)
        {
            format = makeFloatFormat(*mix);
            CoTaskMemFree(mix);
            REFERENCE_TIME standard = 0;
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
            const UINT32 frames = m_bufferFrames - padding;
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

    std::vector<double> library;
    {
        zk::SoundBuffer buffer;
        if (!buffer.loadFromSamples(samples.data(), samples.size(), 1, Rate))
            return 1;
        zk::Sound sound(buffer);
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
    std::vector<double> plain;
    unsigned int plainBuffer = 0;
    {
        PlainStream stream(samples);
        if (!stream.isOpen())
        {
            std::fprintf(stderr, "audio-latency-benchmark: the hand-written stream does not "
                                 "open\n");
            return 1;
        }
        plainBuffer = stream.bufferFrames();
        plain = timePlays(
            "the hand-written stream",
            [&]
            {
                stream.play();
            },
            [] {});
    }
    if (library.empty() || plain.empty())
        return 1;

    std::printf("from play() to the first sample handed to the paced sink, %d plays of a %u ms "
                "click at %u Hz:\n",
                Plays, ClickFrames * 1000 / Rate, Rate);
    printSpread("the library's Sound", library);
    char what[64];
    std::snprintf(what, sizeof(what), "hand-written WASAPI (%u)", plainBuffer);
    printSpread(what, plain);
    const double ratio = zk::bench::median(library) / zk::bench::median(plain);
    std::printf("  median ratio library / hand-written %.2f; the hand-written stream's buffer "
                "holds %u frames\n",
                ratio, plainBuffer);
    const zk::bench::Spread spread = zk::bench::spreadOf(library);
    std::printf("headline: play() to the sink %.2f ms (quartiles %.2f-%.2f; hand-written "
                "WASAPI %.2f ms)\n",
                spread.median, spread.low, spread.high, zk::bench::median(plain));
    return 0;
}
