#include "window/ClipboardImpl.hpp"

#include "window/win32/ClipboardOpenFailure.hpp"

#include <zk/Err.hpp>

#include <windows.h>

#include <cstring>
#include <mutex>
#include <ostream>

namespace zk::priv
{
namespace
{

// Another program may hold the clipboard open for a moment: so many tries, this far apart.
constexpr int openAttempts = 10;
constexpr DWORD openRetryMilliseconds = 10;

std::mutex clipboardMutex;

bool fail(const char* action, DWORD error)
{
    err() << "Failed to " << action << " (system error " << error << ")" << std::endl;
    return false;
}

// The clipboard opened for the calling thread, with a message-only window as its owner (data
// can only be set by an owner), closed and the window destroyed at the end of the scope.
class OpenClipboardScope
{
public:
    explicit OpenClipboardScope(const char* action)
    {
        m_owner = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL,
                                  GetModuleHandleW(NULL), NULL);
        if (!m_owner)
        {
            fail(action, GetLastError());
            return;
        }
        DWORD error = 0;
        for (int attempt = 0; attempt < openAttempts && !m_open; ++attempt)
        {
            if (attempt > 0)
                Sleep(openRetryMilliseconds);
            m_open = OpenClipboard(m_owner) != 0;
            error = GetLastError();
        }
        if (!m_open)
            err() << "Failed to " << action << " (" << clipboardOpenFailure(error) << ")"
                  << std::endl;
    }

    ~OpenClipboardScope()
    {
        if (m_open)
            CloseClipboard();
        if (m_owner)
            DestroyWindow(m_owner);
    }

    OpenClipboardScope(const OpenClipboardScope&) = delete;
    OpenClipboardScope& operator=(const OpenClipboardScope&) = delete;

    bool isOpen() const { return m_open; }

private:
    HWND m_owner = NULL;
    bool m_open = false;
};

// Global memory holding the units and a terminating null; null, with a message, when none.
HGLOBAL copyToGlobalMemory(const std::basic_string<unsigned short>& units)
{
    const std::size_t bytes = (units.size() + 1) * sizeof(unsigned short);
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    void* target = memory ? GlobalLock(memory) : nullptr;
    if (!target)
    {
        fail("copy text to the clipboard", GetLastError());
        if (memory)
            GlobalFree(memory);
        return NULL;
    }
    std::memcpy(target, units.c_str(), bytes);
    GlobalUnlock(memory);
    return memory;
}

} // namespace

bool readClipboardText(std::basic_string<unsigned short>& units)
{
    const char* const action = "read the clipboard";
    units.clear();
    std::lock_guard<std::mutex> lock(clipboardMutex);
    OpenClipboardScope clipboard(action);
    if (!clipboard.isOpen())
        return false;
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT))
        return true;

    const HANDLE data = GetClipboardData(CF_UNICODETEXT);
    const void* source = data ? GlobalLock(data) : nullptr;
    if (!source)
        return fail(action, GetLastError());

    // The text ends at its null unit, or with its memory should the null be missing.
    const unsigned short* begin = static_cast<const unsigned short*>(source);
    const std::size_t capacity = GlobalSize(data) / sizeof(unsigned short);
    std::size_t length = 0;
    while (length < capacity && begin[length] != 0)
        ++length;
    units.assign(begin, begin + length);
    GlobalUnlock(data);
    return true;
}

bool writeClipboardText(const std::basic_string<unsigned short>& units)
{
    const char* const action = "write to the clipboard";
    const HGLOBAL memory = copyToGlobalMemory(units);
    if (!memory)
        return false;

    std::lock_guard<std::mutex> lock(clipboardMutex);
    OpenClipboardScope clipboard(action);
    if (!clipboard.isOpen() || !EmptyClipboard())
    {
        // Only a failed EmptyClipboard has an error to tell; a failed open has told its own.
        if (clipboard.isOpen())
            fail(action, GetLastError());
        GlobalFree(memory);
        return false;
    }
    if (!SetClipboardData(CF_UNICODETEXT, memory))
    {
        const DWORD error = GetLastError();
        GlobalFree(memory);
        return fail(action, error);
    }
    return true;
}

} // namespace zk::priv
