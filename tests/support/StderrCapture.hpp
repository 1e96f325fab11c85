#pragma once

#include <cstdint>
#include <string>

// Redirects the process's standard error (C runtime descriptor 2) into a temporary file for
// the lifetime of the object, so a test can check the exact bytes written there, zk::err()
// output included. The descriptor is put in binary mode while captured: the bytes are exactly
// those handed to the C runtime, with no CR added before LF. Captures may nest; use one thread.
//
// zk::err() is never flushed by the capture: a message shows only once it has been flushed
// (std::endl), as it would on the real standard error.
class StderrCapture
{
public:
    // Flushes stderr, then redirects descriptor 2 into a fresh temporary file.
    StderrCapture();

    // Flushes stderr into the capture, puts the previous descriptor 2 back and deletes the file.
    ~StderrCapture();

    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // Whether the redirection is in place; when it is not, take() returns nothing.
    bool isActive() const;

    // The bytes written to standard error since the capture began or since the last take,
    // after flushing the C runtime's stderr stream (so fprintf(stderr, ...) output is included).
    std::string take();

    // The bytes that have already reached the descriptor since the last take, without
    // flushing the C runtime's stream: shows the moment each write really happened.
    std::string takeArrived();

private:
    std::string m_path;
    int m_writer = -1;
    std::intptr_t m_reader = -1; // a Win32 HANDLE, or a descriptor elsewhere
    int m_saved = -1;
    bool m_active = false;
};
