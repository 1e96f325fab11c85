#pragma once

#include <zk/priv/InternalApi.hpp>

#include <zk/MessageDialog.hpp>

namespace zk::priv
{

// Shows the system's message box (win32/: MessageBoxW) for arguments already checked.
ZK_WINDOW_INTERNAL MessageDialog::Result showMessageDialog(const String& title, const String& text,
                                                           MessageDialog::Buttons buttons,
                                                           MessageDialog::Icon icon);

} // namespace zk::priv
