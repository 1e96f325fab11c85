// Eight threads at a time, each with an OpenGL context of its own, draw and read back for a
// while; then the next eight. Half the threads draw into a render window of their own, the
// other half into a zk::Context with a texture they fill and read back. A zk::Context of the
// main thread stays up throughout, as an application's would. Every read-back is checked, GL
// errors and messages on zk::err() are counted, and the process's memory and handles, and the
// library's count of internal contexts (one for each thread that uses OpenGL), are sampled
// after each round of threads. Then 1000 short-lived threads each load a texture and end, and
// the memory must stay flat over the last 900.
// Run: soak-threads [scale]   (scale multiplies the seconds each thread draws)

#include "soak/DrawChecks.hpp"
#include "soak/ErrCounter.hpp"
#include "soak/ProcessFigures.hpp"
#include "soak/SoakRun.hpp"

#include <zk/Clock.hpp>
#include <zk/Context.hpp>
#include <zk/Event.hpp>
#include <zk/Image.hpp>
#include <zk/RenderWindow.hpp>
#include <zk/Sleep.hpp>
#include <zk/Sprite.hpp>
#include <zk/Texture.hpp>

#include "window/ContextRegistryState.hpp"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{

const char* const program = "soak-threads";
constexpr int threadCount = 8;
constexpr int roundCount = 8;
constexpr int settlingRounds = 4;
constexpr int shortLivedCount = 1000;

struct ThreadCounts
{
    std::size_t frames = 0;
    std::size_t wrongPixels = 0;
    std::size_t glErrors = 0;
    bool started = false;
};

zk::Color colorOf(int thread, std::size_t frame)
{
    return zk::Color(static_cast<std::uint8_t>(thread * 30 + 10),
                     static_cast<std::uint8_t>(frame * 7 % 256),
                     static_cast<std::uint8_t>(255 - frame * 13 % 256));
}

// A render window of the thread's own: a colour of the frame's own, a sprite of a texture of
// the thread's own over it, read back with capture.
void drawInWindow(int thread, zk::Time duration, ThreadCounts& counts)
{
    zk::RenderWindow window(zk::VideoMode(64, 64, 32), "soak-threads window", zk::Style::None);
    zk::Image picture;
    picture.create(16, 16, colorOf(thread, 1000));
    zk::Texture texture;
    if (!window.isOpen() || !texture.loadFromImage(picture))
        return;
    window.setPosition(zk::Vector2<int>(8 + thread * 72, 300));
    zk::Sprite sprite(texture);
    sprite.setPosition(24.f, 24.f);
    counts.started = true;

    const zk::Clock clock;
    for (std::size_t frame = 0; clock.getElapsedTime() < duration; ++frame)
    {
        zk::Event event;
        while (window.pollEvent(event))
        {
        }
        window.clear(colorOf(thread, frame));
        window.draw(sprite);
        const zk::Image shown = window.capture();
        if (!hasPixel(shown, 2, 2, colorOf(thread, frame)) ||
            !hasPixel(shown, 30, 30, colorOf(thread, 1000)))
            ++counts.wrongPixels;
        counts.glErrors += takeGlErrors();
        window.display();
        ++counts.frames;
    }
}

// A context of the thread's own with a texture refilled every frame and read back, and the
// context's surface cleared to a colour and read back with glReadPixels.
void drawInContext(int thread, zk::Time duration, ThreadCounts& counts)
{
    zk::Context context(zk::ContextSettings(), 64, 64);
    zk::Texture texture;
    if (!context.setActive(true) || !texture.create(16, 16))
        return;
    counts.started = true;

    std::vector<std::uint8_t> pixels(16 * 16 * 4);
    const zk::Clock clock;
    for (std::size_t frame = 0; clock.getElapsedTime() < duration; ++frame)
    {
        const zk::Color color = colorOf(thread, frame);
        for (std::size_t pixel = 0; pixel < 16 * 16; ++pixel)
        {
            pixels[pixel * 4 + 0] = color.r;
            pixels[pixel * 4 + 1] = color.g;
            pixels[pixel * 4 + 2] = color.b;
            pixels[pixel * 4 + 3] = 255;
        }
        texture.update(pixels.data());
        const zk::Image copy = texture.copyToImage();

        glClearColor(color.b / 255.f, color.r / 255.f, color.g / 255.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
        std::uint8_t read[4] = {};
        glReadPixels(8, 8, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, read);
        if (!hasPixel(copy, 5, 9, color) || read[0] != color.b || read[1] != color.r ||
            read[2] != color.g)
            ++counts.wrongPixels;
        counts.glErrors += takeGlErrors();
        ++counts.frames;
    }
}

struct ShortLivedCounts
{
    std::size_t wrongLoads = 0;
    std::size_t glErrors = 0;
};

// Threads that each load a texture, read it back and end, four at a time.
void runShortLivedThreads(int count, ShortLivedCounts& counts)
{
    std::mutex countsMutex;
    for (int first = 0; first < count; first += 4)
    {
        std::vector<std::thread> threads;
        for (int thread = first; thread < first + 4 && thread < count; ++thread)
            threads.emplace_back(
                [thread, &counts, &countsMutex]
                {
                    zk::Image picture;
                    picture.create(16, 16, colorOf(thread % 8, static_cast<std::size_t>(thread)));
                    zk::Texture texture;
                    const bool loaded =
                        texture.loadFromImage(picture) &&
                        hasPixel(texture.copyToImage(), 7, 7,
                                 colorOf(thread % 8, static_cast<std::size_t>(thread)));
                    const std::size_t errors = takeGlErrors();
                    std::lock_guard<std::mutex> lock(countsMutex);
                    counts.wrongLoads += loaded ? 0 : 1;
                    counts.glErrors += errors;
                });
        for (std::thread& thread : threads)
            thread.join();
    }
}

// A sample once the open handles are back to those of `expected`, or the last one after 10 s:
// the system may hold a handle of its own for a moment after threads end.
ProcessFigures settledSample(const ProcessFigures& expected)
{
    ProcessFigures figures = sampleProcess();
    for (int wait = 0; wait < 100 && figures.objects.openHandles > expected.objects.openHandles;
         ++wait)
    {
        zk::sleep(zk::milliseconds(100));
        figures = sampleProcess();
    }
    return figures;
}

std::vector<ThreadCounts> runRound(zk::Time duration)
{
    std::vector<ThreadCounts> counts(threadCount);
    std::vector<std::thread> threads;
    for (int thread = 0; thread < threadCount; ++thread)
        threads.emplace_back(
            [thread, duration, &counts]
            {
                if (thread % 2 == 0)
                    drawInWindow(thread, duration, counts[thread]);
                else
                    drawInContext(thread, duration, counts[thread]);
            });
    for (std::thread& thread : threads)
        thread.join();
    return counts;
}

} // namespace

int main(int argc, char** argv)
{
    const int scale = readScale(argc, argv, program);
    if (scale == 0)
        return 2;
    const zk::Time duration = zk::seconds(6.f * static_cast<float>(scale));

    ErrCounter errors;
    auto mainContext = std::make_unique<zk::Context>();
    std::vector<std::string> failures;

    printFiguresHeader();
    const ProcessFigures before = sampleProcess();
    printFigures("before", before);
    ProcessFigures settled;
    ProcessFigures last;
    std::vector<std::size_t> internalContexts;
    std::vector<std::vector<ThreadCounts>> rounds;
    for (int round = 0; round < roundCount; ++round)
    {
        rounds.push_back(runRound(duration));
        last = sampleProcess();
        internalContexts.push_back(zk::priv::getContextRegistryState().internalContextCount);
        const std::string label = "after round " + std::to_string(round + 1);
        printFigures(label.c_str(), last);
        if (round == settlingRounds - 1)
            settled = last;
    }
    // The first rounds set up what the process then keeps (the driver's threads and caches,
    // the heap's high-water mark), which here took up to four rounds to settle; the last four
    // must add nothing.
    const std::string settledLabel = "growth after round " + std::to_string(settlingRounds);
    const std::vector<std::string> growth =
        checkFlat(settledLabel.c_str(), settled, last, 8 * 1024 * 1024);
    failures.insert(failures.end(), growth.begin(), growth.end());
    checkFlat("growth", before, last, 0);

    // Short-lived threads that each load a texture: each one's internal context goes with it.
    // The first hundred set up what the process keeps of such threads.
    ShortLivedCounts shortLived;
    const std::size_t contextsBeforeShortLived =
        zk::priv::getContextRegistryState().internalContextCount;
    runShortLivedThreads(100, shortLived);
    const ProcessFigures afterHundred = sampleProcess();
    printFigures("after 100 short threads", afterHundred);
    runShortLivedThreads(shortLivedCount - 100, shortLived);
    const ProcessFigures afterShortLived = settledSample(afterHundred);
    printFigures("after 1000 short threads", afterShortLived);
    int shortLivedRun = shortLivedCount;
    std::vector<std::string> shortGrowth =
        checkFlat("growth over 900 threads", afterHundred, afterShortLived, 8 * 1024 * 1024);
    // Wine now and then opens one handle of its own at a random moment of a run; what the
    // threads leak grows again over the next 900.
    if (!shortGrowth.empty())
    {
        std::printf("again, to tell a leak from a one-off:\n");
        runShortLivedThreads(shortLivedCount - 100, shortLived);
        shortLivedRun += shortLivedCount - 100;
        const ProcessFigures again = settledSample(afterShortLived);
        printFigures("after 1900 short threads", again);
        shortGrowth = checkFlat("growth over 900 more", afterShortLived, again, 8 * 1024 * 1024);
    }
    failures.insert(failures.end(), shortGrowth.begin(), shortGrowth.end());
    const std::size_t contextsAfterShortLived =
        zk::priv::getContextRegistryState().internalContextCount;
    std::printf("%d short-lived threads: %zu wrong loads, %zu GL errors; internal contexts %zu "
                "before them, %zu after\n",
                shortLivedRun, shortLived.wrongLoads, shortLived.glErrors, contextsBeforeShortLived,
                contextsAfterShortLived);
    if (contextsAfterShortLived != contextsBeforeShortLived)
        failures.push_back("short-lived threads left " +
                           std::to_string(contextsAfterShortLived - contextsBeforeShortLived) +
                           " internal contexts");
    if (shortLived.wrongLoads != 0)
        failures.push_back(std::to_string(shortLived.wrongLoads) +
                           " short-lived threads loaded a wrong texture");
    if (shortLived.glErrors != 0)
        failures.push_back(std::to_string(shortLived.glErrors) +
                           " GL errors on short-lived threads");
    // With the last resource gone the registry goes down and destroys every internal context.
    mainContext.reset();
    const ProcessFigures registryDown = sampleProcess();
    printFigures("without any resource", registryDown);
    internalContexts.push_back(zk::priv::getContextRegistryState().internalContextCount);
    std::printf("internal contexts after each round, then without any resource:");
    for (std::size_t count : internalContexts)
        std::printf(" %zu", count);
    std::printf("\n");
    if (internalContexts[roundCount - 1] > internalContexts.front())
        failures.push_back("the internal contexts of ended threads stay: " +
                           std::to_string(internalContexts.front()) + " after round 1, " +
                           std::to_string(internalContexts[roundCount - 1]) + " after round " +
                           std::to_string(roundCount));

    std::printf("%d rounds of %d threads, %.0f s each (even threads: render window, odd: "
                "context and texture)\n",
                roundCount, threadCount, static_cast<double>(duration.asSeconds()));
    std::printf("%-8s", "thread");
    for (int round = 0; round < roundCount; ++round)
        std::printf("   round %d frames", round + 1);
    std::printf("\n");
    std::size_t wrong = 0;
    std::size_t glErrors = 0;
    for (int thread = 0; thread < threadCount; ++thread)
    {
        std::printf("%-8d", thread);
        for (const std::vector<ThreadCounts>& counts : rounds)
        {
            std::printf(" %17zu", counts[thread].frames);
            wrong += counts[thread].wrongPixels;
            glErrors += counts[thread].glErrors;
            if (!counts[thread].started || counts[thread].frames == 0)
                failures.push_back("thread " + std::to_string(thread) + " drew nothing");
        }
        std::printf("\n");
    }
    std::printf("wrong read-backs: %zu; GL errors: %zu; messages on zk::err(): %zu\n", wrong,
                glErrors, errors.lineCount());
    for (const std::string& line : errors.firstLines())
        std::printf("  %s\n", line.c_str());
    if (wrong != 0)
        failures.push_back(std::to_string(wrong) + " read-backs were wrong");
    if (glErrors != 0)
        failures.push_back(std::to_string(glErrors) + " GL errors");
    if (errors.lineCount() != 0)
        failures.push_back(std::to_string(errors.lineCount()) + " messages on zk::err()");
    return finish(program, failures);
}
