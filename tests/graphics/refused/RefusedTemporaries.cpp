// Hands temporaries to the classes that keep a reference to what they are given. Compiled twice:
// as it is, passing lasting objects, it must compile; with ZK_REFUSED, every line marked
// "refused" passes a temporary, which would be destroyed while still in use, and must fail
// for the reason the mark gives (a shape takes a pointer, which a temporary cannot give).
#include <zk/Font.hpp>
#include <zk/RectangleShape.hpp>
#include <zk/Shader.hpp>
#include <zk/Sprite.hpp>
#include <zk/SpriteBatch.hpp>
#include <zk/Text.hpp>
#include <zk/Texture.hpp>

zk::Texture makeTexture();
zk::Font makeFont();

void handOver(const zk::Texture& texture, const zk::Font& font)
{
    zk::Sprite sprite;
    zk::SpriteBatch batch;
    zk::RectangleShape shape;
    zk::Shader shader;
    zk::Text text;
#ifndef ZK_REFUSED
    zk::Sprite whole(texture);
    zk::Sprite part(texture, zk::IntRect(0, 0, 1, 1));
    zk::SpriteBatch batchOf(texture);
    sprite.setTexture(texture, true);
    batch.setTexture(texture);
    shape.setTexture(&texture);
    shader.setParameter("image", texture);
    zk::Text caption("caption", font);
    text.setFont(font);
#else
    zk::Sprite whole(makeTexture());                         // refused: deleted
    zk::Sprite part(makeTexture(), zk::IntRect(0, 0, 1, 1)); // refused: deleted
    zk::SpriteBatch batchOf(makeTexture());                  // refused: deleted
    sprite.setTexture(makeTexture());                        // refused: deleted
    sprite.setTexture(makeTexture(), true);                  // refused: deleted
    batch.setTexture(makeTexture());                         // refused: deleted
    shape.setTexture(&makeTexture());                        // refused: address of
    shader.setParameter("image", makeTexture());             // refused: deleted
    zk::Text caption("caption", makeFont());                 // refused: deleted
    text.setFont(makeFont());                                // refused: deleted
#endif
    (void)texture;
    (void)font;
}
