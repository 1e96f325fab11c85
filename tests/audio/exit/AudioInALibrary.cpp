// A library of the application's own (a DLL in the DLL build) whose static plays music: the
// static goes when the library is unloaded, at the end of the process, after the application's
// own statics and once the process's other threads have been stopped.
#include "exit/AudioInALibrary.hpp"

#include <zk/Music.hpp>

namespace
{

zk::Music held;

} // namespace

bool playMusicInLibrary(const std::string& path)
{
    if (!held.openFromFile(path))
        return false;
    held.setLoop(true);
    held.play();
    return true;
}
