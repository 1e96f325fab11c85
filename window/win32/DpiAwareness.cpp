/*
 * Declares the process DPI-aware through the newest system function that settles the matter.
 * makeProcessDpiAware looks the functions up by name at run time, so one that the system lacks is
 * a null pointer, and declareDpiAware passes over it. The choice between them rests on those
 * pointers and their results alone.
 */
#include "win32/DpiAwareness.hpp"

#include <zk/Err.hpp>

namespace zk::priv
{
namespace
{

const int ProcessSystemDpiAware = 1;

template <typename Function> Function loadFunction(HMODULE library, const char* name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

} // namespace

HANDLE perMonitorAwareV2()
{
    return reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4));
}

void declareDpiAware(const DpiAwarenessFunctions& functions)
{
    if (functions.setProcessDpiAwarenessContext)
    {
        // Refused as denied: the awareness is declared already, which settles it too.
        if (functions.setProcessDpiAwarenessContext(perMonitorAwareV2()) ||
            GetLastError() == ERROR_ACCESS_DENIED)
            return;
    }

    // Reached when the per-monitor function is missing or refused for a reason other than denied
    // access; that refusal prints nothing.
    if (functions.setProcessDpiAwareness)
    {
        // Any answer but an invalid argument (success, or "already set") settles it.
        if (functions.setProcessDpiAwareness(ProcessSystemDpiAware) != E_INVALIDARG)
            return;
        err() << "Failed to set process DPI awareness" << std::endl;
    }

    // The last resort: a missing function ends the attempt silently, and only a failed call is
    // reported.
    if (functions.setProcessDPIAware && !functions.setProcessDPIAware())
        err() << "Failed to set process DPI awareness" << std::endl;
}

void makeProcessDpiAware()
{
    const HMODULE shcore = LoadLibraryW(L"Shcore.dll");
    const HMODULE user32 = LoadLibraryW(L"user32.dll");

    DpiAwarenessFunctions functions;
    if (shcore)
        functions.setProcessDpiAwareness = loadFunction<decltype(functions.setProcessDpiAwareness)>(
            shcore, "SetProcessDpiAwareness");
    if (user32)
        functions.setProcessDpiAwarenessContext =
            loadFunction<decltype(functions.setProcessDpiAwarenessContext)>(
                user32, "SetProcessDpiAwarenessContext");
    if (user32)
        functions.setProcessDPIAware =
            loadFunction<decltype(functions.setProcessDPIAware)>(user32, "SetProcessDPIAware");
    // Must come before the libraries are freed, because the pointers lead into their code.
    declareDpiAware(functions);

    if (user32)
        FreeLibrary(user32);
    if (shcore)
        FreeLibrary(shcore);
}

} // namespace zk::priv
