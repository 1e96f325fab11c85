#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace zk
{
class InputStream;

namespace priv
{

// Opens a file as std::fopen does. The path is read as UTF-8 when it is well-formed UTF-8, so
// that any file name reaches the system whole; otherwise in the system's narrow (ANSI)
// encoding, as std::fopen reads it.
std::FILE* openFile(const std::string& path, const char* mode);

// Removes the file openFile opens under that path; 0 on success, as std::remove.
int removeFile(const std::string& path);

// The C runtime's text for the last error of a file operation (errno, set to 0 before it), in
// parentheses: " (No such file or directory)"; an input/output error when errno was not set.
std::string systemReason();

// Reads a whole file; an empty text on success, else the reason ("Unable to open file" with
// the system's reason when it cannot be opened).
std::string readFileBytes(const std::string& filename, std::vector<unsigned char>& bytes);

// Reads a whole stream from its start. The data ends where the stream says it does; a read
// that fails, a stream that ends before its announced size or does not know its size fails
// the load. A count beyond the request is taken as the count asked for.
std::string readStreamBytes(InputStream& stream, std::vector<unsigned char>& bytes);

} // namespace priv
} // namespace zk
