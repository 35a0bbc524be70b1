/*
 * Builds a notice whose parts sit at fixed places in the layer, and shows or hides it by sliding
 * the layer itself. createLimit sets the cap and initLimit lays everything out above the screen.
 * showLimit then slides the strip in and starts a timer, and onTouchBegan may trade that for the
 * longer slide and timer of the open panel. Timers and outside touches both end in closeLimit,
 * whose slide finishes in closeLimitCallBack, where the layer leaves its parent. The state field
 * tells onTouchBegan which of these steps the notice is in.
 */
#include "hero/UI_Limit_FPro_Lvl.h"

#include <algorithm>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ActionTransform.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

#include "data/GameGlobal.h"
#include "tool/Tool.h"
#include "tool/TouchListeners.h"

namespace {
const engine::Color3B kBrown(31, 18, 5);
const engine::Color3B kRed(233, 72, 52);
// Seconds for one slide whatever its distance, so the full panel moves faster than the strip.
constexpr float kMove = 0.2f;
constexpr int kTopTier = 5;
} // namespace

UI_Limit_FPro_Lvl* UI_Limit_FPro_Lvl::createLimit(int cap) {
    return engine::createWith<UI_Limit_FPro_Lvl>([cap](UI_Limit_FPro_Lvl& notice) {
        if (!notice.engine::Layer::init()) return false;
        // Must be set before initLimit, which formats the cap into the texts once.
        notice.levelCap = cap;
        return notice.initLimit();
    });
}

// Covers a notice destroyed before its closing slide has reached closeLimitCallBack.
UI_Limit_FPro_Lvl::~UI_Limit_FPro_Lvl() { removeTouchListener(); }

engine::Label* UI_Limit_FPro_Lvl::addLine(const std::string& text, float size, float x, float y, float width,
                                          bool anchorLeft) {
    engine::Label* label =
        Tool::getTxtLableNoShaDow(text, size, kBrown, engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
    // With this anchor x is the left edge of the text and y its vertical middle, so lines of
    // different length start at the same x.
    if (anchorLeft) label->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    label->setMaxLineWidth(width);
    label->setPosition(x, y);
    addChild(label, 3);
    return label;
}

bool UI_Limit_FPro_Lvl::initLimit() {
    state = BUILT;
    winSize = engine::Director::getInstance()->getWinSize();
    const bool english = languageType == 1;
    const float large = english ? 20.0f : 30.0f;
    const float small = english ? 20.0f : 24.0f;
    // A cap of 3 is shown as 3 and a cap of 8 as 5; the red title below still gets the uncut
    // levelCap.
    const int shownCap = std::min(levelCap, kTopTier);

    panel = Tool::getPNG("huoban_limit_sp");
    // An empty sprite stands in for a missing image, so the size reads here and the touch test
    // later need no null check.
    if (!panel) panel = engine::Sprite::create();
    const float pw = panel->getContentSize().width, ph = panel->getContentSize().height;
    // The panel's lower edge rests on the top edge of the screen: with a window 640 high and a
    // panel of 300 the centre is at 790 and the lower edge at 640.
    panel->setPosition(winSize.width / 2, winSize.height + ph / 2);
    addChild(panel, 1);
    tab = Tool::getPNG("huoban_small_limit_touch");
    if (!tab) tab = engine::Sprite::create();
    const float tw = tab->getContentSize().width, th = tab->getContentSize().height;
    const float px = panel->getPositionX(), py = panel->getPositionY();
    tab->setPosition(px - pw / 2 + tw / 2 + 43, py - ph / 2 + th / 2 + 25);
    addChild(tab, 2);

    // The cast drops the fraction: a panel 400.5 wide gives 340.
    const float wide = static_cast<float>(static_cast<int>(pw - 60));
    const float narrow = wide - 20;
    // Lowers the title and the three lines under it in English; the summary line follows the tab
    // instead.
    const float down = english ? 11.0f : 0.0f;
    lines[0] = addLine(Tool::getStringFormat("TS_LIMIT_NPC_PRO_LVL_J", {shownCap}), large,
                       tab->getPositionX() + tw / 2 + 10, tab->getPositionY(), wide, true);
    lines[0]->setHorizontalAlignment(engine::TextHAlignment::CENTER);
    // Made without addLine, which is fixed to brown text without a shadow.
    lines[1] = Tool::getTxtLable(Tool::getStringFormat("TS_LIMIT_NPC_PRO_LVL_1", {levelCap, 6}), large, kRed,
                                 engine::TextHAlignment::CENTER, engine::TextVAlignment::TOP);
    lines[1]->setMaxLineWidth(narrow);
    lines[1]->setPosition(px, py + ph / 2 - 28 - down);
    addChild(lines[1], 3);
    const float lineX = px - 166;
    lines[2] = addLine(Tool::getStringFormat("TS_LIMIT_NPC_PRO_LVL_2", {shownCap}), small, lineX,
                       py + ph / 2 - 102 - down, narrow, true);
    lines[3] = addLine(Tool::getString("TS_LIMIT_NPC_PRO_LVL_3"), small, lineX, py + ph / 2 - 160 - down, narrow, true);
    lines[4] = addLine(Tool::getString("TS_LIMIT_NPC_PRO_LVL_4"), small, lineX, py + ph / 2 - 218 - down, narrow, true);
    updateUIState(0, true);
    updateUIState(1, false);
    return true;
}

void UI_Limit_FPro_Lvl::updateUIState(int group, bool visible) {
    if (group == 0) {
        tab->setVisible(visible);
        lines[0]->setVisible(visible);
        return;
    }
    for (int i = 1; i < 5; ++i) lines[i]->setVisible(visible);
}

// Slide targets are absolute layer positions, so -60 uncovers the lowest 60 units of the panel.
// Closing starts 2.7 seconds after the call: 0.2 for the slide and 2.5 of waiting.
void UI_Limit_FPro_Lvl::showLimit(float) {
    state = STRIP;
    if (!touchListener) touchListener = TouchListeners::addOwn(this, false);
    stopAllActions();
    runAction(engine::Sequence::create(engine::MoveTo::create(kMove, engine::Vec2(0, -60)),
                                       engine::DelayTime::create(kStripSeconds),
                                       engine::CallFunc::create([this] { closeLimit(); }), nullptr));
}

bool UI_Limit_FPro_Lvl::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // The panel's box is in layer coordinates, so converting the touch keeps the test right
    // wherever the slide has brought the layer.
    const bool inside = panel->getBoundingBox().containsPoint(convertToNodeSpace(touch->getLocation()));
    // Swallowing is read after this returns: only the strip lets touches
    // outside it through.
    touchListener->setSwallowTouches(!(state == STRIP && !inside));
    if (state == STRIP && inside) {
        // Without this the strip's timer would still run and close the panel early.
        stopAllActions();
        state = OPEN;
        updateUIState(0, false);
        updateUIState(1, true);
        const float ph = panel->getContentSize().height;
        // Moving down by the panel's own height brings its top edge level with the top of the
        // screen.
        runAction(engine::Sequence::create(engine::MoveTo::create(kMove, engine::Vec2(0, -ph)),
                                           engine::DelayTime::create(kOpenSeconds),
                                           engine::CallFunc::create([this] { closeLimit(); }), nullptr));
    } else if (state == OPEN && !inside) {
        // A touch while CLOSING gets to neither branch, so it cannot restart the closing slide.
        closeLimit();
    }
    return true;
}

void UI_Limit_FPro_Lvl::onTouchMoved(engine::Touch*, engine::Event*) {}

void UI_Limit_FPro_Lvl::onTouchEnded(engine::Touch*, engine::Event*) {}

// Position 0 is where initLimit laid the panel out above the screen, so one slide serves both the
// strip and the open panel. Stopping the actions first drops a timer that is still waiting when a
// touch closes the notice.
void UI_Limit_FPro_Lvl::closeLimit() {
    state = CLOSING;
    stopAllActions();
    runAction(engine::Sequence::create(engine::MoveTo::create(kMove, engine::Vec2(0, 0)),
                                       engine::CallFunc::create([this] { closeLimitCallBack(); }), nullptr));
}

void UI_Limit_FPro_Lvl::closeLimitCallBack() {
    // Comes first because leaving the parent may destroy this object; no member may be used after
    // that call.
    removeTouchListener();
    removeFromParentAndCleanup(true);
}

void UI_Limit_FPro_Lvl::removeTouchListener() { TouchListeners::remove(touchListener); }
