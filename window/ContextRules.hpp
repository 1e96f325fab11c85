#pragma once

#include "system/InternalApi.hpp"

#include <zk/ContextSettings.hpp>

// The decisions of GlContext that depend on what the driver answers, as functions of those
// answers: the version and attributes a context has, and whether it meets its request.
namespace zk::priv
{

class GlDriver;

// Fills the version and attribute bits of `settings` from the driver's answers.
ZK_WINDOW_INTERNAL void readVersionAndFlags(GlDriver& driver, ContextSettings& settings);

// Whether `created` meets `requested`: the same attributes, at least the version and at least
// the depth, stencil and multisampling.
ZK_WINDOW_INTERNAL bool meetsRequest(const ContextSettings& requested,
                                     const ContextSettings& created);

// Writes to err() the warning about a software driver (from its vendor and renderer strings,
// either may be null) and the one about a context that falls short of the request.
ZK_WINDOW_INTERNAL void reportSettings(const char* vendor, const char* renderer,
                                       const ContextSettings& requested,
                                       const ContextSettings& created);

} // namespace zk::priv
