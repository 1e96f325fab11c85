/*
 * Registers a window class, creates one top-level window of it and destroys that window with the
 * object, keeping a null handle after a failed creation or an explicit destroy.
 */
#include "support/NativeWindow.hpp"

NativeWindow::NativeWindow(const wchar_t* className, const wchar_t* title, DWORD style, int x,
                           int y, int width, int height, WNDPROC procedure)
{
    // A second window of the class finds it registered already.
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = className;
    RegisterClassW(&windowClass);
    m_handle = CreateWindowExW(0, className, title, style, x, y, width, height, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    if (m_handle && (style & WS_VISIBLE) == 0)
        ShowWindow(m_handle, SW_SHOWNOACTIVATE);
}

NativeWindow::~NativeWindow()
{
    destroy();
}

HWND NativeWindow::addPanel(int x, int y, int width, int height)
{
    return CreateWindowExW(0, L"STATIC", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, x, y,
                           width, height, m_handle, nullptr, GetModuleHandleW(nullptr), nullptr);
}

void NativeWindow::destroy()
{
    if (m_handle)
        DestroyWindow(m_handle);
    // The null handle keeps the destructor from destroying the window again after an explicit
    // call. DestroyWindow works only on the thread that created the window.
    m_handle = nullptr;
}
