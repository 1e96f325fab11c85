/*
 * Reports the text being composed with an input method and tells that method where to show its
 * windows. The functions come from imm32.dll through a table filled once, and an ImeContext object
 * holds the window's input context while it is used. Composition messages become started, changed
 * and ended events. Where the library or a function is lacking, composition text is skipped and
 * positioning fails with a message.
 */
#include "win32/WindowImplWin32.hpp"

#include <zk/Err.hpp>

#include <imm.h>

#include <vector>

namespace zk::priv
{
namespace
{

// The input method calls, from imm32.dll loaded at run time on first use; each may be null.
struct ImmFunctions
{
    HIMC(WINAPI* getContext)(HWND) = nullptr;
    BOOL(WINAPI* releaseContext)(HWND, HIMC) = nullptr;
    LONG(WINAPI* getCompositionString)(HIMC, DWORD, LPVOID, DWORD) = nullptr;
    BOOL(WINAPI* setCandidateWindow)(HIMC, LPCANDIDATEFORM) = nullptr;
    BOOL(WINAPI* setCompositionWindow)(HIMC, LPCOMPOSITIONFORM) = nullptr;
};

template <typename Function> void load(HMODULE module, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

const ImmFunctions& imm()
{
    // A static local is initialized once, even if several threads arrive together. The module is
    // never released, because the pointers refer into it for the rest of the process.
    static const ImmFunctions functions = []
    {
        ImmFunctions loaded;
        if (const HMODULE module = LoadLibraryW(L"imm32.dll"))
        {
            load(module, "ImmGetContext", loaded.getContext);
            load(module, "ImmReleaseContext", loaded.releaseContext);
            load(module, "ImmGetCompositionStringW", loaded.getCompositionString);
            load(module, "ImmSetCandidateWindow", loaded.setCandidateWindow);
            load(module, "ImmSetCompositionWindow", loaded.setCompositionWindow);
        }
        // A context that was obtained must also be released, so if either function is lacking the
        // whole table is emptied. ImeContext relies on this: a context that is not null implies
        // that releaseContext exists.
        if (!loaded.getContext || !loaded.releaseContext)
            loaded = ImmFunctions();
        return loaded;
    }();
    return functions;
}

// The window's input method context for the time of a few calls.
class ImeContext
{
public:
    explicit ImeContext(HWND handle)
        : m_handle(handle), m_context(imm().getContext ? imm().getContext(handle) : NULL)
    {
    }
    ~ImeContext()
    {
        if (m_context)
            imm().releaseContext(m_handle, m_context);
    }
    // A copy would release the same context a second time.
    ImeContext(const ImeContext&) = delete;
    ImeContext& operator=(const ImeContext&) = delete;

    HIMC get() const { return m_context; }

private:
    HWND m_handle;
    HIMC m_context;
};

} // namespace

void WindowImplWin32::processComposition(UINT message, LPARAM lParam)
{
    Event event;
    if (message == WM_IME_STARTCOMPOSITION || message == WM_IME_ENDCOMPOSITION)
    {
        event.kind = message == WM_IME_STARTCOMPOSITION ? Event::CompositionStarted
                                                        : Event::CompositionEnded;
        pushEvent(event);
        return;
    }

    // The committed text (GCS_RESULTSTR) comes back as characters through the default
    // procedure; only the text being composed is read here.
    if (!(lParam & GCS_COMPSTR))
        return;
    const ImeContext context(m_handle);
    if (!context.get() || !imm().getCompositionString)
        return;
    // With no buffer the call returns the length in bytes, not characters: 6 bytes make 3 UTF-16
    // units. Negative values are error codes. Zero is no error and still pushes a composition, so
    // the application learns that the text has become empty.
    const LONG bytes = imm().getCompositionString(context.get(), GCS_COMPSTR, nullptr, 0);
    if (bytes < 0)
        return;
    std::vector<std::uint16_t> units(static_cast<std::size_t>(bytes) / sizeof(std::uint16_t));
    if (!units.empty())
        imm().getCompositionString(context.get(), GCS_COMPSTR, units.data(),
                                   static_cast<DWORD>(units.size() * sizeof(std::uint16_t)));
    // For the cursor the call returns the position itself and needs no buffer; -1 stands for a
    // position that the message did not announce.
    const long cursor = (lParam & GCS_CURSORPOS)
                            ? imm().getCompositionString(context.get(), GCS_CURSORPOS, nullptr, 0)
                            : -1;
    pushComposition(composedTextFromUtf16(units.data(), units.size(), cursor));
}

bool WindowImplWin32::setTextCompositionPosition(const Vector2<int>& position)
{
    const ImeContext context(m_handle);
    if (!context.get() || !imm().setCandidateWindow)
    {
        err() << "The window has no input method context" << std::endl;
        return false;
    }

    CANDIDATEFORM candidates = {};
    candidates.dwIndex = 0;
    candidates.dwStyle = CFS_CANDIDATEPOS;
    candidates.ptCurrentPos = {position.x, position.y};
    // Only this call decides the result; the composition window below is placed too if the
    // function exists, but its outcome is not reported.
    const bool placed = imm().setCandidateWindow(context.get(), &candidates) != FALSE;

    if (imm().setCompositionWindow)
    {
        COMPOSITIONFORM composition = {};
        composition.dwStyle = CFS_POINT;
        composition.ptCurrentPos = {position.x, position.y};
        imm().setCompositionWindow(context.get(), &composition);
    }
    if (!placed)
        err() << "The input method refused the candidate window's position" << std::endl;
    return placed;
}

} // namespace zk::priv
