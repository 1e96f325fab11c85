/*
 * Captures writes on standard error as separate pieces, either from this process by redirecting
 * descriptor 2 to a channel, or from a helper program given the channel's writing end.
 */
#include "support/StderrWrites.hpp"

#include "support/StderrPlatform.hpp"

#include <cstdio>

using namespace stderr_platform;

struct StderrWrites::Channel
{
    PieceChannel pieces;
    int saved = -1;
    bool active = false;
};

StderrWrites::StderrWrites() : m_channel(new Channel)
{
    // Returning here leaves the saved descriptor at -1, so the destructor does not touch
    // descriptor 2.
    if (!openPieceChannel(m_channel->pieces, false))
        return;
    const int descriptor = takeWriterDescriptor(m_channel->pieces);
    // Text buffered earlier must go to the old destination, so the flush comes before the
    // redirection.
    std::fflush(stderr);
    m_channel->saved = duplicateDescriptor(2);
    m_channel->active = descriptor >= 0 && redirectDescriptor(descriptor, 2);
    // Descriptor 2 is now a duplicate that keeps the writing end open, so this one is no longer
    // needed.
    if (descriptor >= 0)
        closeDescriptor(descriptor);
    useBinaryMode(2);
}

StderrWrites::~StderrWrites()
{
    std::fflush(stderr);
    if (m_channel->saved >= 0)
    {
        redirectDescriptor(m_channel->saved, 2);
        closeDescriptor(m_channel->saved);
    }
    closePieceChannel(m_channel->pieces);
}

bool StderrWrites::isActive() const
{
    return m_channel->active;
}

StderrPieces StderrWrites::take()
{
    return takePieces(m_channel->pieces);
}

HelperRun runHelperProgram(const std::string& name, const std::string& argument)
{
    HelperRun run;
    PieceChannel channel;
    if (openPieceChannel(channel, true))
    {
        run.started = runProgram(name, argument, channel, run.exitCode);
        run.pieces = takePieces(channel);
    }
    closePieceChannel(channel);
    return run;
}

void closeStderrDescriptor()
{
    std::fflush(stderr);
    closeDescriptor(2);
}
