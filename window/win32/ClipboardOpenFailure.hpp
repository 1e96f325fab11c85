#pragma once

#include "system/InternalApi.hpp"

#include <string>

namespace zk::priv
{

// Why the clipboard did not open, from OpenClipboard's last error: the clipboard held open by
// another window or thread, or the system's error number.
ZK_WINDOW_INTERNAL std::string clipboardOpenFailure(unsigned long error);

} // namespace zk::priv
