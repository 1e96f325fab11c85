/*
 * Feeds deliberately damaged image files to the loader and checks that each load either decodes or
 * fails in one tidy way. For each fixture, damagedCopies derives broken variants from the good
 * bytes. The test loads every variant from memory and every second one from a stream, capturing
 * stderr around each load, and loadedCleanly judges the result, the image size and the captured
 * text together. One random generator runs through all the fixtures, so their order decides which
 * damage each one gets.
 */
#include <zk/Image.hpp>

#include "graphics/ImageFiles.hpp"
#include "graphics/CapturedStderr.hpp"

#include <gtest/gtest.h>

#include <iostream>
#include <random>
#include <string>
#include <vector>

namespace
{

// Damaged copies of a good file: cut at many lengths, with single bits flipped, with runs of
// bytes overwritten, and cut after damage.
std::vector<std::vector<unsigned char>> damagedCopies(const std::vector<unsigned char>& good,
                                                      std::mt19937& random)
{
    std::vector<std::vector<unsigned char>> copies;
    // Adding 1 keeps the step above zero for files under 40 bytes and limits the cuts to 40: 1000
    // bytes give step 26 and lengths 1, 27, 53 and so on, 39 copies in all.
    const std::size_t step = good.size() / 40 + 1;
    for (std::size_t length = 1; length < good.size(); length += step)
        copies.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));

    // Both bounds are inclusive, and an empty file would make size() - 1 wrap round, so the caller
    // must pass at least one byte.
    std::uniform_int_distribution<std::size_t> position(0, good.size() - 1);
    std::uniform_int_distribution<int> bit(0, 7);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int i = 0; i < 40; ++i)
    {
        std::vector<unsigned char> copy = good;
        copy[position(random)] ^= static_cast<unsigned char>(1 << bit(random));
        copies.push_back(copy);
    }
    for (int i = 0; i < 30; ++i)
    {
        std::vector<unsigned char> copy = good;
        // Gives 2 to 8 overwrites; positions may repeat and a byte may receive its old value.
        const int changes = 2 + i % 7;
        for (int j = 0; j < changes; ++j)
            copy[position(random)] = static_cast<unsigned char>(byte(random));
        // Every third copy is also cut, to between 1 byte and its full length, never to nothing.
        if (i % 3 == 0)
            copy.resize(position(random) + 1);
        copies.push_back(copy);
    }
    return copies;
}

// Either a consistent image and no message, or a failure with an empty image and the
// operation's one-line message.
::testing::AssertionResult loadedCleanly(bool loaded, const zk::Image& image,
                                         const std::string& output, const std::string& prefix)
{
    const zk::Vector2u size = image.getSize();
    if (loaded)
    {
        if (size.x == 0 || size.y == 0 || !output.empty())
            return ::testing::AssertionFailure()
                   << "loaded " << size.x << " x " << size.y << " with output: " << output;
        return ::testing::AssertionSuccess();
    }
    // True when the first newline is also the last character. For empty output both sides equal
    // npos, so this holds too, and the prefix comparison below is what rejects a silent failure.
    const bool oneLine = output.find('\n') == output.size() - 1;
    if (size.x != 0 || size.y != 0 || output.compare(0, prefix.size(), prefix) != 0 || !oneLine)
        return ::testing::AssertionFailure()
               << "failed with size " << size.x << " x " << size.y << " and output: " << output;
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(ImageLoaderCorpus, DamagedFilesFailCleanlyOrDecode)
{
    const char* const files[] = {"gray.png",       "palette.png", "rgba.png",
                                 "interlaced.png", "photo.jpg",   "image.bmp",
                                 "image.tga",      "topdown.tga", "image.gif"};
    // The fixed seed repeats the same damage on each run with the same standard library, so a
    // reported copy number can be found again.
    std::mt19937 random(20261220);
    std::size_t total = 0;
    std::size_t decoded = 0;
    for (const char* file : files)
    {
        const std::vector<unsigned char> good = readFile(std::string(FixtureFolder) + file);
        ASSERT_FALSE(good.empty()) << file;
        const std::vector<std::vector<unsigned char>> copies = damagedCopies(good, random);
        for (std::size_t i = 0; i < copies.size(); ++i)
        {
            const std::vector<unsigned char>& bytes = copies[i];
            zk::Image image;
            bool loaded = false;
            std::string output = captureStderr(
                [&]
                {
                    loaded = image.loadFromMemory(bytes.data(), bytes.size());
                });
            EXPECT_TRUE(
                loadedCleanly(loaded, image, output, "Failed to load image from memory. Reason: "))
                << file << " copy " << i << " (" << bytes.size() << " bytes)";
            // Counted before the stream load below overwrites the flag, so the total covers memory
            // loads only.
            decoded += loaded ? 1 : 0;

            // The stream path reads through the callbacks: every other copy goes that way too.
            if (i % 2 == 0)
            {
                MemoryStream stream(bytes);
                zk::Image fromStream;
                output = captureStderr(
                    [&]
                    {
                        loaded = fromStream.loadFromStream(stream);
                    });
                EXPECT_TRUE(loadedCleanly(loaded, fromStream, output,
                                          "Failed to load image from stream. Reason: "))
                    << file << " copy " << i << " from a stream";
            }
        }
        total += copies.size();
    }
    // The decoded count is printed, not checked, since damage may leave a file readable.
    std::cout << total << " damaged copies, " << decoded << " of them still decoded\n";
}
