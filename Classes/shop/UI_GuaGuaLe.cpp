/*
 * Covers a ticket's numbers with a picture that the finger rubs away, and decides when enough of
 * it is gone. Touches become stamps in addToBatchNode(), which cuts the cover and marks the
 * anchors reached; checkClean() then leads once to doWhenClean() and the delegate. The ticket's
 * status decides whether the card shows a text, a cover to scratch or the bare numbers. Call
 * setData() before setItemNumbers(), since a locked card ignores numbers, and setPriceNumbers()
 * after it, since it recolours existing labels.
 */
#include "shop/UI_GuaGuaLe.h"

#include <cmath>

#include "engine/AutoreleasePool.h"
#include "engine/ClippingNode.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Touch.h"
#include "data/TextFormat.h"
#include "shop/ShopArt.h"
#include "tool/TouchListeners.h"

namespace {

const char* const kCover = "lottery_layer_draw.png";
const char* const kBrush = "lottery_layer_scrath.png";

engine::Label* numberLabel(const std::string& text, float size) {
    return ShopArt::label(text, size, engine::Color3B::WHITE, true, 0.5f, 0.5f);
}

} // namespace

UI_GuaGuaLe* UI_GuaGuaLe::create() {
    return engine::createWith<UI_GuaGuaLe>([](UI_GuaGuaLe& card) {
        if (!card.init()) return false;
        card.createUI();
        return true;
    });
}

UI_GuaGuaLe::~UI_GuaGuaLe() { removeListener(); }

void UI_GuaGuaLe::createUI() {
    delegate_ = nullptr;
    holder_ = engine::Node::create();
    addChild(holder_);
    cover_ = ShopArt::frame(kCover);
    cover_->setAnchorPoint(engine::Vec2(0, 0));
    cover_->setPosition(0, 0);
    engine::SpriteFrame* brushFrame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(kBrush);
    // The batch takes the brush frame's own texture, because the children of a batch node must
    // share its texture.
    brush_ = brushFrame ? engine::SpriteBatchNode::createWithTexture(brushFrame->getTexture(), 29)
                        : engine::SpriteBatchNode::createWithTexture(nullptr, 29);
    if (brush_) brush_->setAnchorPoint(engine::Vec2(0, 0));
    clip_ = engine::ClippingNode::create(brush_);
    clip_->setContentSize(cover_->getContentSize());
    // Inverted, the clip draws the cover only where the stencil is empty, so each stamp makes a
    // hole. The alpha threshold keeps the nearly transparent pixels of the brush from cutting.
    clip_->setInverted(true);
    clip_->setAlphaThreshold(0.05f);
    clip_->addChild(cover_);
    // With the content size set above, this centres the cover on the card's origin, where the
    // numbers are centred too. A cover of 200 x 60 has its lower-left corner at (-100, -30).
    clip_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    addChild(clip_, 1);
    addListener();
}

void UI_GuaGuaLe::onExit() {
    removeListener();
    engine::Layer::onExit();
}

void UI_GuaGuaLe::addListener() {
    if (listener_) return;
    listener_ = TouchListeners::addOwn(this, true, cover_);
}

void UI_GuaGuaLe::removeListener() { TouchListeners::remove(listener_); }

bool UI_GuaGuaLe::isListening() const { return listener_ && listener_->isEnabled(); }

// ---------------------------------------------------------------- record and numbers

void UI_GuaGuaLe::setData(const Ticket& ticket) {
    // Stored first, because setLockState() reads data_.info for the text of a locked card.
    data_ = ticket;
    setLockState(ticket.status);
    setIndex(ticket.id);
}

// Status 0 or -1 locks the card and shows the info text in place of the numbers, 1 puts the cover
// on for scratching, and 2 shows the numbers uncovered. Another status only enables the listener
// and leaves the rest as it was.
void UI_GuaGuaLe::setLockState(int status) {
    if (listener_) listener_->setEnabled(true);
    if (status == 0 || status == -1) {
        if (listener_) listener_->setEnabled(false);
        clip_->setVisible(false);
        holder_->setVisible(true);
        holder_->removeAllChildren();
        // The map holds plain pointers to the holder's children, so it must be emptied whenever
        // they are removed.
        labels_.clear();
        holder_->addChild(numberLabel(data_.info, 20));
        locked_ = true;
    } else if (status == 1) {
        clip_->setVisible(true);
        holder_->setVisible(true);
        locked_ = false;
    } else if (status == 2) {
        if (listener_) listener_->setEnabled(false);
        clip_->setVisible(false);
        holder_->setVisible(true);
        locked_ = false;
    }
}

void UI_GuaGuaLe::setItemNumbers(const std::vector<int>& numbers) {
    if (locked_) return;
    // The holder may still show the info text of a locked card. It has to go here, because an
    // empty list equals numbers_ and returns just below.
    if (numbers_.empty()) {
        holder_->removeAllChildren();
        labels_.clear();
    }
    // The same list again keeps its labels, and with them the colours set by setPriceNumbers().
    if (numbers == numbers_) return;
    holder_->removeAllChildren();
    labels_.clear();
    numbers_ = numbers;
    const float n = static_cast<float>(numbers.size());
    for (size_t i = 0; i < numbers.size(); ++i) {
        engine::Label* label = numberLabel(TextFormat::format("%02d", {numbers[i]}), 18);
        // Spaces the labels 25 apart around the centre: five numbers stand at -50, -25, 0, 25 and
        // 50.
        label->setPosition(25.0f * static_cast<float>(i) - 25.0f * (n - 1) / 2, 0);
        holder_->addChild(label);
        // If a number occurs twice, the map keeps the later label, and only that one can be
        // coloured.
        labels_[numbers[i]] = label;
    }
}

void UI_GuaGuaLe::setPriceNumbers(const std::vector<int>& winning) {
    // Everything goes back to white first, so a second call leaves only its own winning numbers
    // green.
    for (auto& entry : labels_) entry.second->setTextColor(engine::Color4B(255, 255, 255, 255));
    for (int number : winning) {
        auto it = labels_.find(number);
        if (it != labels_.end()) it->second->setTextColor(engine::Color4B(0, 255, 0, 255));
    }
}

engine::Label* UI_GuaGuaLe::getNumberLabel(int number) const {
    auto it = labels_.find(number);
    return it == labels_.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------- scratching

engine::Vec2 UI_GuaGuaLe::coverOrigin() const { return cover_->convertToWorldSpace(engine::Vec2(0, 0)); }

bool UI_GuaGuaLe::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (isClean() || !touch) return false;
    const engine::Vec2 at = touch->getLocation();
    const engine::Vec2 origin = coverOrigin();
    const engine::Size size = cover_->getContentSize();
    const engine::Rect rect(origin.x, origin.y, size.width, size.height);
    // Refusing a touch outside the cover leaves it to other listeners.
    if (!rect.containsPoint(at)) return false;
    addToBatchNode(at - origin);
    strokeStart_ = at;
    checkClean();
    return true;
}

void UI_GuaGuaLe::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (isClean() || !touch) return;
    stampTowards(touch->getLocation());
    checkClean();
}

void UI_GuaGuaLe::stampTowards(const engine::Vec2& at) {
    const float d = strokeStart_.distance(at);
    // A short move keeps strokeStart_, so small moves add up until they exceed one step. It also
    // ensures that n below is at least 1, which the division needs.
    if (d <= kStampStep) return;
    const int n = static_cast<int>(std::floor(d / kStampStep));
    const engine::Vec2 step((at.x - strokeStart_.x) / static_cast<float>(n), (at.y - strokeStart_.y) / static_cast<float>(n));
    const engine::Vec2 origin = coverOrigin();
    // Starts at 1 because the starting point already has its stamp. A move of 50 gives n = 3 and
    // stamps about 16.7, 33.3 and 50 along the way.
    for (int k = 1; k <= n; ++k) {
        const engine::Vec2 p(strokeStart_.x + step.x * static_cast<float>(k), strokeStart_.y + step.y * static_cast<float>(k));
        addToBatchNode(p - origin);
    }
    // The last stamp stands on the finger: the next move goes on from there.
    strokeStart_ = at;
}

void UI_GuaGuaLe::addToBatchNode(const engine::Vec2& point) {
    ++stampCount_;
    const engine::Size size = cover_->getContentSize();
    const float mid = size.height / 2;
    // Each stamp counts for the first anchor it is near: left, centre, right.
    if (point.distance(engine::Vec2(0, mid)) < kAnchorReach)
        nearLeft_ = true;
    else if (point.distance(engine::Vec2(size.width / 2, mid)) < kAnchorReach)
        nearCentre_ = true;
    else if (point.distance(engine::Vec2(size.width, mid)) < kAnchorReach)
        nearRight_ = true;
    // Stands after the anchor tests, so the card can still become clean once the cap is reached.
    if (stamps_.size() >= kMaxStamps) return;
    stamps_.push_back(point);
    if (!brush_) return;
    engine::Sprite* stamp = ShopArt::frame(kBrush);
    stamp->setPosition(point);
    brush_->addChild(stamp);
}

bool UI_GuaGuaLe::isClean() const { return nearLeft_ && nearCentre_ && nearRight_; }

void UI_GuaGuaLe::checkClean() {
    if (isClean() && !cleaned_) doWhenClean();
}

void UI_GuaGuaLe::doWhenClean() {
    // Set before the delegate is called, so a checkClean() during that call cannot report the card
    // again.
    cleaned_ = true;
    clip_->setVisible(false);
    if (listener_) listener_->setEnabled(false);
    if (delegate_) delegate_->doWhenGuagualeClean(this);
}
