/*
 * Checks how keys, mouse buttons and scan codes turn into Windows virtual keys, and then the live
 * keyboard state built on that. The first tests call the mapping functions directly with tables of
 * inputs, including values that name no key and must give 0. The later ones send key presses to
 * the system while a foreground window is held, wait for the state to follow, and release each key
 * again so the next check starts with it up.
 */
#include "window/win32/VirtualKeyTable.hpp"

#include "InputTestSupport.hpp"

#include <zk/Keyboard.hpp>

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <set>
#include <thread>

using zk::Keyboard;
using zk::KeyCode;
using zk::priv::stateVirtualKey;

TEST(KeyboardState, VirtualKeysComeFromTheEventTable)
{
    struct Case
    {
        KeyCode key;
        unsigned int expected;
    };
    // Letters and digits have their ASCII codes as virtual keys, hence the character literals. The
    // last three rows name no key: Unknown, and values on either side of the range, must give 0
    // instead of reading outside a table.
    const Case cases[] = {
        {KeyCode::A, 'A'},
        {KeyCode::Z, 'Z'},
        {KeyCode::Digit0, '0'},
        {KeyCode::Digit9, '9'},
        {KeyCode::LeftShift, VK_LSHIFT},
        {KeyCode::RightShift, VK_RSHIFT},
        {KeyCode::LeftControl, VK_LCONTROL},
        {KeyCode::RightControl, VK_RCONTROL},
        {KeyCode::LeftAlt, VK_LMENU},
        {KeyCode::RightAlt, VK_RMENU},
        {KeyCode::LeftSystem, VK_LWIN},
        {KeyCode::RightSystem, VK_RWIN},
        {KeyCode::Grave, VK_OEM_3},
        {KeyCode::NumpadDivide, VK_DIVIDE},
        {KeyCode::Numpad7, VK_NUMPAD7},
        {KeyCode::F1, VK_F1},
        {KeyCode::F15, VK_F15},
        {KeyCode::Pause, VK_PAUSE},
        {KeyCode::Unknown, 0},
        {static_cast<KeyCode>(101), 0},
        {static_cast<KeyCode>(-2), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stateVirtualKey(c.key), c.expected) << static_cast<int>(c.key);
}

// Walks the whole KeyCode range and checks the mapping in both directions: each key has a virtual
// key shared with no other, and a message carrying that virtual key translates back to the same
// key.
TEST(KeyboardState, EveryKeyCodeHasItsOwnVirtualKeyThatEventsTranslateBack)
{
    const unsigned int leftShiftScan = 0x2A;
    std::set<unsigned int> seen;
    // Relies on the codes running without gaps from 0 to Pause. A key added after Pause would not
    // be covered until this bound is moved.
    for (int code = 0; code <= static_cast<int>(KeyCode::Pause); ++code)
    {
        const KeyCode key = static_cast<KeyCode>(code);
        const unsigned int virtualKey = stateVirtualKey(key);
        ASSERT_NE(virtualKey, 0u) << code;
        // insert() reports false in `second` when the virtual key is already in the set, which
        // means two key codes share it.
        EXPECT_TRUE(seen.insert(virtualKey).second) << code;

        // The sided keys arrive in messages as their shared key, told apart by the flags.
        unsigned int shared = virtualKey;
        // Laid out like the lParam of a key message: the repeat count in the low 16 bits, the scan
        // code in bits 16 to 23, the extended flag in bit 24. Right Shift thus becomes 0x00360001
        // and right Control 0x01000001.
        std::uint32_t flags = 1;
        switch (virtualKey)
        {
        // The two Shift keys are told apart by scan code, not by the extended flag. The left one
        // matches the leftShiftScan value handed to translateVirtualKey().
        case VK_LSHIFT:
            shared = VK_SHIFT;
            flags |= leftShiftScan << 16;
            break;
        case VK_RSHIFT:
            shared = VK_SHIFT;
            flags |= 0x36u << 16;
            break;
        // Both Control keys have the same scan code, so only the extended flag marks the right
        // one. The Alt keys below work the same way.
        case VK_LCONTROL:
        case VK_RCONTROL:
            shared = VK_CONTROL;
            flags |= virtualKey == VK_RCONTROL ? 1u << 24 : 0u;
            break;
        case VK_LMENU:
        case VK_RMENU:
            shared = VK_MENU;
            flags |= virtualKey == VK_RMENU ? 1u << 24 : 0u;
            break;
        // Other keys arrive under their own virtual key, with nothing but the repeat count in the
        // flags.
        default:
            break;
        }
        EXPECT_EQ(zk::priv::translateVirtualKey(shared, flags, leftShiftScan), key) << code;
    }
}

TEST(MouseState, ButtonsFollowTheSwapSetting)
{
    struct Case
    {
        zk::MouseButton button;
        unsigned int plain;
        unsigned int swapped;
    };
    // Swapping exchanges left and right and leaves the other buttons alone. 5 names no button and
    // gives 0 under either setting.
    const Case cases[] = {
        {zk::MouseButton::Left, VK_LBUTTON, VK_RBUTTON},
        {zk::MouseButton::Right, VK_RBUTTON, VK_LBUTTON},
        {zk::MouseButton::Middle, VK_MBUTTON, VK_MBUTTON},
        {zk::MouseButton::Extra1, VK_XBUTTON1, VK_XBUTTON1},
        {zk::MouseButton::Extra2, VK_XBUTTON2, VK_XBUTTON2},
        {static_cast<zk::MouseButton>(5), 0, 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(stateVirtualKey(c.button, false), c.plain) << static_cast<int>(c.button);
        EXPECT_EQ(stateVirtualKey(c.button, true), c.swapped) << static_cast<int>(c.button);
    }
}

TEST(KeyboardState, ScanCodesSettleWhatTheSystemsMappingLeavesOpen)
{
    // Windows heeds the E0 prefix in its mapping, Wine does not: either answer gives one key.
    struct Case
    {
        unsigned int scanCode;
        unsigned int mapped;
        unsigned int expected;
    };
    // The scan code has the last word where the mapping is ambiguous. 0xE01D mapped to left
    // Control still gives right Control, because of its prefix; 0x47 mapped to Home gives numpad
    // 7, because the real Home key carries the prefix. A mapping of 0 stays 0, and the last three
    // rows give 0 whatever the mapping says, since their upper part is neither empty nor 0xE0.
    const Case cases[] = {
        {0x2A, VK_LSHIFT, VK_LSHIFT},
        {0x36, VK_RSHIFT, VK_RSHIFT},
        {0x1D, VK_LCONTROL, VK_LCONTROL},
        {0xE01D, VK_RCONTROL, VK_RCONTROL},
        {0xE01D, VK_LCONTROL, VK_RCONTROL},
        {0x38, VK_LMENU, VK_LMENU},
        {0xE038, VK_LMENU, VK_RMENU},
        {0x35, VK_OEM_2, VK_OEM_2},
        {0xE035, VK_OEM_2, VK_DIVIDE},
        {0xE01C, VK_RETURN, VK_RETURN},
        {0x1E, 'A', 'A'},
        {0x10, 'A', 'A'}, // an AZERTY layout's A
        {0x47, VK_HOME, VK_NUMPAD7},
        {0xE047, VK_HOME, VK_HOME},
        {0x4B, VK_LEFT, VK_NUMPAD4},
        {0xE04B, VK_LEFT, VK_LEFT},
        {0x52, VK_INSERT, VK_NUMPAD0},
        {0x53, VK_DELETE, VK_DECIMAL},
        {0xE053, VK_DELETE, VK_DELETE},
        {0x4A, VK_SUBTRACT, VK_SUBTRACT},
        {0x4E, VK_ADD, VK_ADD},
        {0xE05B, VK_LWIN, VK_LWIN},
        {0xE05D, VK_APPS, VK_APPS},
        {0xE010, VK_MEDIA_PREV_TRACK, VK_MEDIA_PREV_TRACK},
        {0x00, 0, 0},
        {0xE000, 0, 0},
        {0x59, 0, 0},
        {0xE11D, VK_PAUSE, 0},
        {0x1E1E, 'A', 0},
        {0x10000, 'A', 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zk::priv::scanCodeVirtualKey(c.scanCode, c.mapped), c.expected)
            << std::hex << c.scanCode << " mapped to " << c.mapped;
}

TEST(Keyboard, SentPressesAreSeenUntilReleased)
{
    // `otherSide` is the key most easily confused with `key`, by side or by sharing a scan code,
    // and must stay up; Unknown stands for none. `scanCodeQuery` writes an extended key with the
    // 0xE0 prefix, so left arrow is sent as 0x4B with the flag but asked for as 0xE04B.
    struct Case
    {
        const char* what;
        WORD virtualKey;
        WORD scanCode;
        bool extended;
        KeyCode key;
        KeyCode otherSide;
        unsigned int scanCodeQuery;
    };
    const Case cases[] = {
        {"A", 'A', 0x1E, false, KeyCode::A, KeyCode::Unknown, 0x1E},
        {"space", VK_SPACE, 0x39, false, KeyCode::Space, KeyCode::Unknown, 0x39},
        {"F5", VK_F5, 0x3F, false, KeyCode::F5, KeyCode::Unknown, 0x3F},
        {"left arrow", VK_LEFT, 0x4B, true, KeyCode::LeftArrow, KeyCode::Unknown, 0xE04B},
        {"numpad 7", VK_NUMPAD7, 0x47, false, KeyCode::Numpad7, KeyCode::Home, 0x47},
        {"Home", VK_HOME, 0x47, true, KeyCode::Home, KeyCode::Numpad7, 0xE047},
        {"numpad divide", VK_DIVIDE, 0x35, true, KeyCode::NumpadDivide, KeyCode::Slash, 0xE035},
        {"left Shift", VK_LSHIFT, 0x2A, false, KeyCode::LeftShift, KeyCode::RightShift, 0x2A},
        // Wine tells the sides of a sent Shift apart by the extended flag alone.
        {"right Shift", VK_RSHIFT, 0x36, true, KeyCode::RightShift, KeyCode::LeftShift, 0x36},
        {"left Control", VK_LCONTROL, 0x1D, false, KeyCode::LeftControl, KeyCode::RightControl,
         0x1D},
        {"right Control", VK_RCONTROL, 0x1D, true, KeyCode::RightControl, KeyCode::LeftControl,
         0xE01D},
        {"left Alt", VK_LMENU, 0x38, false, KeyCode::LeftAlt, KeyCode::RightAlt, 0x38},
        {"right Alt", VK_RMENU, 0x38, true, KeyCode::RightAlt, KeyCode::LeftAlt, 0xE038},
    };
    ForegroundWindow foreground;
    for (const Case& c : cases)
    {
        // The key has to be up beforehand, or the wait below would succeed without the sent press.
        EXPECT_FALSE(Keyboard::isKeyPressed(c.key)) << c.what;
        ASSERT_TRUE(sendKey(c.virtualKey, c.scanCode, c.extended, false)) << c.what;
        // Sent input reaches the key state with a delay, so the state is polled instead of being
        // read once.
        EXPECT_TRUE(foreground.waitUntil(
            [&]
            {
                return Keyboard::isKeyPressed(c.key);
            }))
            << c.what;
        EXPECT_FALSE(Keyboard::isKeyPressed(c.otherSide)) << c.what;
        if (c.scanCodeQuery != 0)
        {
            EXPECT_TRUE(Keyboard::isScanCodePressed(c.scanCodeQuery)) << c.what;
        }

        // Released within the same round, because a key left down would disturb the following
        // cases and tests.
        ASSERT_TRUE(sendKey(c.virtualKey, c.scanCode, c.extended, true)) << c.what;
        EXPECT_TRUE(foreground.waitUntil(
            [&]
            {
                return !Keyboard::isKeyPressed(c.key);
            }))
            << c.what;
        if (c.scanCodeQuery != 0)
        {
            EXPECT_FALSE(Keyboard::isScanCodePressed(c.scanCodeQuery)) << c.what;
        }
    }
    EXPECT_FALSE(Keyboard::isKeyPressed(KeyCode::Unknown));
}

TEST(Keyboard, ScanCodesThatNameNoKeyAreNeverPressed)
{
    // 0xE000 is a bare prefix with no key after it, and 0x1E1E has the code of A in its low byte
    // under an upper byte that is no prefix.
    for (unsigned int scanCode : {0u, 0xE000u, 0x1E1Eu, 0x10000u, 0xFFFFFFFFu})
        EXPECT_FALSE(Keyboard::isScanCodePressed(scanCode)) << std::hex << scanCode;
}

// Key state has to be visible to threads other than the one that sent the input, both while the
// key is held and after its release.
TEST(Keyboard, AnotherThreadSeesTheState)
{
    ForegroundWindow foreground;
    ASSERT_TRUE(sendKey('K', 0x25, false, false));
    ASSERT_TRUE(foreground.waitUntil(
        []
        {
            return Keyboard::isKeyPressed(KeyCode::K);
        }));

    // Starts at the opposite of the expected answer, as `seenUp` does below, so a thread that
    // stored nothing would fail the test.
    std::atomic<bool> seenDown{false};
    std::thread reader(
        [&]
        {
            seenDown = Keyboard::isKeyPressed(KeyCode::K);
        });
    // Joined before the release is sent, so the reader is certain to look while K is still held.
    reader.join();

    ASSERT_TRUE(sendKey('K', 0x25, false, true));
    ASSERT_TRUE(foreground.waitUntil(
        []
        {
            return !Keyboard::isKeyPressed(KeyCode::K);
        }));
    std::atomic<bool> seenUp{true};
    std::thread second(
        [&]
        {
            seenUp = Keyboard::isKeyPressed(KeyCode::K);
        });
    second.join();

    EXPECT_TRUE(seenDown);
    EXPECT_FALSE(seenUp);
}
