#pragma once

#include <zk/priv/InternalApi.hpp>

#include <zk/String.hpp>

#include <cstddef>
#include <cstdint>

namespace zk::priv
{

// Text an input method is composing, and where its cursor stands, in code points.
struct ZK_WINDOW_INTERNAL ComposedText
{
    String text;
    std::uint32_t cursor = 0;
};

// The composition from the input method's UTF-16 units and its cursor, counted in units: an
// unpaired surrogate becomes U+FFFD; a cursor inside a surrogate pair stands after the pair,
// one below 0 (none given) or past the end stands at the end.
ZK_WINDOW_INTERNAL ComposedText composedTextFromUtf16(const std::uint16_t* units, std::size_t count,
                                                      long cursor);

} // namespace zk::priv
