/*
 * Holds the state of a progress display: a retained sprite, a percentage, and the shape it fills
 * by. The setters clamp and store, describe() puts the state into a node dump, and color and
 * opacity are passed on to the sprite as well as kept in the node.
 */
#include "engine/ProgressTimer.h"

#include "engine/NodeDump.h"
#include "log/PlatformLog.h"
#include "engine/Sprite.h"

#include <algorithm>

namespace engine {

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    if (!sprite) {
        PLOG_E("engine", "ProgressTimer: null sprite");
        return nullptr;
    }
    auto* p = new ProgressTimer();
    p->anchor_ = Vec2(0.5f, 0.5f);
    p->setSprite(sprite);
    p->autorelease();
    return p;
}

ProgressTimer::~ProgressTimer() {
    // Gives back the reference setSprite() took.
    if (sprite_) sprite_->release();
}

std::string ProgressTimer::describe() const {
    std::string d = type_ == Type::BAR ? "type=bar" : "type=radial";
    d += " percent=" + NodeDump::formatNumber(percentage_);
    // Reverse and frame are written only when they are set.
    if (reverse_) d += " reverse=1";
    if (sprite_ && !sprite_->getResourceName().empty()) d += " frame=\"" + sprite_->getResourceName() + "\"";
    return d;
}

void ProgressTimer::setPercentage(float percentage) {
    if (!(percentage >= 0.0f)) percentage = 0.0f;  // also NaN
    percentage_ = std::min(percentage, 100.0f);
}

void ProgressTimer::setMidpoint(const Vec2& m) {
    midpoint_ = Vec2(std::clamp(m.x, 0.0f, 1.0f), std::clamp(m.y, 0.0f, 1.0f));
}

void ProgressTimer::setBarChangeRate(const Vec2& rate) {
    barChangeRate_ = Vec2(std::clamp(rate.x, 0.0f, 1.0f), std::clamp(rate.y, 0.0f, 1.0f));
}

void ProgressTimer::setSprite(Sprite* sprite) {
    if (sprite == sprite_) return;
    // Retains the new sprite before releasing the old. The node then takes the new sprite's size,
    // or an empty one for null; a later resize of the sprite is not followed.
    setRetained(sprite_, sprite);
    setContentSize(sprite_ ? sprite_->getContentSize() : Size());
}

void ProgressTimer::setColor(const Color3B& color) {
    Node::setColor(color);
    if (sprite_) sprite_->setColor(color);
}

void ProgressTimer::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    if (sprite_) sprite_->setOpacity(opacity);
}

} // namespace engine
