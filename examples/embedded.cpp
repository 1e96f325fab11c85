// Embedded: render windows inside a window tree that the application makes and pumps itself.
// A plain Win32 host window holds two child panels, and each panel's handle is given to a
// RenderWindow that draws a picture in it: turning in the left panel, upright in the right.
// When the host is resized the panels are moved to share its new client area; each render
// window then reports its new size and gets a view of that size, so the pictures keep their
// shape and stay centred. Closing the host ends the program.

#include <zk/Graphics.hpp>

#include <windows.h>

namespace
{

const char* const hostClass = "ZELK Embedded Host";
const int margin = 10;

// The two panels, laid out again whenever the host changes size.
HWND panels[2] = {NULL, NULL};

// Places the panels side by side over the host's client area, inside the margin.
void layOutPanels(int width, int height)
{
    const int panelWidth = (width - 3 * margin) / 2 > 1 ? (width - 3 * margin) / 2 : 1;
    const int panelHeight = height - 2 * margin > 1 ? height - 2 * margin : 1;
    MoveWindow(panels[0], margin, margin, panelWidth, panelHeight, TRUE);
    MoveWindow(panels[1], 2 * margin + panelWidth, margin, panelWidth, panelHeight, TRUE);
}

LRESULT CALLBACK onHostEvent(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SIZE && wParam != SIZE_MINIMIZED && panels[0] && panels[1])
    {
        layOutPanels(LOWORD(lParam), HIWORD(lParam));
        return 0;
    }
    if (message == WM_CLOSE)
    {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(handle, message, wParam, lParam);
}

HWND createPanel(HWND host, HINSTANCE instance)
{
    return CreateWindowExA(0, "STATIC", NULL, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 1, 1,
                           host, NULL, instance, NULL);
}

// A 100 x 100 white square in a dark frame, to be tinted by each panel's sprite.
zk::Image makePicture()
{
    zk::Image image;
    image.create(100, 100, zk::Color(30, 30, 30));
    for (unsigned int y = 8; y < 92; ++y)
        for (unsigned int x = 8; x < 92; ++x)
            image.setPixel(x, y, zk::Color::White);
    return image;
}

// Gives the panel a view of its size, one world unit per pixel, with the picture at its centre.
void fit(zk::RenderWindow& panel, zk::Sprite& sprite, zk::Vector2u size)
{
    const float width = static_cast<float>(size.x);
    const float height = static_cast<float>(size.y);
    panel.setView(zk::View(zk::FloatRect(0.f, 0.f, width, height)));
    sprite.setPosition(width / 2.f, height / 2.f);
}

// Handles the render window's events: a new size gets a view of its own, so the picture is
// not stretched.
void followSize(zk::RenderWindow& panel, zk::Sprite& sprite)
{
    zk::Event event;
    while (panel.pollEvent(event))
    {
        if (event.kind == zk::Event::SizeChanged)
            fit(panel, sprite, zk::Vector2u(event.size.width, event.size.height));
    }
}

} // namespace

int main()
{
    const HINSTANCE instance = GetModuleHandleA(NULL);

    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = &onHostEvent;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(NULL, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    windowClass.lpszClassName = hostClass;
    if (!RegisterClassA(&windowClass))
        return 1;

    // A resizable host of 640 x 480 client pixels; the panels clip it so it never paints
    // over their drawing.
    const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    RECT frame = {0, 0, 640, 480};
    AdjustWindowRect(&frame, style, FALSE);
    const HWND host =
        CreateWindowExA(0, hostClass, "ZELK embedded", style, 100, 100, frame.right - frame.left,
                        frame.bottom - frame.top, NULL, NULL, instance, NULL);
    if (host)
    {
        panels[0] = createPanel(host, instance);
        panels[1] = createPanel(host, instance);
    }
    if (!host || !panels[0] || !panels[1])
    {
        if (host)
            DestroyWindow(host);
        UnregisterClassA(hostClass, instance);
        return 1;
    }
    layOutPanels(640, 480);
    ShowWindow(host, SW_SHOW);

    // Each render window draws into its panel; the panels stay the application's windows.
    zk::RenderWindow left(panels[0]);
    zk::RenderWindow right(panels[1]);
    // The right panel's display waits out the rest of each frame, which paces both.
    right.setFramerateLimit(60);

    zk::Texture texture;
    if (!texture.loadFromImage(makePicture()))
        return 1;
    texture.setSmooth(true);

    zk::Sprite turning(texture);
    zk::Sprite upright(texture);
    turning.setColor(zk::Color(255, 150, 40));
    upright.setColor(zk::Color(60, 200, 255));
    turning.setOrigin(50.f, 50.f);
    upright.setOrigin(50.f, 50.f);
    fit(left, turning, left.getSize());
    fit(right, upright, right.getSize());

    zk::Clock clock;
    MSG message = {};
    while (message.message != WM_QUIT)
    {
        // The application pumps every message, the panels' included; the render windows see
        // theirs on the way and turn them into events.
        if (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&message);
            DispatchMessageA(&message);
            continue;
        }

        followSize(left, turning);
        followSize(right, upright);
        turning.setRotation(90.f * clock.getElapsedTime().asSeconds());

        left.clear(zk::Color(20, 20, 30));
        left.draw(turning);
        left.display();

        right.clear(zk::Color(20, 20, 30));
        right.draw(upright);
        right.display();
    }

    // The render windows let go of the panels before the tree is destroyed.
    left.close();
    right.close();
    DestroyWindow(host);
    UnregisterClassA(hostClass, instance);
    return 0;
}
