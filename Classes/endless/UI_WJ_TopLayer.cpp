/*
 * Builds the top bar once, then lets it be started afresh for a new fight. initLayer places the
 * pictures by their measured widths and copes with missing ones, while showTopJD rebuilds what
 * lies on the progress bar and fills phaseNum and phaseTimeMap. updateTsPosx relies on those two
 * and does nothing until they are filled. The score has two values: fen is the true one, and
 * showFen is the one on screen, which updateFenThread moves towards fen call by call.
 */
#include "endless/UI_WJ_TopLayer.h"

#include <cstdio>

#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerCustom.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/ProgressTimer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

#include "data/GameGlobal.h"
#include "endless/UI_Fight_Pause_WJ.h"
#include "endless/UI_WJ.h"
#include "fight/FightStageRules.h"
#include "tool/Tool.h"

namespace {

engine::Label* whiteLabel(const std::string& text) {
    return Tool::getTxtLable(text, 25, engine::Color3B(255, 255, 255), engine::TextHAlignment::CENTER,
                             engine::TextVAlignment::CENTER);
}

// A picture, or an empty sprite when it is missing, so that the bar keeps
// its layout.
engine::Sprite* pictureOrEmpty(const char* name) {
    engine::Sprite* s = Tool::getPNG(name);
    return s ? s : engine::Sprite::create();
}

} // namespace

UI_WJ_TopLayer* UI_WJ_TopLayer::createLayer() {
    return engine::createWith<UI_WJ_TopLayer>([](UI_WJ_TopLayer& bar) { return bar.initLayer(); });
}

UI_WJ_TopLayer::~UI_WJ_TopLayer() {
    // The listener is registered with the director's dispatcher, not with this layer, so it has to
    // be taken off by hand. It is null when initLayer failed before registering it.
    if (phoneListener) engine::Director::getInstance()->getEventDispatcher()->removeEventListener(phoneListener);
}

std::string UI_WJ_TopLayer::describe() const {
    char text[64];
    // Three ints of up to 11 characters and the 19 of fixed text make 52 at most, so 64 bytes hold
    // the whole line.
    std::snprintf(text, sizeof(text), "fen=%d shown=%d phases=%d", fen, showFen, phaseNum);
    return text;
}

// Fails only when the base layer does; a missing picture costs its own item but not the bar.
bool UI_WJ_TopLayer::initLayer() {
    if (!Layer::init()) return false;
    winSize = engine::Director::getInstance()->getWinSize();
    phoneListener = engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        "phone_Calling", [](engine::EventCustom*) { Tool::gamePauseInEnterBackground(); });
    showFen = 0;
    fenStep = 1;
    fen = 0;
    const float w = winSize.width;
    const float h = winSize.height;
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(engine::Vec2(0.0f, 0.0f));
    addChild(menu, 0);
    engine::Vec2 pauseAt(w - 15.0f, h);
    float pauseWidth = 0.0f;
    engine::Sprite* normal = Tool::getPNG("menu_stop");
    engine::Sprite* pressed = Tool::getPNG("menu_stop_t");
    if (normal && pressed) {
        engine::MenuItemSprite* item =
            engine::MenuItemSprite::create(normal, pressed, [this](engine::Ref* sender) { touchPause(sender); });
        const engine::Size s = item->getContentSize();
        pauseWidth = s.width;
        pauseAt = engine::Vec2(w - s.width / 2 - 15.0f, h - s.height / 2);
        item->setPosition(pauseAt);
        item->setName("menu_stop");
        menu->addChild(item);
    }
    speedBtn = pictureOrEmpty("menu_kj");
    speedOnBtn = pictureOrEmpty("menu_kj_t");
    for (engine::Sprite* button : {speedBtn, speedOnBtn}) {
        const float width = button->getContentSize().width;
        // Each look is placed by its own width, so both end 24 left of the pause button. With
        // pauseAt.x 915, a pause button 60 wide and a look 50 wide, x is 915 - 30 - 24 - 25 = 836.
        button->setPosition(engine::Vec2(pauseAt.x - pauseWidth / 2 - 24.0f - width / 2, pauseAt.y));
        addChild(button, 1);
    }
    speedBtn->setName("menu_kj");
    speedOnBtn->setName("menu_kj_t");
    // Just one look may be visible: BattleButtons::tapSpeed reads the current speed from the
    // normal picture's visibility.
    speedOnBtn->setVisible(false);
    pBg = pictureOrEmpty("wj_f_t_pbg");
    const engine::Size p = pBg->getContentSize();
    pLabel = whiteLabel("");
    if (pLabel) {
        pLabel->setPosition(engine::Vec2(p.width / 2, p.height / 2 - 7.0f));
        pBg->addChild(pLabel, 1);
    }
    pBg->setPosition(engine::Vec2(p.width / 2 + 15.0f, h - p.height / 2 + 2.0f));
    addChild(pBg, 2);
    jdBg = pictureOrEmpty("f_jd_bg");
    const float jdWidth = jdBg->getContentSize().width;
    // The row is chained from left to right, each piece starting 24 after the right edge of the
    // one before. A plate 100 wide has its centre at 65, so a bar 300 wide gets 65 + 50 + 150 + 24
    // = 289.
    jdBg->setPosition(engine::Vec2(pBg->getPositionX() + p.width / 2 + jdWidth / 2 + 24.0f, pBg->getPositionY() - 5.2f));
    addChild(jdBg, 1);
    fenBg = pictureOrEmpty("wj_f_t_pjf");
    const engine::Size f = fenBg->getContentSize();
    fenBg->setPosition(engine::Vec2(jdBg->getPositionX() + jdWidth / 2 + f.width / 2 + 24.0f, pBg->getPositionY() - 5.0f));
    addChild(fenBg, 2);
    fenLabel = whiteLabel("0");
    if (fenLabel) {
        // Anchored at its left edge, so the number grows to the right and its first digit stays
        // put.
        fenLabel->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
        fenLabel->setPosition(engine::Vec2(f.width / 2 - 12.0f, f.height / 2 - 2.0f));
        fenBg->addChild(fenLabel, 3);
    }
    return true;
}

void UI_WJ_TopLayer::showTopJD() {
    fen = 0;
    fenStep = 1;
    showFen = 0;
    jdBg->removeAllChildrenWithCleanup(true);
    // The old bar and head went with the children, and these plain pointers do not keep them
    // alive. jdBar is set again only if its picture loads, so it must not keep the old address.
    jdBar = nullptr;
    jdHead = nullptr;
    phaseTimeMap.clear();
    const engine::Size bg = jdBg->getContentSize();
    if (engine::Sprite* fill = Tool::getPNG("f_jd_ts")) {
        jdBar = engine::ProgressTimer::create(fill);
        jdBar->setType(engine::ProgressTimer::Type::BAR);
        jdBar->setPercentage(0.0f);
        // Midpoint x 0 with a change rate in x only makes the bar fill from left to right.
        jdBar->setMidpoint(engine::Vec2(0.0f, 1.0f));
        jdBar->setBarChangeRate(engine::Vec2(1.0f, 0.0f));
        jdBar->setPosition(engine::Vec2(bg.width / 2, bg.height / 2 - 1.0f));
        jdBg->addChild(jdBar, 1);
    }
    const float barWidth = jdBar ? jdBar->getContentSize().width : 0.0f;
    jdHead = Tool::getPNG("f_jd_head");
    if (jdHead) {
        jdHead->setPosition(engine::Vec2(bg.width / 2 - barWidth / 2, bg.height / 2));
        jdBg->addChild(jdHead, 3);
    }
    UI_WJ* screen = UI_WJ::getInstance();
    phaseNum = screen ? static_cast<int>(screen->ckpList.size()) : 0;
    // The check guards the division and also addBossIcons, which uses the screen without testing
    // it for null.
    if (phaseNum > 0) addBossIcons(barWidth / static_cast<float>(phaseNum));
    if (pLabel) pLabel->setString(Tool::getStringFormat("STR_WUJIN_P", {userWuJinInfo.p_num}));
    if (fenLabel) fenLabel->setString(std::to_string(fen));
}

// Each boss entry at its start time within its phase's share of the bar,
// kept whole on the bar.
void UI_WJ_TopLayer::addBossIcons(float segment) {
    const std::vector<CK_P_INFO>& phases = UI_WJ::getInstance()->ckpList;
    const float barX = jdBar ? jdBar->getPositionX() : 0.0f;
    const float barHalf = jdBar ? jdBar->getContentSize().width / 2 : 0.0f;
    const float height = jdBg->getContentSize().height;
    for (int i = 0; i < phaseNum; ++i) {
        const int length = FightStageRules::waveLength(phases[i]);
        // Stored even when it is 0, because updateTsPosx ignores a phase that is not in the map.
        // Only the icons, whose place divides by the length, are skipped.
        phaseTimeMap[i] = length;
        if (length <= 0) continue;
        for (const CK_P_NPC& rule : phases[i].rules) {
            if (rule.type != 0 || rule.isBoss == 0) continue;
            engine::Sprite* icon = Tool::getPNG("f_boss_head");
            if (!icon) continue;
            const float half = icon->getContentSize().width / 2;
            // With two phases on a bar 200 wide, segment is 100. A boss at 3000 of 12000 ms in
            // phase 1 gets 100 + 25 + 19 = 144 with the default inset.
            float x = static_cast<float>(i) * segment +
                      static_cast<float>(rule.em_time) * segment / static_cast<float>(length) + barInset;
            // With the bar's centre at 119 its right end is 219, so an icon 30 wide meant for 214
            // moves back to 204.
            if (x + half > barX + barHalf) x = barX + barHalf - half;
            else if (x - half < barX - barHalf) x = barX - barHalf + half;
            icon->setPosition(engine::Vec2(x, height / 2));
            jdBg->addChild(icon, 2);
        }
    }
}

void UI_WJ_TopLayer::updateTsPosx(int phase, long& elapsed) {
    if (phaseNum < 1 || !jdBar) return;
    auto it = phaseTimeMap.find(phase);
    if (it == phaseTimeMap.end()) return;
    // A phase without length counts as complete: elapsed is measured against itself, or the full
    // share is taken when it is 0.
    const long length = it->second > 0 ? it->second : elapsed;
    // Past the phase's end the bar keeps its last position.
    if (elapsed > length) return;
    const int share = 100 / phaseNum;
    // With four phases the share is 25, so phase 1 at 6000 of 12000 ms gives 25 + 12.5 = 37.5.
    const float percent = static_cast<float>(phase * share) +
                          (length > 0 ? static_cast<float>(elapsed * share) / static_cast<float>(length)
                                      : static_cast<float>(share));
    jdBar->setPercentage(percent);
    if (jdHead) {
        const float width = jdBar->getContentSize().width;
        // Keeps the head on the edge of the fill: at 37.5 percent of a bar 200 wide centred at
        // 119, x is 119 - 100 + 75 = 94.
        jdHead->setPositionX(jdBar->getPositionX() - width / 2 + width * percent / 100.0f);
    }
}

// The step grows by one with each call, so a long way speeds up: from 0 to 10 the label shows 1,
// 3, 6, 10. The last step is cut to land on fen, and the step returns to 1 only in a call that
// finds both values equal.
void UI_WJ_TopLayer::updateFenThread(float) {
    // In 64 bits: a step never runs past the int range.
    const long long shown = showFen;
    if (showFen > fen) {
        showFen = shown - fenStep < fen ? fen : static_cast<int>(shown - fenStep);
        fenStep = IntRange::clamped(static_cast<long long>(fenStep) + 1);
    } else if (showFen < fen) {
        showFen = shown + fenStep > fen ? fen : static_cast<int>(shown + fenStep);
        fenStep = IntRange::clamped(static_cast<long long>(fenStep) + 1);
    } else {
        fenStep = 1;
    }
    if (fenLabel) fenLabel->setString(std::to_string(showFen));
}

void UI_WJ_TopLayer::touchPause(engine::Ref*) {
    UI_WJ* screen = UI_WJ::getInstance();
    // A child with this tag is a panel already open; a second one must not be stacked on it.
    if (!screen || screen->getChildByTag(UI_WJ::kPauseTag)) return;
    // Only a running fight pauses: once it is over its result is on its way.
    if (screen->gameState != BattleState::kFighting) return;
    Tool::playSoundEffect("a_TouchButton");
    UI_Fight_Pause_WJ::pause(engine::Director::getInstance()->getRunningScene(), true);
    if (UI_Fight_Pause_WJ* panel = UI_Fight_Pause_WJ::createPause()) {
        panel->showPause(pauseNoAnim);
        screen->addChild(panel, UI_WJ::kPauseZ, UI_WJ::kPauseTag);
    }
    // The request holds for one pause only. The early returns above leave it set for the next
    // call.
    pauseNoAnim = 0;
}
