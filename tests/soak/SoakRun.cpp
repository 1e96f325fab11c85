/*
 * Reads a soak program's one argument before the run and turns its list of failures into printed
 * lines and an exit status after it.
 */
#include "soak/SoakRun.hpp"

#include <cstdio>
#include <cstdlib>

int readScale(int argc, char** argv, const char* program)
{
    if (argc < 2)
        return 1;
    char* end = nullptr;
    const long scale = std::strtol(argv[1], &end, 10);
    // Rejects an empty argument and trailing characters such as "5x"; strtol clamps on overflow,
    // so huge numbers fail the range test.
    if (argc > 2 || end == argv[1] || *end != '\0' || scale < 1 || scale > 1000)
    {
        std::fprintf(stderr,
                     "usage: %s [scale]   (scale: 1 to 1000, multiplies how long it runs)\n",
                     program);
        return 0;
    }
    return static_cast<int>(scale);
}

int finish(const char* program, const std::vector<std::string>& failures)
{
    for (const std::string& failure : failures)
        std::printf("%s: FAILED: %s\n", program, failure.c_str());
    if (failures.empty())
        std::printf("%s: everything held\n", program);
    std::fflush(stdout);
    return failures.empty() ? 0 : 1;
}
