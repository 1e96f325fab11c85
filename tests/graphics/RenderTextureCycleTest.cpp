#include "graphics/RenderSupport.hpp"
#include "support/ProcessObjects.hpp"

#include <zk/RectangleShape.hpp>
#include <zk/RenderTexture.hpp>
#include <zk/Sprite.hpp>

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace
{

// One render texture made, drawn into, shown in the window and destroyed; its texture's name.
unsigned int cycle(zk::RenderWindow& window)
{
    zk::RenderTexture target;
    if (!target.create(64, 64))
        return 0;
    zk::RectangleShape shape(zk::Vector2f(32, 32));
    shape.setFillColor(zk::Color::Red);
    target.clear(zk::Color::Blue);
    target.draw(shape);
    target.display();
    window.draw(zk::Sprite(target.getTexture()));
    return target.getTexture().getNativeHandle();
}

} // namespace

// A thousand render textures made and destroyed leave no texture, window or memory behind.
TEST(RenderTexture, ThousandCyclesReturnWhatTheyTook)
{
    auto window = makeRenderWindow(64, 64);
    window->clear();
    for (int i = 0; i < 50; ++i)
        ASSERT_NE(cycle(*window), 0u);

    const ProcessObjects before = countProcessObjects();
    std::vector<unsigned int> names;
    for (int i = 0; i < 1000; ++i)
    {
        names.push_back(cycle(*window));
        ASSERT_NE(names.back(), 0u) << "cycle " << i;
    }
    const ProcessObjects after = countProcessObjects();

    ASSERT_TRUE(window->setActive(true));
    int textures = 0;
    for (unsigned int name : names)
        textures += glIsTexture(name) ? 1 : 0;
    EXPECT_EQ(textures, 0);
    EXPECT_EQ(after.userObjects, before.userObjects);
    EXPECT_EQ(after.gdiObjects, before.gdiObjects);
    EXPECT_EQ(after.openHandles, before.openHandles);
    EXPECT_EQ(after.threadWindows, before.threadWindows);
    EXPECT_EQ(after.processWindows, before.processWindows);
    EXPECT_EQ(after.nextHandle, before.nextHandle);

    const double growth =
        (static_cast<double>(after.committedBytes) - static_cast<double>(before.committedBytes)) /
        (1024.0 * 1024.0);
    std::printf("committed memory %.1f MiB before, %.1f MiB after 1000 cycles (%+.2f MiB)\n",
                static_cast<double>(before.committedBytes) / (1024.0 * 1024.0),
                static_cast<double>(after.committedBytes) / (1024.0 * 1024.0), growth);
    // One 64 x 64 texture kept per cycle would be 16 MiB, one context far more.
    EXPECT_LT(growth, 2.0);
}
