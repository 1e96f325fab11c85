// A program of the library's users: draws a tinted sprite into a window, reads the picture back,
// plays a short sound to its end and says what it found. Exit status 0 when the sprite is where
// it was drawn and the sound played.
#include <zk/Audio.hpp>
#include <zk/Graphics.hpp>

#include <cstdint>
#include <iostream>
#include <vector>

int main()
{
    zk::RenderWindow window(zk::VideoMode(64, 64, 32), "ZELK consumer");
    zk::Image picture;
    picture.create(16, 16, zk::Color::White);
    zk::Texture texture;
    if (!window.isOpen() || !texture.loadFromImage(picture))
        return 1;

    // A font, empty: the link needs FreeType, which a static package carries.
    const zk::Font font;
    if (!font.getInfo().family.empty() || font.hasGlyph(U'A'))
        return 1;

    zk::Sprite sprite(texture);
    sprite.setPosition(8, 8);
    sprite.setColor(zk::Color(255, 128, 0));
    window.clear(zk::Color::Blue);
    window.draw(sprite);
    const zk::Image shot = window.capture();
    window.display();

    // A tenth of a second of sound, played to its end (in silence on a machine with no audio
    // device).
    const std::vector<std::int16_t> tone(4800, 1000);
    zk::SoundBuffer buffer;
    if (!buffer.loadFromSamples(tone.data(), tone.size(), 1, 48000))
        return 1;
    zk::Sound sound(buffer);
    sound.play();
    for (int i = 0; i < 500 && sound.getStatus() == zk::Sound::Status::Playing; ++i)
        zk::sleep(zk::milliseconds(10));
    const bool played = sound.getStatus() == zk::Sound::Status::Stopped;

    const zk::Color inside = shot.getPixel(12, 12);
    const zk::Color outside = shot.getPixel(40, 40);
    std::cout << "ZELK " << ZK_VERSION_STRING << (ZK_SHARED_LIBS ? " DLLs" : " static")
              << ": sprite " << int(inside.r) << "," << int(inside.g) << "," << int(inside.b)
              << " on " << int(outside.r) << "," << int(outside.g) << "," << int(outside.b) << ", "
              << buffer.getDuration().asMilliseconds() << " ms of sound "
              << (played ? "played" : "still playing") << std::endl;
    return inside == zk::Color(255, 128, 0) && outside == zk::Color::Blue && played ? 0 : 1;
}
