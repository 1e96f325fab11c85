#pragma once

#if defined(_WIN32) && defined(ZK_EXIT_AUDIO_LIBRARY_SHARED)
#if defined(ZK_EXIT_AUDIO_LIBRARY_BUILDING)
#define ZK_EXIT_AUDIO_API __declspec(dllexport)
#else
#define ZK_EXIT_AUDIO_API __declspec(dllimport)
#endif
#else
#define ZK_EXIT_AUDIO_API
#endif

#include <string>

// Plays the music file, looped, from a static of the library; false when it cannot.
ZK_EXIT_AUDIO_API bool playMusicInLibrary(const std::string& path);
