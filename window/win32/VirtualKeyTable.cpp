#include "window/win32/VirtualKeyTable.hpp"

#include <windows.h>

namespace zk::priv
{

namespace
{

using C = KeyCondition;

bool meets(KeyCondition condition, std::uint32_t keyFlags, unsigned int leftShiftScanCode)
{
    const unsigned int scanCode = (keyFlags >> 16) & 0xFF;
    const bool extended = (keyFlags & (1u << 24)) != 0;
    switch (condition)
    {
    case C::Always:
        return true;
    case C::NotExtended:
        return !extended;
    case C::Extended:
        return extended;
    case C::LeftShiftScanCode:
        return scanCode == leftShiftScanCode;
    case C::OtherScanCode:
        return scanCode != leftShiftScanCode;
    }
    return false;
}

} // namespace

const VirtualKeyRow virtualKeyTable[] = {
    {'A', 'Z', KeyCode::A, C::Always},
    {'0', '9', KeyCode::Digit0, C::Always},
    {VK_ESCAPE, VK_ESCAPE, KeyCode::Escape, C::Always},
    {VK_CONTROL, VK_CONTROL, KeyCode::LeftControl, C::NotExtended},
    {VK_SHIFT, VK_SHIFT, KeyCode::LeftShift, C::LeftShiftScanCode},
    {VK_MENU, VK_MENU, KeyCode::LeftAlt, C::NotExtended},
    {VK_LWIN, VK_LWIN, KeyCode::LeftSystem, C::Always},
    {VK_CONTROL, VK_CONTROL, KeyCode::RightControl, C::Extended},
    {VK_SHIFT, VK_SHIFT, KeyCode::RightShift, C::OtherScanCode},
    {VK_MENU, VK_MENU, KeyCode::RightAlt, C::Extended},
    {VK_RWIN, VK_RWIN, KeyCode::RightSystem, C::Always},
    {VK_APPS, VK_APPS, KeyCode::Menu, C::Always},
    {VK_OEM_4, VK_OEM_4, KeyCode::LeftBracket, C::Always},
    {VK_OEM_6, VK_OEM_6, KeyCode::RightBracket, C::Always},
    {VK_OEM_1, VK_OEM_1, KeyCode::Semicolon, C::Always},
    {VK_OEM_COMMA, VK_OEM_COMMA, KeyCode::Comma, C::Always},
    {VK_OEM_PERIOD, VK_OEM_PERIOD, KeyCode::Period, C::Always},
    {VK_OEM_7, VK_OEM_7, KeyCode::Apostrophe, C::Always},
    {VK_OEM_2, VK_OEM_2, KeyCode::Slash, C::Always},
    {VK_OEM_5, VK_OEM_5, KeyCode::Backslash, C::Always},
    {VK_OEM_3, VK_OEM_3, KeyCode::Grave, C::Always},
    {VK_OEM_PLUS, VK_OEM_PLUS, KeyCode::Equals, C::Always},
    {VK_OEM_MINUS, VK_OEM_MINUS, KeyCode::Minus, C::Always},
    {VK_SPACE, VK_SPACE, KeyCode::Space, C::Always},
    {VK_RETURN, VK_RETURN, KeyCode::Enter, C::Always},
    {VK_BACK, VK_BACK, KeyCode::Backspace, C::Always},
    {VK_TAB, VK_TAB, KeyCode::Tab, C::Always},
    {VK_PRIOR, VK_PRIOR, KeyCode::PageUp, C::Always},
    {VK_NEXT, VK_NEXT, KeyCode::PageDown, C::Always},
    {VK_END, VK_END, KeyCode::End, C::Always},
    {VK_HOME, VK_HOME, KeyCode::Home, C::Always},
    {VK_INSERT, VK_INSERT, KeyCode::Insert, C::Always},
    {VK_DELETE, VK_DELETE, KeyCode::Delete, C::Always},
    {VK_ADD, VK_ADD, KeyCode::NumpadPlus, C::Always},
    {VK_SUBTRACT, VK_SUBTRACT, KeyCode::NumpadMinus, C::Always},
    {VK_MULTIPLY, VK_MULTIPLY, KeyCode::NumpadMultiply, C::Always},
    {VK_DIVIDE, VK_DIVIDE, KeyCode::NumpadDivide, C::Always},
    {VK_LEFT, VK_LEFT, KeyCode::LeftArrow, C::Always},
    {VK_RIGHT, VK_RIGHT, KeyCode::RightArrow, C::Always},
    {VK_UP, VK_UP, KeyCode::UpArrow, C::Always},
    {VK_DOWN, VK_DOWN, KeyCode::DownArrow, C::Always},
    {VK_NUMPAD0, VK_NUMPAD9, KeyCode::Numpad0, C::Always},
    {VK_F1, VK_F15, KeyCode::F1, C::Always},
    {VK_PAUSE, VK_PAUSE, KeyCode::Pause, C::Always},
};

const std::size_t virtualKeyTableSize = sizeof(virtualKeyTable) / sizeof(virtualKeyTable[0]);

KeyCode translateVirtualKey(unsigned int virtualKey, std::uint32_t keyFlags,
                            unsigned int leftShiftScanCode)
{
    for (const VirtualKeyRow& row : virtualKeyTable)
        if (virtualKey >= row.first && virtualKey <= row.last &&
            meets(row.condition, keyFlags, leftShiftScanCode))
            return static_cast<KeyCode>(static_cast<std::int32_t>(row.code) +
                                        static_cast<std::int32_t>(virtualKey - row.first));
    return KeyCode::Unknown;
}

} // namespace zk::priv
