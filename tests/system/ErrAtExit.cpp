// Writes to zk::err() without flushing and exits normally: the error stream must still hand
// the pending bytes to standard error on the way out. Run by ErrTest.
#include <zk/Err.hpp>

#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    // "long" writes more than one 64-byte area; otherwise a short unflushed text.
    if (argc > 1 && std::strcmp(argv[1], "long") == 0)
        zk::err() << std::string(100, 'x');
    else
        zk::err() << "abc";
    return 0;
}
