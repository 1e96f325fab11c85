#pragma once

#include <zk/priv/InternalApi.hpp>

#include <cstddef>
#include <string>

namespace zk
{
namespace priv
{

// Checks that every table of a TrueType or OpenType file (or of the first font of a
// collection) lies inside the data, which FreeType only finds out when it reads the table;
// an empty text when it does or when the data is of another format, else the reason.
ZK_GRAPHICS_INTERNAL std::string checkSfntTables(const unsigned char* data, std::size_t size);

} // namespace priv
} // namespace zk
