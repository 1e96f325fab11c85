// Writes to zk::err() without flushing and exits normally: the error stream must still hand
// the pending bytes to standard error on the way out. Run by ErrTest.
#include <zk/Err.hpp>

#include <string>

namespace
{
// Constructed before main first calls zk::err(), so it may be destroyed after the error
// stream's own statics: what it writes then, unflushed, must still reach standard error.
struct LateWriter
{
    ~LateWriter()
    {
        if (message)
            zk::err() << message;
    }

    const char* message = nullptr;
};

LateWriter lateWriter;
} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    // "long" writes more than one 64-byte area; otherwise a short unflushed text.
    if (mode == "long")
        zk::err() << std::string(100, 'x');
    else
        zk::err() << "abc";
    // "late" also writes from a global's destructor, without flushing.
    if (mode == "late")
        lateWriter.message = "Failed to save image \"late.png\"";
    return 0;
}
