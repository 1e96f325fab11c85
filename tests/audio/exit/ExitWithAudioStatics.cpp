// Leaves audio objects playing or recording in statics, then returns from main (or calls exit):
// the process must end. Run by AudioExitTest, one case per process, named by the argument.
#include "exit/AudioInALibrary.hpp"

#include <zk/Music.hpp>
#include <zk/Sound.hpp>
#include <zk/SoundBuffer.hpp>
#include <zk/SoundBufferRecorder.hpp>
#include <zk/SoundStream.hpp>

#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{

// A second of a tone, looped where it plays.
std::vector<std::int16_t> tone()
{
    std::vector<std::int16_t> samples(48000);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(8000 * std::sin(static_cast<double>(i) * 0.05));
    return samples;
}

// Feeds the tone for ever.
class ToneStream : public zk::SoundStream
{
public:
    ToneStream() : m_samples(tone()) { initialize(1, 48000); }

private:
    bool onGetData(Chunk& data) override
    {
        data.samples = m_samples.data();
        data.sampleCount = m_samples.size();
        return true;
    }
    void onSeek(zk::Time) override {}

    std::vector<std::int16_t> m_samples;
};

// Built before main, idle until main sets them going. The buffer of "buffer-first" is built
// after its sound, so it goes first.
zk::SoundBuffer buffer;
zk::Sound sound;
zk::Music music;
std::unique_ptr<ToneStream> stream;
zk::SoundBufferRecorder recorder;
zk::Sound soundBeforeItsBuffer;
zk::SoundBuffer laterBuffer;

std::string musicFile()
{
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + "zk-exit-music.wav";
}

bool playLooped(zk::SoundBuffer& into, zk::Sound& player)
{
    const std::vector<std::int16_t> samples = tone();
    if (!into.loadFromSamples(samples.data(), samples.size(), 1, 48000))
        return false;
    player.setBuffer(into);
    player.setLoop(true);
    player.play();
    return true;
}

bool playMusic(zk::Music& player)
{
    zk::SoundBuffer file;
    const std::vector<std::int16_t> samples = tone();
    if (!file.loadFromSamples(samples.data(), samples.size(), 1, 48000) ||
        !file.saveToFile(musicFile()) || !player.openFromFile(musicFile()))
        return false;
    player.setLoop(true);
    player.play();
    return true;
}

zk::Music& localMusic()
{
    static zk::Music held;
    return held;
}

bool run(const std::string& which)
{
    if (which == "sound")
        return playLooped(buffer, sound);
    if (which == "buffer-first")
        return playLooped(laterBuffer, soundBeforeItsBuffer);
    if (which == "music")
        return playMusic(music);
    if (which == "local-music")
        return playMusic(localMusic());
    if (which == "thread-music")
    {
        bool played = false;
        std::thread(
            [&]
            {
                played = playMusic(music);
            })
            .join();
        return played;
    }
    if (which == "stream")
    {
        stream = std::make_unique<ToneStream>();
        stream->play();
        return true;
    }
    if (which == "recorder")
        return recorder.start(48000);
    if (which == "library-music")
        return playMusicInLibrary(musicFile());
    if (which == "exit")
    {
        zk::Music local;
        if (playMusic(local))
            std::exit(0);
        return false;
    }
    std::fprintf(stderr, "exit-with-audio-statics: no case \"%s\"\n", which.c_str());
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 || !run(argv[1]))
        return 1;
    Sleep(200); // plays a while
    return 0;
}
