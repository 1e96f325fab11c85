// The ZELK demo: a native host window with a Quit button and two panels, pumped by a
// non-blocking message loop. Each panel is a render window showing one picture: the left one
// turns about its centre at 100 degrees per second, the right one slides as 100 cos(t).

#include <zk/Clock.hpp>
#include <zk/RenderWindow.hpp>
#include <zk/Sprite.hpp>
#include <zk/Texture.hpp>

#include <windows.h>

#include <cmath>

namespace
{

HWND button = NULL;

LRESULT CALLBACK onEvent(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSE)
    {
        PostQuitMessage(0);
        return 0;
    }

    if (message == WM_COMMAND && lParam == reinterpret_cast<LPARAM>(button))
    {
        PostQuitMessage(0);
        return 0;
    }

    return DefWindowProcA(handle, message, wParam, lParam);
}

HWND createChild(const char* className, const char* text, DWORD style, int x, int y, int width,
                 int height, HWND parent, HINSTANCE instance)
{
    return CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height,
                           parent, NULL, instance, NULL);
}

} // namespace

int main(int, char**)
{
    const HINSTANCE instance = GetModuleHandleA(NULL);

    WNDCLASSA windowClass;
    windowClass.style = 0;
    windowClass.lpfnWndProc = &onEvent;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = instance;
    windowClass.hIcon = NULL;
    windowClass.hCursor = NULL;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BACKGROUND));
    windowClass.lpszMenuName = NULL;
    windowClass.lpszClassName = "ZELK App";
    // Without the class the host window cannot exist, and without the host nothing could
    // ever end the loop below: give up at once.
    if (!RegisterClassA(&windowClass))
        return 1;

    const HWND window = CreateWindowExA(0, "ZELK App", "ZELK Win32", WS_SYSMENU | WS_VISIBLE, 200,
                                        200, 660, 520, NULL, NULL, instance, NULL);
    button = createChild("BUTTON", "Quit", 0, 560, 440, 80, 40, window, instance);
    const HWND left =
        createChild("STATIC", NULL, WS_CLIPSIBLINGS, 20, 20, 300, 400, window, instance);
    const HWND right =
        createChild("STATIC", NULL, WS_CLIPSIBLINGS, 340, 20, 300, 400, window, instance);
    if (!window || !button || !left || !right)
    {
        if (window)
            DestroyWindow(window);
        UnregisterClassA("ZELK App", instance);
        return 1;
    }

    zk::RenderWindow leftView(left, zk::ContextSettings());
    zk::RenderWindow rightView(right, zk::ContextSettings());

    // Each picture is loaded whole; the loaders report why one could not be.
    const zk::IntRect wholeImage;
    zk::Texture firstTexture;
    zk::Texture secondTexture;
    if (!firstTexture.loadFromFile("resources/image1.jpg", wholeImage))
        return 1;
    if (!secondTexture.loadFromFile("resources/image2.jpg", wholeImage))
        return 1;

    zk::Sprite firstSprite(firstTexture);
    zk::Sprite secondSprite(secondTexture);
    // The first picture starts in the panel's top-left corner and turns about its centre.
    const zk::Vector2u firstSize = firstTexture.getSize();
    firstSprite.setOrigin(static_cast<float>(firstSize.x) * 0.5f,
                          static_cast<float>(firstSize.y) * 0.5f);
    firstSprite.setPosition(firstSprite.getOrigin());

    zk::Clock clock;

    MSG message;
    message.message = static_cast<UINT>(~WM_QUIT);
    while (message.message != WM_QUIT)
    {
        if (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        else
        {
            // Both motions follow the clock, so their speed does not depend on the frame rate.
            const float time = clock.getElapsedTime().asSeconds();

            leftView.clear(zk::Color(0, 0, 0, 255));
            rightView.clear(zk::Color(0, 0, 0, 255));

            firstSprite.setRotation(100.f * time);
            leftView.draw(firstSprite, zk::RenderStates::Default);

            secondSprite.setPosition(100.f * std::cos(time), 0.f);
            rightView.draw(secondSprite, zk::RenderStates::Default);

            leftView.display();
            rightView.display();
        }
    }

    DestroyWindow(window);
    UnregisterClassA("ZELK App", instance);

    return 0;
}
