/*
 * Holds the choices made while an OpenGL context is set up on Windows, kept apart from the calls
 * that query the driver. A pixel format is picked by score, or described for the system to match
 * when no list can be had. A context is then requested with ever more modest settings through a
 * callback, and function addresses are checked before use. Apart from a cached module handle, no
 * state is kept between calls.
 */
#include "window/win32/WglRules.hpp"

#include "window/win32/WglExtensions.hpp"

#include <zk/Err.hpp>

#include <climits>
#include <cstdint>
#include <ostream>

namespace zk::priv
{

int pickBestFormat(const std::vector<PixelFormatCandidate>& candidates, unsigned int bitsPerPixel,
                   const ContextSettings& settings)
{
    // A lower score is better. The comparison is strict, so scores of 30, 10 and 10 select the
    // second candidate, and one scoring INT_MAX is never selected. Windows numbers pixel formats
    // from 1, which leaves 0 free to mean none.
    int bestScore = INT_MAX;
    int bestFormat = 0;
    for (const PixelFormatCandidate& candidate : candidates)
    {
        const int score = GlContext::evaluateFormat(bitsPerPixel, settings, candidate.colorBits,
                                                    candidate.depthBits, candidate.stencilBits,
                                                    candidate.samples, candidate.accelerated);
        if (score < bestScore)
        {
            bestScore = score;
            bestFormat = candidate.format;
        }
    }
    return bestFormat;
}

PIXELFORMATDESCRIPTOR makeFallbackDescriptor(unsigned int bitsPerPixel,
                                             const ContextSettings& settings)
{
    PIXELFORMATDESCRIPTOR descriptor{};
    descriptor.nSize = sizeof(PIXELFORMATDESCRIPTOR);
    descriptor.nVersion = 1;
    descriptor.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    descriptor.iPixelType = PFD_TYPE_RGBA;
    // The descriptor's fields are single bytes, so only values up to 255 survive these casts.
    descriptor.cColorBits = static_cast<BYTE>(bitsPerPixel);
    descriptor.cDepthBits = static_cast<BYTE>(settings.depthBits);
    descriptor.cStencilBits = static_cast<BYTE>(settings.stencilBits);
    descriptor.cAlphaBits = bitsPerPixel == 32 ? 8 : 0;
    return descriptor;
}

HGLRC createWithAttributes(ContextSettings& settings, bool profileExtension,
                           const std::function<HGLRC(const int*)>& create)
{
    const std::uint32_t requestedFlags = settings.flags;
    HGLRC context = nullptr;

    while (!context && settings.versionMajor != 0)
    {
        // At most eight entries are filled, so the zeros left behind them end the list, as WGL
        // requires.
        int attributes[10] = {};
        int count = 0;
        attributes[count++] = WGL_CONTEXT_MAJOR_VERSION_ARB;
        attributes[count++] = static_cast<int>(settings.versionMajor);
        attributes[count++] = WGL_CONTEXT_MINOR_VERSION_ARB;
        attributes[count++] = static_cast<int>(settings.versionMinor);
        if (profileExtension)
        {
            attributes[count++] = WGL_CONTEXT_PROFILE_MASK_ARB;
            attributes[count++] = (settings.flags & ContextSettings::Core)
                                      ? WGL_CONTEXT_CORE_PROFILE_BIT_ARB
                                      : WGL_CONTEXT_COMPATIBILITY_PROFILE_BIT_ARB;
            attributes[count++] = WGL_CONTEXT_FLAGS_ARB;
            attributes[count++] =
                (settings.flags & ContextSettings::Debug) ? WGL_CONTEXT_DEBUG_BIT_ARB : 0;
        }
        else
        {
            if (settings.flags & (ContextSettings::Core | ContextSettings::Debug))
            {
                err() << "Selecting a profile during context creation is not supported,"
                      << "disabling comptibility and debug" << std::endl;
            }
            settings.flags = ContextSettings::Default;
        }

        context = create(attributes);
        if (context)
            break;

        // ContextSettings::Default has to equal 0, or a failing create would bring the loop back
        // here forever.
        if (settings.flags != 0)
        {
            settings.flags = ContextSettings::Default;
        }
        else if (settings.versionMinor > 0)
        {
            --settings.versionMinor;
            // The flags dropped for the last attempt are asked for again with the lower version.
            settings.flags = requestedFlags;
        }
        else
        {
            --settings.versionMajor;
            // Minor versions are probed down from 9, so the highest one that the driver accepts is
            // found without a table of existing versions.
            settings.versionMinor = 9;
            settings.flags = requestedFlags;
        }
    }
    return context;
}

GlContext::Function resolveFunction(const char* name, PROC wglAddress)
{
    // Some drivers answer 1, 2, 3 or -1 instead of null.
    const auto value = reinterpret_cast<std::intptr_t>(wglAddress);
    if (value != 0 && value != 1 && value != 2 && value != 3 && value != -1)
        return reinterpret_cast<GlContext::Function>(wglAddress);

    // wglGetProcAddress does not return the OpenGL 1.1 functions, which OpenGL32.dll exports
    // itself. The handle is cached once found; while the module is not loaded, each call looks
    // again.
    static HMODULE module = nullptr;
    if (!module)
        module = GetModuleHandleA("OpenGL32.dll");
    if (!module)
        return nullptr;
    return reinterpret_cast<GlContext::Function>(GetProcAddress(module, name));
}

} // namespace zk::priv
