#pragma once

#include <zk/Config.hpp>

// Internal classes and functions that the library's own test programs call. In a DLL build
// made with the tests (ZK_EXPORT_INTERNALS defined) the DLLs export them as well; otherwise they
// stay inside the library, which then exports its public interface alone.
#if defined(ZK_EXPORT_INTERNALS)
#define ZK_SYSTEM_INTERNAL ZK_SYSTEM_API
#define ZK_WINDOW_INTERNAL ZK_WINDOW_API
#define ZK_GRAPHICS_INTERNAL ZK_GRAPHICS_API
#define ZK_AUDIO_INTERNAL ZK_AUDIO_API
#else
#define ZK_SYSTEM_INTERNAL
#define ZK_WINDOW_INTERNAL
#define ZK_GRAPHICS_INTERNAL
#define ZK_AUDIO_INTERNAL
#endif
