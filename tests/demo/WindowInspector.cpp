// Test tool: looks at another process's windows the way the system sees them, and posts
// messages to them. Used by the demo's end-to-end test.
//
//   WindowInspector find <class> <title> <timeout ms>   prints the window's handle
//   WindowInspector child <parent> <class> <text|->      prints a child's handle (- any text)
//   WindowInspector describe <handle>                   prints the window and its children
//   WindowInspector rects <parent> <class>              prints x,y,width,height on the screen of
//                                                       each child of the class, left to right
//   WindowInspector center <handle>                     prints the screen point at its middle
//   WindowInspector post <handle> <message> <wParam> <lParam>
//   WindowInspector exists <handle>                     exit status 0 when it still exists

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{

HWND parseHandle(const char* text)
{
    return reinterpret_cast<HWND>(static_cast<INT_PTR>(std::strtoll(text, NULL, 0)));
}

INT_PTR parseValue(const char* text)
{
    return static_cast<INT_PTR>(std::strtoll(text, NULL, 0));
}

void printWindow(const char* kind, HWND handle, const RECT& rect)
{
    char className[256] = "";
    char text[256] = "";
    GetClassNameA(handle, className, sizeof(className));
    GetWindowTextA(handle, text, sizeof(text));
    const LONG style = GetWindowLongA(handle, GWL_STYLE);
    const LONG exStyle = GetWindowLongA(handle, GWL_EXSTYLE);
    std::printf("%s class=\"%s\" text=\"%s\" style=0x%08lX exstyle=0x%08lX rect=%ld,%ld,%ld,%ld\n",
                kind, className, text, static_cast<unsigned long>(style),
                static_cast<unsigned long>(exStyle), rect.left, rect.top, rect.right - rect.left,
                rect.bottom - rect.top);
}

BOOL CALLBACK printChild(HWND child, LPARAM parentValue)
{
    const HWND parent = reinterpret_cast<HWND>(parentValue);
    if (GetParent(child) != parent)
        return TRUE;
    RECT rect;
    GetWindowRect(child, &rect);
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&rect), 2);
    printWindow("child", child, rect);
    return TRUE;
}

void printHandle(HWND handle)
{
    std::printf("0x%llX\n", static_cast<unsigned long long>(reinterpret_cast<INT_PTR>(handle)));
}

int findChild(HWND parent, const char* className, const char* text)
{
    const HWND child =
        FindWindowExA(parent, NULL, className, std::strcmp(text, "-") == 0 ? NULL : text);
    if (!child)
        return 1;
    printHandle(child);
    return 0;
}

int find(const char* className, const char* title, DWORD timeout)
{
    const DWORD start = GetTickCount();
    for (;;)
    {
        const HWND handle = FindWindowA(className, title);
        if (handle)
        {
            printHandle(handle);
            return 0;
        }
        if (GetTickCount() - start > timeout)
            return 1;
        Sleep(50);
    }
}

int describe(HWND handle)
{
    if (!IsWindow(handle))
        return 1;
    RECT rect;
    GetWindowRect(handle, &rect);
    printWindow("window", handle, rect);
    RECT client;
    GetClientRect(handle, &client);
    std::printf("client size=%ld,%ld\n", client.right, client.bottom);
    EnumChildWindows(handle, &printChild, reinterpret_cast<LPARAM>(handle));
    return 0;
}

int printRects(HWND parent, const char* className)
{
    std::vector<RECT> rects;
    for (HWND child = FindWindowExA(parent, NULL, className, NULL); child;
         child = FindWindowExA(parent, child, className, NULL))
    {
        RECT rect;
        GetWindowRect(child, &rect);
        rects.push_back(rect);
    }
    std::sort(rects.begin(), rects.end(),
              [](const RECT& a, const RECT& b)
              {
                  return a.left < b.left;
              });
    for (const RECT& rect : rects)
        std::printf("%ld,%ld,%ld,%ld\n", rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top);
    return rects.empty() ? 1 : 0;
}

int center(HWND handle)
{
    RECT rect;
    if (!GetWindowRect(handle, &rect))
        return 1;
    std::printf("%ld %ld\n", (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && std::strcmp(argv[1], "find") == 0)
        return find(argv[2], argv[3], static_cast<DWORD>(std::strtoul(argv[4], NULL, 0)));
    if (argc == 5 && std::strcmp(argv[1], "child") == 0)
        return findChild(parseHandle(argv[2]), argv[3], argv[4]);
    if (argc == 3 && std::strcmp(argv[1], "describe") == 0)
        return describe(parseHandle(argv[2]));
    if (argc == 4 && std::strcmp(argv[1], "rects") == 0)
        return printRects(parseHandle(argv[2]), argv[3]);
    if (argc == 3 && std::strcmp(argv[1], "center") == 0)
        return center(parseHandle(argv[2]));
    if (argc == 3 && std::strcmp(argv[1], "exists") == 0)
        return IsWindow(parseHandle(argv[2])) ? 0 : 1;
    if (argc == 6 && std::strcmp(argv[1], "post") == 0)
        return PostMessageA(parseHandle(argv[2]), static_cast<UINT>(parseValue(argv[3])),
                            static_cast<WPARAM>(parseValue(argv[4])), parseValue(argv[5]))
                   ? 0
                   : 1;
    std::fprintf(stderr,
                 "usage: WindowInspector find|child|describe|rects|center|exists|post ...\n");
    return 2;
}
