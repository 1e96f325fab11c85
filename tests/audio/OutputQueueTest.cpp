#include "audio/OutputQueue.hpp"

#include <gtest/gtest.h>

#include <cstdint>

using zk::priv::OutputQueue;

namespace
{

// As many wakes on time as a calm queue takes, each finding a period gone.
void calmDown(OutputQueue& queue, std::uint32_t period)
{
    for (std::uint32_t wake = 0; wake < OutputQueue::CalmWakes; ++wake)
        queue.framesToMix(queue.length() - period);
}

} // namespace

// The whole buffer queued to begin with, and two periods after as many wakes on time as it takes,
// in a row; a queue whose two periods do not fit, or whose period is unknown, stays whole.
TEST(OutputQueue, ShrinksToTwoPeriodsOnceCalm)
{
    const struct
    {
        std::uint32_t period, buffer, calm;
    } cases[] = {
        {480, 1440, 960},  // Wine's 10 ms period in its 30 ms buffer
        {441, 1323, 882},  // 44.1 kHz
        {480, 960, 960},   // two periods fill the buffer exactly
        {800, 1440, 1440}, // two periods do not fit
        {0, 1440, 1440},   // the period is unknown
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.period << " in " << c.buffer);
        OutputQueue queue(c.period, c.buffer);
        EXPECT_EQ(queue.length(), c.buffer);
        EXPECT_EQ(queue.framesToMix(0), c.buffer);
        calmDown(queue, c.period);
        EXPECT_EQ(queue.length(), c.calm);
    }

    // A late wake (more than half a period beyond the one taken) starts the count again.
    OutputQueue queue(480, 1440);
    for (std::uint32_t wake = 1; wake < OutputQueue::CalmWakes; ++wake)
        queue.framesToMix(960);
    EXPECT_EQ(queue.framesToMix(719), 721u);
    EXPECT_EQ(queue.length(), 1440u);
    for (std::uint32_t wake = 1; wake < OutputQueue::CalmWakes; ++wake)
        queue.framesToMix(720);
    EXPECT_EQ(queue.length(), 1440u);
    EXPECT_EQ(queue.framesToMix(720), 240u); // the last calm wake mixes for the short queue
    EXPECT_EQ(queue.length(), 960u);
}

// Once short, a wake that finds less than half a period left gives the whole buffer back, for
// good; wakes on time or early keep the queue short.
TEST(OutputQueue, GivesTheBufferBackAfterAWakeThatNearlyRanDry)
{
    OutputQueue queue(480, 1440);
    calmDown(queue, 480);
    const struct
    {
        std::uint32_t queued, toMix, length;
    } wakes[] = {
        {480, 480, 960},   // on time
        {960, 0, 960},     // early: nothing to mix
        {240, 720, 960},   // half a period left is enough
        {239, 1201, 1440}, // late
        {960, 480, 1440},  // on time again
    };
    for (const auto& w : wakes)
    {
        SCOPED_TRACE(w.queued);
        EXPECT_EQ(queue.framesToMix(w.queued), w.toMix);
        EXPECT_EQ(queue.length(), w.length);
    }
    calmDown(queue, 480);
    EXPECT_EQ(queue.length(), 1440u);
}
