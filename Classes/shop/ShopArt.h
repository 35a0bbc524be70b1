#pragma once
// Pictures and buttons of the shop's screens, from loaded sprite sheets. A
// frame that is not loaded gives an empty sprite (the engine logs the
// missing frame), so a layout never meets a null picture.
#include <functional>
#include <string>

#include "engine/Colors.h"
#include "engine/LabelAlignment.h"

namespace engine {
class Label;
class MenuItemSprite;
class Node;
class Ref;
class Sprite;
}

namespace ShopArt {

// Places child at (x, y) and adds it to parent with that z order.
void addAt(engine::Node* parent, engine::Node* child, float x, float y, int z = 0);
// The sprite of a frame named in full ("lib_cz_bg.png").
engine::Sprite* frame(const std::string& frameName);
// A button of two frames named in full.
engine::MenuItemSprite* button(const std::string& normal, const std::string& pressed,
                               std::function<void(engine::Ref*)> handler);
// A label in the game's font, anchored at (ax, ay); with or without the
// standard shadow.
engine::Label* label(const std::string& text, float size, const engine::Color3B& colour, bool shadow, float ax,
                     float ay);
// The scale-in every popup plays: to 1.15 in 0.15 s, then to 1 in 0.08 s.
void popIn(engine::Node* content);
// The scale-out: to 1.15 in 0.08 s, to 0 in 0.15 s, then done().
void popOut(engine::Node* content, std::function<void()> done);
// A dialog's panel drops in from above the window: to 10 in 0.12 s, then
// to 30 in 0.08 s (heights of its bottom).
void slideIn(engine::Node* panel, float windowHeight);
// And leaves: down to 10 in 0.08 s, up out of the window in 0.1 s, then done().
void slideOut(engine::Node* panel, float windowHeight, std::function<void()> done);

} // namespace ShopArt
