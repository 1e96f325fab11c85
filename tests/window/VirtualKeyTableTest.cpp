/*
 * Checks how Win32 virtual keys become KeyCode values, first with hand-written expectations and
 * then with sweeps over the virtual keys 0 to 255 and over the rows of the table itself. Each
 * translation gets the virtual key, a flags word packed by keyFlags and the scan code that counts
 * as left Shift. The last two tests rest on key codes running from 0 to 100 without a gap, so a
 * key code added to the table means changing the numbers in both.
 */
#include "window/win32/VirtualKeyTable.hpp"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <set>

using zk::KeyCode;
using zk::priv::translateVirtualKey;

namespace
{

// Scan codes of the two Shift keys on a standard keyboard.
constexpr unsigned int leftShiftScan = 0x2A;
constexpr unsigned int rightShiftScan = 0x36;

// Packs the word the way Windows lays out lParam for key messages: scan code from bit 16, extended
// flag in bit 24, repeat count at the bottom. keyFlags(0x1D, true) gives 0x011D0001. A scan code
// above 0xFF would spill into the extended bit.
std::uint32_t keyFlags(unsigned int scanCode, bool extended)
{
    return (scanCode << 16) | (extended ? (1u << 24) : 0u) | 1u; // repeat count 1
}

} // namespace

TEST(VirtualKeyTable, TranslatesEveryListedKey)
{
    struct Case
    {
        unsigned int virtualKey;
        KeyCode expected;
    };
    // VK_LSHIFT, VK_RMENU and the other sided keys expect Unknown, because the side is worked out
    // from the flags that come with VK_SHIFT, VK_CONTROL and VK_MENU. VK_F15 and VK_F16 mark the
    // edge where function keys stop having a code.
    const Case cases[] = {
        {'A', KeyCode::A},
        {'M', KeyCode::M},
        {'Z', KeyCode::Z},
        {'0', KeyCode::Digit0},
        {'5', KeyCode::Digit5},
        {'9', KeyCode::Digit9},
        {VK_ESCAPE, KeyCode::Escape},
        {VK_LWIN, KeyCode::LeftSystem},
        {VK_RWIN, KeyCode::RightSystem},
        {VK_APPS, KeyCode::Menu},
        {VK_OEM_4, KeyCode::LeftBracket},
        {VK_OEM_6, KeyCode::RightBracket},
        {VK_OEM_1, KeyCode::Semicolon},
        {VK_OEM_COMMA, KeyCode::Comma},
        {VK_OEM_PERIOD, KeyCode::Period},
        {VK_OEM_7, KeyCode::Apostrophe},
        {VK_OEM_2, KeyCode::Slash},
        {VK_OEM_5, KeyCode::Backslash},
        {VK_OEM_3, KeyCode::Grave},
        {VK_OEM_PLUS, KeyCode::Equals},
        {VK_OEM_MINUS, KeyCode::Minus},
        {VK_SPACE, KeyCode::Space},
        {VK_RETURN, KeyCode::Enter},
        {VK_BACK, KeyCode::Backspace},
        {VK_TAB, KeyCode::Tab},
        {VK_PRIOR, KeyCode::PageUp},
        {VK_NEXT, KeyCode::PageDown},
        {VK_END, KeyCode::End},
        {VK_HOME, KeyCode::Home},
        {VK_INSERT, KeyCode::Insert},
        {VK_DELETE, KeyCode::Delete},
        {VK_ADD, KeyCode::NumpadPlus},
        {VK_SUBTRACT, KeyCode::NumpadMinus},
        {VK_MULTIPLY, KeyCode::NumpadMultiply},
        {VK_DIVIDE, KeyCode::NumpadDivide},
        {VK_LEFT, KeyCode::LeftArrow},
        {VK_RIGHT, KeyCode::RightArrow},
        {VK_UP, KeyCode::UpArrow},
        {VK_DOWN, KeyCode::DownArrow},
        {VK_NUMPAD0, KeyCode::Numpad0},
        {VK_NUMPAD7, KeyCode::Numpad7},
        {VK_NUMPAD9, KeyCode::Numpad9},
        {VK_F1, KeyCode::F1},
        {VK_F12, KeyCode::F12},
        {VK_F15, KeyCode::F15},
        {VK_PAUSE, KeyCode::Pause},
        // Not in the table.
        {VK_SEPARATOR, KeyCode::Unknown},
        {VK_DECIMAL, KeyCode::Unknown},
        {VK_CAPITAL, KeyCode::Unknown},
        {VK_NUMLOCK, KeyCode::Unknown},
        {VK_SCROLL, KeyCode::Unknown},
        {VK_SNAPSHOT, KeyCode::Unknown},
        {VK_F16, KeyCode::Unknown},
        {VK_F24, KeyCode::Unknown},
        {VK_BROWSER_BACK, KeyCode::Unknown},
        {VK_VOLUME_MUTE, KeyCode::Unknown},
        {VK_MEDIA_PLAY_PAUSE, KeyCode::Unknown},
        {VK_LSHIFT, KeyCode::Unknown},
        {VK_RSHIFT, KeyCode::Unknown},
        {VK_LCONTROL, KeyCode::Unknown},
        {VK_RCONTROL, KeyCode::Unknown},
        {VK_LMENU, KeyCode::Unknown},
        {VK_RMENU, KeyCode::Unknown},
        {VK_OEM_102, KeyCode::Unknown},
        {0, KeyCode::Unknown},
        {0xFF, KeyCode::Unknown},
        {0x10000, KeyCode::Unknown},
    };
    // Each key is tried with and without the extended flag, since none of these may depend on it:
    // VK_RETURN stays Enter either way.
    for (const Case& c : cases)
        for (bool extended : {false, true})
            EXPECT_EQ(translateVirtualKey(c.virtualKey, keyFlags(0x1C, extended), leftShiftScan),
                      c.expected)
                << "virtual key 0x" << std::hex << c.virtualKey << (extended ? " extended" : "");
}

TEST(VirtualKeyTable, TellsTheSidesOfControlAltAndShiftApart)
{
    struct Case
    {
        unsigned int virtualKey;
        unsigned int scanCode;
        bool extended;
        KeyCode expected;
    };
    // The translation is told only the left Shift's scan code. The last row, with scan code 0,
    // therefore comes out as RightShift just as 0x36 does.
    const Case cases[] = {
        {VK_CONTROL, 0x1D, false, KeyCode::LeftControl},
        {VK_CONTROL, 0x1D, true, KeyCode::RightControl},
        {VK_MENU, 0x38, false, KeyCode::LeftAlt},
        {VK_MENU, 0x38, true, KeyCode::RightAlt},
        // Shift keys differ by scan code only; the extended flag plays no part.
        {VK_SHIFT, leftShiftScan, false, KeyCode::LeftShift},
        {VK_SHIFT, leftShiftScan, true, KeyCode::LeftShift},
        {VK_SHIFT, rightShiftScan, false, KeyCode::RightShift},
        {VK_SHIFT, rightShiftScan, true, KeyCode::RightShift},
        {VK_SHIFT, 0, false, KeyCode::RightShift},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            translateVirtualKey(c.virtualKey, keyFlags(c.scanCode, c.extended), leftShiftScan),
            c.expected)
            << "virtual key 0x" << std::hex << c.virtualKey << " scan 0x" << c.scanCode
            << (c.extended ? " extended" : "");
}

TEST(VirtualKeyTable, ReachesEveryKeyCodeOnce)
{
    // Every code from 0 to 100 comes from exactly one virtual key and flag combination class.
    std::multiset<int> reached;
    for (unsigned int virtualKey = 0; virtualKey < 256; ++virtualKey)
    {
        // The set folds the four flag combinations together, so a key that gives one code
        // throughout counts once, while VK_SHIFT adds both LeftShift and RightShift. Duplicates
        // between different virtual keys survive in the multiset and show up as a count of 2.
        std::set<int> codes;
        for (bool extended : {false, true})
            for (unsigned int scanCode : {leftShiftScan, rightShiftScan})
                codes.insert(static_cast<int>(
                    translateVirtualKey(virtualKey, keyFlags(scanCode, extended), leftShiftScan)));
        codes.erase(static_cast<int>(KeyCode::Unknown));
        reached.insert(codes.begin(), codes.end());
    }
    for (int code = 0; code <= 100; ++code)
        EXPECT_EQ(reached.count(code), 1u) << "key code " << code;
    // The loop above looks only at 0 to 100; the total also catches a code outside that range.
    EXPECT_EQ(reached.size(), 101u);
}

TEST(VirtualKeyTable, ListsItsRowsInKeyCodeOrder)
{
    int next = 0;
    for (std::size_t row = 0; row < zk::priv::virtualKeyTableSize; ++row)
    {
        const zk::priv::VirtualKeyRow& entry = zk::priv::virtualKeyTable[row];
        EXPECT_EQ(static_cast<int>(entry.code), next) << "row " << row;
        // A row covers the virtual keys first to last with consecutive codes, so a row of 26 keys
        // starting at code 0 makes the next row start at 26. Counting on from the row's own code
        // keeps one gap from failing all later rows.
        next = static_cast<int>(entry.code) + static_cast<int>(entry.last - entry.first) + 1;
    }
    EXPECT_EQ(next, 101);
}
