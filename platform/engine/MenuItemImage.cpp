/*
 * Loads a sprite for each named picture and hands them to the sprite item's initWithImages, which
 * places them; an empty name leaves that slot null.
 */
#include "engine/MenuItemImage.h"

#include "engine/Sprite.h"

namespace engine {

namespace {
Node* imageOf(const std::string& file) { return file.empty() ? nullptr : Sprite::create(file); }
} // namespace

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const Callback& callback) {
    // The explicit empty string selects the overload with a disabled picture; without it this call
    // would resolve to itself.
    return create(normalFile, selectedFile, std::string(), callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, const Callback& callback) {
    auto* item = new MenuItemImage();
    item->initWithImages(imageOf(normalFile), imageOf(selectedFile), imageOf(disabledFile), callback);
    item->autorelease();
    return item;
}

} // namespace engine
