#pragma once

#include <zk/priv/InternalApi.hpp>

#include "WindowImpl.hpp"
#include "win32/RawMouse.hpp"

#include <zk/KeyCode.hpp>
#include <zk/Vector2.hpp>
#include <zk/VideoMode.hpp>

#include <windows.h>

#include <cstdint>
#include <string>

namespace zk::priv
{

// The Win32 window: either a top-level window of the class "ZELK_Window" that it creates, or a
// window of the application that it adopts by subclassing its window procedure. Every message
// passes through globalOnEvent, which translates it into events on the queue.
class ZK_WINDOW_INTERNAL WindowImplWin32 : public WindowImpl
{
public:
    // Adopts the application's window; its messages still reach the application's procedure.
    explicit WindowImplWin32(HWND handle);

    // Creates a window of the mode's client size, centred on the monitor (the primary one when
    // none is given); in fullscreen, the monitor's mode changes and the window covers it.
    WindowImplWin32(VideoMode mode, const String& title, unsigned int style,
                    const ContextSettings& settings, const WindowMonitor* monitor = nullptr);

    // Destroys a window of its own; gives an adopted window its own procedure back.
    ~WindowImplWin32() override;

    HWND getSystemHandle() const override;
    Vector2<int> getPosition() const override;
    void setPosition(const Vector2<int>& position) override;
    Vector2<unsigned int> getSize() const override;
    void setSize(const Vector2<unsigned int>& size) override;
    void setTitle(const String& title) override;
    void setIcon(unsigned int width, unsigned int height, const unsigned char* pixels) override;
    void setVisible(bool visible) override;
    void setMouseCursorVisible(bool visible) override;
    void setMouseCursor(CursorHandle cursor) override;
    void setKeyRepeatEnabled(bool enabled) override;
    SizeState getSizeState() const override;
    void setSizeState(SizeState state) override;
    void setBorderlessFullscreen(bool enabled) override;
    bool isBorderlessFullscreen() const override;
    void setAlwaysOnTop(bool onTop) override;
    bool isAlwaysOnTop() const override;
    bool setOpacity(float opacity) override;
    void setFileDropEnabled(bool enabled) override;
    void setMouseCursorGrabbed(bool grabbed) override;
    bool setRelativeMouseMode(bool enabled) override;
    bool isRelativeMouseMode() const override;
    float getContentScale() const override;
    bool setTextCompositionPosition(const Vector2<int>& position) override;
    void requestFocus() override;
    bool hasFocus() const override;

    // The key code of a key message's virtual key and flags (its lParam).
    static KeyCode virtualKeyCodeToZK(WPARAM virtualKey, LPARAM keyFlags);

    // The native window style for the library's style bits.
    static DWORD windowStyleFor(unsigned int style);

protected:
    void processEvents() override;

private:
    static LRESULT CALLBACK globalOnEvent(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);

    static void registerWindowClass();
    void switchToFullscreen(const VideoMode& mode, const WindowMonitor* monitor);
    bool isExclusiveFullscreen() const;
    void cleanup();
    void setTracking(bool track);
    HCURSOR shownCursor() const;
    void showCursorIfInside();

    // Confines the cursor (or lifts the confinement) as grabbing, relative mode and the focus
    // ask, and hides the cursor in relative mode.
    void updateCursorClip(bool focused);
    void processRawInput(LPARAM lParam);
    // Turns a WM_DROPFILES into a FilesDropped event when drops are on, and frees the drop.
    void processDrop(WPARAM wParam);

    // Takes the new DPI, announces the scale and, for a window of its own, applies the
    // suggested rectangle (WM_DPICHANGED).
    void processDpiChange(WPARAM wParam, LPARAM lParam);
    // Answers WM_GETMINMAXINFO with the size limits.
    void applySizeLimits(MINMAXINFO& info) const;
    // Pushes Minimized, Maximized or Restored when the size state changed.
    void pushSizeStateIfChanged();
    // Pushes Moved when the window's position changed (not while minimised).
    void pushMoveIfChanged();
    // The window's outer size for a drawable area of the size.
    Vector2<int> outerSize(const Vector2<unsigned int>& size) const;

    // Turns the input method's composition messages into composition events.
    void processComposition(UINT message, LPARAM lParam);

    void processEvent(UINT message, WPARAM wParam, LPARAM lParam);
    void pushSizeIfChanged();
    void pushKey(Event::Kind kind, WPARAM wParam, LPARAM lParam);
    void pushTextInput(std::uint32_t character);
    void pushMouseButton(Event::Kind kind, MouseButton button, LPARAM lParam);
    void pushWheel(WPARAM wParam, LPARAM lParam, bool horizontal);
    void processMouseMove(WPARAM wParam, LPARAM lParam);

    HWND m_handle = NULL;
    LONG_PTR m_previousProcedure = 0;
    HCURSOR m_cursor = NULL;
    bool m_cursorVisible = true;
    HICON m_icon = NULL;
    std::wstring m_fullscreenDevice; // the monitor put in the fullscreen mode; empty: the primary
    bool m_keyRepeatEnabled = true;
    Vector2<unsigned int> m_lastSize;
    bool m_resizing = false;
    std::uint16_t m_pendingSurrogate = 0;
    bool m_mouseInside = false;
    bool m_cursorGrabbed = false;
    bool m_relativeMouse = false;
    bool m_relativeApplied = false; // relative mode on and the focus here: cursor hidden
    bool m_clipping = false;        // whether the cursor is confined by this window
    RECT m_savedClip = {};          // the confinement before this window's
    POINT m_relativeStart = {};     // the cursor's position when relative mode was turned on
    RawAbsolutePosition m_rawAbsolute;
    unsigned int m_dpi = 0; // the window's DPI, 0 when unknown
    bool m_fileDropEnabled = false;
    SizeState m_sizeState = Normal;
    Vector2<int> m_lastPosition;
    bool m_borderless = false;
    LONG m_savedStyle = 0; // the style and place before borderless fullscreen
    LONG m_savedExStyle = 0;
    WINDOWPLACEMENT m_savedPlacement = {};
};

} // namespace zk::priv
