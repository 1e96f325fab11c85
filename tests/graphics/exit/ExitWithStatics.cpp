// Leaves library objects in statics that were built before the library's own state, so that
// they are destroyed after it at exit, then returns from main: the process must end. Run by
// ExitTest, one case per process, named by the argument.
#include "exit/StaticsInALibrary.hpp"
#include "graphics/text/FontFiles.hpp"

#include <zk/Context.hpp>
#include <zk/Font.hpp>
#include <zk/Image.hpp>
#include <zk/RenderTexture.hpp>
#include <zk/RenderWindow.hpp>
#include <zk/Shader.hpp>
#include <zk/Text.hpp>
#include <zk/Texture.hpp>

#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{

// Built before main, empty until main fills them (the fonts: until main loads them).
std::vector<zk::Texture> textures;
std::unique_ptr<zk::RenderTexture> renderTexture;
std::unique_ptr<zk::RenderWindow> window;
std::unique_ptr<zk::Context> context;
std::unique_ptr<zk::Shader> shader;
zk::Font font;

std::vector<zk::Texture>& localTextures()
{
    static std::vector<zk::Texture> held;
    return held;
}

zk::Font& localFont()
{
    static zk::Font held;
    return held;
}

bool loadAndAsk(zk::Font& into)
{
    return into.loadFromFile(sansPath()) && into.getGlyph(U'A', 30, false).advance > 0.f;
}

zk::Image picture()
{
    zk::Image image;
    image.create(4, 4, zk::Color::Red);
    return image;
}

bool loadInto(std::vector<zk::Texture>& into)
{
    into.emplace_back();
    return into.back().loadFromImage(picture());
}

bool run(const std::string& which)
{
    if (which == "texture")
        return loadInto(textures);
    if (which == "local-texture")
    {
        localTextures();
        return loadInto(localTextures());
    }
    if (which == "thread-texture")
    {
        bool loaded = false;
        std::thread(
            [&]
            {
                loaded = loadInto(textures);
            })
            .join();
        return loaded;
    }
    if (which == "render-texture")
    {
        renderTexture = std::make_unique<zk::RenderTexture>();
        if (!renderTexture->create(8, 8))
            return false;
        renderTexture->clear(zk::Color::Blue);
        renderTexture->display();
        return true;
    }
    if (which == "window")
    {
        window = std::make_unique<zk::RenderWindow>(zk::VideoMode(32, 32, 32), "exit test");
        return window->isOpen() && loadInto(textures);
    }
    if (which == "context")
    {
        context = std::make_unique<zk::Context>();
        return loadInto(textures);
    }
    if (which == "font")
        return loadAndAsk(font);
    if (which == "local-font")
        return loadAndAsk(localFont());
    if (which == "drawn-font")
    {
        // The font's page uploaded and drawn into a window that is gone by the end.
        if (!loadAndAsk(localFont()))
            return false;
        zk::RenderWindow drawn(zk::VideoMode(64, 32, 32), "exit test", zk::Style::None);
        drawn.draw(zk::Text(zk::String("Exit"), localFont(), 20));
        drawn.display();
        return true;
    }
    if (which == "library-texture")
        return holdTextureInLibrary();
    if (which == "shader")
    {
        shader = std::make_unique<zk::Shader>();
        return shader->loadFromMemory("void main() { gl_FragColor = vec4(1.0); }",
                                      zk::Shader::FragmentShader);
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || !run(argv[1]))
    {
        std::fprintf(stderr, "exit-with-statics: case \"%s\" could not be set up\n",
                     argc < 2 ? "" : argv[1]);
        return 2;
    }
    return 0;
}
