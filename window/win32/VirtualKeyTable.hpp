#pragma once

#include "system/InternalApi.hpp"

#include <zk/KeyCode.hpp>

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

} // namespace zk::priv
