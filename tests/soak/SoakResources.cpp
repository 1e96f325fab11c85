// Makes, fills, draws and destroys textures, then render windows, many times over, and
// samples the process's memory, GDI and USER objects and handles before, during and after:
// nothing may stay behind. Every few cycles the drawing is read back and checked.
// Run: soak-resources [scale]   (scale multiplies the 2 000 texture and 300 window cycles)

#include "soak/DrawChecks.hpp"
#include "soak/ErrCounter.hpp"
#include "soak/ProcessFigures.hpp"
#include "soak/SoakRun.hpp"

#include <zk/Event.hpp>
#include <zk/Image.hpp>
#include <zk/RenderWindow.hpp>
#include <zk/Sprite.hpp>
#include <zk/Texture.hpp>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace
{

const char* const program = "soak-resources";

// What a run of cycles did. A cycle that returns early raises failedLoads or failedWindows but not
// cycles, and addFailures finds it by that shortfall.
struct CycleCounts
{
    std::size_t cycles = 0;
    std::size_t failedLoads = 0;
    std::size_t failedWindows = 0;
    std::size_t checks = 0;
    std::size_t wrongPixels = 0;
    std::size_t glErrors = 0;
};

// Each channel stays within 40 to 239, as the remainder is taken before 40 is added: cycle 1 gives
// (77, 131, 93). A cycle's colour is therefore never the black or white that the read-backs also
// look for.
zk::Color colorOf(std::size_t cycle)
{
    return zk::Color(static_cast<std::uint8_t>(40 + cycle * 37 % 200),
                     static_cast<std::uint8_t>(40 + cycle * 91 % 200),
                     static_cast<std::uint8_t>(40 + cycle * 53 % 200));
}

// Throws the events away, so that they do not pile up in the window over thousands of cycles and
// show as memory growth.
void drainEvents(zk::Window& window)
{
    zk::Event event;
    while (window.pollEvent(event))
    {
    }
}

// A texture of a size and colour of the cycle's own, with a 4 x 4 patch of another colour
// written by update at its top-left corner, drawn at (32, 32) and destroyed.
void textureCycle(zk::RenderWindow& window, std::size_t cycle, bool check, CycleCounts& counts)
{
    // Both sides run from 16 to 63: cycle 10 gives 26 x 38, as 70 % 48 is 22. Drawn at (32, 32),
    // the largest ends at pixel 94, which leaves room in the 128 x 128 window for the check just
    // outside it.
    const unsigned int width = 16 + static_cast<unsigned int>(cycle % 48);
    const unsigned int height = 16 + static_cast<unsigned int>(cycle * 7 % 48);
    zk::Image picture;
    picture.create(width, height, colorOf(cycle));
    zk::Texture texture;
    if (!texture.loadFromImage(picture))
    {
        ++counts.failedLoads;
        return;
    }
    const zk::Color patchColor = colorOf(cycle + 1000);
    // 4 x 4 pixels of four bytes each, in the order red, green, blue, alpha.
    std::vector<std::uint8_t> patch(4 * 4 * 4);
    for (std::size_t pixel = 0; pixel < 16; ++pixel)
    {
        patch[pixel * 4 + 0] = patchColor.r;
        patch[pixel * 4 + 1] = patchColor.g;
        patch[pixel * 4 + 2] = patchColor.b;
        patch[pixel * 4 + 3] = 255;
    }
    texture.update(patch.data(), 4, 4, 0, 0);

    zk::Sprite sprite(texture);
    sprite.setPosition(32.f, 32.f);
    window.clear(zk::Color::Black);
    window.draw(sprite);
    if (check)
    {
        // Read back before display, since a buffer swap leaves the back buffer's contents
        // undefined in OpenGL.
        const zk::Image shown = window.capture();
        ++counts.checks;
        // Looks inside the patch, one pixel in from the opposite corner, and just past the right
        // edge. For 26 x 38 the last two are (56, 68) and (59, 32), the sprite's last column being
        // 57. Several wrong pixels count as one wrong read-back.
        if (!hasPixel(shown, 33, 33, patchColor) ||
            !hasPixel(shown, 32 + width - 2, 32 + height - 2, colorOf(cycle)) ||
            !hasPixel(shown, 32 + width + 1, 32, zk::Color::Black))
            ++counts.wrongPixels;
    }
    // Taken on unchecked cycles too, so that errors from drawing alone are counted.
    counts.glErrors += takeGlErrors();
    window.display();
    drainEvents(window);
    ++counts.cycles;
}

// A render window of its own, drawing the texture made before (shared between every context)
// over a colour of the cycle's own, checked, shown and destroyed.
void windowCycle(const zk::Texture& texture, std::size_t cycle, CycleCounts& counts)
{
    zk::RenderWindow window(zk::VideoMode(96, 64, 32), "soak-resources window",
                            zk::Style::Titlebar | zk::Style::Close);
    // The window's context must be current on this thread before anything is drawn or GL errors
    // are taken.
    if (!window.isOpen() || !window.setActive(true))
    {
        ++counts.failedWindows;
        return;
    }
    // Eight places in turn, with x from 8 to 148 in steps of 20; cycle 8 is back at 8.
    window.setPosition(zk::Vector2<int>(8 + static_cast<int>(cycle % 8) * 20, 200));
    zk::Sprite sprite(texture);
    sprite.setPosition(16.f, 16.f);
    window.clear(colorOf(cycle));
    window.draw(sprite);
    const zk::Image shown = window.capture();
    ++counts.checks;
    // The 16 x 16 sprite starts at (16, 16), so (4, 4) must show the background and (20, 20) the
    // texture. White there shows that a texture made outside this window's context can be used in
    // it.
    if (!hasPixel(shown, 4, 4, colorOf(cycle)) || !hasPixel(shown, 20, 20, zk::Color::White))
        ++counts.wrongPixels;
    counts.glErrors += takeGlErrors();
    window.display();
    drainEvents(window);
    ++counts.cycles;
}

// Runs `cycle(index)` `count` times, printing a row of figures at each quarter; the growth
// from the first row to the last must stay within `memoryAllowance`.
template <typename Cycle>
std::vector<std::string> runCycles(const char* what, std::size_t count, std::size_t memoryAllowance,
                                   Cycle cycle)
{
    // `count` must be at least 4, as a quarter of it is the divisor below. Only the first and last
    // samples are compared, so a rise in between that goes away again passes.
    std::printf("%s\n", what);
    printFiguresHeader();
    const ProcessFigures first = sampleProcess();
    printFigures("before", first);
    ProcessFigures last = first;
    for (std::size_t index = 0; index < count; ++index)
    {
        cycle(index);
        // 2000 cycles give rows after 500, 1000, 1500 and 2000. The second test makes sure of a
        // sample after the last cycle when the count is no multiple of four: 11 gives rows at 2,
        // 4, 6, 8, 10 and 11.
        if ((index + 1) % (count / 4) == 0 || index + 1 == count)
        {
            last = sampleProcess();
            const std::string label = "after " + std::to_string(index + 1);
            printFigures(label.c_str(), last);
        }
    }
    return checkFlat("growth", first, last, memoryAllowance);
}

void printCounts(const char* what, const CycleCounts& counts)
{
    std::printf("%s: %zu cycles, %zu read-backs checked, %zu wrong, %zu GL errors, %zu failed "
                "loads, %zu failed windows\n",
                what, counts.cycles, counts.checks, counts.wrongPixels, counts.glErrors,
                counts.failedLoads, counts.failedWindows);
}

// Adds a line for each kind of problem that occurred and nothing for a zero count.
void addFailures(std::vector<std::string>& failures, const char* what, const CycleCounts& counts,
                 std::size_t expectedCycles)
{
    const auto fail = [&](const char* problem, std::size_t count)
    {
        if (count != 0)
            failures.push_back(std::string(what) + ": " + std::to_string(count) + " " + problem);
    };
    // Cannot wrap as long as `expectedCycles` is the number of calls made, since a call completes
    // at most one cycle. With 3 failed loads in 2000 cycles this reports 3.
    fail("cycles did not complete", expectedCycles - counts.cycles);
    fail("read-backs were wrong", counts.wrongPixels);
    fail("GL errors", counts.glErrors);
}

} // namespace

int main(int argc, char** argv)
{
    const int scale = readScale(argc, argv, program);
    // A wrong argument exits with 2, apart from the 0 and 1 that finish returns.
    if (scale == 0)
        return 2;
    const std::size_t textureCycles = 2000 * static_cast<std::size_t>(scale);
    const std::size_t windowCycles = 300 * static_cast<std::size_t>(scale);

    // Made before the first window, so that messages from setting up count as well.
    ErrCounter errors;
    std::vector<std::string> failures;
    {
        // The block destroys this window before the window cycles start, so their figures do not
        // include it.
        zk::RenderWindow window(zk::VideoMode(128, 128, 32), program, zk::Style::None);
        if (!window.isOpen())
            return finish(program, {"the window could not be made"});
        window.setPosition(zk::Vector2<int>(8, 8));

        // These cycles run before runCycles takes its first sample, so what the first use sets up
        // and keeps is not taken for growth. Their read-backs and errors are still judged below.
        CycleCounts warmUp;
        for (std::size_t cycle = 0; cycle < 20; ++cycle)
            textureCycle(window, cycle, true, warmUp);

        CycleCounts textures;
        const std::vector<std::string> textureFailures =
            runCycles("texture cycles (make, load, update, draw, destroy) in one render window",
                      textureCycles, 4 * 1024 * 1024,
                      [&](std::size_t cycle)
                      {
                          // Checks cycles 0, 50, 100 and so on: 40 read-backs in 2000 cycles.
                          textureCycle(window, cycle, cycle % 50 == 0, textures);
                      });
        failures.insert(failures.end(), textureFailures.begin(), textureFailures.end());
        printCounts("textures", textures);
        addFailures(failures, "textures", textures, textureCycles);
        addFailures(failures, "first textures", warmUp, 20);
    }

    zk::Image white;
    white.create(16, 16, zk::Color::White);
    // Must outlive all the window cycles, which draw it from one short-lived window after another.
    zk::Texture texture;
    if (!texture.loadFromImage(white))
        return finish(program, {"the windows' texture could not be made"});
    // The first windows are kept out of the memory comparison in the same way.
    CycleCounts warmUp;
    for (std::size_t cycle = 0; cycle < 5; ++cycle)
        windowCycle(texture, cycle, warmUp);

    CycleCounts windows;
    const std::vector<std::string> windowFailures =
        runCycles("render-window cycles (make, draw a shared texture, destroy)", windowCycles,
                  8 * 1024 * 1024,
                  [&](std::size_t cycle)
                  {
                      windowCycle(texture, cycle, windows);
                  });
    failures.insert(failures.end(), windowFailures.begin(), windowFailures.end());
    printCounts("windows", windows);
    addFailures(failures, "windows", windows, windowCycles);
    addFailures(failures, "first windows", warmUp, 5);

    std::printf("messages on zk::err(): %zu\n", errors.lineCount());
    for (const std::string& line : errors.firstLines())
        std::printf("  %s\n", line.c_str());
    // A single message fails the run, even when all pixels and figures held.
    if (errors.lineCount() != 0)
        failures.push_back(std::to_string(errors.lineCount()) + " messages on zk::err()");
    return finish(program, failures);
}
