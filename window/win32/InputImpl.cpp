/*
 * Answers for the keyboard and mouse state of the moment by asking the system directly, without
 * window messages. Keys, scan codes and mouse buttons are first turned into virtual keys and then
 * share one test; pointer calls report failures to the error stream and return false, leaving the
 * caller's position as it was.
 */
#include "window/InputImpl.hpp"

#include "window/win32/VirtualKeyTable.hpp"

#include <zk/Err.hpp>

#include <windows.h>

#include <ostream>

namespace zk::priv
{
namespace
{

// The top bit tells that the key is down now; virtual key 0 stands for no key and counts as up.
bool isVirtualKeyDown(unsigned int virtualKey)
{
    return virtualKey != 0 && (GetAsyncKeyState(static_cast<int>(virtualKey)) & 0x8000) != 0;
}

bool reportFailure(const char* action)
{
    // Read before writing to the stream, which could itself change the last error.
    const DWORD error = GetLastError();
    err() << "Failed to " << action << " (system error " << error << ")" << std::endl;
    return false;
}

// Converts the position in place with ScreenToClient or ClientToScreen.
bool convertPoint(BOOL(WINAPI* conversion)(HWND, LPPOINT), HWND window, Vector2<int>& position,
                  const char* action)
{
    POINT point = {position.x, position.y};
    if (!conversion(window, &point))
        return reportFailure(action);
    position = Vector2<int>(point.x, point.y);
    return true;
}

} // namespace

bool isKeyDown(KeyCode key)
{
    return isVirtualKeyDown(stateVirtualKey(key));
}

bool isScanCodeDown(unsigned int scanCode)
{
    // The extended mapping tells left from right modifier keys; a code above 0xFFFF is not mapped
    // and passes on 0.
    const unsigned int mapped =
        scanCode <= 0xFFFF ? MapVirtualKeyW(scanCode, MAPVK_VSC_TO_VK_EX) : 0;
    return isVirtualKeyDown(scanCodeVirtualKey(scanCode, mapped));
}

bool isMouseButtonDown(MouseButton button)
{
    // GetAsyncKeyState reports physical buttons, so the user's swap setting has to be taken into
    // account here.
    return isVirtualKeyDown(stateVirtualKey(button, GetSystemMetrics(SM_SWAPBUTTON) != 0));
}

bool readPointerPosition(Vector2<int>& position)
{
    POINT point;
    if (!GetCursorPos(&point))
        return reportFailure("read the mouse position");
    position = Vector2<int>(point.x, point.y);
    return true;
}

bool movePointerTo(const Vector2<int>& position)
{
    return SetCursorPos(position.x, position.y) ? true : reportFailure("move the mouse");
}

bool screenToWindow(WindowHandle window, Vector2<int>& position)
{
    return convertPoint(&ScreenToClient, window, position,
                        "convert the mouse position to the window's");
}

bool windowToScreen(WindowHandle window, Vector2<int>& position)
{
    return convertPoint(&ClientToScreen, window, position,
                        "convert the window's position to the screen's");
}

} // namespace zk::priv
