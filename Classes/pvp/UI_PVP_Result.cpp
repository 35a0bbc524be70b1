/*
 * Shows the outcome of a PVP fight on one layer that can be used again for the next fight. initBG
 * builds the parts hidden, initResult stores a fight's data and hands over to the frame, and
 * showBG starts the animations. After a win the hero's cheer leads to a timer that flies in one
 * reward per tick; a loss skips this. Both paths end in touchContinue_TS. The rewards and
 * pushedCount carry the progress between ticks, and closeResult puts everything back to the hidden
 * state.
 */
#include "pvp/UI_PVP_Result.h"

#include <algorithm>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ActionTransform.h"
#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "log/PlatformLog.h"

#include "data/GameGlobal.h"
#include "data/TextFormat.h"
#include "pvp/UI_Loading_PVP.h"
#include "pvp/UI_PVP.h"
#include "scene/SceneIds.h"
#include "scene/ScenePictures.h"
#include "scene/Scene_Loading.h"
#include "tool/AwaitedMovement.h"
#include "tool/Tool.h"
#include "tool/TouchListeners.h"

namespace {

constexpr const char* kTag = "UI_PVP_Result";
const char* const kHeroCheer = "JieSuan_RenWu_b_1";
const char* const kHeroRest = "JieSuan_RenWu_e_1";

// Wraps the random draw as a plain function, so it can be handed to PvpResultRules as its source
// of chance.
int toolDraw(int n) { return Tool::random(n); }

} // namespace

UI_PVP_Result* UI_PVP_Result::createCopyResult() {
    return engine::createWith<UI_PVP_Result>([](UI_PVP_Result& r) {
        // A false here makes the creation fail. The frame has to be set up before initBG, which
        // lays its parts out by winSize and adds buttons to menu.
        if (!r.initResultLayer()) return false;
        r.pushedCount = 0;
        r.initBG();
        return true;
    });
}

void UI_PVP_Result::initBG() {
    initFrameChildren(kBurstZ);
    const float W = winSize.width, H = winSize.height;
    heroArm = engine::Armature::create("JieSuan_RenWu");
    // The armatures may be missing, so each is checked here and wherever it is used later. Without
    // the hero, showBG goes straight on to the rewards.
    if (heroArm) {
        heroArm->setPosition(engine::Vec2(W / 2, H / 2));
        heroArm->setVisible(false);
        heroArm->getAnimation()->setMovementEventCallFunc(
            [this](engine::Armature* a, engine::MovementEventType e, const std::string& m) { winRoleArmCheck(a, e, m); });
        addChild(heroArm, 2);
    }
    winBanner = engine::Armature::create(Tool::getResNameWithLanguage("P_F_Win"));
    if (winBanner) {
        winBanner->setPosition(engine::Vec2(W / 2, H / 2 + 138));
        winBanner->setVisible(false);
        addChild(winBanner, 2);
        // The label is a child of the banner, so it hides and scales with it, and it exists only
        // when the banner does.
        rankGainLabel = Tool::getTxtLable("", 30, engine::Color3B(255, 255, 255), engine::TextHAlignment::LEFT,
                                          engine::TextVAlignment::CENTER);
        rankGainLabel->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
        rankGainLabel->setPosition(engine::Vec2(40, -88));
        winBanner->addChild(rankGainLabel, 12);
    }
    loseBanner = engine::Armature::create(Tool::getResNameWithLanguage("P_F_Lose"));
    if (loseBanner) {
        loseBanner->setPosition(engine::Vec2(W / 2, H / 2 - 50));
        loseBanner->getAnimation()->setMovementEventCallFunc(
            [this](engine::Armature* a, engine::MovementEventType e, const std::string& m) { loseRoleArmCheck(a, e, m); });
        loseBanner->setVisible(false);
        addChild(loseBanner, 2);
    }
    // The normal picture is fully transparent: it gives the button its size, while strengthenArm
    // on top supplies what is seen.
    engine::Sprite* clear = ScenePictures::frame("menu_fo_bq.png");
    clear->setOpacity(0);
    strengthenButton = engine::MenuItemSprite::create(clear, ScenePictures::frame("menu_fo_bq_t.png"),
                                                      [this](engine::Ref* b) { goHBScene(b); });
    strengthenButton->setName("menu_fo_bq");
    menu->addChild(strengthenButton);
    strengthenArm = engine::Armature::create(Tool::getResNameWithLanguage("ZengQiang"));
    if (strengthenArm) {
        const engine::Size s = strengthenButton->getContentSize();
        strengthenArm->setPosition(engine::Vec2(s.width / 2, s.height / 2));
        strengthenButton->addChild(strengthenArm, 1);
    }
    continueButton = ScenePictures::button("menu_fo_jx", "menu_fo_jx_t", [this](engine::Ref* b) { resertGame(b); });
    menu->addChild(continueButton);
    resetButtons();
}

// Parks both buttons just outside the lower corners. A button 100 wide gets its centre at -50 on
// the left or at the window's width plus 50 on the right. Running actions are stopped first, as an
// unfinished slide would otherwise pull the button back in.
void UI_PVP_Result::resetButtons() {
    const engine::Size s = strengthenButton->getContentSize();
    strengthenButton->stopAllActions();
    strengthenButton->setPosition(engine::Vec2(-s.width / 2, s.height / 2));
    const engine::Size c = continueButton->getContentSize();
    continueButton->stopAllActions();
    continueButton->setPosition(engine::Vec2(winSize.width + c.width / 2, c.height / 2));
    for (engine::MenuItemSprite* b : {strengthenButton, continueButton}) {
        b->setVisible(false);
        b->setEnabled(false);
    }
}

// ---- entry

void UI_PVP_Result::initResult(bool win, int rankGain, int index, const std::vector<PvpResultRules::Reward>& given) {
    // The slot, the counter and the rewards are set before enterResult, because the reward timer
    // that follows reads them.
    opponentIndex = index;
    pushedCount = 0;
    rewards = win ? given : std::vector<PvpResultRules::Reward>();
    enterResult(win);
    if (!win) return;
    // A gain of 12 shows "12"; a gain of -4 is raised to 0.
    if (rankGainLabel) rankGainLabel->setString(TextFormat::format("%i", {std::max(0, rankGain)}));
}

// The tier is read from the live PVP screen at each call, so it is not fixed for the life of this
// layer.
int UI_PVP_Result::tier() {
    UI_PVP* screen = UI_PVP::getInstance();
    return screen ? screen->proLvlCap : 1;
}

// Each call makes a new draw, so two calls with the same kind can give different results. Only the
// item kind needs the goods table.
int UI_PVP_Result::getBonus(int kind) {
    if (kind == PvpResultRules::kItem) return PvpResultRules::itemBonus(tier(), opponentIndex, npcGoodsInfoMap, toolDraw);
    return PvpResultRules::amount(kind, tier(), opponentIndex, toolDraw);
}

// ---- animations

// The banner shown is named "pvp_result" while it stands (for scripts).
void UI_PVP_Result::showBG(engine::Node*) {
    if (!isWin) {
        if (loseBanner) {
            loseBanner->setName("pvp_result");
            loseBanner->setVisible(true);
            loseBanner->getAnimation()->playWithIndex(0);
        }
        // A loss has no rewards to wait for, so the buttons and the tap hint follow after a fixed
        // second.
        scheduleOnce([this](float dt) { touchContinue_TS(dt); }, 1.0f, "touchContinue_TS");
        return;
    }
    if (winBanner) {
        winBanner->setName("pvp_result");
        winBanner->setVisible(true);
        // The banner waits 0.4 s at scale 0, grows to 1.15 in 0.15 s and settles at 1 in 0.08 s,
        // 0.63 s in all. The scale must be set back to 0 because an earlier win left it at 1.
        winBanner->setScale(0.0f);
        winBanner->runAction(engine::Sequence::create({engine::DelayTime::create(0.4f), engine::ScaleTo::create(0.15f, 1.15f),
                                                       engine::ScaleTo::create(0.08f, 1.0f)}));
        winBanner->getAnimation()->playWithIndex(0);
    }
    if (heroArm) heroArm->setVisible(true);
    // When the cheer cannot be played, no COMPLETE event will come for it, so the next step is
    // called directly.
    if (!AwaitedMovement::play(heroArm, kHeroCheer, kTag)) heroCheered();
}

void UI_PVP_Result::winRoleArmCheck(engine::Armature*, engine::MovementEventType event, const std::string& movement) {
    // The resting movement reports to this callback too; the test on the name keeps its events
    // from starting the rewards again.
    if (event == engine::MovementEventType::COMPLETE && movement == kHeroCheer) heroCheered();
}

void UI_PVP_Result::heroCheered() {
    if (heroArm) heroArm->getAnimation()->play(kHeroRest);
    // Dropping a timer of the same key first means that one reward timer at most is running, with
    // a fresh interval.
    unschedule("boxPushGoods");
    schedule([this](float dt) { boxPushGoods(dt); }, kRewardStep, "boxPushGoods");
}

void UI_PVP_Result::loseRoleArmCheck(engine::Armature* armature, engine::MovementEventType event,
                                     const std::string& movement) {
    // Once movement "b" is over, the banner goes on to its second movement, index 1.
    if (event == engine::MovementEventType::COMPLETE && movement == "b" && armature)
        armature->getAnimation()->playWithIndex(1);
}

void UI_PVP_Result::boxPushGoods(float) {
    // With three rewards, three ticks fly them in with pushedCount at 0, 1 and 2. The fourth finds
    // 3 >= 3, stops the timer and schedules the ending one step later. An empty list ends on the
    // first tick.
    if (pushedCount >= static_cast<int>(rewards.size())) {
        unschedule("boxPushGoods");
        scheduleOnce([this](float dt) { touchContinue_TS(dt); }, kRewardStep, "touchContinue_TS");
        return;
    }
    // flyInReward uses pushedCount for the icon's place, so the counter goes up only afterwards.
    flyInReward(rewards[static_cast<size_t>(pushedCount)]);
    ++pushedCount;
}

void UI_PVP_Result::flyInReward(const PvpResultRules::Reward& reward) {
    engine::Sprite* icon = nullptr;
    switch (reward.kind) {
    case PvpResultRules::kItem: {
        auto item = npcGoodsInfoMap.find(reward.value);
        // An id that is not in the table leaves icon null; the reward still takes up its place in
        // the row, as boxPushGoods counts it all the same.
        if (item != npcGoodsInfoMap.end())
            icon = Tool::getGoodsSprite(TextFormat::format("gItem_tb_%i.png", {item->second.pid}), reward.level);
        break;
    }
    case PvpResultRules::kStamina: icon = Tool::getPNG("gItem_tb_tlz"); break;
    case PvpResultRules::kPremium: icon = Tool::getPNG("gItem_tb_gold"); break;
    // Coins have no case of their own, so any kind not named above gets the coin picture.
    default: icon = Tool::getPNG("gItem_tb_money"); break;
    }
    // For an item, value is an id and not an amount, so it gets no number.
    if (reward.kind != PvpResultRules::kItem && reward.value > 0) addAmountLabel(icon, reward.value);
    // The places lie 117 apart: 115 left of the centre, then 2 and 119 right of it.
    flyInIcon(icon, engine::Vec2(winSize.width / 2 - 115 + pushedCount * 117.0f, winSize.height / 2 + 136));
}

void UI_PVP_Result::touchContinue_TS(float) {
    // Only a loss brings in the buttons; after a win the tap hint is all that appears.
    if (!isWin) {
        strengthenButton->setVisible(true);
        strengthenButton->setEnabled(true);
        const engine::Size s = strengthenButton->getContentSize();
        // The slide ends with the button 5 units from the corner: one of 100 by 40 comes to rest
        // with its centre at (55, 25).
        strengthenButton->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.1f),
             engine::MoveTo::create(0.2f, engine::Vec2(s.width / 2 + 5, s.height / 2 + 5))}));
        if (strengthenArm) strengthenArm->getAnimation()->playWithIndex(0);
        continueButton->setVisible(true);
        continueButton->setEnabled(true);
        const engine::Size c = continueButton->getContentSize();
        continueButton->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.1f),
             engine::MoveTo::create(0.2f, engine::Vec2(winSize.width - c.width / 2 - 5, c.height / 2 + 5))}));
    }
    startTapHint();
}

// ---- leaving

void UI_PVP_Result::leaveResult() {
    UI_PVP* screen = UI_PVP::getInstance();
    // Without a PVP screen or its curtain the call does nothing.
    if (screen && screen->loadingLayer) screen->loadingLayer->loading(3);
}

void UI_PVP_Result::resertGame(engine::Ref*) {
    // The listener goes first, so a further tap on the layer cannot ask to leave again while the
    // curtain is at work.
    TouchListeners::remove(touchListener);
    leaveResult();
}

void UI_PVP_Result::goHBScene(engine::Ref*) {
    Tool::stopBackGroundMusic();
    engine::Director::getInstance()->replaceScene(Scene_Loading::scene(SceneId::kPartnerHall, 0, 1));
}

void UI_PVP_Result::closeResult() {
    pushedCount = 0;
    rewards.clear();
    // Both timers are cancelled by key; a late tick would otherwise fly in icons or bring the
    // buttons onto a closed result.
    unschedule("boxPushGoods");
    unschedule("touchContinue_TS");
    for (engine::Armature* arm : {heroArm, winBanner, loseBanner}) {
        if (!arm) continue;
        arm->setVisible(false);
        // The name is cleared so that a search for "pvp_result" does not find the banner of an
        // earlier fight.
        arm->setName("");
    }
    resetButtons();
    closeFrame();
}
