// A library of the application's own, loaded and unloaded at run time, that draws with the
// graphics module: the graphics DLL comes and goes with it.
#include <zk/RectangleShape.hpp>
#include <zk/RenderTexture.hpp>

// Draws a batched square into a render texture and lets everything go; 1 when the square was
// drawn.
extern "C" __declspec(dllexport) int drawAndLetGo()
{
    zk::RenderTexture target;
    if (!target.create(8, 8))
        return 0;
    target.clear(zk::Color::Black);
    zk::RectangleShape square(zk::Vector2f(4.f, 4.f));
    square.setFillColor(zk::Color::Red);
    target.draw(square);
    target.display();
    return target.getTexture().copyToImage().getPixel(1, 1) == zk::Color::Red ? 1 : 0;
}
