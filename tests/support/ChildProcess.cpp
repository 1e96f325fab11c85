/*
 * Runs helper programs that lie in the folder of the calling test. runBesideProgram() builds on
 * startBesideProgram(): it sends the child's standard error to a file, waits for the child, then
 * reads the file back and deletes it.
 */
#include "support/ChildProcess.hpp"

namespace
{

std::wstring wide(const std::string& text)
{
    // Widens char by char without a code page, which suits ASCII names.
    return std::wstring(text.begin(), text.end());
}

std::wstring programFolder()
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    const std::wstring program(path, length);
    // Keeps the last separator, so a file name can be appended directly.
    return program.substr(0, program.find_last_of(L"\\/") + 1);
}

} // namespace

bool startBesideProgram(const std::string& program, const std::string& argument,
                        HANDLE standardError, PROCESS_INFORMATION& process)
{
    const std::wstring path = programFolder() + wide(program) + L".exe";
    std::wstring commandLine = L"\"" + path + L"\" " + wide(argument);
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    // With this flag the child takes all three handles from here, so input and output are passed
    // on explicitly.
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = standardError;
    process = {};
    // Handle inheritance must be on for the child to use these handles. On success the caller owns
    // both handles in `process` and has to close them.
    return CreateProcessW(path.c_str(), &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr,
                          nullptr, &startup, &process) != FALSE;
}

ChildRun runBesideProgram(const std::string& program, const std::string& argument, DWORD patience)
{
    ChildRun run;
    // The argument becomes part of the file name, so it may hold only characters allowed there.
    const std::wstring errorFile =
        programFolder() + wide(program) + L"-" + wide(argument) + L".txt";
    SECURITY_ATTRIBUTES inheritable = {sizeof(inheritable), nullptr, TRUE};
    const HANDLE errors = CreateFileW(errorFile.c_str(), GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (errors == INVALID_HANDLE_VALUE)
        return run;

    PROCESS_INFORMATION process;
    run.started = startBesideProgram(program, argument, errors, process);
    if (run.started)
    {
        run.ended = WaitForSingleObject(process.hProcess, patience) == WAIT_OBJECT_0;
        if (!run.ended)
        {
            TerminateProcess(process.hProcess, 99);
            // Termination is asynchronous; without this wait the exit code could still read as
            // that of a running process. `ended` stays false, which tells a stopped child from one
            // that itself returned 99.
            WaitForSingleObject(process.hProcess, INFINITE);
        }
        GetExitCodeProcess(process.hProcess, &run.exitCode);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }

    // The child wrote through the same file object, so the shared position stands after its
    // output.
    SetFilePointer(errors, 0, nullptr, FILE_BEGIN);
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(errors, buffer, sizeof(buffer), &read, nullptr) && read > 0)
        run.errors.append(buffer, read);
    CloseHandle(errors);
    DeleteFileW(errorFile.c_str());
    return run;
}
