#include <zk/RenderWindow.hpp>

#include "CapturedStderr.hpp"
#include "GlCallCounter.hpp"

#include <windows.h>

#include <GL/gl.h>

#include <gtest/gtest.h>

// RenderWindow::capture when the driver reports, through glGetError, that reading the pixels
// failed: the driver here does not, so the GL-call counter reports GL_OUT_OF_MEMORY after the
// real reads.
namespace
{

TEST(CaptureDriverErrors, PixelsTheDriverCannotReadGiveAnEmptyPicture)
{
    zk::RenderWindow window(zk::VideoMode(8, 4, 32), "ZELK capture test", zk::Style::None);
    window.clear(zk::Color::Red);

    GlCallCounter counter;
    ASSERT_TRUE(counter.isActive());
    counter.failAfter("glReadPixels", GL_OUT_OF_MEMORY);
    zk::Image image;
    EXPECT_EQ(captureStderr(
                  [&]
                  {
                      image = window.capture();
                  }),
              "Failed to capture window, OpenGL reported GL_OUT_OF_MEMORY\n");
    EXPECT_EQ(image.getSize(), zk::Vector2u(0, 0));

    // An earlier error of someone else's is not taken for the capture's.
    glEnable(0xFFFF);
    EXPECT_EQ(captureStderr(
                  [&]
                  {
                      image = window.capture();
                  }),
              "");
    ASSERT_EQ(image.getSize(), zk::Vector2u(8, 4));
    EXPECT_EQ(image.getPixel(7, 3), zk::Color::Red);
}

} // namespace
