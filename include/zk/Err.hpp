#pragma once

#include <ostream>

namespace zk
{

// The library's diagnostic stream. Characters are collected in a small buffer and written to
// the C runtime's standard error when a message is flushed (std::endl), when the buffer is
// full, or at normal exit. Writes from several threads at once are not serialised.
std::ostream& err();

} // namespace zk
