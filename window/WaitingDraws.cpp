/*
 * Holds one process-wide callback, which flushWaitingDraws calls if one is installed; storing null
 * turns the flush off.
 */
#include <zk/priv/WaitingDraws.hpp>

#include <atomic>

namespace
{

std::atomic<zk::priv::WaitingDrawsFlush> installed{nullptr};

} // namespace

namespace zk::priv
{

void setWaitingDrawsFlush(WaitingDrawsFlush flush)
{
    installed.store(flush);
}

void flushWaitingDraws()
{
    if (const WaitingDrawsFlush flush = installed.load(std::memory_order_acquire))
        flush();
}

} // namespace zk::priv
