#pragma once

#if defined(_WIN32) && defined(ZK_EXIT_STATICS_LIBRARY_SHARED)
#if defined(ZK_EXIT_STATICS_LIBRARY_BUILDING)
#define ZK_EXIT_STATICS_API __declspec(dllexport)
#else
#define ZK_EXIT_STATICS_API __declspec(dllimport)
#endif
#else
#define ZK_EXIT_STATICS_API
#endif

// Loads a texture into a static of the library; false when it cannot.
ZK_EXIT_STATICS_API bool holdTextureInLibrary();
