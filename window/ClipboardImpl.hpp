#pragma once

#include "system/InternalApi.hpp"

#include <string>

namespace zk::priv
{

// The clipboard back-end (defined in win32/): its text as UTF-16 units, without a terminating
// null. Safe to call from any thread; false, with a message, when the clipboard cannot be read
// or written (a write then leaves it unchanged). A clipboard without text reads as empty.
ZK_WINDOW_INTERNAL bool readClipboardText(std::basic_string<unsigned short>& units);
ZK_WINDOW_INTERNAL bool writeClipboardText(const std::basic_string<unsigned short>& units);

} // namespace zk::priv
