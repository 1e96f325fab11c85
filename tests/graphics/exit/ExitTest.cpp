// Programs that keep textures, render textures, windows, contexts and shaders in statics built
// before the library's own state (so destroyed after it) end when main returns, and say nothing
// on the way out.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace
{

std::wstring programFolder()
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    const std::wstring program(path, length);
    return program.substr(0, program.find_last_of(L"\\/") + 1);
}

struct ChildRun
{
    bool started = false;
    bool ended = false;
    DWORD exitCode = 0;
    std::string errors;
};

// Runs exit-with-statics with the case's name, its standard error into a file, and gives it
// `patience` milliseconds to end; one that has not ended by then is stopped.
ChildRun runCase(const std::string& name, DWORD patience)
{
    ChildRun run;
    const std::wstring folder = programFolder();
    const std::wstring errorFile =
        folder + L"exit-with-statics-" + std::wstring(name.begin(), name.end()) + L".txt";
    SECURITY_ATTRIBUTES inheritable = {sizeof(inheritable), nullptr, TRUE};
    const HANDLE errors = CreateFileW(errorFile.c_str(), GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (errors == INVALID_HANDLE_VALUE)
        return run;

    const std::wstring program = folder + L"exit-with-statics.exe";
    std::wstring commandLine = L"\"" + program + L"\" " + std::wstring(name.begin(), name.end());
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = errors;
    PROCESS_INFORMATION process = {};
    run.started = CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr, TRUE, 0,
                                 nullptr, nullptr, &startup, &process) != FALSE;
    if (run.started)
    {
        run.ended = WaitForSingleObject(process.hProcess, patience) == WAIT_OBJECT_0;
        if (!run.ended)
        {
            TerminateProcess(process.hProcess, 99);
            WaitForSingleObject(process.hProcess, INFINITE);
        }
        GetExitCodeProcess(process.hProcess, &run.exitCode);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }

    SetFilePointer(errors, 0, nullptr, FILE_BEGIN);
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(errors, buffer, sizeof(buffer), &read, nullptr) && read > 0)
        run.errors.append(buffer, read);
    CloseHandle(errors);
    DeleteFileW(errorFile.c_str());
    return run;
}

} // namespace

TEST(Exit, ProgramsWithLibraryObjectsInEarlyStaticsEnd)
{
    // Set up in main, each held by a static built before the library's own: a texture in a
    // vector at namespace scope, in a function's static vector, made on a thread that has
    // ended, in a static of a library of the program's own (unloaded as the process ends, in
    // the DLL build); a render texture, a render window, a context and a shader behind
    // pointers; a font at namespace scope and a function's static font, asked for a glyph, and
    // one drawn.
    for (const char* name :
         {"texture", "local-texture", "thread-texture", "library-texture", "render-texture",
          "window", "context", "shader", "font", "local-font", "drawn-font"})
    {
        // Starting the program takes a fraction of a second; one that has not ended after ten
        // is waiting for ever.
        const ChildRun run = runCase(name, 10000);
        ASSERT_TRUE(run.started) << "exit-with-statics did not start";
        EXPECT_TRUE(run.ended) << name << " kept the process alive";
        EXPECT_EQ(run.exitCode, 0u) << name;
        EXPECT_EQ(run.errors, "") << name;
    }
}
