/*
 * Builds sprites, buttons and labels, falling back to an empty object when a lookup gives null,
 * and runs the opening and closing moves of popups and panels. button() gets both its pictures
 * through frame(), so it shares that fallback. The four animations first stop whatever the node is
 * running, so the latest call wins; nothing is remembered here between calls.
 */
#include "shop/ShopArt.h"

#include "engine/ActionInstant.h"
#include "engine/ActionTransform.h"
#include "engine/Label.h"
#include "engine/MenuItemSprite.h"
#include "engine/Node.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "tool/Tool.h"

namespace ShopArt {

void addAt(engine::Node* parent, engine::Node* child, float x, float y, int z) {
    child->setPosition(x, y);
    parent->addChild(child, z);
}

engine::Sprite* frame(const std::string& frameName) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frameName);
    return sprite ? sprite : engine::Sprite::create();
}

engine::MenuItemSprite* button(const std::string& normal, const std::string& pressed,
                               std::function<void(engine::Ref*)> handler) {
    return engine::MenuItemSprite::create(frame(normal), frame(pressed), std::move(handler));
}

engine::Label* label(const std::string& text, float size, const engine::Color3B& colour, bool shadow, float ax,
                     float ay) {
    engine::Label* l = shadow ? Tool::getTxtLable(text, size, colour, engine::TextHAlignment::CENTER,
                                                  engine::TextVAlignment::CENTER)
                              : Tool::getTxtLableNoShaDow(text, size, colour, engine::TextHAlignment::CENTER,
                                                          engine::TextVAlignment::CENTER);
    // The anchor call below needs an object, so a null from Tool is replaced by an empty label.
    if (!l) l = engine::Label::create();
    l->setAnchorPoint(engine::Vec2(ax, ay));
    return l;
}

// Starts from the node's current scale, so a caller that wants growth from nothing sets the scale
// to 0 first. A pop-out still running is stopped, and its done() is then not called.
void popIn(engine::Node* content) {
    content->stopAllActions();
    content->runAction(engine::Sequence::create(engine::ScaleTo::create(0.15f, 1.15f),
                                                engine::ScaleTo::create(0.08f, 1.0f), nullptr));
}

void popOut(engine::Node* content, std::function<void()> done) {
    content->stopAllActions();
    content->runAction(engine::Sequence::create(engine::ScaleTo::create(0.08f, 1.15f),
                                                engine::ScaleTo::create(0.15f, 0.0f),
                                                engine::CallFunc::create(std::move(done)), nullptr));
}

// Jumps to windowHeight first, then falls past the resting height to 10 and rises back to 30,
// which gives the bounce. The whole move takes 0.2 s.
void slideIn(engine::Node* panel, float windowHeight) {
    panel->stopAllActions();
    panel->setPosition(0, windowHeight);
    panel->runAction(engine::Sequence::create(engine::MoveTo::create(0.12f, engine::Vec2(0, 10)),
                                              engine::MoveTo::create(0.08f, engine::Vec2(0, 30)), nullptr));
}

// done() is the last step, 0.18 s after the start; stopping the panel's actions before then drops
// the call.
void slideOut(engine::Node* panel, float windowHeight, std::function<void()> done) {
    panel->stopAllActions();
    panel->runAction(engine::Sequence::create(engine::MoveTo::create(0.08f, engine::Vec2(0, 10)),
                                              engine::MoveTo::create(0.1f, engine::Vec2(0, windowHeight)),
                                              engine::CallFunc::create(std::move(done)), nullptr));
}

} // namespace ShopArt
