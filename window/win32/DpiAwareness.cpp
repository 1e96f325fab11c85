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

void declareDpiAware(const DpiAwarenessFunctions& functions)
{
    if (functions.setProcessDpiAwareness)
    {
        // Any answer but an invalid argument (success, or "already set") settles it.
        if (functions.setProcessDpiAwareness(ProcessSystemDpiAware) != E_INVALIDARG)
            return;
        err() << "Failed to set process DPI awareness" << std::endl;
    }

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
        functions.setProcessDPIAware =
            loadFunction<decltype(functions.setProcessDPIAware)>(user32, "SetProcessDPIAware");
    declareDpiAware(functions);

    if (user32)
        FreeLibrary(user32);
    if (shcore)
        FreeLibrary(shcore);
}

} // namespace zk::priv
