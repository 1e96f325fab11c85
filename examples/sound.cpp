// Sound: a click plays a short blip, a little tune made in memory streams in a loop, and a hum
// made as it plays follows the mouse in 3D, panned from left to right across the window. The
// title counts the clicks. Escape or the close button ends the program.

#include <zk/Audio.hpp>
#include <zk/Graphics.hpp>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{

const double Pi = 3.14159265358979;

// A tenth of a second of a falling 880 Hz tone, mono.
std::vector<std::int16_t> blipSamples(unsigned int rate)
{
    std::vector<std::int16_t> samples(rate / 10);
    for (std::size_t i = 0; i < samples.size(); ++i)
    {
        const double t = static_cast<double>(i) / rate;
        samples[i] =
            static_cast<std::int16_t>(12000 * std::exp(-30 * t) * std::sin(2 * Pi * 880 * t));
    }
    return samples;
}

// A WAV file in memory: four notes, half a second each, 16-bit mono.
std::vector<unsigned char> tuneFile(unsigned int rate)
{
    const double notes[] = {262, 330, 392, 330};
    std::vector<std::int16_t> samples;
    for (double note : notes)
        for (unsigned int i = 0; i < rate / 2; ++i)
        {
            const double t = static_cast<double>(i) / rate;
            samples.push_back(static_cast<std::int16_t>(4000 * std::sin(2 * Pi * note * t) *
                                                        std::min(1.0, (0.5 - t) * 20)));
        }
    const auto dataSize = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<unsigned char> file;
    const auto put = [&file](std::uint32_t value, int bytes)
    {
        for (int b = 0; b < bytes; ++b)
            file.push_back(static_cast<unsigned char>(value >> (8 * b)));
    };
    const auto tag = [&file](const char* name)
    {
        file.insert(file.end(), name, name + 4);
    };
    tag("RIFF");
    put(36 + dataSize, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2); // integer PCM
    put(1, 2); // mono
    put(rate, 4);
    put(rate * 2, 4);
    put(2, 2);
    put(16, 2);
    tag("data");
    put(dataSize, 4);
    const std::size_t header = file.size();
    file.resize(header + dataSize);
    std::memcpy(file.data() + header, samples.data(), dataSize);
    return file;
}

// A 220 Hz hum made as it plays, mono, so that it can be placed in space.
class Hum : public zk::SoundStream
{
public:
    Hum() : m_samples(2205) { initialize(1, 44100); }
    ~Hum() override { stop(); }

protected:
    bool onGetData(Chunk& data) override
    {
        for (std::int16_t& sample : m_samples)
        {
            sample = static_cast<std::int16_t>(3000 * std::sin(m_phase));
            m_phase = std::fmod(m_phase + 2 * Pi * 220 / 44100, 2 * Pi);
        }
        data.samples = m_samples.data();
        data.sampleCount = m_samples.size();
        return true;
    }
    void onSeek(zk::Time) override { m_phase = 0; }

private:
    std::vector<std::int16_t> m_samples;
    double m_phase = 0;
};

std::string title(int clicks)
{
    return "ZELK sound: " + std::to_string(clicks) + (clicks == 1 ? " click" : " clicks");
}

} // namespace

int main()
{
    zk::RenderWindow window(zk::VideoMode(640, 360, 32), title(0));
    window.setFramerateLimit(60);

    const std::vector<std::int16_t> blipData = blipSamples(44100);
    zk::SoundBuffer blipBuffer;
    if (!blipBuffer.loadFromSamples(blipData.data(), blipData.size(), 1, 44100))
        return 1;
    zk::Sound blip(blipBuffer);
    blip.setRelativeToListener(true); // heard in the middle, wherever the listener is

    const std::vector<unsigned char> tune = tuneFile(22050);
    zk::Music music;
    if (!music.openFromMemory(tune.data(), tune.size()))
        return 1;
    music.setLoop(true);
    music.setVolume(50);
    music.setRelativeToListener(true);
    music.play();

    // The listener stands at the origin facing -z; the hum moves along x, two units ahead.
    Hum hum;
    hum.setPosition({0, 0, -2});
    hum.setMinDistance(2);
    hum.play();

    zk::CircleShape marker(12);
    marker.setOrigin(12, 12);
    marker.setPosition(320, 180);
    marker.setFillColor(zk::Color(250, 160, 40));
    zk::RectangleShape flash(zk::Vector2f(640, 12));
    flash.setFillColor(zk::Color(80, 220, 120));

    int clicks = 0;
    while (window.isOpen())
    {
        zk::Event event;
        while (window.pollEvent(event))
        {
            if (event.kind == zk::Event::CloseRequested ||
                (event.kind == zk::Event::KeyDown && event.key.code == zk::KeyCode::Escape))
                window.close();
            if (event.kind == zk::Event::MouseButtonDown)
            {
                blip.stop();
                blip.play();
                window.setTitle(title(++clicks));
            }
            if (event.kind == zk::Event::MouseMotion)
            {
                const float x = static_cast<float>(event.mouseMove.x);
                marker.setPosition(x, static_cast<float>(event.mouseMove.y));
                hum.setPosition({(x - 320.f) / 320.f * 6.f, 0.f, -2.f});
            }
        }
        if (!window.isOpen())
            break;
        window.clear(zk::Color(20, 22, 30));
        if (blip.getStatus() == zk::SoundSource::Status::Playing)
            window.draw(flash);
        window.draw(marker);
        window.display();
    }
    return 0;
}
