#pragma once
// The buttons of the hero screens: a menu item showing the frame of its
// picture name (".png" added) and, while pressed, of the name followed by
// "_t"; the item carries the picture name as its node name, so touch
// scripts find it.
#include <functional>
#include <string>

namespace engine {
class MenuItemSprite;
class Ref;
class Sprite;
}

class HeroButton {
public:
    HeroButton() = delete;

    static engine::MenuItemSprite* make(const std::string& picture, std::function<void(engine::Ref*)> onTap);
    // Shown or hidden, and enabled with it.
    static void showEnabled(engine::MenuItemSprite* item, bool on);
    // A sprite of the picture's frame (".png" added), or an empty sprite
    // when no loaded sheet has it.
    static engine::Sprite* frame(const std::string& picture);
};
