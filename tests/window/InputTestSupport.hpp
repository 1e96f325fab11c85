#pragma once

#include <zk/Event.hpp>
#include <zk/Window.hpp>

#include <windows.h>

#include <functional>

// A shown window in the foreground with the pointer in the middle of its drawable area, so
// that synthesised input goes to it; its events are taken and dropped while waiting.
class ForegroundWindow
{
public:
    ForegroundWindow() : window(zk::VideoMode(200, 150, 32), "ZELK input test")
    {
        SetForegroundWindow(window.getSystemHandle());
        POINT middle = {100, 75};
        ClientToScreen(window.getSystemHandle(), &middle);
        SetCursorPos(middle.x, middle.y);
        pump();
    }

    void pump()
    {
        zk::Event event;
        while (window.pollEvent(event))
        {
        }
    }

    // Whether the condition came true within a second, the window's events pumped meanwhile.
    bool waitUntil(const std::function<bool()>& condition)
    {
        for (int attempt = 0; attempt < 100; ++attempt)
        {
            pump();
            if (condition())
                return true;
            Sleep(10);
        }
        return false;
    }

    // Whether an event of the kind arrived within a second; the others are dropped.
    bool waitForEvent(zk::Event::Kind kind)
    {
        for (int attempt = 0; attempt < 100; ++attempt)
        {
            zk::Event event;
            while (window.pollEvent(event))
                if (event.kind == kind)
                    return true;
            Sleep(10);
        }
        return false;
    }

    zk::Window window;
};

// Sends one key press or release through the system's input queue, as the keyboard would.
inline bool sendKey(WORD virtualKey, WORD scanCode, bool extended, bool release)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.wScan = scanCode;
    input.ki.dwFlags = (extended ? KEYEVENTF_EXTENDEDKEY : 0u) | (release ? KEYEVENTF_KEYUP : 0u);
    return SendInput(1, &input, sizeof(INPUT)) == 1;
}

// Sends one mouse button press or release, as the mouse would.
inline bool sendMouseButton(DWORD flags, DWORD data = 0)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    input.mi.mouseData = data;
    return SendInput(1, &input, sizeof(INPUT)) == 1;
}
