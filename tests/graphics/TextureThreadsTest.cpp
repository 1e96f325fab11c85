#include <zk/Context.hpp>
#include <zk/Sprite.hpp>
#include <zk/Texture.hpp>

#include "ImageFiles.hpp"
#include "RenderSupport.hpp"
#include "TextureTestSupport.hpp"
#include "support/ProcessObjects.hpp"
#include "window/ContextRegistryState.hpp"

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
using zk::Image;
using zk::IntRect;
using zk::Texture;

// A picture that differs for every thread and turn.
Image pictureOf(unsigned int thread, unsigned int turn)
{
    Image image = patternImage(8 + thread, 5 + turn % 7);
    image.setPixel(
        0, 0, zk::Color(static_cast<std::uint8_t>(thread), static_cast<std::uint8_t>(turn), 7));
    return image;
}

struct RoundResult
{
    std::vector<unsigned int> names;
    int wrongPixels = 0;
};

// Several threads at once, each with no context of its own, make, fill, read back and destroy
// textures; the names they used are returned, with the number of read-backs that differed.
RoundResult runRound(unsigned int threadCount, unsigned int turns)
{
    RoundResult result;
    std::mutex resultMutex;
    std::vector<std::thread> threads;
    for (unsigned int thread = 0; thread < threadCount; ++thread)
    {
        threads.emplace_back(
            [&, thread]
            {
                std::vector<unsigned int> names;
                int wrong = 0;
                for (unsigned int turn = 0; turn < turns; ++turn)
                {
                    const Image image = pictureOf(thread, turn);
                    Texture whole;
                    Texture part;
                    Texture updated;
                    whole.loadFromImage(image);
                    part.loadFromImage(image, IntRect(1, 1, 4, 3));
                    updated.create(image.getSize().x, image.getSize().y);
                    updated.update(image);
                    const Texture copy(whole);
                    if (pixelsOf(whole.copyToImage()) != pixelsOf(image))
                        ++wrong;
                    if (pixelsOf(part.copyToImage()) != pixelsOf(subImage(image, 1, 1, 4, 3)))
                        ++wrong;
                    if (pixelsOf(updated.copyToImage()) != pixelsOf(image))
                        ++wrong;
                    if (pixelsOf(copy.copyToImage()) != pixelsOf(image))
                        ++wrong;
                    for (const Texture* texture :
                         std::initializer_list<const Texture*>{&whole, &part, &updated, &copy})
                        names.push_back(texture->getNativeHandle());
                }
                std::lock_guard<std::mutex> lock(resultMutex);
                result.names.insert(result.names.end(), names.begin(), names.end());
                result.wrongPixels += wrong;
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    return result;
}

TEST(TextureThreads, TexturesAreMadeAndDestroyedOnSeveralThreadsAtOnce)
{
    const unsigned int threads = 4;
    const unsigned int turns = 10;
    const unsigned int rounds = 5;

    // A first round brings up whatever the system makes once per process.
    {
        zk::Context context;
        runRound(threads, 1);
    }
    const ProcessObjects before = countProcessObjects();

    // The count sees the hidden windows of contexts.
    {
        zk::Context context;
        EXPECT_GT(countProcessObjects().processWindows, before.processWindows);
    }

    for (unsigned int round = 0; round < rounds; ++round)
    {
        // The context holds the contexts up, so the threads' names stay comparable.
        zk::Context context;
        const RoundResult result = runRound(threads, turns);
        EXPECT_EQ(result.wrongPixels, 0) << "round " << round;
        ASSERT_EQ(result.names.size(), threads * turns * 4);
        int alive = 0;
        for (unsigned int name : result.names)
        {
            if (name == 0 || glIsTexture(name))
                ++alive;
        }
        EXPECT_EQ(alive, 0) << "round " << round;
    }

    // With every resource gone, every internal context of the threads is gone too. What a
    // context kept would stay for good; what the system holds for a moment after the threads
    // end is given the time to go.
    const ProcessObjects after = settledProcessObjects(before, 10000);
    EXPECT_EQ(after.openHandles, before.openHandles);
    EXPECT_EQ(after.processWindows, before.processWindows);
}

struct EndingThreadsResult
{
    std::size_t internalBefore = 0;
    std::size_t internalWithDrawers = 0;
    std::size_t internalAfterWorkers = 0;
    std::size_t internalAtEnd = 0;
    int wrongLoads = 0;
    int wrongHandedTextures = 0;
    int frames[2] = {};
    int wrongFrames[2] = {};
};

// Short-lived threads, one after another, each load a texture and hand it over before they
// end, while two threads draw in render windows of their own all along, the newest of those
// textures included.
EndingThreadsResult runEndingThreads(unsigned int workers)
{
    EndingThreadsResult result;
    result.internalBefore = zk::priv::getContextRegistryState().internalContextCount;
    std::mutex handedMutex;
    std::vector<std::unique_ptr<Texture>> handed;
    std::atomic<bool> drawing{true};
    std::atomic<int> drawersReady{0};
    std::vector<std::thread> drawers;
    for (int drawer = 0; drawer < 2; ++drawer)
        drawers.emplace_back(
            [&, drawer]
            {
                auto window = makeRenderWindow(16, 16);
                ++drawersReady;
                const zk::Color background(static_cast<std::uint8_t>(40 + drawer * 100), 0, 90);
                while (drawing.load())
                {
                    window->clear(background);
                    zk::Color expected = background;
                    {
                        std::lock_guard<std::mutex> lock(handedMutex);
                        if (!handed.empty())
                        {
                            zk::Sprite sprite(*handed.back());
                            window->draw(sprite);
                            expected = handed.back()->copyToImage().getPixel(0, 0);
                        }
                    }
                    const Image shown = window->capture();
                    if (shown.getPixel(0, 0) != expected || shown.getPixel(15, 15) != background)
                        ++result.wrongFrames[drawer];
                    ++result.frames[drawer];
                }
            });
    while (drawersReady.load() < 2)
        std::this_thread::yield();
    result.internalWithDrawers = zk::priv::getContextRegistryState().internalContextCount;

    for (unsigned int worker = 0; worker < workers; ++worker)
    {
        std::thread(
            [&, worker]
            {
                auto texture = std::make_unique<Texture>();
                const Image image = pictureOf(worker, worker);
                if (!texture->loadFromImage(image) ||
                    pixelsOf(texture->copyToImage()) != pixelsOf(image))
                    ++result.wrongLoads;
                std::lock_guard<std::mutex> lock(handedMutex);
                handed.push_back(std::move(texture));
            })
            .join();
    }
    result.internalAfterWorkers = zk::priv::getContextRegistryState().internalContextCount;
    drawing = false;
    for (std::thread& drawer : drawers)
        drawer.join();
    result.internalAtEnd = zk::priv::getContextRegistryState().internalContextCount;
    for (unsigned int worker = 0; worker < workers; ++worker)
        if (pixelsOf(handed[worker]->copyToImage()) != pixelsOf(pictureOf(worker, worker)))
            ++result.wrongHandedTextures;
    return result;
}

// The contexts each ended thread had go with it: the count of internal contexts, of the
// process's windows and of its handles come back, the drawing never goes wrong, and the
// textures of ended threads stay whole and drawable.
TEST(TextureThreads, ThreadsThatEndReleaseTheirContextsWhileOthersDraw)
{
    zk::Context context;
    // A first run brings up what the system makes once per process for windows on threads.
    runEndingThreads(2);
    const ProcessObjects before = countProcessObjects();

    const EndingThreadsResult result = runEndingThreads(40);
    EXPECT_EQ(result.wrongLoads, 0);
    EXPECT_EQ(result.wrongHandedTextures, 0);
    EXPECT_EQ(result.internalWithDrawers, result.internalBefore + 2);
    EXPECT_EQ(result.internalAfterWorkers, result.internalWithDrawers);
    EXPECT_EQ(result.internalAtEnd, result.internalBefore);
    for (int drawer = 0; drawer < 2; ++drawer)
    {
        EXPECT_GT(result.frames[drawer], 0) << "drawer " << drawer;
        EXPECT_EQ(result.wrongFrames[drawer], 0) << "drawer " << drawer;
    }
    const ProcessObjects after = settledProcessObjects(before, 10000);
    EXPECT_EQ(after.processWindows, before.processWindows);
    EXPECT_EQ(after.openHandles, before.openHandles);
}

} // namespace
