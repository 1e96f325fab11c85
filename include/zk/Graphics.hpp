#pragma once

/// \file
/// Every public header of the graphics module, with the window and system modules': render windows,
/// sprites, text and fonts, textures, images, shaders, transforms and views.

#include <zk/Config.hpp>
#include <zk/Windowing.hpp>
#include <zk/BlendMode.hpp>
#include <zk/CircleShape.hpp>
#include <zk/Color.hpp>
#include <zk/ConvexShape.hpp>
#include <zk/Drawable.hpp>
#include <zk/Font.hpp>
#include <zk/Glyph.hpp>
#include <zk/Image.hpp>
#include <zk/PrimitiveType.hpp>
#include <zk/Rect.hpp>
#include <zk/RectangleShape.hpp>
#include <zk/RenderStates.hpp>
#include <zk/RenderTarget.hpp>
#include <zk/RenderTexture.hpp>
#include <zk/RenderWindow.hpp>
#include <zk/Shader.hpp>
#include <zk/Shape.hpp>
#include <zk/Sprite.hpp>
#include <zk/SpriteBatch.hpp>
#include <zk/Text.hpp>
#include <zk/Texture.hpp>
#include <zk/Transform.hpp>
#include <zk/Transformable.hpp>
#include <zk/Vertex.hpp>
#include <zk/VertexArray.hpp>
#include <zk/View.hpp>
