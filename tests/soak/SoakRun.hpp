#pragma once

#include <string>
#include <vector>

// The multiplier of a soak program's counts: its one optional argument, a whole number from 1
// to 1000 (1 without one). 0, after printing how to call the program, for anything else.
int readScale(int argc, char** argv, const char* program);

// Prints "<program>: FAILED: <line>" for each failure, or that everything held; the program's
// exit status.
int finish(const char* program, const std::vector<std::string>& failures);
