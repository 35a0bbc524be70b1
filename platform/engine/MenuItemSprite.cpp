/*
 * Shows one of up to three child nodes according to the item's enabled and selected state. Each
 * setter stores its node through replaceImage, and each state change updates the base class first
 * and then calls updateImages, which reads that state to choose the visible child.
 */
#include "engine/MenuItemSprite.h"

namespace engine {

namespace {
enum { kNormalTag = 0x1, kSelectedTag = 0x2, kDisabledTag = 0x3 };
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, const Callback& callback) {
    return create(normal, selected, nullptr, callback);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, const Callback& callback) {
    auto* item = new MenuItemSprite();
    item->initWithImages(normal, selected, disabled, callback);
    item->autorelease();
    return item;
}

bool MenuItemSprite::initWithImages(Node* normal, Node* selected, Node* disabled, const Callback& callback) {
    anchor_ = Vec2(0.5f, 0.5f);
    callback_ = callback;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

std::string MenuItemSprite::describe() const {
    std::string d = MenuItem::describe();
    Node* shown = getShownImage();
    if (shown) {
        std::string img = shown->describe();
        if (!img.empty()) d += " " + img;
    }
    return d;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image, int tag) {
    // Setting the same node again must not go on, as the next step would remove it with cleanup.
    if (slot == image) return;
    if (slot) removeChild(slot, true);
    slot = image;
    if (image) {
        // Detached without cleanup because the node is about to be used again under this item.
        if (image->getParent()) image->removeFromParentAndCleanup(false);
        addChild(image, 0, tag);
        // Puts the image's lower-left corner on the item's own, whatever anchor it came with.
        image->setAnchorPoint(Vec2(0.0f, 0.0f));
        image->setPosition(Vec2(0.0f, 0.0f));
    }
    updateImages();
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(normal_, image, kNormalTag);
    // The normal image alone sets the size, and so the touch area; a null one leaves the previous
    // size.
    if (normal_) setContentSize(normal_->getContentSize());
}

void MenuItemSprite::setSelectedImage(Node* image) { replaceImage(selectedImage_, image, kSelectedTag); }
void MenuItemSprite::setDisabledImage(Node* image) { replaceImage(disabled_, image, kDisabledTag); }

Node* MenuItemSprite::getShownImage() const {
    // A disabled item without a disabled image falls through to the normal one, even if it is
    // still marked selected.
    if (!enabled_ && disabled_) return disabled_;
    if (enabled_ && selected_ && selectedImage_) return selectedImage_;
    return normal_;
}

void MenuItemSprite::updateImages() {
    Node* shown = getShownImage();
    for (Node* n : {normal_, selectedImage_, disabled_})
        if (n) n->setVisible(n == shown);
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImages();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImages();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImages();
}

} // namespace engine
