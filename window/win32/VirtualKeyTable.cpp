/*
 * Translates between Windows virtual keys and key codes, with one table serving both directions. A
 * key message is matched against the rows by virtual key and message flags; a key code is looked
 * up in the same rows to find the virtual key whose state to ask for. Mouse buttons and scan codes
 * have separate mappings that do not use the table.
 */
#include "window/win32/VirtualKeyTable.hpp"

#include <windows.h>

namespace zk::priv
{

namespace
{

using C = KeyCondition;

bool meets(KeyCondition condition, std::uint32_t keyFlags, unsigned int leftShiftScanCode)
{
    // For flags 0x011D0001 the scan code is 0x1D and bit 24 is set, so Extended is met and
    // NotExtended is not.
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
    // Reached only by a value outside the enumeration, which then matches no message.
    return false;
}

// The sided virtual key of a row's key, for the keys whose rows share one.
unsigned int sidedVirtualKey(unsigned int virtualKey, KeyCondition condition)
{
    // The condition that separates two rows for messages also names the side: NotExtended marks
    // the left Control and Alt, LeftShiftScanCode the left Shift. Rows with Always count as right
    // here, which has no effect because their keys take the default branch.
    const bool left = condition == C::NotExtended || condition == C::LeftShiftScanCode;
    switch (virtualKey)
    {
    case VK_SHIFT:
        return left ? VK_LSHIFT : VK_RSHIFT;
    case VK_CONTROL:
        return left ? VK_LCONTROL : VK_RCONTROL;
    case VK_MENU:
        return left ? VK_LMENU : VK_RMENU;
    default:
        return virtualKey;
    }
}

} // namespace

// Both lookups take the first row that fits, so rows sharing a virtual key need conditions that
// exclude each other. A range row also needs key codes that run in step with its virtual keys:
// inserting a KeyCode between A and Z would shift the letters after it.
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

// Scans the rows in order and adds the key's offset within its row to the row's first code. VK_F5
// lies 4 past VK_F1, so it gives the value of KeyCode::F1 plus 4.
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

unsigned int stateVirtualKey(KeyCode key)
{
    const std::int32_t code = static_cast<std::int32_t>(key);
    for (const VirtualKeyRow& row : virtualKeyTable)
    {
        const std::int32_t first = static_cast<std::int32_t>(row.code);
        // Both ends count: the row '0' to '9' covers 10 codes, a single-key row covers 1.
        const std::int32_t count = static_cast<std::int32_t>(row.last - row.first) + 1;
        // The offset is carried back to the virtual key: Digit0 plus 7 gives '7'. For a shared key
        // such as VK_SHIFT the row's condition then selects the sided code.
        if (code >= first && code < first + count)
            return sidedVirtualKey(row.first + static_cast<unsigned int>(code - first),
                                   row.condition);
    }
    return 0;
}

unsigned int stateVirtualKey(MouseButton button, bool buttonsSwapped)
{
    switch (button)
    {
    case MouseButton::Left:
        return buttonsSwapped ? VK_RBUTTON : VK_LBUTTON;
    case MouseButton::Right:
        return buttonsSwapped ? VK_LBUTTON : VK_RBUTTON;
    case MouseButton::Middle:
        return VK_MBUTTON;
    case MouseButton::Extra1:
        return VK_XBUTTON1;
    case MouseButton::Extra2:
        return VK_XBUTTON2;
    }
    return 0;
}

unsigned int scanCodeVirtualKey(unsigned int scanCode, unsigned int mapped)
{
    const unsigned int prefix = scanCode >> 8;
    const unsigned int code = scanCode & 0xFF;
    // Only plain and E0 codes pass. The prefix is not masked, so a value above 0xFFFF, such as
    // 0x1E01D with prefix 0x1E0, is refused as well.
    if ((prefix != 0 && prefix != 0xE0) || code == 0)
        return 0;

    struct Extended
    {
        unsigned int code;
        unsigned int virtualKey;
    };
    // Without the prefix these codes mostly belong to other keys: 0x1D is the left Control, 0xE01D
    // the right one. The keypad's Enter has no virtual key of its own and shares VK_RETURN.
    static const Extended extended[] = {
        {0x1C, VK_RETURN}, {0x1D, VK_RCONTROL}, {0x35, VK_DIVIDE}, {0x38, VK_RMENU},
        {0x47, VK_HOME},   {0x48, VK_UP},       {0x49, VK_PRIOR},  {0x4B, VK_LEFT},
        {0x4D, VK_RIGHT},  {0x4F, VK_END},      {0x50, VK_DOWN},   {0x51, VK_NEXT},
        {0x52, VK_INSERT}, {0x53, VK_DELETE},   {0x5B, VK_LWIN},   {0x5C, VK_RWIN},
        {0x5D, VK_APPS},
    };
    // The keypad's keys without the prefix, 0x47 to 0x53 (0x4A and 0x4E are minus and plus).
    static const unsigned int keypad[] = {
        VK_NUMPAD7, VK_NUMPAD8, VK_NUMPAD9, 0,          VK_NUMPAD4, VK_NUMPAD5, VK_NUMPAD6,
        0,          VK_NUMPAD1, VK_NUMPAD2, VK_NUMPAD3, VK_NUMPAD0, VK_DECIMAL,
    };

    if (prefix == 0xE0)
    {
        for (const Extended& key : extended)
            if (key.code == code)
                return key.virtualKey;
        // A prefixed key not listed above keeps the system's answer, which may be 0.
        return mapped;
    }
    // The range test must come before the indexing. Code 0x48 reads entry 1, VK_NUMPAD8; 0x4A
    // reads entry 3, which is 0, and so falls through to the system's mapping.
    if (code >= 0x47 && code <= 0x53 && keypad[code - 0x47] != 0)
        return keypad[code - 0x47];
    return mapped;
}

} // namespace zk::priv
