// Costs of the context registry: activating a context that is already current (the fast path
// render targets take before every draw), switching between two contexts, ensuring a context,
// looking a function up, and making and destroying a stand-alone context.
#include <zk/Clock.hpp>
#include <zk/Context.hpp>

#include "window/GlContext.hpp"

#include <cstdio>

namespace
{

// Prints and returns the microseconds per call.
double report(const char* what, zk::Time elapsed, int count)
{
    const double perCall = static_cast<double>(elapsed.asMicroseconds()) / count;
    std::printf("%-48s %10.3f us per call  (%d calls)\n", what, perCall, count);
    return perCall;
}

class Resource : public zk::GlResource
{
public:
    using GlResource::ensureGlContext;
};

} // namespace

int main()
{
    zk::Context first;
    zk::Context second;
    double current = 0;
    double switching = 0;

    for (int round = 0; round < 3; ++round)
    {
        constexpr int fastCalls = 1000000;
        zk::Clock clock;
        for (int call = 0; call < fastCalls; ++call)
            second.setActive(true);
        current =
            report("setActive(true) on the current context", clock.getElapsedTime(), fastCalls);

        clock.restart();
        for (int call = 0; call < fastCalls; ++call)
            Resource::ensureGlContext();
        report("ensureGlContext with a context current", clock.getElapsedTime(), fastCalls);

        constexpr int switches = 2000;
        clock.restart();
        for (int call = 0; call < switches; ++call)
        {
            first.setActive(true);
            second.setActive(true);
        }
        switching = report("switching between two contexts", clock.getElapsedTime(), 2 * switches);

        constexpr int lookups = 20000;
        clock.restart();
        for (int call = 0; call < lookups; ++call)
            zk::Context::getFunction("glGenFramebuffers");
        report("getFunction(\"glGenFramebuffers\")", clock.getElapsedTime(), lookups);

        constexpr int contexts = 50;
        clock.restart();
        for (int call = 0; call < contexts; ++call)
            zk::Context context(zk::ContextSettings(24, 8), 64, 64);
        report("Context(settings, 64, 64) made and destroyed", clock.getElapsedTime(), contexts);
    }
    std::printf(
        "headline: setActive on the current context %.3f us, a switch %.2f us (last round)\n",
        current, switching);
    return 0;
}
