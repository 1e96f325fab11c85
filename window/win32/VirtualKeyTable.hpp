#pragma once

#include "system/InternalApi.hpp"

#include <zk/KeyCode.hpp>
#include <zk/Mouse.hpp>

#include <cstddef>
#include <cstdint>

namespace zk::priv
{

// Which key messages a row of the virtual-key table applies to. The key flags are the
// message's lParam: bits 16-23 hold the scan code, bit 24 the extended-key flag.
enum class KeyCondition
{
    Always,
    NotExtended,
    Extended,
    LeftShiftScanCode,
    OtherScanCode
};

// One row: the virtual-key codes first to last (inclusive) give the codes from `code` on,
// counting up, for messages that meet the condition.
struct ZK_WINDOW_INTERNAL VirtualKeyRow
{
    unsigned int first;
    unsigned int last;
    KeyCode code;
    KeyCondition condition;
};

// The rows, in the order of the key codes they give.
extern ZK_WINDOW_INTERNAL const VirtualKeyRow virtualKeyTable[];
extern ZK_WINDOW_INTERNAL const std::size_t virtualKeyTableSize;

// The key code of a key message; Unknown for a virtual-key code the table does not list.
// leftShiftScanCode is the scan code of the left Shift key, which tells the two Shift keys
// apart.
ZK_WINDOW_INTERNAL KeyCode translateVirtualKey(unsigned int virtualKey, std::uint32_t keyFlags,
                                               unsigned int leftShiftScanCode);

// The virtual-key code whose state tells whether the key is down, from the same rows: the
// sided code (VK_LSHIFT, VK_RCONTROL, ...) for a key whose rows share one virtual key; 0 for
// Unknown and for values outside the enumeration.
ZK_WINDOW_INTERNAL unsigned int stateVirtualKey(KeyCode key);

// The virtual-key code whose state tells whether the button is down. The system reports the
// physical buttons, so with the buttons swapped the left button is the physical right one; 0
// for values outside the enumeration.
ZK_WINDOW_INTERNAL unsigned int stateVirtualKey(MouseButton button, bool buttonsSwapped);

// The virtual-key code whose state tells whether the key of a scan code (set 1, 0xE0xx for the
// keys sent with the E0 prefix) is down, from the system's own mapping of it (MapVirtualKey's
// MAPVK_VSC_TO_VK_EX). The mapping does not always heed the prefix, so the keys it tells apart
// are settled here: the right Control and Alt keys, the keypad's divide and Enter, the
// navigation keys; the keypad's digits and point count as themselves, as with Num Lock on.
// 0 for a value that is no scan code, or one the system maps to no key.
ZK_WINDOW_INTERNAL unsigned int scanCodeVirtualKey(unsigned int scanCode, unsigned int mapped);

} // namespace zk::priv
