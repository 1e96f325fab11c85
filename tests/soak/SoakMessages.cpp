// Floods a real window's queue with posted input messages and drains it with
// Window::pollEvent: every message must become its event once, in the order posted. Half the
// messages are posted by the window's own thread in batches, each drained before the next;
// the other half, in rounds, by a second thread while the window's thread drains.
// Run: soak-messages [scale]   (scale multiplies the 100 000 messages)

#include "soak/ErrCounter.hpp"
#include "soak/EventTally.hpp"
#include "soak/MessagePlan.hpp"
#include "soak/ProcessFigures.hpp"
#include "soak/SoakRun.hpp"

#include <zk/Clock.hpp>
#include <zk/Event.hpp>
#include <zk/Window.hpp>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace
{

const char* const program = "soak-messages";

// Under Windows' default limit of 10 000 posted messages in a queue.
constexpr std::size_t batchSize = 2000;
constexpr std::size_t roundSize = 10000;

struct Drain
{
    EventTally& tally;
    std::size_t otherEvents = 0;
    std::size_t largest = 0;

    // Takes every event the window has now; how many.
    std::size_t run(zk::Window& window)
    {
        std::size_t count = 0;
        zk::Event event;
        while (window.pollEvent(event))
        {
            bool posted = false;
            const std::uint64_t signature = signatureOf(event, posted);
            if (posted)
                tally.receive(signature);
            else
                ++otherEvents;
            ++count;
        }
        if (count > largest)
            largest = count;
        return count;
    }
};

struct Posting
{
    std::size_t posted = 0;
    std::size_t failures = 0;
    std::size_t fullQueueWaits = 0;
};

// Posts messages [first, last) of the plan, waiting while the queue is full.
void post(HWND window, const MessagePlan& plan, std::size_t first, std::size_t last,
          Posting& posting)
{
    for (std::size_t index = first; index < last; ++index)
    {
        const PostedMessage& message = plan.messages[index];
        bool posted = false;
        while (!(posted = PostMessageW(window, message.message, message.wParam, message.lParam) !=
                          FALSE))
        {
            if (GetLastError() != ERROR_NOT_ENOUGH_QUOTA)
                break;
            ++posting.fullQueueWaits;
            Sleep(1);
        }
        if (posted)
            ++posting.posted;
        else
            ++posting.failures;
    }
}

// Messages [first, last) posted by another thread while this one drains; the polls that found
// nothing.
std::size_t postFromAnotherThread(zk::Window& window, const MessagePlan& plan, std::size_t first,
                                  std::size_t last, Posting& posting, Drain& drain)
{
    std::atomic<bool> posted{false};
    std::thread poster(
        [&]
        {
            post(window.getSystemHandle(), plan, first, last, posting);
            posted = true;
        });
    std::size_t idlePolls = 0;
    for (;;)
    {
        const bool finished = posted;
        if (drain.run(window) != 0)
            continue;
        if (finished)
            break;
        ++idlePolls;
        std::this_thread::yield();
    }
    poster.join();
    return idlePolls;
}

std::size_t faults(const EventTally& tally)
{
    return tally.lost() + tally.duplicated() + tally.unexpected() + tally.outOfOrder();
}

void printCount(const char* what, std::size_t count)
{
    std::printf("  %-34s %10zu\n", what, count);
}

} // namespace

int main(int argc, char** argv)
{
    const int scale = readScale(argc, argv, program);
    if (scale == 0)
        return 2;

    ErrCounter errors;
    zk::Window window(zk::VideoMode(256, 256, 32), program, zk::Style::None);
    if (!window.isOpen())
        return finish(program, {"the window could not be made"});
    // Away from the pointer's place at the middle of the screen, so that no real mouse
    // message joins the flood.
    window.setPosition(zk::Vector2<int>(8, 8));
    const HWND handle = window.getSystemHandle();

    const std::size_t groups = (100000 * static_cast<std::size_t>(scale) + 8) / 9;
    POINT origin = {0, 0};
    ClientToScreen(handle, &origin);
    const MessagePlan plan = planMessages(groups, origin);
    EventTally tally(plan.expected);
    Drain drain{tally};
    drain.run(window); // what making the window queued

    // One batch first, as the first messages of some kinds make the system open what it then
    // keeps (Wine opens two registry keys at the first mouse move).
    const MessagePlan warmUpPlan = planMessages(batchSize / 9, origin);
    EventTally warmUpTally(warmUpPlan.expected);
    Drain warmUp{warmUpTally};
    Posting warmUpPosting;
    post(handle, warmUpPlan, 0, warmUpPlan.messages.size(), warmUpPosting);
    warmUp.run(window);

    printFiguresHeader();
    const ProcessFigures before = sampleProcess();
    printFigures("before", before);
    const std::size_t half = plan.messages.size() / 2;

    Posting ownThread;
    zk::Clock clock;
    for (std::size_t first = 0; first < half; first += batchSize)
    {
        post(handle, plan, first, first + batchSize < half ? first + batchSize : half, ownThread);
        drain.run(window);
    }
    const float batchedSeconds = clock.restart().asSeconds();
    printFigures("after the batches", sampleProcess());

    Posting otherThread;
    std::size_t idlePolls = 0;
    ProcessFigures firstRound;
    for (std::size_t first = half; first < plan.messages.size(); first += roundSize)
    {
        const std::size_t last =
            first + roundSize < plan.messages.size() ? first + roundSize : plan.messages.size();
        idlePolls += postFromAnotherThread(window, plan, first, last, otherThread, drain);
        if (first == half)
        {
            firstRound = sampleProcess();
            printFigures("after a thread's round", firstRound);
        }
    }
    const float threadedSeconds = clock.getElapsedTime().asSeconds();
    const ProcessFigures after = sampleProcess();
    printFigures("after", after);
    // The library's queue holds a round's events at once, and the heap keeps the room.
    std::vector<std::string> failures = checkFlat("growth", before, after, 4 * 1024 * 1024);
    const std::vector<std::string> sinceFirstRound =
        checkFlat("growth after round 1", firstRound, after, 1024 * 1024);
    failures.insert(failures.end(), sinceFirstRound.begin(), sinceFirstRound.end());

    std::printf("%s: %zu messages posted to a 256 x 256 window\n", program,
                ownThread.posted + otherThread.posted);
    printCount("by the window's thread in batches", ownThread.posted);
    printCount("by another thread in rounds", otherThread.posted);
    printCount("waits on a full queue", otherThread.fullQueueWaits);
    printCount("polls that found nothing", idlePolls);
    printCount("most events taken in one drain", drain.largest);
    printCount("events expected", tally.expected());
    printCount("events received", tally.received());
    printCount("lost", tally.lost());
    printCount("duplicated", tally.duplicated());
    printCount("unexpected", tally.unexpected());
    printCount("out of order", tally.outOfOrder());
    printCount("other events (enter, leave, focus)", drain.otherEvents + warmUp.otherEvents);
    printCount("messages on zk::err()", errors.lineCount());
    std::printf("  batches: %.2f s (%.0f messages/s); rounds: %.2f s (%.0f messages/s)\n",
                batchedSeconds, static_cast<double>(ownThread.posted) / batchedSeconds,
                threadedSeconds, static_cast<double>(otherThread.posted) / threadedSeconds);

    const auto fail = [&](const char* what, std::size_t count)
    {
        if (count != 0)
            failures.push_back(std::to_string(count) + " " + what);
    };
    fail("messages could not be posted",
         ownThread.failures + otherThread.failures + warmUpPosting.failures);
    fail("events lost", tally.lost());
    fail("events duplicated", tally.duplicated());
    fail("events unexpected", tally.unexpected());
    fail("events out of order", tally.outOfOrder());
    fail("faults in the first batch", faults(warmUpTally));
    fail("messages on zk::err()", errors.lineCount());
    return finish(program, failures);
}
