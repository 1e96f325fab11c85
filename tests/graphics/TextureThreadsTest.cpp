#include <zk/Context.hpp>
#include <zk/Texture.hpp>

#include "ImageFiles.hpp"
#include "TextureTestSupport.hpp"
#include "support/ProcessObjects.hpp"

#include <gtest/gtest.h>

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

} // namespace
