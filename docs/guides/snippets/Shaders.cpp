/*
 * Draws a sprite through a fragment shader that swings its colour and alpha between half and full
 * strength over time.
 */
#include <zk/Graphics.hpp>

void guideShaders(zk::RenderWindow& window, const zk::Sprite& sprite, float seconds)
{
    //! [shader]
    static const char* const fragment = R"(
        uniform sampler2D texture;
        uniform float time;
        void main()
        {
            vec4 pixel = texture2D(texture, gl_TexCoord[0].xy);
            gl_FragColor = gl_Color * pixel * (0.75 + 0.25 * sin(time * 4.0));
        })";

    if (!zk::Shader::isAvailable())
        return;
    static zk::Shader pulse;
    // Initialised on the first call only: the shader compiles once, and after a failure later
    // calls return without trying again.
    static const bool loaded = pulse.loadFromMemory(fragment, zk::Shader::FragmentShader);
    if (!loaded)
        return; // the compiler's log is on the error stream
    pulse.setParameter("texture", zk::Shader::CurrentTexture);
    pulse.setParameter("time", seconds);
    window.draw(sprite, zk::RenderStates(&pulse));
    //! [shader]
}
