// The graphics module loaded with a library of the program's own and unloaded with it, the
// window module staying: what the window module does with its contexts afterwards calls nothing
// of the graphics module.
#include <zk/Context.hpp>

#include "support/StderrCapture.hpp"

#include <gtest/gtest.h>

#include <windows.h>

#include <thread>

TEST(GraphicsUnload, ContextsMadeAndLetGoAfterTheGraphicsModuleWentCallNothingOfIt)
{
    ASSERT_EQ(GetModuleHandleW(L"zelk-graphics.dll"), nullptr);
    const HMODULE library = LoadLibraryW(L"unload-drawing-library.dll");
    ASSERT_NE(library, nullptr);
    using Draw = int (*)();
    const Draw draw = reinterpret_cast<Draw>(
        reinterpret_cast<void (*)()>(GetProcAddress(library, "drawAndLetGo")));
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(draw(), 1);
    ASSERT_NE(GetModuleHandleW(L"zelk-graphics.dll"), nullptr);
    FreeLibrary(library);
    ASSERT_EQ(GetModuleHandleW(L"zelk-graphics.dll"), nullptr) << "the graphics module stayed";

    StderrCapture capture;
    {
        zk::Context context;
        EXPECT_TRUE(context.setActive(true));
        EXPECT_TRUE(context.setActive(false));
    }
    // A thread's internal context, let go as the thread ends.
    std::thread(
        []
        {
            zk::Context context;
        })
        .join();
    EXPECT_EQ(capture.take(), "");
}
