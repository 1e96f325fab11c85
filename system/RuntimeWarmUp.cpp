// Built as a DLL, each module carries its own copy of the C++ runtime and its threads library,
// which take thread-local storage indices of the process the first time they need thread state
// (a thread's own record, the exception state every output stream's sentry reads). Were that
// first time a call made while every index is in use, they would abort the process; so the
// indices are taken while the DLL loads.
#include <exception>
#include <thread>

namespace
{
const bool runtimeReady =
    std::uncaught_exceptions() == 0 && std::this_thread::get_id() != std::thread::id();
} // namespace
