/*
 * Lays out the battle's top bar and keeps its numbers: the running totals, which change at once,
 * and a displayed coin count that catches up step by step. initLayer builds the parts from left to
 * right, and the order matters because the progress frame is placed from the type icon and the
 * coin panel from the progress frame. Wave lengths are stored while the wave icons are laid out,
 * and updateTsPosx later turns a wave's elapsed time into a bar position with them. For coins,
 * showMoney lowers the panel, updateShowMoney raises the target, and updateMoneyThread rolls the
 * number and closes the panel after a quiet spell.
 */
#include "copy/UI_Copy_TopLayer.h"

#include <algorithm>
#include <cstdio>

#include "engine/ActionTransform.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerCustom.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/ProgressTimer.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"

#include "copy/UI_Copy.h"
#include "copy/UI_Fight_Pause.h"
#include "fight/FightStageRules.h"
#include "tool/Tool.h"

UI_Copy_TopLayer* UI_Copy_TopLayer::createLayer(int total) {
    return engine::createWith<UI_Copy_TopLayer>([&](UI_Copy_TopLayer& l) { return l.initLayer(total); });
}

UI_Copy_TopLayer::~UI_Copy_TopLayer() {
    // The pointer is still null when initLayer failed before registering, hence the check. The
    // listener has to go with the layer that added it, or each new battle would leave one more
    // behind.
    if (phoneListener) engine::Director::getInstance()->getEventDispatcher()->removeEventListener(phoneListener);
}

bool UI_Copy_TopLayer::initLayer(int total) {
    if (!Layer::init()) return false;
    winSize = engine::Director::getInstance()->getWinSize();
    // addHelpNum divides by helpTotal, so it is kept at 1 or more here.
    helpTotal = total < 1 ? 1 : total;
    phoneListener = engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        "phone_Calling", [](engine::EventCustom*) { Tool::gamePauseInEnterBackground(); });
    UI_Copy* screen = UI_Copy::getInstance();
    // Without a screen or its stage info the type falls back to 0, which gives the normal icon and
    // no percentage label.
    gType = screen && screen->ckInfo ? screen->ckInfo->gtype : 0;
    moneyShowNum = money = gold = moneyTargetNum = 0;
    const float w = winSize.width;
    const float h = winSize.height;
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(engine::Vec2(0.0f, 0.0f));
    addChild(menu);
    engine::Sprite* normal = Tool::getPNG("menu_stop");
    engine::Sprite* pressed = Tool::getPNG("menu_stop_t");
    // Fallback anchor for the speed pictures: if either pause picture is missing, they are still
    // placed, from the right margin with a button width of 0.
    engine::Vec2 pausePos(w - 15.0f, h);
    float pauseWidth = 0.0f;
    if (normal && pressed) {
        engine::MenuItemSprite* item =
            engine::MenuItemSprite::create(normal, pressed, [this](engine::Ref* sender) { touchPause(sender); });
        const engine::Size s = item->getContentSize();
        pauseWidth = s.width;
        pausePos = engine::Vec2(w - s.width / 2 - 15.0f, h - s.height / 2);
        item->setPosition(pausePos);
        item->setName("menu_stop");
        menu->addChild(item);
        pauseButton = item;
    }
    kjSprite = Tool::getPNG("menu_kj");
    kjTSprite = Tool::getPNG("menu_kj_t");
    // Both pictures take the same spot, 24 left of the pause button, and only one is visible at a
    // time. With a screen 960 wide and a button 60 wide, the button's centre is 915 and its left
    // edge 885; a picture 50 wide then has its centre at 885 - 24 - 25 = 836.
    for (engine::Sprite* kj : {kjSprite, kjTSprite}) {
        if (!kj) continue;
        const float width = kj->getContentSize().width;
        kj->setPosition(engine::Vec2(pausePos.x - pauseWidth / 2 - 24.0f - width / 2, pausePos.y));
        addChild(kj, 1);
    }
    if (kjSprite) kjSprite->setName("menu_kj");
    if (kjTSprite) {
        kjTSprite->setName("menu_kj_t");
        kjTSprite->setVisible(false);
    }
    layoutTypeIcon();
    layoutProgress();
    layoutMoney();
    return true;
}

void UI_Copy_TopLayer::layoutTypeIcon() {
    const char* frame = gType == 2 ? "f_ts_nm" : (gType == 1 ? "f_ts_ts" : "f_ts_nor");
    typeIcon = Tool::getPNG(frame);
    // layoutProgress reads the icon's size and position without a check, so an empty sprite stands
    // in when the picture is missing.
    if (!typeIcon) typeIcon = engine::Sprite::create();
    const engine::Size s = typeIcon->getContentSize();
    typeIcon->setPosition(engine::Vec2(s.width / 2 + 15.0f, winSize.height - s.height / 2 + 2.0f));
    addChild(typeIcon, 2);
    if (gType != 2) return;
    helpLabel = Tool::getTxtLable("0%", 25, engine::Color3B(255, 255, 255), engine::TextHAlignment::CENTER,
                                  engine::TextVAlignment::CENTER);
    if (!helpLabel) return;
    helpLabel->setPosition(engine::Vec2(s.width / 2 + 16.0f, s.height / 2 - 10.0f));
    typeIcon->addChild(helpLabel, 1);
}

// Returns 0 when the bar could not be made, so callers need no check of their own.
float UI_Copy_TopLayer::barWidth() const { return tsBar ? tsBar->getContentSize().width : 0.0f; }

// Needs typeIcon to be in place. When the frame picture is missing it stops early, leaving tsBar
// null and ckpNum 0, and updateTsPosx then does nothing.
void UI_Copy_TopLayer::layoutProgress() {
    tsFrame = Tool::getPNG("f_jd_bg");
    if (!tsFrame) return;
    const engine::Size icon = typeIcon->getContentSize();
    const engine::Size frame = tsFrame->getContentSize();
    tsFrame->setPosition(engine::Vec2(typeIcon->getPositionX() + icon.width / 2 + frame.width / 2 + 24.0f,
                                      typeIcon->getPositionY() - 5.2f));
    addChild(tsFrame, 1);
    tsBar = engine::ProgressTimer::create(Tool::getPNG("f_jd_ts"));
    if (tsBar) {
        tsBar->setType(engine::ProgressTimer::Type::BAR);
        tsBar->setPercentage(0.0f);
        // The midpoint at the left edge and a change rate on x only make the bar fill from left to
        // right at full height.
        tsBar->setMidpoint(engine::Vec2(0.0f, 1.0f));
        tsBar->setBarChangeRate(engine::Vec2(1.0f, 0.0f));
        tsBar->setPosition(engine::Vec2(frame.width / 2, frame.height / 2 - 1.0f));
        tsFrame->addChild(tsBar, 1);
    }
    const float width = barWidth();
    tsHead = Tool::getPNG("f_jd_head");
    if (tsHead) {
        tsHead->setPosition(engine::Vec2(frame.width / 2 - width / 2, frame.height / 2));
        // Draw order inside the frame: bar 1, wave icons 2, marker 3, so the marker passes over
        // the icons.
        tsFrame->addChild(tsHead, 3);
    }
    addWaveIcons(width, frame.width / 2 - width / 2);
}

// Gives every wave an equal share of the bar, whatever its length, and places icons inside that
// share by their rule's time. The screen's wave list must be filled before this layer is created,
// as it is read just this once.
void UI_Copy_TopLayer::addWaveIcons(float width, float barLeft) {
    UI_Copy* screen = UI_Copy::getInstance();
    if (!screen) return;
    const std::vector<CK_P_INFO>& waves = screen->ckpList;
    ckpNum = static_cast<int>(waves.size());
    if (ckpNum <= 0) return;
    const float segment = width / static_cast<float>(ckpNum);
    const float frameHeight = tsFrame->getContentSize().height;
    for (int i = 0; i < ckpNum; ++i) {
        const CK_P_INFO& wave = waves[i];
        const int length = FightStageRules::waveLength(wave);
        // Stored even when the length is 0, so that updateTsPosx still finds the wave; only the
        // icons are skipped, which also avoids a division by zero below.
        tsTimeMap[i] = length;
        if (length <= 0) continue;
        // A wave with a boss shows the boss head alone; its elite heads are left out, while doors
        // still appear.
        const bool hasBoss = std::any_of(wave.rules.begin(), wave.rules.end(),
                                         [](const CK_P_NPC& r) { return r.type == 0 && r.isBoss != 0; });
        for (const CK_P_NPC& rule : wave.rules) {
            const char* name = nullptr;
            if (rule.type == 1) name = "f_ts_door";
            else if (rule.type == 0 && rule.isBoss != 0) name = "f_boss_head";
            else if (rule.type == 0 && rule.isElite != 0 && !hasBoss) name = "f_elite_head";
            if (!name) continue;
            engine::Sprite* icon = Tool::getPNG(name);
            if (!icon) continue;
            const float half = icon->getContentSize().width / 2;
            // With a bar 300 wide and three waves a share is 100; in wave 1, a rule at 5000 of
            // 10000 ms gives 100 + 50 + 19 = 169.
            float x = static_cast<float>(i) * segment +
                      static_cast<float>(rule.em_time) * segment / static_cast<float>(length) + kIconOffsetX;
            // Kept inside the bar.
            if (x + half > barLeft + width) x = barLeft + width - half;
            else if (x - half < barLeft) x = barLeft + half;
            icon->setPosition(engine::Vec2(x, frameHeight / 2));
            tsFrame->addChild(icon, 2);
        }
    }
}

void UI_Copy_TopLayer::layoutMoney() {
    moneyBg = Tool::getPNG("f_get_money_bg");
    if (!moneyBg) return;
    const engine::Size s = moneyBg->getContentSize();
    const float frameRight = tsFrame ? tsFrame->getPositionX() + tsFrame->getContentSize().width / 2 : 0.0f;
    // Parked out of sight: the centre is a full panel height above the screen's top edge.
    // showMoney and closeMoney move only the y, so the x set here is final.
    moneyBg->setPosition(engine::Vec2(frameRight + s.width / 2 + 24.0f, winSize.height + s.height));
    addChild(moneyBg, 2);
    moneyLabel = Tool::getTxtLable(std::to_string(moneyShowNum), 25, engine::Color3B(255, 255, 255),
                                   engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    if (!moneyLabel) return;
    // Anchored at its left edge, so the number grows to the right as digits are added.
    moneyLabel->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    moneyLabel->setPosition(engine::Vec2(s.width / 2 - 16.0f, s.height / 2 - 2.0f));
    moneyBg->addChild(moneyLabel, 3);
}

std::string UI_Copy_TopLayer::describe() const {
    char text[128];
    std::snprintf(text, sizeof(text), "money=%d gold=%d rescued=%d/%d shown=%d", money, gold, helpNum, helpTotal,
                  moneyShowNum);
    return text;
}

// Changes the total only. The displayed number follows moneyTargetNum, which updateShowMoney
// raises separately when a coin arrives.
void UI_Copy_TopLayer::updateMoney(int amount) { money += amount; }

void UI_Copy_TopLayer::updateGold(int amount) { gold += amount; }

// Counts on type 2 stages only. The percentage is cut to a whole number: 1 of 3 shows 33%. A
// rescue during the previous pulse cuts that pulse off and starts again from normal size.
void UI_Copy_TopLayer::addHelpNum(const engine::Vec2&) {
    if (gType != 2 || !helpLabel) return;
    helpNum += 1;
    helpLabel->setString(std::to_string(helpNum * 100 / helpTotal) + "%");
    helpLabel->stopAllActions();
    helpLabel->setScale(1.0f);
    helpLabel->runAction(
        engine::Sequence::create(engine::ScaleTo::create(0.15f, 1.8f), engine::ScaleTo::create(0.15f, 1.0f), nullptr));
}

void UI_Copy_TopLayer::updateTsPosx(int wave, long& time) {
    if (ckpNum < 1 || !tsBar) return;
    auto it = tsTimeMap.find(wave);
    if (it == tsTimeMap.end()) return;
    // A wave without a length counts as complete as soon as any time has passed, because time is
    // then divided by itself.
    const long length = it->second > 0 ? it->second : time;
    // Past the wave's end the bar stays where it was last put.
    if (time > length) return;
    const int per = 100 / ckpNum;
    // Four waves get 25 points each; wave 2 at half its length gives 50 + 12.5 = 62.5 percent, and
    // the marker moves to the same fraction of the bar's width.
    const float percent = static_cast<float>(wave * per) +
                          (length > 0 ? static_cast<float>(time * per) / static_cast<float>(length) : 0.0f);
    tsBar->setPercentage(percent);
    if (tsHead) {
        const float width = barWidth();
        tsHead->setPositionX(tsBar->getPositionX() - width / 2 + width * percent / 100.0f);
    }
}

void UI_Copy_TopLayer::showMoney() {
    // Reset even when the panel is already down, so each new drop restarts the wait before it
    // closes.
    moneyShowTime = 0;
    if (isMoneyShow || !moneyBg) return;
    // The rolling starts slowly again with every fresh opening of the panel.
    moneyStep = 1;
    moneyBg->stopAllActions();
    moneyBg->runAction(engine::MoveTo::create(
        0.25f, engine::Vec2(moneyBg->getPositionX(), typeIcon ? typeIcon->getPositionY() - 5.0f : 0.0f)));
    isMoneyShow = true;
}

void UI_Copy_TopLayer::updateShowMoney(engine::Node* coin, int amount) {
    if (coin) coin->removeFromParentAndCleanup(true);
    moneyTargetNum += amount;
}

// Expects dt in seconds. The wait is counted only while the shown number equals the target, and
// the panel closes once it reaches 3000 ms. The step grows by one per call and is clamped at the
// target: from 0 to 10 the label shows 1, 3, 6, 10.
void UI_Copy_TopLayer::updateMoneyThread(float dt) {
    if (moneyShowNum == moneyTargetNum) {
        if (!isMoneyShow) return;
        moneyShowTime += static_cast<int>(dt * 1000.0f);
        if (moneyShowTime > 2999) closeMoney();
        return;
    }
    if (moneyShowNum > moneyTargetNum) moneyShowNum = std::max(moneyTargetNum, moneyShowNum - moneyStep);
    else moneyShowNum = std::min(moneyTargetNum, moneyShowNum + moneyStep);
    if (moneyLabel) moneyLabel->setString(std::to_string(moneyShowNum));
    moneyStep += 1;
}

void UI_Copy_TopLayer::closeMoney() {
    if (!moneyBg) return;
    moneyBg->stopAllActions();
    moneyBg->runAction(engine::MoveTo::create(
        0.25f, engine::Vec2(moneyBg->getPositionX(), winSize.height + moneyBg->getContentSize().height)));
    // Cleared as the slide up begins, so a coin dropped during it can call the panel back down.
    isMoneyShow = false;
}

void UI_Copy_TopLayer::touchPause(engine::Ref*) {
    UI_Copy* screen = UI_Copy::getInstance();
    // The tag given to the panel below is what this check looks for; it keeps a second press from
    // stacking another panel.
    if (!screen || screen->getChildByTag(UI_Copy::kPauseTag)) return;
    // Once the battle is over its result is on its way: nothing to pause.
    if (screen->getGameState() == BattleState::kOver) return;
    Tool::playSoundEffect("a_TouchButton");
    // The battle stops; the rest of the scene (the curtain) runs on.
    screen->freezeBattle();
    UI_Fight_Pause* panel = UI_Fight_Pause::createPause();
    if (panel) {
        panel->showPause(isPauseNoAnim);
        screen->addChild(panel, UI_Copy::kPauseZ, UI_Copy::kPauseTag);
    }
    // Applies to one pause only; the next one animates unless the flag is set again.
    isPauseNoAnim = false;
}

void UI_Copy_TopLayer::zhaohuanCallback(engine::Ref*) {
    if (UI_Copy* screen = UI_Copy::getInstance()) screen->addShenXianZhuZhan();
}
