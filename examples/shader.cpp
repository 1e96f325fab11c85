// Shader: a GLSL fragment shader applied to a sprite. The picture, a checkerboard painted in
// code, sways in a wave that runs down the window while its colours cycle through the hues;
// both follow a "time" uniform that the program sets every frame. Escape or the close button
// ends the program.

#include <zk/Graphics.hpp>

#include <iostream>

namespace
{

// Only a fragment stage: the fixed pipeline places the vertices and hands over the texture
// coordinates (gl_TexCoord[0]) and the sprite's colour (gl_Color).
const char* const fragmentShader = R"(
uniform sampler2D picture;
uniform float time;

void main()
{
    // Rows sway sideways, in a wave that travels down the picture.
    vec2 position = gl_TexCoord[0].xy;
    position.x += 0.03 * sin(position.y * 25.0 - time * 4.0);
    vec4 texel = texture2D(picture, position);

    // Light texels take a hue that turns once about every six seconds.
    vec3 hue = 0.5 + 0.5 * cos(time + vec3(0.0, 2.094, 4.189));
    gl_FragColor = vec4(texel.rgb * hue, texel.a) * gl_Color;
}
)";

// A 256 x 256 checkerboard of white and dark grey squares, 32 pixels wide.
zk::Image makeCheckerboard()
{
    zk::Image image;
    image.create(256, 256);
    for (unsigned int y = 0; y < 256; ++y)
        for (unsigned int x = 0; x < 256; ++x)
            image.setPixel(x, y,
                           ((x / 32 + y / 32) % 2 == 0) ? zk::Color::White : zk::Color(40, 40, 40));
    return image;
}

} // namespace

int main()
{
    // Shaders need OpenGL's shading language, which old drivers lack: say so and stop.
    if (!zk::Shader::isAvailable())
    {
        std::cerr << "This example needs GLSL shaders, which this system's OpenGL does not offer."
                  << std::endl;
        return 1;
    }

    zk::RenderWindow window(zk::VideoMode(640, 480, 32), "ZELK shader");
    window.setFramerateLimit(60);

    zk::Texture texture;
    if (!texture.loadFromImage(makeCheckerboard()))
        return 1;
    texture.setSmooth(true);

    // The loader reports the driver's log when the program does not build.
    zk::Shader shader;
    if (!shader.loadFromMemory(fragmentShader, zk::Shader::FragmentShader))
        return 1;
    // "picture" reads whatever texture is being drawn with the shader: here the sprite's.
    shader.setParameter("picture", zk::Shader::CurrentTexture);

    // The sprite covers the whole window. A resized window keeps its view, so the picture is
    // stretched to fill it.
    zk::Sprite sprite(texture);
    sprite.setScale(640.f / 256.f, 480.f / 256.f);

    zk::Clock clock;
    while (window.isOpen())
    {
        zk::Event event;
        while (window.pollEvent(event))
        {
            if (event.kind == zk::Event::CloseRequested ||
                (event.kind == zk::Event::KeyDown && event.key.code == zk::KeyCode::Escape))
                window.close();
        }
        if (!window.isOpen())
            break;

        shader.setParameter("time", clock.getElapsedTime().asSeconds());

        window.clear();
        // Passing the shader as the draw's render states runs it for the sprite's pixels.
        window.draw(sprite, &shader);
        window.display();
    }

    return 0;
}
