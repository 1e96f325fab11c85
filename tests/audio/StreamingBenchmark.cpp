// Whether streamed music keeps playing under load: a Music plays a WAV file from memory for
// 60 s through the paced sink of tools/audio-sink.sh --paced while eight threads burn CPU and
// the main thread draws to a window as fast as it can. Every frame of the file carries its own
// index (the left channel its low 16 bits, the right one more than the rest), so the captured
// output tells frame by frame whether something went missing, came twice or was cut by a
// silence; the recording of the sink's monitor shows the silences at the sink itself. Prints the
// gaps and discontinuities found, and what the other threads got done.
#include "CaptureTail.hpp"
#include "audio/Mixer.hpp"
#include "audio/StreamQueue.hpp"
#include "support/BenchmarkTiming.hpp"

#include <zk/Audio.hpp>
#include <zk/CircleShape.hpp>
#include <zk/Event.hpp>
#include <zk/RectangleShape.hpp>
#include <zk/RenderWindow.hpp>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{

constexpr unsigned int Rate = 48000;
constexpr double PlaySeconds = 60;
constexpr unsigned int FileFrames = Rate * 62;
constexpr int BusyThreads = 8;

std::int16_t leftOf(std::uint32_t frame)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(frame & 0xFFFF));
}

std::int16_t rightOf(std::uint32_t frame)
{
    return static_cast<std::int16_t>(1 + (frame >> 16));
}

// A 16-bit stereo WAV file whose frame i holds leftOf(i) and rightOf(i).
std::vector<unsigned char> indexedWav()
{
    const std::uint32_t dataBytes = FileFrames * 4;
    std::vector<unsigned char> file(44 + dataBytes);
    auto put32 = [&](std::size_t at, std::uint32_t value)
    {
        for (int b = 0; b < 4; ++b)
            file[at + b] = static_cast<unsigned char>(value >> (8 * b));
    };
    auto put16 = [&](std::size_t at, std::uint16_t value)
    {
        file[at] = static_cast<unsigned char>(value);
        file[at + 1] = static_cast<unsigned char>(value >> 8);
    };
    std::memcpy(&file[0], "RIFF", 4);
    put32(4, 36 + dataBytes);
    std::memcpy(&file[8], "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1);
    put16(22, 2);
    put32(24, Rate);
    put32(28, Rate * 4);
    put16(32, 4);
    put16(34, 16);
    std::memcpy(&file[36], "data", 4);
    put32(40, dataBytes);
    for (std::uint32_t i = 0; i < FileFrames; ++i)
    {
        put16(44 + i * 4, static_cast<std::uint16_t>(leftOf(i)));
        put16(46 + i * 4, static_cast<std::uint16_t>(rightOf(i)));
    }
    return file;
}

// A music that tells how often the output found the next block of its stream missing.
class WatchedMusic : public zk::Music
{
public:
    std::uint32_t underruns() const
    {
        const zk::priv::Voice* voice = getVoice();
        return voice != nullptr && voice->stream != nullptr ? voice->stream->underruns.load() : 0;
    }
};

struct Findings
{
    std::size_t frames = 0;  // the whole capture
    std::size_t leading = 0; // silence before the music
    std::size_t framesPlayed = 0;
    std::uint32_t firstIndex = 0;
    std::size_t gaps = 0; // runs of silence inside the music
    std::size_t silentFrames = 0;
    std::size_t jumps = 0;      // frames that do not follow the one before
    std::size_t unreadable = 0; // frames that carry no index of the file
};

// The index a captured frame carries, or -1 when it is no frame of the file.
long long indexOf(float left, float right)
{
    const float l = left * 32768.f;
    const float r = right * 32768.f;
    if (l != std::floor(l) || r != std::floor(r) || r < 1 || r > 1 + (FileFrames >> 16))
        return -1;
    const auto low = static_cast<std::uint16_t>(static_cast<std::int16_t>(l));
    const long long index = (static_cast<long long>(r) - 1) << 16 | low;
    return index < FileFrames ? index : -1;
}

// The frames from the first that is not silent to the last, as [first, end).
template <typename Silent>
std::pair<std::size_t, std::size_t> musicBounds(std::size_t frames, const Silent& silent)
{
    std::size_t first = 0;
    while (first < frames && silent(first))
        ++first;
    std::size_t end = frames;
    while (end > first && silent(end - 1))
        --end;
    return {first, end};
}

Findings examine(const std::vector<float>& samples, unsigned int channels)
{
    Findings found;
    const std::size_t frames = channels > 0 ? samples.size() / channels : 0;
    auto silent = [&](std::size_t f)
    {
        for (unsigned int c = 0; c < channels; ++c)
            if (samples[f * channels + c] != 0.f)
                return false;
        return true;
    };
    const auto [first, end] = musicBounds(frames, silent);
    found.frames = frames;
    found.leading = first;
    found.framesPlayed = end - first;
    long long expected = -1;
    bool inSilence = false;
    for (std::size_t f = first; f < end; ++f)
    {
        if (silent(f))
        {
            found.gaps += inSilence ? 0 : 1;
            ++found.silentFrames;
            inSilence = true;
            continue;
        }
        inSilence = false;
        const long long index = indexOf(samples[f * channels], samples[f * channels + 1]);
        if (index < 0)
        {
            ++found.unreadable;
            expected = -1;
            continue;
        }
        if (expected < 0 && f == first)
            found.firstIndex = static_cast<std::uint32_t>(index);
        else if (index != expected)
            ++found.jumps;
        expected = index + 1;
    }
    return found;
}

// Silences inside the music at the sink itself, in the recording of the paced sink's monitor
// (16-bit stereo): what the file plugin's capture, taken before the sink, cannot show, such as
// ALSA running dry behind Wine. A silence counts from 8 frames on (no frame of the music is
// silent, but a conversion to 16 bits may round a frame's two samples to zero now and then).
struct MonitorGaps
{
    bool read = false;
    std::size_t gaps = 0;
    std::size_t silentFrames = 0;
    std::vector<double> starts; // the first few, in seconds from the music's start
};

MonitorGaps examineMonitor(const std::string& path)
{
    MonitorGaps found;
    std::FILE* file = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return found;
    std::vector<std::int16_t> samples;
    std::int16_t block[8192];
    std::size_t count;
    while ((count = std::fread(block, sizeof(block[0]), 8192, file)) > 0)
        samples.insert(samples.end(), block, block + count);
    std::fclose(file);
    found.read = true;
    const std::size_t frames = samples.size() / 2;
    auto silent = [&](std::size_t f)
    {
        return samples[2 * f] == 0 && samples[2 * f + 1] == 0;
    };
    const auto [first, end] = musicBounds(frames, silent);
    std::size_t run = 0;
    for (std::size_t f = first; f <= end; ++f)
    {
        if (f < end && silent(f))
        {
            ++run;
            continue;
        }
        if (run >= 8)
        {
            ++found.gaps;
            found.silentFrames += run;
            if (found.starts.size() < 8)
                found.starts.push_back(static_cast<double>(f - run - first) / Rate);
        }
        run = 0;
    }
    return found;
}

// Draws a few hundred moving shapes a frame; returns the frames drawn.
long long drawFor(zk::RenderWindow& window, double seconds, const std::atomic<bool>& playing)
{
    zk::RectangleShape box(zk::Vector2f(24, 16));
    zk::CircleShape dot(10);
    long long frames = 0;
    const std::int64_t start = zk::bench::counterNow();
    while (zk::bench::microsecondsPerCall(start, zk::bench::counterNow(), 1) < seconds * 1e6 &&
           playing.load())
    {
        zk::Event event;
        while (window.pollEvent(event))
        {
        }
        window.clear(zk::Color(20, 30, 40));
        for (int i = 0; i < 300; ++i)
        {
            const float x = static_cast<float>((i * 37 + frames * 3) % 640);
            const float y = static_cast<float>((i * 91) % 480);
            box.setPosition(zk::Vector2f(x, y));
            box.setRotation(static_cast<float>((i * 7 + frames) % 360));
            box.setFillColor(zk::Color(static_cast<std::uint8_t>(i * 53), 120, 200));
            window.draw(box);
            dot.setPosition(zk::Vector2f(y, x * 0.7f));
            window.draw(dot);
        }
        window.display();
        ++frames;
    }
    return frames;
}

} // namespace

int main()
{
    if (!playsIntoPacedSink("audio-streaming-benchmark"))
        return 1;
    const std::vector<unsigned char> file = indexedWav();
    std::atomic<bool> burning{true};
    std::vector<unsigned long long> spins(BusyThreads);
    long long drawn = 0;
    double seconds = 0;
    double outputSeconds = 0;
    std::uint32_t underruns = 0;
    {
        zk::RenderWindow window(zk::VideoMode(640, 480, 32), "Streaming benchmark",
                                zk::Style::None);
        const std::int64_t opened = zk::bench::counterNow();
        WatchedMusic music;
        if (!music.openFromMemory(file.data(), file.size()))
            return 1;
        std::vector<std::thread> burners;
        for (int t = 0; t < BusyThreads; ++t)
            burners.emplace_back(
                [&, t]
                {
                    double value = 1.0 + t;
                    unsigned long long count = 0;
                    while (burning.load(std::memory_order_relaxed))
                    {
                        for (int i = 0; i < 10000; ++i)
                            value = std::sqrt(value * 1.0000001 + 1.0);
                        ++count;
                    }
                    spins[t] = count + (value < 0 ? 1 : 0);
                });
        std::atomic<bool> playing{true};
        const std::int64_t start = zk::bench::counterNow();
        music.play();
        drawn = drawFor(window, PlaySeconds, playing);
        seconds = zk::bench::microsecondsPerCall(start, zk::bench::counterNow(), 1) / 1e6;
        const bool stillPlaying = music.getStatus() == zk::SoundSource::Status::Playing;
        music.stop();
        underruns = music.underruns();
        burning.store(false);
        for (std::thread& burner : burners)
            burner.join();
        if (!stillPlaying)
        {
            std::fprintf(stderr, "audio-streaming-benchmark: the music stopped before %.0f s\n",
                         PlaySeconds);
            return 1;
        }
        outputSeconds = zk::bench::microsecondsPerCall(opened, zk::bench::counterNow(), 1) / 1e6;
    }
    // Every audio object has gone: the output has closed and the capture is complete.
    CapturedAudio captured;
    if (!captured.loadCapture())
    {
        std::fprintf(stderr, "audio-streaming-benchmark: %s\n", captured.error().c_str());
        return 1;
    }
    if (captured.bitsPerSample() != 32 || captured.channelCount() < 2)
    {
        std::fprintf(stderr,
                     "audio-streaming-benchmark: the output is %u-bit with %u channels, not "
                     "32-bit float stereo or more\n",
                     captured.bitsPerSample(), captured.channelCount());
        return 1;
    }
    const Findings found = examine(captured.floatSamples(), captured.channelCount());
    const MonitorGaps atSink = examineMonitor(CapturedAudio::monitorPath());
    unsigned long long totalSpins = 0;
    for (const unsigned long long count : spins)
        totalSpins += count;

    const double played = static_cast<double>(found.framesPlayed) / captured.sampleRate();
    std::printf("music streamed from a WAV file in memory for %.1f s through the paced sink at "
                "%u Hz, %d threads burning CPU, the main thread drawing:\n",
                seconds, captured.sampleRate(), BusyThreads);
    std::printf("  captured %.3f s of music from frame %u of the file, after %.3f s of silence\n",
                played, found.firstIndex,
                static_cast<double>(found.leading) / captured.sampleRate());
    std::printf("  the output took %.3f s of samples in the %.3f s it was open; the stream's "
                "next block was missing %u times (its start included)\n",
                static_cast<double>(found.frames) / captured.sampleRate(), outputSeconds,
                underruns);
    std::printf("  gaps of silence %zu (%zu frames), discontinuities %zu, frames of no index "
                "%zu\n",
                found.gaps, found.silentFrames, found.jumps, found.unreadable);
    if (atSink.read)
    {
        std::printf("  at the sink (its monitor's recording): gaps of silence %zu (%zu frames)",
                    atSink.gaps, atSink.silentFrames);
        for (std::size_t i = 0; i < atSink.starts.size(); ++i)
            std::printf("%s%.3f s", i == 0 ? ", from " : ", ", atSink.starts[i]);
        std::printf("\n");
    }
    else
        std::printf("  the sink's monitor was not recorded: no gap count at the sink\n");
    std::printf("  the main thread drew %lld frames (%.1f a second); each busy thread ran %.0f "
                "rounds of 10 000 square roots a second\n",
                drawn, static_cast<double>(drawn) / seconds,
                static_cast<double>(totalSpins) / seconds / BusyThreads);
    std::printf("headline: %.0f s of music under %d busy threads and drawing: %zu gaps, %zu "
                "discontinuities, %zu gaps at the sink (%.1f frames a second drawn)\n",
                played, BusyThreads, found.gaps, found.jumps + found.unreadable, atSink.gaps,
                static_cast<double>(drawn) / seconds);
    return 0;
}
