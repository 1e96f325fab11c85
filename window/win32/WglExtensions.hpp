#pragma once

#include <zk/priv/InternalApi.hpp>

#include <windows.h>

// The WGL extensions the contexts use, and their entry points, found once per process.
// Each flag is 0 when the driver does not list its extension, otherwise 1 plus the number of
// the extension's entry points that were not found: only a flag of exactly 1 means usable.

#define WGL_DRAW_TO_WINDOW_ARB 0x2001
#define WGL_ACCELERATION_ARB 0x2003
#define WGL_SUPPORT_OPENGL_ARB 0x2010
#define WGL_DOUBLE_BUFFER_ARB 0x2011
#define WGL_PIXEL_TYPE_ARB 0x2013
#define WGL_RED_BITS_ARB 0x2015
#define WGL_GREEN_BITS_ARB 0x2017
#define WGL_BLUE_BITS_ARB 0x2019
#define WGL_ALPHA_BITS_ARB 0x201B
#define WGL_DEPTH_BITS_ARB 0x2022
#define WGL_STENCIL_BITS_ARB 0x2023
#define WGL_FULL_ACCELERATION_ARB 0x2027
#define WGL_TYPE_RGBA_ARB 0x202B
#define WGL_SAMPLE_BUFFERS_ARB 0x2041
#define WGL_SAMPLES_ARB 0x2042
#define WGL_CONTEXT_MAJOR_VERSION_ARB 0x2091
#define WGL_CONTEXT_MINOR_VERSION_ARB 0x2092
#define WGL_CONTEXT_FLAGS_ARB 0x2094
#define WGL_CONTEXT_DEBUG_BIT_ARB 0x0001
#define WGL_CONTEXT_PROFILE_MASK_ARB 0x9126
#define WGL_CONTEXT_CORE_PROFILE_BIT_ARB 0x00000001
#define WGL_CONTEXT_COMPATIBILITY_PROFILE_BIT_ARB 0x00000002

extern "C"
{

    extern ZK_WINDOW_INTERNAL int zkwgl_ext_EXT_swap_control;
    extern ZK_WINDOW_INTERNAL int zkwgl_ext_ARB_multisample;
    extern ZK_WINDOW_INTERNAL int zkwgl_ext_ARB_pixel_format;
    extern ZK_WINDOW_INTERNAL int zkwgl_ext_ARB_create_context;
    extern ZK_WINDOW_INTERNAL int zkwgl_ext_ARB_create_context_profile;

    extern ZK_WINDOW_INTERNAL HGLRC(WINAPI* zk_ptrc_wglCreateContextAttribsARB)(HDC, HGLRC,
                                                                                const int*);
    extern ZK_WINDOW_INTERNAL
    BOOL(WINAPI* zk_ptrc_wglChoosePixelFormatARB)(HDC, const int*, const FLOAT*, UINT, int*, UINT*);
    extern ZK_WINDOW_INTERNAL
    BOOL(WINAPI* zk_ptrc_wglGetPixelFormatAttribfvARB)(HDC, int, int, UINT, const int*, FLOAT*);
    extern ZK_WINDOW_INTERNAL
    BOOL(WINAPI* zk_ptrc_wglGetPixelFormatAttribivARB)(HDC, int, int, UINT, const int*, int*);
    extern ZK_WINDOW_INTERNAL int(WINAPI* zk_ptrc_wglGetSwapIntervalEXT)(void);
    extern ZK_WINDOW_INTERNAL BOOL(WINAPI* zk_ptrc_wglSwapIntervalEXT)(int);

    // Finds out which of the extensions the driver of `deviceContext` lists and fetches their
    // entry points (a context must be current). 0 when the driver cannot list its WGL extensions,
    // otherwise 1.
    ZK_WINDOW_INTERNAL int zkwgl_LoadFunctions(HDC deviceContext);

} // extern "C"

#define wglCreateContextAttribsARB zk_ptrc_wglCreateContextAttribsARB
#define wglChoosePixelFormatARB zk_ptrc_wglChoosePixelFormatARB
#define wglGetPixelFormatAttribfvARB zk_ptrc_wglGetPixelFormatAttribfvARB
#define wglGetPixelFormatAttribivARB zk_ptrc_wglGetPixelFormatAttribivARB
#define wglGetSwapIntervalEXT zk_ptrc_wglGetSwapIntervalEXT
#define wglSwapIntervalEXT zk_ptrc_wglSwapIntervalEXT

namespace zk::priv
{

using WglFunction = void (*)();
using WglLookup = WglFunction (*)(const char* name);

// Sets the five flags afresh from a space-separated extension list, fetching entry points
// through `lookup`. A name longer than 255 characters ends the list.
ZK_WINDOW_INTERNAL void processWglExtensions(const char* list, WglLookup lookup);

} // namespace zk::priv
