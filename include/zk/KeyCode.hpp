#pragma once

#include <cstdint>

namespace zk
{

/// The keyboard keys that events report. Every key without a code of its own is Unknown; the
/// others are numbered 0 to 100 without gaps.
enum class KeyCode : std::int32_t
{
    Unknown = -1,   ///< a key without a code of its own
    A = 0,          ///< A
    B,              ///< B
    C,              ///< C
    D,              ///< D
    E,              ///< E
    F,              ///< F
    G,              ///< G
    H,              ///< H
    I,              ///< I
    J,              ///< J
    K,              ///< K
    L,              ///< L
    M,              ///< M
    N,              ///< N
    O,              ///< O
    P,              ///< P
    Q,              ///< Q
    R,              ///< R
    S,              ///< S
    T,              ///< T
    U,              ///< U
    V,              ///< V
    W,              ///< W
    X,              ///< X
    Y,              ///< Y
    Z,              ///< Z
    Digit0,         ///< 0 of the main keyboard
    Digit1,         ///< 1 of the main keyboard
    Digit2,         ///< 2 of the main keyboard
    Digit3,         ///< 3 of the main keyboard
    Digit4,         ///< 4 of the main keyboard
    Digit5,         ///< 5 of the main keyboard
    Digit6,         ///< 6 of the main keyboard
    Digit7,         ///< 7 of the main keyboard
    Digit8,         ///< 8 of the main keyboard
    Digit9,         ///< 9 of the main keyboard
    Escape,         ///< Escape
    LeftControl,    ///< the left Control key
    LeftShift,      ///< the left Shift key
    LeftAlt,        ///< the left Alt key
    LeftSystem,     ///< the left Windows key
    RightControl,   ///< the right Control key
    RightShift,     ///< the right Shift key
    RightAlt,       ///< the right Alt key
    RightSystem,    ///< the right Windows key
    Menu,           ///< the Menu (application) key
    LeftBracket,    ///< the [ key
    RightBracket,   ///< the ] key
    Semicolon,      ///< the ; key
    Comma,          ///< the , key
    Period,         ///< the . key
    Apostrophe,     ///< the ' key
    Slash,          ///< the / key
    Backslash,      ///< the backslash key
    Grave,          ///< the grave accent key
    Equals,         ///< the = key
    Minus,          ///< the - key
    Space,          ///< the space bar
    Enter,          ///< Enter (Return)
    Backspace,      ///< Backspace
    Tab,            ///< Tab
    PageUp,         ///< Page Up
    PageDown,       ///< Page Down
    End,            ///< End
    Home,           ///< Home
    Insert,         ///< Insert
    Delete,         ///< Delete
    NumpadPlus,     ///< + of the numeric keypad
    NumpadMinus,    ///< - of the numeric keypad
    NumpadMultiply, ///< * of the numeric keypad
    NumpadDivide,   ///< / of the numeric keypad
    LeftArrow,      ///< the left arrow
    RightArrow,     ///< the right arrow
    UpArrow,        ///< the up arrow
    DownArrow,      ///< the down arrow
    Numpad0,        ///< 0 of the numeric keypad
    Numpad1,        ///< 1 of the numeric keypad
    Numpad2,        ///< 2 of the numeric keypad
    Numpad3,        ///< 3 of the numeric keypad
    Numpad4,        ///< 4 of the numeric keypad
    Numpad5,        ///< 5 of the numeric keypad
    Numpad6,        ///< 6 of the numeric keypad
    Numpad7,        ///< 7 of the numeric keypad
    Numpad8,        ///< 8 of the numeric keypad
    Numpad9,        ///< 9 of the numeric keypad
    F1,             ///< F1
    F2,             ///< F2
    F3,             ///< F3
    F4,             ///< F4
    F5,             ///< F5
    F6,             ///< F6
    F7,             ///< F7
    F8,             ///< F8
    F9,             ///< F9
    F10,            ///< F10
    F11,            ///< F11
    F12,            ///< F12
    F13,            ///< F13
    F14,            ///< F14
    F15,            ///< F15
    Pause           ///< Pause
};

} // namespace zk
