#include <zk/Graphics.hpp>

void guideImages()
{
    //! [image]
    zk::Image image;
    if (!image.loadFromFile("level.png")) // PNG, JPEG, BMP, TGA, GIF, PSD, HDR, PNM
        return;
    // Pixels can be read and changed on the CPU...
    const zk::Color corner = image.getPixel(0, 0);
    image.createMaskFromColor(corner); // that colour becomes transparent
    image.saveToFile("level-masked.png");
    //! [image]

    //! [texture]
    // ... and a texture is the picture on the graphics card, ready to draw.
    zk::Texture texture;
    if (!texture.loadFromImage(image))
        return;
    texture.setSmooth(true); // off by default: pixels stay sharp when scaled
    zk::Sprite sprite(texture, zk::IntRect(0, 0, 32, 32)); // a part of the texture
    //! [texture]
    (void)sprite;
}
