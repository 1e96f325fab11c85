// Prints what reading the pads costs against the bare XInputGetState calls, both through the
// same table of stand-in calls (no pad exists here): one query of a pad's state (queries answer
// from the last update), then Gamepad::update over four connected pads, first at rest
// (XInput's packet numbers unchanged, the usual case between two moves), then with every packet new
// (each reading converted). The two alternate in rounds within the process, timed by the
// performance counter; the medians are printed, and the ratio of the two in each round (median and
// quartiles).
#include "window/GamepadImpl.hpp"
#include "window/win32/XInputApi.hpp"

#include <zk/Gamepad.hpp>

#include "support/BenchmarkTiming.hpp"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

using zk::bench::counterNow;
using zk::bench::median;
using zk::bench::microsecondsPerCall;

namespace
{

XINPUT_STATE pads[4];
bool moving = false;

DWORD WINAPI standInGetState(DWORD pad, XINPUT_STATE* state)
{
    if (pad >= 4)
        return ERROR_BAD_ARGUMENTS;
    if (moving)
    {
        ++pads[pad].dwPacketNumber;
        pads[pad].Gamepad.sThumbLX = static_cast<SHORT>(pads[pad].dwPacketNumber * 7);
    }
    *state = pads[pad];
    return ERROR_SUCCESS;
}

DWORD WINAPI standInSetState(DWORD, XINPUT_VIBRATION*)
{
    return ERROR_SUCCESS;
}

zk::priv::XInputApi api;

// The bare calls one update makes: XInputGetState for each pad.
DWORD bareRound()
{
    DWORD sum = 0;
    XINPUT_STATE state;
    for (DWORD pad = 0; pad < 4; ++pad)
    {
        sum += api.getState(pad, &state);
        sum += state.dwPacketNumber;
    }
    return sum;
}

struct Figures
{
    double library;
    double bare;
    std::string ratio;
};

// One query of a pad's state, against one bare call.
float queryRound(unsigned int pad)
{
    return zk::Gamepad::getAxisPosition(pad, zk::Gamepad::LeftX);
}

Figures measureQueries()
{
    const int callsPerRound = 80000;
    const int rounds = 21;
    moving = false;
    std::vector<double> library;
    std::vector<double> bare;
    float sink = 0;
    DWORD bareSink = 0;
    for (int round = 0; round < rounds; ++round)
    {
        std::int64_t start = counterNow();
        for (int call = 0; call < callsPerRound; ++call)
            sink += queryRound(static_cast<unsigned int>(call) & 3u);
        library.push_back(microsecondsPerCall(start, counterNow(), callsPerRound));

        start = counterNow();
        XINPUT_STATE state;
        for (int call = 0; call < callsPerRound; ++call)
        {
            bareSink += api.getState(static_cast<DWORD>(call) & 3u, &state);
            bareSink += static_cast<DWORD>(state.Gamepad.sThumbLX);
        }
        bare.push_back(microsecondsPerCall(start, counterNow(), callsPerRound));
    }
    if (sink == 1.f || bareSink == 1)
        std::printf(" ");
    return {median(library), median(bare),
            zk::bench::formatRatio(zk::bench::spreadOf(zk::bench::ratiosOf(library, bare)))};
}

Figures measure(bool changing)
{
    const int callsPerRound = 20000;
    const int rounds = 21;
    moving = changing;
    std::vector<double> library;
    std::vector<double> bare;
    DWORD sink = 0;
    for (int round = 0; round < rounds; ++round)
    {
        std::int64_t start = counterNow();
        for (int call = 0; call < callsPerRound; ++call)
            zk::Gamepad::update();
        library.push_back(microsecondsPerCall(start, counterNow(), callsPerRound));

        start = counterNow();
        for (int call = 0; call < callsPerRound; ++call)
            sink += bareRound();
        bare.push_back(microsecondsPerCall(start, counterNow(), callsPerRound));
    }
    if (sink == 1)
        std::printf(" ");
    return {median(library), median(bare),
            zk::bench::formatRatio(zk::bench::spreadOf(zk::bench::ratiosOf(library, bare)))};
}

} // namespace

int main()
{
    api.getState = &standInGetState;
    api.setState = &standInSetState;
    zk::priv::GamepadImpl::setApi(api);
    for (XINPUT_STATE& pad : pads)
        pad.dwPacketNumber = 1;
    zk::Gamepad::update();
    if (!zk::Gamepad::isConnected(3))
    {
        std::printf("the stand-in pads did not connect\n");
        return 1;
    }

    const Figures queries = measureQueries();
    const Figures rest = measure(false);
    const Figures changing = measure(true);
    std::printf("one value of one pad, median of 21 alternating rounds of 80000\n");
    std::printf("  %-46s %10.4f us\n", "Gamepad::getAxisPosition", queries.library);
    std::printf("  %-46s %10.4f us\n", "1 bare XInputGetState call", queries.bare);
    std::printf("  %-46s %s\n", "the query, cost over the bare call's", queries.ratio.c_str());
    std::printf("four connected pads, median of 21 alternating rounds of 20000 updates\n");
    std::printf("  %-46s %10.4f us\n", "Gamepad::update, pads at rest", rest.library);
    std::printf("  %-46s %10.4f us\n", "4 bare XInputGetState calls", rest.bare);
    std::printf("  %-46s %s\n", "update, cost over the bare calls'", rest.ratio.c_str());
    std::printf("  %-46s %10.4f us\n", "Gamepad::update, every packet new", changing.library);
    std::printf("  %-46s %10.4f us\n", "4 bare XInputGetState calls", changing.bare);
    std::printf("  %-46s %s\n", "update, cost over the bare calls'", changing.ratio.c_str());
    std::printf("headline: pad state query %.4f us (bare XInputGetState %.4f us; cost ratio %s); "
                "update per pad at rest %.4f us (cost ratio %s), every packet new: cost ratio %s\n",
                queries.library, queries.bare, queries.ratio.c_str(), rest.library / 4,
                rest.ratio.c_str(), changing.ratio.c_str());
    return 0;
}
