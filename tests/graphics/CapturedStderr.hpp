#pragma once

#include "support/StderrCapture.hpp"

#include <string>

// Runs `action` and returns what it wrote to standard error.
template <typename Action> std::string captureStderr(Action action)
{
    StderrCapture capture;
    action();
    return capture.take();
}
