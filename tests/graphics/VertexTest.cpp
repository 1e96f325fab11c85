/*
 * Checks what the vertex constructors fill in when an argument is left out, and that vertices lie
 * in memory the way OpenGL's interleaved arrays expect them.
 */
#include <zk/Vertex.hpp>

#include <gtest/gtest.h>

using zk::Color;
using zk::Vector2f;
using zk::Vertex;

TEST(Vertex, ConstructorsDefaultWhatIsNotGiven)
{
    struct Case
    {
        const char* what;
        Vertex vertex;
        Vector2f position;
        Color color;
        Vector2f texCoords;
    };
    const Case cases[] = {
        // White, unlike a default colour.
        {"default", Vertex(), {0, 0}, Color(255, 255, 255, 255), {0, 0}},
        {"position", Vertex({1, 2}), {1, 2}, Color::White, {0, 0}},
        {"position, colour", Vertex({1, 2}, Color(1, 2, 3, 4)), {1, 2}, Color(1, 2, 3, 4), {0, 0}},
        {"position, texture coordinates",
         Vertex({1, 2}, Vector2f(30, 40)),
         {1, 2},
         Color::White,
         {30, 40}},
        {"all three", Vertex({1, 2}, Color::Red, {30, 40}), {1, 2}, Color::Red, {30, 40}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.vertex.position, c.position) << c.what;
        EXPECT_EQ(c.vertex.color, c.color) << c.what;
        EXPECT_EQ(c.vertex.texCoords, c.texCoords) << c.what;
    }
}

TEST(Vertex, ArraysAreTightlyPacked)
{
    // OpenGL's interleaved arrays step 20 bytes from one vertex to the next.
    const Vertex vertices[3];
    const unsigned char* first = reinterpret_cast<const unsigned char*>(&vertices[0]);
    EXPECT_EQ(reinterpret_cast<const unsigned char*>(&vertices[2]) - first, 40);
    // The second vertex starts at byte 20, and its texture coordinates follow 8 bytes of position
    // and 4 of colour: 20 + 8 + 4 = 32. Reordering the members or adding padding would change this
    // offset or the 40 above.
    EXPECT_EQ(reinterpret_cast<const unsigned char*>(&vertices[1].texCoords) - first, 32);
}
