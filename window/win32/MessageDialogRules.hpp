#pragma once

#include <zk/priv/InternalApi.hpp>

#include <zk/MessageDialog.hpp>

#include <windows.h>

namespace zk::priv
{

// MessageBoxW's style for the buttons and icon: task-modal (no window needed) and in front.
ZK_WINDOW_INTERNAL UINT messageBoxStyle(MessageDialog::Buttons buttons, MessageDialog::Icon icon);

// The answer for MessageBoxW's result (IDOK, IDCANCEL…); Cancel for one it does not know.
ZK_WINDOW_INTERNAL MessageDialog::Result messageBoxResult(int answer);

} // namespace zk::priv
