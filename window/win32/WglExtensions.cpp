/*
 * Finds out which WGL extensions the driver has and publishes the answer in global flags and
 * function pointers. zkwgl_LoadFunctions clears the flags, asks the driver for its extension list
 * and hands it to processWglExtensions. There each listed name is matched against a table whose
 * rows join a name, a flag and an optional loader, and the loader fills the pointers through the
 * lookup it is given. The flags are worked out in a local array and stored together at the end,
 * after the pointers.
 */
#include "win32/WglExtensions.hpp"

#include <zk/priv/GlDriver.hpp>

#include <zk/Context.hpp>

#include <cstddef>
#include <string>

extern "C"
{

    int zkwgl_ext_EXT_swap_control = 0;
    int zkwgl_ext_ARB_multisample = 0;
    int zkwgl_ext_ARB_pixel_format = 0;
    int zkwgl_ext_ARB_create_context = 0;
    int zkwgl_ext_ARB_create_context_profile = 0;

    HGLRC(WINAPI* zk_ptrc_wglCreateContextAttribsARB)(HDC, HGLRC, const int*) = nullptr;
    BOOL(WINAPI* zk_ptrc_wglChoosePixelFormatARB)
    (HDC, const int*, const FLOAT*, UINT, int*, UINT*) = nullptr;
    BOOL(WINAPI* zk_ptrc_wglGetPixelFormatAttribfvARB)
    (HDC, int, int, UINT, const int*, FLOAT*) = nullptr;
    BOOL(WINAPI* zk_ptrc_wglGetPixelFormatAttribivARB)
    (HDC, int, int, UINT, const int*, int*) = nullptr;
    int(WINAPI* zk_ptrc_wglGetSwapIntervalEXT)(void) = nullptr;
    BOOL(WINAPI* zk_ptrc_wglSwapIntervalEXT)(int) = nullptr;

} // extern "C"

namespace
{

using zk::priv::WglLookup;

// Needed only to get the list, so it stays private to this source and has no flag of its own.
const char*(WINAPI* zk_ptrc_wglGetExtensionsStringARB)(HDC) = nullptr;

// Fetches one entry point into its variable; 1 when it was not found.
template <typename Pointer> int fetch(Pointer& pointer, const char* name, WglLookup lookup)
{
    pointer = reinterpret_cast<Pointer>(lookup(name));
    return pointer ? 0 : 1;
}

int Load_EXT_swap_control(WglLookup lookup)
{
    int missing = 0;
    missing += fetch(zk_ptrc_wglGetSwapIntervalEXT, "wglGetSwapIntervalEXT", lookup);
    missing += fetch(zk_ptrc_wglSwapIntervalEXT, "wglSwapIntervalEXT", lookup);
    return missing;
}

int Load_ARB_pixel_format(WglLookup lookup)
{
    int missing = 0;
    missing += fetch(zk_ptrc_wglChoosePixelFormatARB, "wglChoosePixelFormatARB", lookup);
    missing += fetch(zk_ptrc_wglGetPixelFormatAttribfvARB, "wglGetPixelFormatAttribfvARB", lookup);
    missing += fetch(zk_ptrc_wglGetPixelFormatAttribivARB, "wglGetPixelFormatAttribivARB", lookup);
    return missing;
}

int Load_ARB_create_context(WglLookup lookup)
{
    return fetch(zk_ptrc_wglCreateContextAttribsARB, "wglCreateContextAttribsARB", lookup);
}

struct ExtensionRecord
{
    const char* name;
    int* flag;
    // Null for an extension that brings no entry points of its own; its flag is then exactly 1 as
    // soon as it is listed.
    int (*loader)(WglLookup lookup);
};

const ExtensionRecord ExtensionMap[] = {
    {"WGL_EXT_swap_control", &zkwgl_ext_EXT_swap_control, Load_EXT_swap_control},
    {"WGL_ARB_multisample", &zkwgl_ext_ARB_multisample, nullptr},
    {"WGL_ARB_pixel_format", &zkwgl_ext_ARB_pixel_format, Load_ARB_pixel_format},
    {"WGL_ARB_create_context", &zkwgl_ext_ARB_create_context, Load_ARB_create_context},
    {"WGL_ARB_create_context_profile", &zkwgl_ext_ARB_create_context_profile, nullptr},
};

constexpr std::size_t ExtensionCount = sizeof(ExtensionMap) / sizeof(ExtensionMap[0]);

// Sets in `flags` (one per table row) those of the extensions named in the list: 1, plus one
// for each entry point the driver does not give.
void markListedExtensions(const char* list, WglLookup lookup, int (&flags)[ExtensionCount])
{
    for (const std::string& name : zk::priv::splitExtensionList(list))
    {
        for (std::size_t row = 0; row < ExtensionCount; ++row)
        {
            const ExtensionRecord& record = ExtensionMap[row];
            // Whole names are compared, so WGL_ARB_create_context does not match the longer
            // WGL_ARB_create_context_profile. If swap control is listed and one of its two
            // functions is not found, the flag becomes 1 + 1 = 2. A name listed twice assigns the
            // flag again instead of adding to it.
            if (name == record.name)
                flags[row] = 1 + (record.loader ? record.loader(lookup) : 0);
        }
    }
}

// Stores the flags worked out for every table row.
void publishFlags(const int (&flags)[ExtensionCount])
{
    for (std::size_t row = 0; row < ExtensionCount; ++row)
        *ExtensionMap[row].flag = flags[row];
}

zk::priv::WglFunction lookUpThroughContext(const char* name)
{
    return zk::Context::getFunction(name);
}

} // namespace

namespace zk::priv
{

void processWglExtensions(const char* list, WglLookup lookup)
{
    // Starts at zero, so a row whose name never turns up in the list is published as 0, even if an
    // earlier call had set its flag.
    int flags[ExtensionCount] = {};
    markListedExtensions(list, lookup, flags);
    publishFlags(flags);
}

} // namespace zk::priv

extern "C" int zkwgl_LoadFunctions(HDC deviceContext)
{
    // Clearing first means that the early return below leaves all the flags at 0. The pointers are
    // not cleared, so callers have to go by the flags.
    const int none[ExtensionCount] = {};
    publishFlags(none);

    zk_ptrc_wglGetExtensionsStringARB = reinterpret_cast<const char*(WINAPI*)(HDC)>(
        lookUpThroughContext("wglGetExtensionsStringARB"));
    if (!zk_ptrc_wglGetExtensionsStringARB)
        return 0;

    zk::priv::processWglExtensions(zk_ptrc_wglGetExtensionsStringARB(deviceContext),
                                   lookUpThroughContext);
    return 1;
}
