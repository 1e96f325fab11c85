/*
 * Turns Win32 error codes into readable text and writes the calling thread's last error to the
 * error stream.
 */
#include "window/win32/Win32Error.hpp"

#include <zk/Err.hpp>

#include <ostream>

namespace zk::priv
{

String getErrorString(DWORD errorCode)
{
    // Zero-filled, so a failed FormatMessageW, also for a text too long for the buffer, gives an
    // empty string.
    wchar_t buffer[256] = {};
    FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, errorCode,
                   0, buffer, static_cast<DWORD>(sizeof(buffer) / sizeof(buffer[0])), nullptr);
    return String(buffer);
}

std::ostream& reportLastError(const char* message)
{
    const DWORD error = GetLastError();
    std::ostream& out = err();
    out << message << ": " << getErrorString(error).toAnsiString() << std::endl;
    return out;
}

} // namespace zk::priv
