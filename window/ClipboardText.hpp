#pragma once

#include <zk/priv/InternalApi.hpp>

#include <zk/String.hpp>

#include <string>

namespace zk::priv
{

// The text of UTF-16 units up to the first null unit: surrogate pairs become one code point,
// and a surrogate without its other half becomes U+FFFD.
ZK_WINDOW_INTERNAL String textFromUtf16(const unsigned short* begin, const unsigned short* end);

// The string's UTF-16 units up to its first null character; a code point UTF-16 cannot hold (a
// surrogate, or one above U+10FFFF) becomes U+FFFD.
ZK_WINDOW_INTERNAL std::basic_string<unsigned short> utf16FromText(const String& text);

} // namespace zk::priv
