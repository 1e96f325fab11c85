#pragma once

#include <zk/Config.hpp>

#include <cstdint>

namespace zk::priv
{

// Counts the changes of the context current on any thread: each activation the registry
// records, the registry's teardown, and the end of a thread that had a context current. A
// render target that made its context current on a thread and finds the count unchanged
// knows, without asking the registry, that its context is still current there.
ZK_WINDOW_API std::uint64_t getContextChangeCount();

// Counts one change; called by the registry on the thread whose current context changed.
void noteContextChange();

} // namespace zk::priv
