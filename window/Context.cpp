/*
 * Forwards each call to a GlContext made in the constructor, which also activates it, so a new
 * Context is current on the thread that built it.
 */
#include <zk/Context.hpp>

#include "GlContext.hpp"

namespace zk
{

Context::Context() : m_context(priv::GlContext::create())
{
    setActive(true);
}

Context::Context(const ContextSettings& settings, unsigned int width, unsigned int height)
    : m_context(priv::GlContext::create(settings, width, height))
{
    setActive(true);
}

// Defined here, where GlContext is a complete type.
Context::~Context() = default;

bool Context::setActive(bool active)
{
    return m_context->setActive(active);
}

const ContextSettings& Context::getSettings() const
{
    return m_context->getSettings();
}

Context::Function Context::getFunction(const char* name)
{
    return priv::GlContext::getFunction(name);
}

} // namespace zk
