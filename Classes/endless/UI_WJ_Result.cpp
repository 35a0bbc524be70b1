/*
 * Shows how an endless fight ended and leads the player out of it. initBG builds the pieces hidden
 * and initResult fills them for one fight. showBG brings them in, and the end of the panel's move
 * calls winInDH, which starts the timers for the rolling figures and for the reward or the tap
 * hint. touchContinue_TS then opens the way out, and every exit goes through leaveBy to the
 * screen's curtain. The figures roll from the screen's values at the start toward the global ones,
 * and closeResult resets the pieces so the layer can be filled again.
 */
#include "endless/UI_WJ_Result.h"

#include <algorithm>
#include <cstdlib>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ActionTint.h"
#include "engine/ActionTransform.h"
#include "engine/Armature.h"
#include "engine/AutoreleasePool.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Scheduler.h"
#include "engine/MenuItemSprite.h"
#include "engine/Sequence.h"
#include "engine/Spawn.h"
#include "engine/Sprite.h"
#include "log/PlatformLog.h"

#include "data/GameGlobal.h"
#include "data/TextFormat.h"
#include "endless/UI_Loading_WJ.h"
#include "endless/UI_WJ.h"
#include "endless/UI_WJ_TopLayer.h"
#include "tool/AwaitedMovement.h"
#include "tool/Tool.h"

namespace {

const char* kTag = "UI_WJ_Result";
const engine::Color3B kWhite(255, 255, 255);
const engine::Color3B kGreen(0, 255, 0);

// The pressed picture is the normal one's name with "_t" added. Gives null when the menu or either
// picture is missing, so users of the two button fields have to check them.
engine::MenuItemSprite* resultButton(engine::Menu* menu, const char* picture,
                                     const std::function<void(engine::Ref*)>& action) {
    engine::Sprite* normal = Tool::getPNG(picture);
    engine::Sprite* pressed = Tool::getPNG(std::string(picture) + "_t");
    if (!menu || !normal || !pressed) return nullptr;
    engine::MenuItemSprite* item = engine::MenuItemSprite::create(normal, pressed, action);
    item->setName(picture);
    menu->addChild(item);
    return item;
}

// A hidden animation of the language's edition at `at`; null when it is not loaded.
engine::Armature* hiddenArmature(engine::Node* parent, const char* name, const engine::Vec2& at, int z) {
    engine::Armature* a = engine::Armature::create(Tool::getResNameWithLanguage(name));
    if (!a) {
        PLOG_W(kTag, "no animation %s", name);
        return nullptr;
    }
    a->setPosition(at);
    a->setVisible(false);
    parent->addChild(a, z);
    return a;
}

// The anchor is the middle of the left edge, so a figure grows to the right as digits are added
// and its start stays put. The panel must not be null.
engine::Label* panelLabel(engine::Sprite* panel, const engine::Color3B& colour, const engine::Vec2& at) {
    engine::Label* label =
        Tool::getTxtLable("", 24, colour, engine::TextHAlignment::LEFT, engine::TextVAlignment::CENTER);
    if (!label) return nullptr;
    label->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    label->setPosition(at);
    panel->addChild(label);
    return label;
}

void setFigure(engine::Label* label, int value) {
    if (label) label->setString(std::to_string(value));
}

// One step toward the target, never past it (in 64 bits: the step cannot run
// past the int range).
int stepToward(int shown, int target, int step) {
    const long long s = shown;
    // The step is cut off at the target: from 95 toward 100 with step 10, the smaller of 100 and
    // 105 gives 100. When both are equal the second branch returns the target itself.
    return static_cast<int>(shown < target ? std::min<long long>(target, s + step) : std::max<long long>(target, s - step));
}

// One place per step, or the way in kRankRollSteps steps when it is longer.
int rankStepOver(int from, int to) {
    const long long way = std::llabs(static_cast<long long>(to) - from);
    const long long steps = UI_WJ_Result::kRankRollSteps;
    // Division rounded up, and at least 1. A way of 600 places gives 799 / 200 = 3 per step, so
    // 200 steps; 201 places give 2 per step, so 101 steps; 150 places give 1.
    return static_cast<int>(std::max<long long>(1, (way + steps - 1) / steps));
}

} // namespace

UI_WJ_Result* UI_WJ_Result::createCopyResult() {
    return engine::createWith<UI_WJ_Result>([](UI_WJ_Result& r) { return r.initResultLayer() && r.initBG(); });
}

UI_WJ_Result::~UI_WJ_Result() = default;

// A picture or animation that fails to load does not fail the whole layer: its field stays null
// and the later steps pass over it.
bool UI_WJ_Result::initBG() {
    initFrameChildren(0);
    const float w = winSize.width;
    const float h = winSize.height;
    winBanner = hiddenArmature(this, "JieSuan_ShengLi_2", engine::Vec2(w / 2, h / 2 + 75), 0);
    if (winBanner) {
        winBanner->setScaleY(0.6f);
        winBanner->getAnimation()->setMovementEventCallFunc(
            [this](engine::Armature* a, engine::MovementEventType e, const std::string& m) {
                winInDH_GuangZhuanDong(a, e, m);
            });
    }
    title = Tool::getPNG("wj_r_tzcg");
    if (title) {
        title->setPosition(engine::Vec2(w / 2, h - 100));
        title->setOpacity(0);
        title->setVisible(false);
        addChild(title, 1);
    }
    loseBack = hiddenArmature(this, "ZhanDouShiBai_1", engine::Vec2(w / 2, h / 2 + 50), 1);
    loseFront = hiddenArmature(this, "ZhanDouShiBai", engine::Vec2(w / 2, h / 2 + 50), 2);
    initDataPanel();
    backButton = resultButton(menu, "wj_menu_r_bctc", [this](engine::Ref* b) { backToWJ(b); });
    nextButton = resultButton(menu, "wj_menu_r_jxzd", [this](engine::Ref* b) { nextToWJ(b); });
    placeButtonsOut();
    return true;
}

void UI_WJ_Result::initDataPanel() {
    dataPanel = Tool::getPNG("wj_menu_r_data_bg");
    if (!dataPanel) return;
    // Lets the labels fade together with the panel; otherwise they would stand at full strength
    // while showBG fades it in.
    dataPanel->setCascadeOpacityEnabled(true);
    addChild(dataPanel, 2);
    const engine::Size s = dataPanel->getContentSize();
    fightScoreLabel = panelLabel(dataPanel, kWhite, engine::Vec2(s.width / 2 - 110, s.height / 2 + 24));
    ratingLabel = panelLabel(dataPanel, kGreen, engine::Vec2(s.width / 2 + 135, s.height / 2 + 24));
    runScoreLabel = panelLabel(dataPanel, kWhite, engine::Vec2(s.width / 2 - 110, s.height / 2 - 26));
    rankLabel = panelLabel(dataPanel, kWhite, engine::Vec2(s.width / 2 + 135, s.height / 2 - 26));
    placePanelOut();
}

// Below the screen, hidden.
void UI_WJ_Result::placePanelOut() {
    if (!dataPanel) return;
    // Also drops a move still under way, whose last action would otherwise call winInDH and start
    // the timers on a closed result.
    dataPanel->stopAllActions();
    dataPanel->setPosition(engine::Vec2(winSize.width / 2, -dataPanel->getContentSize().height / 2));
    dataPanel->setVisible(false);
}

// Both off the screen's sides, hidden and disabled.
void UI_WJ_Result::placeButtonsOut() {
    if (backButton) {
        const engine::Size s = backButton->getContentSize();
        backButton->stopAllActions();
        // Half a width beyond the edge: a button 200 wide has its centre at -100, so its right
        // side just touches the screen's left border. touchContinue_TS later changes only x, so
        // the height set here is the final one.
        backButton->setPosition(engine::Vec2(-s.width / 2, s.height / 2 + 90));
        backButton->setVisible(false);
        backButton->setEnabled(false);
    }
    if (nextButton) {
        const engine::Size s = nextButton->getContentSize();
        nextButton->stopAllActions();
        nextButton->setPosition(engine::Vec2(winSize.width + s.width / 2, s.height / 2 + 90));
        nextButton->setVisible(false);
        nextButton->setEnabled(false);
    }
}

void UI_WJ_Result::initResult(bool win, int fightRating, const EndlessResultRules::Reward& given) {
    rating = fightRating;
    UI_WJ* screen = UI_WJ::getInstance();
    offerShown = false;
    rollStep = 1;
    rankStep = 0;
    // Without the screen the roll starts at the current values, so the figures simply stand still.
    shownScore = screen ? screen->startFen : userWuJinInfo.p_fen;
    shownRank = screen ? screen->startPm : wjPageInfo.rank;
    lastReward = given;
    const int fen = screen && screen->topLayer ? screen->topLayer->fen : 0;
    setFigure(fightScoreLabel, fen);
    // The bonus is kept as a share and shown in whole percent, so 0.5 reads as +50%.
    if (ratingLabel)
        ratingLabel->setString(TextFormat::format(
            "%s(+%i%%)", {UI_WJ::getPJStr(rating), static_cast<int>(UI_WJ::getPJFen(rating) * 100)}));
    setFigure(runScoreLabel, shownScore);
    setFigure(rankLabel, shownRank);
    // Comes last, since the figures and roll counters have to be set before the frame begins to
    // show the result.
    enterResult(win);
}

void UI_WJ_Result::showBG(engine::Node*) {
    const float w = winSize.width;
    if (isWin) {
        if (winBanner) {
            winBanner->setVisible(true);
            AwaitedMovement::play(winBanner, "JieSuan_ShengLi_2_b", kTag);
        }
        if (title) {
            title->setVisible(true);
            // The move is relative, 40 down from the place initBG gave. closeResult must put the
            // title back, or it would sink further with each win.
            title->runAction(engine::Sequence::create(
                {engine::DelayTime::create(kPanelDelay),
                 engine::Spawn::create({engine::MoveBy::create(kPanelIn, engine::Vec2(0, -40)),
                                        engine::FadeIn::create(kPanelIn)})}));
        }
    } else {
        for (auto [arm, movement] : {std::make_pair(loseBack, "ZhanDouShiBai_1"), std::make_pair(loseFront, "ZhanDouShiBai")}) {
            if (!arm) continue;
            arm->setVisible(true);
            arm->getAnimation()->play(movement);
        }
    }
    const float panelY = isWin ? 250.0f : 180.0f;
    if (!dataPanel) {
        // The timers start from the panel's last action, so without a panel they are started
        // directly; otherwise neither buttons nor tap hint would come.
        winInDH(nullptr);
        return;
    }
    dataPanel->setVisible(true);
    dataPanel->setOpacity(0);
    dataPanel->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kPanelDelay),
         engine::Spawn::create({engine::MoveTo::create(kPanelIn, engine::Vec2(w / 2, panelY)),
                                engine::FadeIn::create(kPanelIn)}),
         engine::CallFuncN::create([this](engine::Node* n) { winInDH(n); })}));
}

void UI_WJ_Result::winInDH_GuangZhuanDong(engine::Armature* armature, engine::MovementEventType event,
                                          const std::string&) {
    // The movement's name is not checked: whichever one completes, the banner goes on with the
    // "_e" movement.
    if (event != engine::MovementEventType::COMPLETE || !armature) return;
    armature->getAnimation()->play("JieSuan_ShengLi_2_e");
}

void UI_WJ_Result::winInDH(engine::Node*) {
    // Ticks on after the figures have arrived, until closeResult removes it by this key. Counted
    // from showBG, the panel is in after 0.7 s and the roll starts at 1.2 s, together with the
    // reward or the tap hint; a win's buttons follow at 2.7 s.
    schedule([this](float dt) { dataThread(dt); }, kRollInterval, engine::Scheduler::REPEAT_FOREVER, kWaitAfterPanel,
             "dataThread");
    if (isWin)
        scheduleOnce([this](float dt) { boxPushGoods(dt); }, kWaitAfterPanel, "boxPushGoods");
    else
        scheduleOnce([this](float dt) { touchContinue_TS(dt); }, kWaitAfterPanel, "touchContinue_TS");
}

// The run's score rolls with a growing step; the rank follows once it has arrived.
void UI_WJ_Result::dataThread(float) {
    // Read anew on each tick, so a value that changes during the roll is still reached.
    const int target = userWuJinInfo.p_fen;
    if (shownScore != target) {
        // The step grows by one per tick: from 100 to 110 the label shows 101, 103, 106, 110. A
        // gap of 10000 takes 141 ticks, about 3.5 s.
        shownScore = stepToward(shownScore, target, rollStep);
        rollStep += 1;
    }
    if (shownScore == target && shownRank != wjPageInfo.rank) {
        // Fixed once when the rank starts to move. Worked out again on each tick it would shrink
        // with the remaining way, and the roll would take more than kRankRollSteps steps.
        if (rankStep == 0) rankStep = rankStepOver(shownRank, wjPageInfo.rank);
        shownRank = stepToward(shownRank, wjPageInfo.rank, rankStep);
    }
    setFigure(runScoreLabel, shownScore);
    setFigure(rankLabel, shownRank);
}

// The reward the win gave (written with the fight's result), flown in.
void UI_WJ_Result::boxPushGoods(float) {
    flyInIcon(rewardIcon(lastReward), engine::Vec2(winSize.width / 2, winSize.height / 2 + 68));
    scheduleOnce([this](float dt) { touchContinue_TS(dt); }, kWaitAfterReward, "touchContinue_TS");
}

engine::Sprite* UI_WJ_Result::rewardIcon(const EndlessResultRules::Reward& reward) {
    if (reward.kind == EndlessResultRules::kItem) {
        const auto it = npcGoodsInfoMap.find(reward.value);
        // For an item the value is a key into the goods table, not an amount; an unknown key gives
        // no icon. For the other kinds it is the amount, and whatever is not premium is drawn as
        // coins.
        return it != npcGoodsInfoMap.end() ? Tool::getGoodsBBSprite(it->second.pid, it->second.pz) : nullptr;
    }
    const bool premium = reward.kind == EndlessResultRules::kPremium;
    engine::Sprite* icon = Tool::getPNG(premium ? "gItem_tb_gold" : "gItem_tb_money");
    if (icon && reward.value > 0) addAmountLabel(icon, reward.value);
    return icon;
}

void UI_WJ_Result::touchContinue_TS(float) {
    if (!isWin) {
        startTapHint();
        return;
    }
    // Shown and enabled before they slide, so a tap already counts while they move.
    for (engine::MenuItemSprite* item : {backButton, nextButton}) {
        if (!item) continue;
        item->setVisible(true);
        item->setEnabled(true);
    }
    if (backButton)
        backButton->runAction(engine::MoveTo::create(kButtonsIn, engine::Vec2(winSize.width / 2 - 260, backButton->getPositionY())));
    if (nextButton)
        nextButton->runAction(engine::MoveTo::create(kButtonsIn, engine::Vec2(winSize.width / 2 + 260, nextButton->getPositionY())));
}

void UI_WJ_Result::leaveBy(int mode) {
    Tool::stopBackGroundMusic();
    UI_WJ* screen = UI_WJ::getInstance();
    if (!screen) return;
    // The screen's main timer is stopped before the curtain is started.
    screen->unschedule("mainThread");
    if (screen->loadingLayer) screen->loadingLayer->loading(mode);
}

void UI_WJ_Result::backToWJ(engine::Ref*) { leaveBy(2); }

// Only a won fight has a next one; after a loss this leads to the ready screen as well.
void UI_WJ_Result::nextToWJ(engine::Ref*) { leaveBy(isWin ? 3 : 2); }

void UI_WJ_Result::leaveResult() { leaveBy(2); }

void UI_WJ_Result::closeResult() {
    // The timers go first: a waiting touchContinue_TS would otherwise bring the buttons back in
    // after the reset below.
    unschedule("dataThread");
    unschedule("boxPushGoods");
    unschedule("touchContinue_TS");
    for (engine::Armature* arm : {loseBack, loseFront, winBanner}) {
        if (arm) arm->setVisible(false);
    }
    if (title) {
        title->stopAllActions();
        title->setPosition(engine::Vec2(winSize.width / 2, winSize.height - 100));
        title->setOpacity(0);
        title->setVisible(false);
    }
    placePanelOut();
    placeButtonsOut();
    closeFrame();
}
