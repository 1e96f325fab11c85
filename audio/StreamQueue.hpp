#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

namespace zk::priv
{

// Blocks of decoded samples handed from a stream's feeding thread to the mixer, without a
// lock: the feeder fills free blocks and publishes them in order, the mixer plays and releases
// them. Neither side ever waits for the other.
class StreamQueue
{
public:
    static constexpr unsigned int BlockCount = 4;

    struct Block
    {
        std::vector<std::int16_t> samples; // sized once by the feeder, before playing
        std::uint64_t frameCount = 0;
        std::uint64_t firstFrame = 0; // where the block begins in the stream
        bool last = false;            // the stream ends with this block
    };

    // The feeder's side: the next free block, or null when all are full.
    Block* back()
    {
        const unsigned int write = m_write.load(std::memory_order_relaxed);
        if (write - m_read.load(std::memory_order_acquire) >= BlockCount)
            return nullptr;
        return &m_blocks[write % BlockCount];
    }
    void push() { m_write.fetch_add(1, std::memory_order_release); }

    // The mixer's side: the oldest full block, the one after it, or null.
    Block* front(unsigned int ahead = 0)
    {
        const unsigned int read = m_read.load(std::memory_order_relaxed);
        if (m_write.load(std::memory_order_acquire) - read <= ahead)
            return nullptr;
        return &m_blocks[(read + ahead) % BlockCount];
    }
    void pop() { m_read.fetch_add(1, std::memory_order_release); }

    // Gives every block room for that many samples; only while neither side uses the queue.
    void resize(std::size_t samplesPerBlock)
    {
        for (Block& block : m_blocks)
            block.samples.assign(samplesPerBlock, 0);
    }

    // Empties the queue; only while neither side uses it.
    void clear()
    {
        m_read.store(0, std::memory_order_relaxed);
        m_write.store(0, std::memory_order_release);
    }

    // Blocks the mixer found missing while it played the stream.
    std::atomic<std::uint32_t> underruns{0};

private:
    Block m_blocks[BlockCount];
    std::atomic<unsigned int> m_write{0};
    std::atomic<unsigned int> m_read{0};
};

} // namespace zk::priv
