/*
 * Runs a popup that is built hidden once and refilled for each item. showZBNPC collects the
 * candidates and fillStrip makes their cells; the touch methods then keep the pressed one in
 * picked, an index into candidates that is also the cell's tag in the batch. closeUI slides the
 * popup out, and when the slide is over closeUICallBack resets it and reports the pick. Between
 * those two calls inputEnabled is false, which blocks new touches and a second close.
 */
#include "hero/UI_TS_ZB_NPC.h"

#include <cmath>

#include "engine/ActionInstant.h"
#include "engine/ActionTint.h"
#include "engine/ActionTransform.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/ScrollView.h"
#include "engine/Sequence.h"
#include "engine/Spawn.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"
#include "engine/Touch.h"

#include "data/GameGlobal.h"
#include "data/GameRecords.h"
#include "hero/HeroActions.h"
#include "hero/HeroButton.h"
#include "hero/HeroEquip.h"
#include "tool/Tool.h"

namespace {

constexpr size_t kBatchCapacity = 29;
// Tags inside one cell's frame. The cells' own index tags belong to the batch, another parent, so
// equal numbers do not clash.
constexpr int kPortraitTag = 1;
constexpr int kLockTag = 4;
const engine::Color3B kWhite(255, 255, 255);
const engine::Color3B kRed(255, 0, 0);
const engine::Color3B kGrey(100, 100, 100);

// An item of another type fits nobody, and neither does a hero without an npc record. addCell
// relies on the latter when it reads hero.npc unchecked.
bool fitsKind(const FIGHT_NPC_INFO& hero, const NPC_GOODS_INFO& g) {
    if (!hero.npc) return false;
    if (g.type == 0) return hero.npc->atk_arm == g.otype;
    if (g.type == 1) return hero.npc->def_arm == g.otype;
    return false;
}

} // namespace

UI_TS_ZB_NPC* UI_TS_ZB_NPC::createZBNPC(std::vector<FIGHT_NPC_INFO>* list, Pick onPick) {
    return engine::createWith<UI_TS_ZB_NPC>([list, &onPick](UI_TS_ZB_NPC& popup) {
        if (!popup.engine::Layer::init()) return false;
        popup.heroes = list;
        popup.pick = std::move(onPick);
        return popup.initZBNPC();
    });
}

// Covers a popup destroyed while it is still open.
UI_TS_ZB_NPC::~UI_TS_ZB_NPC() { TouchListeners::remove(touchListener); }

bool UI_TS_ZB_NPC::initZBNPC() {
    winSize = engine::Director::getInstance()->getWinSize();
    // The height on which both the background and the scroll view are centred once shown.
    stripY = winSize.height / 2 + 100;
    addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, blackLayerNum), winSize.width, winSize.height), 0);
    background = HeroButton::frame("huoban_ts_npc_bg");
    const float bw = background->getContentSize().width;
    // Stretches the background over the window: an image 480 wide in a window of 960 gets a scale
    // of 2. The check avoids dividing by zero for an empty image.
    if (bw > 0) background->setScaleX(winSize.width / bw);
    background->setOpacity(0);
    background->setVisible(false);
    // The background waits kSlide above its place and the strip kSlide below, so the two move
    // towards each other on opening.
    background->setPosition(winSize.width / 2, stripY + kSlide);
    addChild(background, 1);
    strip = engine::Layer::create();
    strip->setPosition(0, -kSlide);
    strip->setVisible(false);
    addChild(strip, 2);
    setVisible(false);
    return true;
}

// The pointers lead into the given list itself, so they hold only as long as that list is neither
// reallocated nor destroyed.
std::vector<FIGHT_NPC_INFO*> UI_TS_ZB_NPC::candidatesFor(std::vector<FIGHT_NPC_INFO>& list,
                                                         const USER_GOODS_INFO& item) {
    std::vector<FIGHT_NPC_INFO*> found;
    const NPC_GOODS_INFO* g = item.goods_info;
    if (!g) return found;
    for (FIGHT_NPC_INFO& hero : list) {
        if (!fitsKind(hero, *g)) continue;
        // Tested after the kind, so the hero named by zs_nid must have the matching weapon or
        // armour kind as well.
        if (g->isZs != 0 && g->zs_nid != hero.id) continue;
        found.push_back(&hero);
    }
    return found;
}

engine::Sprite* UI_TS_ZB_NPC::getCell(int i) const {
    return batch ? dynamic_cast<engine::Sprite*>(batch->getChildByTag(i)) : nullptr;
}

// ---------------------------------------------------------------- showing

void UI_TS_ZB_NPC::showZBNPC(USER_GOODS_INFO* shown) {
    if (!shown) return;
    if (!touchListener) touchListener = TouchListeners::addOwn(this, true);
    item = shown;
    // An index left from the previous item would point into the new candidates.
    picked = -1;
    moving = false;
    inputEnabled = true;
    candidates = heroes ? candidatesFor(*heroes, *item) : std::vector<FIGHT_NPC_INFO*>();
    fillStrip();
    strip->setVisible(true);
    HeroActions::slide(strip, engine::Vec2(0, 0), kShowTime);
    // If the popup is shown again during its closing slide, this drops the pending
    // closeUICallBack, which would otherwise hide it and clear the new item.
    background->stopAllActions();
    background->setVisible(true);
    background->setOpacity(0);
    background->runAction(engine::Spawn::create(engine::MoveTo::create(kShowTime, engine::Vec2(winSize.width / 2, stripY)),
                                                engine::FadeTo::create(kShowTime, 255), nullptr));
    setVisible(true);
}

void UI_TS_ZB_NPC::fillStrip() {
    strip->removeAllChildren();
    // The old batch went with the strip's children, so the pointer must not outlive them.
    batch = nullptr;
    const float bh = background->getContentSize().height;
    const float n = static_cast<float>(candidates.size());
    // Few cells are centred, many are scrolled. In a window of 960, four heroes leave 320 spare,
    // so the first cell starts at 160 and the content is 960 wide. Seven heroes need 1120, so the
    // first cell starts at 20 and the content is 1150 wide. Six fit exactly, leave nothing spare
    // and count as many.
    const float spare = winSize.width - kCellWidth * n;
    float x = spare > 0 ? spare / 2 : 20.0f;
    const float width = spare > 0 ? winSize.width : kCellWidth * n + 30;
    engine::LayerColor* content = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), width, bh);
    batch = engine::SpriteBatchNode::create("DUV_QOV_RPG/PNG/sthPlist" + languageSuffix + ".png", kBatchCapacity);
    if (batch) content->addChild(batch, 0);
    engine::ScrollView* view = engine::ScrollView::create(engine::Size(winSize.width, bh), content);
    view->setDirection(engine::ScrollView::Direction::HORIZONTAL);
    // Lowers the view by half its height so that its middle lies on stripY, behind which the
    // background comes to rest.
    view->setPosition(0, stripY - bh / 2);
    strip->addChild(view);
    for (size_t i = 0; i < candidates.size(); ++i) {
        // x runs along the left edges of the cells, while addCell wants the centre.
        addCell(static_cast<int>(i), *candidates[i], x + kCellWidth / 2, bh, content);
        x += kCellWidth;
    }
}

void UI_TS_ZB_NPC::addCell(int index, FIGHT_NPC_INFO& hero, float x, float height, engine::Node* content) {
    engine::Sprite* frame = engine::Sprite::createWithSpriteFrameName("STH_BK.png");
    if (!frame) frame = engine::Sprite::create();
    frame->setPosition(x, height / 2);
    const engine::Size fs = frame->getContentSize();
    engine::Sprite* portrait = engine::Sprite::createWithSpriteFrameName(hero.npc->pic + "_STH.png");
    if (portrait) {
        portrait->setPosition(fs.width / 2, 9 + portrait->getContentSize().height / 2);
        frame->addChild(portrait, 1, kPortraitTag);
    }
    std::string caption;
    engine::Color3B colour = kWhite;
    // Ownership is tested first, so a hero not yet owned is captioned as locked even if the item's
    // requirement is met.
    if (!hero.owned) {
        if (portrait) portrait->setColor(kGrey);
        if (engine::Sprite* lock = engine::Sprite::createWithSpriteFrameName("STH_Lock.png")) {
            lock->setPosition(fs.width / 2, fs.height / 2);
            frame->addChild(lock, 4, kLockTag);
        }
        caption = Tool::getString("STR_TS_CAN_ZB_LOCK");
        colour = kGrey;
    } else if (item->goods_info && HeroEquip::meetsRequirement(hero, *item->goods_info)) {
        caption = Tool::getString("STR_TS_CAN_ZB_CZB");
    } else {
        caption = Tool::getString("STR_TS_CAN_ZB_NZB");
        colour = kRed;
    }
    // getCell searches the batch alone, so frames put straight on the content are shown but do not
    // react to a press.
    if (batch)
        batch->addChild(frame, 0, index);
    else
        content->addChild(frame, 0, index);
    engine::Label* label =
        Tool::getTxtLable(caption, 20, colour, engine::TextHAlignment::CENTER, engine::TextVAlignment::TOP);
    label->setPosition(x, height / 2 - fs.height / 2 - 15);
    // The caption goes on the content because a batch node takes only sprites that use its own
    // texture.
    content->addChild(label, 1);
}

// ---------------------------------------------------------------- touches

bool UI_TS_ZB_NPC::inStrip(const engine::Vec2& point) const {
    // The box includes the sideways stretch, so the strip counts as a band across the window, gaps
    // beside the portraits included.
    return background->getBoundingBox().containsPoint(convertToNodeSpace(point));
}

void UI_TS_ZB_NPC::releasePressed() {
    // The scale is restored before the index is dropped, since picked is the only record of which
    // cell was shrunk.
    if (engine::Sprite* cell = getCell(picked)) cell->setScale(1.0f);
    picked = -1;
}

bool UI_TS_ZB_NPC::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!inputEnabled) return false;
    releasePressed();
    const engine::Vec2 p = touch->getLocation();
    beganInside = inStrip(p);
    touchStart = p;
    if (!batch) return true;
    // The batch moves with the scrolled content, so converting into its space takes the scroll
    // offset into account.
    const engine::Vec2 inBatch = batch->convertToNodeSpace(p);
    for (size_t i = 0; i < candidates.size(); ++i) {
        engine::Sprite* cell = getCell(static_cast<int>(i));
        if (!cell || !cell->getBoundingBox().containsPoint(inBatch)) continue;
        cell->setScale(kPressScale);
        picked = static_cast<int>(i);
        break;
    }
    return true;
}

void UI_TS_ZB_NPC::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (moving) return;
    const engine::Vec2 p = touch->getLocation();
    // Reaching the limit on one axis is enough: from (100, 100), a move to (119, 119) is still a
    // tap, one to (120, 100) is a drag. Once dragging, moving back does not restore the press.
    if (std::fabs(p.x - touchStart.x) < kMoveLimit && std::fabs(p.y - touchStart.y) < kMoveLimit) return;
    moving = true;
    releasePressed();
}

void UI_TS_ZB_NPC::onTouchEnded(engine::Touch* touch, engine::Event*) {
    moving = false;
    // Where the touch began decides: one begun outside closes the popup even if it ends inside the
    // strip.
    if (!beganInside) {
        releasePressed();
        closeUI();
        return;
    }
    if (picked >= 0 && inStrip(touch->getLocation())) {
        // Restores the scale without releasePressed, because closeUICallBack still needs picked.
        if (engine::Sprite* cell = getCell(picked)) cell->setScale(1.0f);
        closeUI();
        return;
    }
    // Any other touch leaves the popup open with nothing pressed.
    releasePressed();
}

// Unlike onTouchEnded this does not close the popup, even for a touch that began outside the
// strip.
void UI_TS_ZB_NPC::onTouchCancelled(engine::Touch*, engine::Event*) {
    releasePressed();
    moving = false;
    beganInside = false;
}

// ---------------------------------------------------------------- closing

void UI_TS_ZB_NPC::closeUI() {
    if (!isVisible() || !inputEnabled) return;
    inputEnabled = false;
    HeroActions::slide(strip, engine::Vec2(0, -kSlide), kShowTime);
    background->stopAllActions();
    // The callback hangs on the background's sequence alone; the strip slides for the same
    // kShowTime, so both are done by then.
    background->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveTo::create(kShowTime, engine::Vec2(winSize.width / 2, stripY + kSlide)),
                              engine::FadeTo::create(kShowTime, 0), nullptr),
        engine::CallFunc::create([this] { closeUICallBack(); }), nullptr));
}

void UI_TS_ZB_NPC::closeUICallBack() {
    TouchListeners::remove(touchListener);
    inputEnabled = true;
    moving = false;
    strip->removeAllChildren();
    batch = nullptr;
    background->setVisible(false);
    background->setPosition(winSize.width / 2, stripY + kSlide);
    strip->setVisible(false);
    strip->setPosition(0, -kSlide);
    setVisible(false);
    // Read before picked is cleared; a close without a pressed portrait leaves -1 here and gives
    // no hero.
    FIGHT_NPC_INFO* hero = picked >= 0 && picked < static_cast<int>(candidates.size())
                               ? candidates[static_cast<size_t>(picked)]
                               : nullptr;
    picked = -1;
    USER_GOODS_INFO* shown = item;
    item = nullptr;
    // Runs last, from local copies, so the callback may open the popup again at once without this
    // method undoing it.
    if (hero && pick) pick(hero, shown);
}
