#pragma once

#include "system/InternalApi.hpp"

#include <cstddef>

namespace zk::priv
{

class GlContext;

// What the context registry records, as seen from the calling thread.
struct ContextRegistryState
{
    const GlContext* sharedContext;   // null while the registry is down
    const GlContext* currentContext;  // the context this thread has current, or null
    const GlContext* internalContext; // this thread's internal context, or null
    std::size_t internalContextCount; // internal contexts of every thread
};

ZK_WINDOW_INTERNAL ContextRegistryState getContextRegistryState();

} // namespace zk::priv
