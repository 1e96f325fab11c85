#pragma once

#include <windows.h>

// A top-level window of a window class of the test's own, made as an application makes one:
// with the given style (a style without WS_VISIBLE is shown without taking the focus), and
// destroyed with the object unless the test destroys it first.
class NativeWindow
{
public:
    NativeWindow(const wchar_t* className, const wchar_t* title, DWORD style, int x, int y,
                 int width, int height, WNDPROC procedure = DefWindowProcW);
    ~NativeWindow();

    NativeWindow(const NativeWindow&) = delete;
    NativeWindow& operator=(const NativeWindow&) = delete;

    HWND handle() const { return m_handle; }

    // A visible STATIC child of width x height at (x, y), destroyed with the window.
    HWND addPanel(int x, int y, int width, int height);

    // Destroys the window now.
    void destroy();

private:
    HWND m_handle = nullptr;
};
