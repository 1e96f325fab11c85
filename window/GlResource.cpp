#include <zk/GlResource.hpp>

#include "GlContext.hpp"

#include <zk/Lock.hpp>
#include <zk/Mutex.hpp>
#include <zk/priv/Immortal.hpp>

#include <cstdint>

namespace
{

// The number of live resources and its lock, made on first use so that a resource built by
// another source file's static initialiser finds them ready, and never destroyed, so that a
// resource destroyed at exit after this file's statics still finds them.
std::int32_t count = 0;

zk::Mutex& resourceMutex()
{
    static zk::priv::Immortal<zk::Mutex> mutex;
    return mutex.get();
}

void registerResource()
{
    {
        zk::Lock lock(resourceMutex());
        if (count == 0)
            zk::priv::GlContext::globalInit();
        ++count;
    }
    zk::priv::GlContext::ensureContext();
}

} // namespace

namespace zk
{

GlResource::GlResource()
{
    registerResource();
}

GlResource::GlResource(const GlResource&)
{
    registerResource();
}

GlResource& GlResource::operator=(const GlResource&)
{
    return *this;
}

GlResource::~GlResource()
{
    Lock lock(resourceMutex());
    --count;
    if (count == 0)
        priv::GlContext::globalCleanup();
}

void GlResource::ensureGlContext()
{
    priv::GlContext::ensureContext();
}

} // namespace zk
