#pragma once

#include <zk/Config.hpp>

#include <ostream>

namespace zk
{

/// The library's diagnostic stream. Characters are collected in a 64-byte buffer and written to
/// the C runtime's standard error, which is flushed at once, when a message is flushed
/// (std::endl), when the buffer is full, or at normal exit. The stream is never destroyed: it
/// can be written to until the process ends, also by objects destroyed at exit; what they write
/// after its exit-time flush goes to standard error at once, piece by piece. Write errors are
/// ignored, so the stream never fails. Writes from several threads at once are not serialised.
/// \return The stream, the same one on every call.
ZK_SYSTEM_API std::ostream& err();

} // namespace zk
