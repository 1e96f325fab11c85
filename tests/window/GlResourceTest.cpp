/*
 * Checks how the lifetime of GlResource objects drives the context registry: the first resource
 * brings the shared context up, the last one takes it down, and a thread that needs GL gets its
 * own internal context. The tests read snapshots from getContextRegistryState and compare them
 * with what WGL itself reports. The registry is shared by the whole process, so a resource left
 * alive by one test would upset the next.
 */
#include "GlTestSupport.hpp"

#include "window/ContextRegistryState.hpp"

#include "support/ThreadSignal.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace
{
using zk::priv::GlContext;

// glGetString gives null when no context is current; that becomes an empty string, so a non-empty
// result shows a working context.
std::string currentRenderer()
{
    const GLubyte* renderer = glGetString(GL_RENDERER);
    return renderer ? reinterpret_cast<const char*>(renderer) : "";
}

// What the registry looks like from a thread that holds a resource.
void expectUpWithInternalContextCurrent()
{
    const zk::priv::ContextRegistryState state = zk::priv::getContextRegistryState();
    // A failed ASSERT leaves this helper but not the calling test, which goes on with its own
    // checks.
    ASSERT_NE(state.sharedContext, nullptr);
    ASSERT_NE(state.internalContext, nullptr);
    EXPECT_EQ(state.currentContext, state.internalContext);
    EXPECT_NE(state.currentContext, state.sharedContext);
    EXPECT_EQ(wglGetCurrentContext(), renderingContextOf(state.internalContext));
    EXPECT_NE(wglGetCurrentContext(), renderingContextOf(state.sharedContext));
    EXPECT_NE(renderingContextOf(state.sharedContext), nullptr);
    EXPECT_NE(currentRenderer(), "");
}

TEST(GlResource, TheFirstResourceBringsTheRegistryUpAndTheLastTearsItDown)
{
    ASSERT_EQ(zk::priv::getContextRegistryState().sharedContext, nullptr);
    {
        TestResource first;
        expectUpWithInternalContextCurrent();
        EXPECT_EQ(zk::priv::getContextRegistryState().internalContextCount, 1u);
        {
            // A second resource on the same thread reuses the internal context already there, so
            // the count stays at 1.
            TestResource second;
            EXPECT_EQ(zk::priv::getContextRegistryState().internalContextCount, 1u);
        }
        EXPECT_NE(zk::priv::getContextRegistryState().sharedContext, nullptr);
    }
    const zk::priv::ContextRegistryState down = zk::priv::getContextRegistryState();
    EXPECT_EQ(down.sharedContext, nullptr);
    EXPECT_EQ(down.internalContextCount, 0u);
    EXPECT_EQ(down.currentContext, nullptr);
    EXPECT_EQ(down.internalContext, nullptr);
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
}

TEST(GlResource, TheRegistryComesUpAgainWithFreshContexts)
{
    for (int lifetime = 0; lifetime < 3; ++lifetime)
    {
        TestResource resource;
        expectUpWithInternalContextCurrent();
        EXPECT_EQ(zk::priv::getContextRegistryState().internalContextCount, 1u) << lifetime;
    }
    EXPECT_EQ(zk::priv::getContextRegistryState().sharedContext, nullptr);
}

TEST(GlResource, ACopyIsOneMoreResource)
{
    auto original = std::make_unique<TestResource>();
    const TestResource copy(*original);
    TestResource assigned;
    assigned = copy;
    // Two resources remain after this, the copy and the assigned one, and they must keep the
    // shared context alive without the original.
    original.reset();
    EXPECT_NE(zk::priv::getContextRegistryState().sharedContext, nullptr);
}

TEST(GlResource, AThreadKeptAcrossARestartGetsANewInternalContext)
{
    // A worker has its internal context current when the registry goes down and comes up
    // again; afterwards it must get a working context of the new lifetime, not keep
    // believing in the destroyed one.
    ThreadSignal firstDone;
    ThreadSignal restarted;
    ThreadSignal secondDone;
    zk::priv::ContextRegistryState before{};
    zk::priv::ContextRegistryState after{};
    std::string rendererAfter;

    auto main = std::make_optional<TestResource>();
    std::thread worker(
        [&]
        {
            TestResource::ensureGlContext();
            before = zk::priv::getContextRegistryState();
            firstDone.raise();
            if (!restarted.waitFor(std::chrono::seconds(20)))
                return;
            TestResource::ensureGlContext();
            after = zk::priv::getContextRegistryState();
            rendererAfter = currentRenderer();
            secondDone.raise();
        });
    ASSERT_TRUE(firstDone.waitFor(std::chrono::seconds(20)));
    // The worker holds no resource and is blocked on the signal, so dropping this one takes the
    // registry down while the worker's old context was its current one.
    main.reset();
    EXPECT_EQ(zk::priv::getContextRegistryState().sharedContext, nullptr);

    main.emplace();
    restarted.raise();
    EXPECT_TRUE(secondDone.waitFor(std::chrono::seconds(20)));
    // Joining first makes it safe to read what the worker stored in the captured variables.
    worker.join();

    EXPECT_NE(before.internalContext, nullptr);
    EXPECT_EQ(before.currentContext, before.internalContext);
    ASSERT_NE(after.internalContext, nullptr);
    EXPECT_EQ(after.currentContext, after.internalContext);
    // One internal context belongs to the main thread, through the new resource, and one to the
    // worker.
    EXPECT_EQ(after.internalContextCount, 2u);
    EXPECT_NE(rendererAfter, "");
    main.reset();
}

} // namespace
