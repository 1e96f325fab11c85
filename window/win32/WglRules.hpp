#pragma once

#include "system/InternalApi.hpp"

#include "window/GlContext.hpp"

#include <zk/ContextSettings.hpp>

#include <windows.h>

#include <functional>
#include <vector>

// The decisions of WglContext that depend on what the driver answers, as functions of those
// answers: the pixel format chosen, the attribute lists tried and the function addresses taken.
namespace zk::priv
{

// What one pixel format offers, as the driver describes it.
struct ZK_WINDOW_INTERNAL PixelFormatCandidate
{
    int format;    // the format's index
    int colorBits; // red + green + blue + alpha
    int depthBits;
    int stencilBits;
    int samples; // 0 without multisampling
    bool accelerated;
};

// The best of the candidates for the request (the first of equal scores), 0 when there is none.
ZK_WINDOW_INTERNAL int pickBestFormat(const std::vector<PixelFormatCandidate>& candidates,
                                      unsigned int bitsPerPixel, const ContextSettings& settings);

// The descriptor handed to ChoosePixelFormat when the driver cannot list its formats.
ZK_WINDOW_INTERNAL PIXELFORMATDESCRIPTOR makeFallbackDescriptor(unsigned int bitsPerPixel,
                                                                const ContextSettings& settings);

// Creates a context through an attribute list, trying the version and attributes of `settings`
// first and falling back step by step (without the attributes, then the next lower version)
// until `create` succeeds or the version reaches 0. `settings` is left with what the successful
// attempt asked for. Without the profile extension no attribute can be asked for, which err()
// is told.
ZK_WINDOW_INTERNAL HGLRC
createWithAttributes(ContextSettings& settings, bool profileExtension,
                     const std::function<HGLRC(const int* attributes)>& create);

// The address of an OpenGL or WGL function from wglGetProcAddress's answer: the small values
// some drivers return instead of null send the lookup to OpenGL32.dll.
ZK_WINDOW_INTERNAL GlContext::Function resolveFunction(const char* name, PROC wglAddress);

} // namespace zk::priv
