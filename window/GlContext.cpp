#include "GlContext.hpp"

#include <zk/priv/ContextChanges.hpp>
#include <zk/priv/WaitingDraws.hpp>
#include "ContextRegistryState.hpp"
#include "ContextRules.hpp"
#include <zk/priv/GlDriver.hpp>

#include <zk/Lock.hpp>
#include <zk/Mutex.hpp>
#include <zk/ThreadLocal.hpp>
#include <zk/priv/Immortal.hpp>

#include <atomic>
#include <cstdint>
#include <set>

namespace
{

using zk::priv::GlContext;

// The registry. Its locks, slots and set are made on first use, so that a resource constructed
// by another source file's static initialiser finds them ready, and never destroyed, so that
// resources destroyed at exit, in whatever order, find them too.

// Serialises context creation, activation, function lookup and the shared context.
zk::Mutex& contextMutex()
{
    static zk::priv::Immortal<zk::Mutex> mutex;
    return mutex.get();
}

zk::Mutex& internalContextsMutex()
{
    static zk::priv::Immortal<zk::Mutex> mutex;
    return mutex.get();
}

// Every internal context created and not yet destroyed, on any thread.
std::set<GlContext*>& internalContexts()
{
    static zk::priv::Immortal<std::set<GlContext*>> contexts;
    return contexts.get();
}

GlContext* sharedContext = nullptr;

// Counts the registry's lifetimes. A thread's slots are tagged with the lifetime in which they
// were written, so that pointers left over from an earlier lifetime (whose contexts were all
// destroyed when the registry went down) read as null rather than as a context that a new
// allocation may happen to occupy.
std::atomic<std::uintptr_t> registryLifetime{1};

zk::ThreadLocal& currentContextSlot()
{
    static zk::priv::Immortal<zk::ThreadLocal> slot(nullptr);
    return slot.get();
}

zk::ThreadLocal& internalContextSlot()
{
    static zk::priv::Immortal<zk::ThreadLocal> slot(nullptr);
    return slot.get();
}

zk::ThreadLocal& lifetimeSlot()
{
    static zk::priv::Immortal<zk::ThreadLocal> slot(nullptr);
    return slot.get();
}

// Clears the calling thread's slots if they were written in an earlier lifetime.
void refreshThreadSlots()
{
    void* const lifetime = reinterpret_cast<void*>(registryLifetime.load());
    if (lifetimeSlot().getValue() != lifetime)
    {
        currentContextSlot().setValue(nullptr);
        internalContextSlot().setValue(nullptr);
        lifetimeSlot().setValue(lifetime);
    }
}

GlContext* readSlot(zk::ThreadLocal& slot)
{
    refreshThreadSlots();
    return static_cast<GlContext*>(slot.getValue());
}

void writeSlot(zk::ThreadLocal& slot, GlContext* context)
{
    refreshThreadSlots();
    slot.setValue(context);
}

GlContext* getCurrentContext()
{
    return readSlot(currentContextSlot());
}

void setCurrentContext(GlContext* context)
{
    writeSlot(currentContextSlot(), context);
    zk::priv::noteContextChange();
}

// Adds 100000 per unit the format lacks and 1 per unit it has in excess.
std::int64_t scoreDifference(std::int64_t requested, std::int64_t offered)
{
    const std::int64_t difference = requested - offered;
    return difference > 0 ? difference * 100000 : -difference;
}

} // namespace

namespace zk::priv
{

void GlContext::globalInit()
{
    Lock lock(contextMutex());

    sharedContext = createPlatformContext(nullptr).release();
    sharedContext->initialize();

    // The shared context is never left current: the thread's internal context takes over.
    if (getCurrentContext() == sharedContext)
        sharedContext->setActive(false);
}

void GlContext::globalCleanup()
{
    Lock lock(contextMutex());

    // Contexts destroyed from here on find the registry down and leave it alone.
    GlContext* shared = sharedContext;
    sharedContext = nullptr;
    delete shared;

    Lock internalLock(internalContextsMutex());
    for (GlContext* context : internalContexts())
        delete context;
    internalContexts().clear();

    ++registryLifetime;
    noteContextChange();
}

GlContext* GlContext::getInternalContext()
{
    if (GlContext* known = readSlot(internalContextSlot()))
    {
        Lock lock(internalContextsMutex());
        if (internalContexts().count(known) != 0)
            return known;
    }

    GlContext* context = nullptr;
    {
        Lock lock(contextMutex());
        context = createPlatformContext(sharedContext).release();
        context->initialize();
    }
    writeSlot(internalContextSlot(), context);

    {
        Lock lock(internalContextsMutex());
        internalContexts().insert(context);
    }
    releaseContextsAtThreadEnd();
    return context;
}

void GlContext::releaseThreadContexts()
{
    flushWaitingDraws(); // what the thread drew, before its context is let go
    Lock lock(contextMutex());
    if (!sharedContext)
        return; // the registry went down and took the thread's internal context with it

    GlContext* internal = readSlot(internalContextSlot());
    {
        Lock internalLock(internalContextsMutex());
        if (internal && internalContexts().erase(internal) == 0)
            internal = nullptr;
    }
    if (getCurrentContext())
        releasePlatformContext();
    writeSlot(currentContextSlot(), nullptr);
    writeSlot(internalContextSlot(), nullptr);
    delete internal;
}

bool GlContext::activateInternalContext()
{
    GlContext* internal = getInternalContext();
    if (getCurrentContext() == internal)
        return true;

    Lock lock(contextMutex());
    if (!internal->makeCurrent())
        return false;
    setCurrentContext(internal);
    return true;
}

void GlContext::ensureContext()
{
    flushWaitingDraws();
    if (getCurrentContext())
        return;

    GlContext* internal = getInternalContext();
    if (getCurrentContext() != internal)
    {
        Lock lock(contextMutex());
        if (internal->makeCurrent())
            setCurrentContext(internal);
    }
}

std::unique_ptr<GlContext> GlContext::create()
{
    Lock lock(contextMutex());
    std::unique_ptr<GlContext> context = createPlatformContext(sharedContext);
    context->initialize();
    return context;
}

std::unique_ptr<GlContext> GlContext::create(const ContextSettings& settings,
                                             const WindowImpl* owner, unsigned int bitsPerPixel)
{
    ensureContext();

    Lock lock(contextMutex());
    std::unique_ptr<GlContext> context =
        createPlatformContext(sharedContext, settings, owner, bitsPerPixel);
    if (context->initialize())
        context->checkSettings(settings);
    return context;
}

std::unique_ptr<GlContext> GlContext::create(const ContextSettings& settings, unsigned int width,
                                             unsigned int height)
{
    ensureContext();

    Lock lock(contextMutex());
    std::unique_ptr<GlContext> context =
        createPlatformContext(sharedContext, settings, width, height);
    if (context->initialize())
        context->checkSettings(settings);
    return context;
}

GlContext::Function GlContext::getFunction(const char* name)
{
    Lock lock(contextMutex());
    return getPlatformFunction(name);
}

ContextRegistryState getContextRegistryState()
{
    ContextRegistryState state{};
    {
        Lock lock(contextMutex());
        state.sharedContext = sharedContext;
    }
    state.currentContext = getCurrentContext();

    GlContext* internal = readSlot(internalContextSlot());
    Lock lock(internalContextsMutex());
    state.internalContext = internalContexts().count(internal) != 0 ? internal : nullptr;
    state.internalContextCount = internalContexts().size();
    return state;
}

GlContext::~GlContext()
{
    flushWaitingDraws();
    if (sharedContext && getCurrentContext() == this)
        activateInternalContext();
}

bool GlContext::setActive(bool active)
{
    flushWaitingDraws();
    if (active)
    {
        if (getCurrentContext() == this)
            return true;

        Lock lock(contextMutex());
        if (!makeCurrent())
            return false;
        setCurrentContext(this);
        return true;
    }

    if (getCurrentContext() != this)
        return true;
    return activateInternalContext();
}

int GlContext::evaluateFormat(unsigned int bitsPerPixel, const ContextSettings& settings,
                              int colorBits, int depthBits, int stencilBits, int antialiasing,
                              bool accelerated)
{
    std::int64_t score = scoreDifference(bitsPerPixel, colorBits) +
                         scoreDifference(settings.depthBits, depthBits) +
                         scoreDifference(settings.stencilBits, stencilBits) +
                         scoreDifference(settings.aaLevel, antialiasing);
    if (!accelerated)
        score += 100000000;

    // Absurd requests (tens of thousands of bits) saturate instead of overflowing.
    constexpr std::int64_t worst = 0x7FFFFFFF;
    return static_cast<int>(score < worst ? score : worst);
}

bool GlContext::initialize()
{
    if (getCurrentContext() != this)
    {
        Lock lock(contextMutex());
        if (!makeCurrent())
            return false; // what is current belongs to another context: leave it alone
        setCurrentContext(this);
    }

    CurrentGlDriver driver;
    readVersionAndFlags(driver, m_settings);

    if (m_settings.aaLevel != 0)
        driver.enable(GlMultisample);
    return true;
}

void GlContext::checkSettings(const ContextSettings& requested)
{
    CurrentGlDriver driver;
    reportSettings(driver.getString(GlVendor), driver.getString(GlRenderer), requested, m_settings);
}

} // namespace zk::priv
