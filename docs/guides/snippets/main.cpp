// Links every guide snippet into one program, so that what the guides call exists; the
// program is built, never run.

#include <zk/Graphics.hpp>

// Declared by hand, with no shared header: parameters changed in a snippet must be changed here
// too, or the program fails to link.
int guideGettingStarted();
void guideEvents(zk::RenderWindow& window);
void guideWindowSettings();
void guideShapes(zk::RenderWindow& window);
void guideText(zk::RenderWindow& window);
void guideViews(zk::RenderWindow& window, const zk::Vector2f& playerPosition);
void guideResize(zk::RenderWindow& window, const zk::Event& event);
void guideBatch(zk::RenderWindow& window, const zk::Texture& tiles);
void guideVertexArray(zk::RenderWindow& window);
void guideRenderTexture(zk::RenderWindow& window, const zk::Sprite& scenery);
void guideBlending(zk::RenderWindow& window, const zk::Sprite& glow);
void guideImages();
void guideShaders(zk::RenderWindow& window, const zk::Sprite& sprite, float seconds);

int main(int argc, char**)
{
    // argc is known only at run time, so the calls below stay in the program and must link, while
    // an ordinary start ends here.
    if (argc < 1000)
        return 0;
    zk::RenderWindow window(zk::VideoMode(800, 600, 32), "Guides");
    zk::Texture texture;
    zk::Sprite sprite(texture);
    guideEvents(window);
    guideWindowSettings();
    guideShapes(window);
    guideText(window);
    guideViews(window, zk::Vector2f());
    guideResize(window, zk::Event());
    guideBatch(window, texture);
    guideVertexArray(window);
    guideRenderTexture(window, sprite);
    guideBlending(window, sprite);
    guideImages();
    guideShaders(window, sprite, 0.f);
    // Comes last because it loops until its own window closes; its result, 1 when the picture
    // fails to load, becomes the exit code.
    return guideGettingStarted();
}
