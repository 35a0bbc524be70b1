/*
 * Builds picture-named menu items and sprites for the hero screens, and switches an item's
 * visibility and touch together.
 */
#include "hero/HeroButton.h"

#include "engine/MenuItemSprite.h"
#include "engine/Sprite.h"
#include "tool/Tool.h"

engine::MenuItemSprite* HeroButton::make(const std::string& picture, std::function<void(engine::Ref*)> onTap) {
    engine::MenuItemSprite* item =
        engine::MenuItemSprite::create(Tool::getPNG(picture), Tool::getPNG(picture + "_t"), std::move(onTap));
    item->setName(picture);
    return item;
}

engine::Sprite* HeroButton::frame(const std::string& picture) {
    engine::Sprite* sprite = Tool::getPNG(picture);
    // The empty sprite lets callers position and add the result without a null check; its content
    // size is zero.
    return sprite ? sprite : engine::Sprite::create();
}

void HeroButton::showEnabled(engine::MenuItemSprite* item, bool on) {
    if (!item) return;
    item->setVisible(on);
    item->setEnabled(on);
}
