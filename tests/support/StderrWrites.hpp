#pragma once

#include <memory>
#include <string>
#include <vector>

// The writes made on standard error, each one piece, in order.
using StderrPieces = std::vector<std::string>;

// Points descriptor 2 at a channel that keeps the boundaries of writes (a message-mode pipe on
// Windows, a sequenced-packet socket elsewhere) for the lifetime of the object, so each write
// the C runtime makes on standard error comes back as one piece.
class StderrWrites
{
public:
    StderrWrites();
    ~StderrWrites();

    StderrWrites(const StderrWrites&) = delete;
    StderrWrites& operator=(const StderrWrites&) = delete;

    bool isActive() const;

    // The writes that have reached descriptor 2 (the C runtime's stream is not flushed).
    StderrPieces take();

private:
    struct Channel;
    std::unique_ptr<Channel> m_channel;
};

struct HelperRun
{
    bool started = false;
    int exitCode = -1;
    StderrPieces pieces;
};

// Runs the helper program `name` (built beside this test program, without its ".exe") with one
// argument, its standard error on a channel that keeps the boundaries of writes, and collects
// every write it made until it ended.
HelperRun runHelperProgram(const std::string& name, const std::string& argument);

// Closes the C runtime's descriptor 2; a StderrCapture made before puts it back when it ends.
void closeStderrDescriptor();
