#include "support/StderrCapture.hpp"

#include <windows.h>

#include <cstdio>
#include <fcntl.h>
#include <io.h>

StderrCapture::StderrCapture()
{
    char directory[MAX_PATH];
    char path[MAX_PATH];
    const DWORD length = GetTempPathA(MAX_PATH, directory);
    if (length == 0 || length >= MAX_PATH || GetTempFileNameA(directory, "zke", 0, path) == 0)
        return;
    m_path = path;

    m_writer = _open(path, _O_WRONLY | _O_BINARY | _O_TRUNC);
    // Read through the system handle: the C runtime's _read stops for good at the first end of
    // file, while the file keeps growing.
    m_reader = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (m_writer < 0 || m_reader == INVALID_HANDLE_VALUE)
        return;

    std::fflush(stderr);
    m_saved = _dup(2);
    if (_dup2(m_writer, 2) != 0)
        return;
    _setmode(2, _O_BINARY);
    m_active = true;
}

StderrCapture::~StderrCapture()
{
    if (m_active)
    {
        std::fflush(stderr);
        if (m_saved >= 0)
            _dup2(m_saved, 2);
        else
            _close(2);
    }
    if (m_saved >= 0)
        _close(m_saved);
    if (m_reader != INVALID_HANDLE_VALUE)
        CloseHandle(m_reader);
    if (m_writer >= 0)
        _close(m_writer);
    if (!m_path.empty())
        DeleteFileA(m_path.c_str());
}

bool StderrCapture::isActive() const
{
    return m_active;
}

std::string StderrCapture::take()
{
    if (m_active)
        std::fflush(stderr);
    return takeArrived();
}

std::string StderrCapture::takeArrived()
{
    std::string bytes;
    if (!m_active)
        return bytes;
    char chunk[4096];
    DWORD count = 0;
    while (ReadFile(m_reader, chunk, sizeof(chunk), &count, nullptr) && count > 0)
        bytes.append(chunk, count);
    return bytes;
}
