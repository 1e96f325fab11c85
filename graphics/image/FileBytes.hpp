#pragma once

#include <string>
#include <vector>

namespace zk
{
class InputStream;

namespace priv
{

// Reads a whole file; an empty text on success, else the reason.
std::string readFileBytes(const std::string& filename, std::vector<unsigned char>& bytes);

// Reads a whole stream from its start. The data ends where the stream says it does; a read
// that fails, a stream that ends before its announced size or does not know its size fails
// the load. A count beyond the request is taken as the count asked for.
std::string readStreamBytes(InputStream& stream, std::vector<unsigned char>& bytes);

} // namespace priv
} // namespace zk
