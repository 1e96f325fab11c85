#pragma once

#include <windows.h>

namespace zk::priv
{

// The signed 16-bit halves of a message's lParam: x low, y high.
inline int lowSigned(LPARAM value)
{
    return static_cast<short>(LOWORD(value));
}

inline int highSigned(LPARAM value)
{
    return static_cast<short>(HIWORD(value));
}

} // namespace zk::priv
