// The result screen: what initResult granted brought out by timers and
// movement ends. Every wait on a movement goes on when the movement is
// missing (at once) or loops (at its first loop), and a timer puts the
// prompt up at the latest when the timeline would.
#include "copy/UI_Copy_Result.h"

#include <algorithm>
#include <cstdio>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ActionTint.h"
#include "engine/ActionTransform.h"
#include "engine/Armature.h"
#include "engine/ArmatureData.h"
#include "engine/ArmatureDataManager.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "log/PlatformLog.h"
#include "engine/Repeat.h"
#include "engine/Scheduler.h"
#include "engine/Sequence.h"
#include "engine/Spawn.h"
#include "engine/Sprite.h"

#include "copy/ResultRules.h"
#include "data/GameGlobal.h"
#include "net/ToolBridge.h"
#include "tool/Tool.h"

namespace {

const char* const kTag = "UI_Copy_Result";
const engine::Color3B kWhite(255, 255, 255);

// An awaited movement's end: its completion, or the first loop of one that loops.
bool ended(engine::Armature* arm, engine::MovementEventType event) {
    if (event == engine::MovementEventType::COMPLETE) return true;
    if (event != engine::MovementEventType::LOOP_COMPLETE) return false;
    PLOG_W(kTag, "an awaited result movement loops; taken as ended");
    // Stops the loop so that its next round does not report another end.
    if (arm) arm->getAnimation()->stop();
    return true;
}

// Plays the movement; false when the animation or the movement is missing.
bool playAwaited(engine::Armature* arm, const std::string& movement, int blend = -1) {
    if (!arm) return false;
    arm->getAnimation()->play(movement, blend);
    // The current movement id shows whether play took hold. A caller that gets false must go on by
    // itself, since no end event for this movement will come.
    if (arm->getAnimation()->getCurrentMovementID() == movement) return true;
    PLOG_W(kTag, "awaited movement %s is missing; the result goes on", movement.c_str());
    return false;
}

// False when the animation is missing or has no movements, so callers can go on or hide it instead
// of waiting for an event.
bool playFirst(engine::Armature* arm) {
    if (!arm || arm->getAnimation()->getMovementCount() == 0) return false;
    arm->getAnimation()->playWithIndex(0);
    return true;
}

// Seconds the flow waits on a movement: 0 when missing, one loop when it loops.
float waitOf(const std::string& animation, const std::string& movement) {
    auto data = engine::ArmatureDataManager::getInstance()->getArmatureData(animation);
    const engine::MovementData* m = data ? data->findMovement(movement) : nullptr;
    // A missing animation or movement counts as 0 seconds, in step with the flow, which does not
    // wait for one either.
    return m ? m->duration : 0.0f;
}

engine::MenuItemSprite* makeButton(const std::string& picture, const std::function<void(engine::Ref*)>& action) {
    engine::Sprite* normal = Tool::getPNG(picture);
    engine::Sprite* pressed = Tool::getPNG(picture + "_t");
    // Both pictures are needed, for example "menu_fo_bq" and "menu_fo_bq_t". If one is missing
    // there is no button, and the member that would hold it stays null.
    if (!normal || !pressed) return nullptr;
    engine::MenuItemSprite* item = engine::MenuItemSprite::create(normal, pressed, action);
    item->setName(picture);
    // Hidden and disabled until touchContinue_TS slides the button in after a defeat; a win never
    // enables it.
    item->setVisible(false);
    item->setEnabled(false);
    return item;
}

} // namespace

// Returns null when the animation cannot be created. The parent holds the new node and the members
// are plain pointers, so users test them for null first.
engine::Armature* UI_Copy_Result::addArmature(const std::string& name, engine::Node* parent, int z) {
    engine::Armature* a = engine::Armature::create(name);
    if (!a) return nullptr;
    a->setVisible(false);
    a->setName(name);
    parent->addChild(a, z);
    return a;
}

// Builds the whole display ahead of time, for a win as well as a defeat, and starts nothing. Each
// piece is optional: one that cannot be made leaves its pointer null, and the steps that use it
// later go around it.
void UI_Copy_Result::initBG() {
    const float w = winSize.width;
    const float h = winSize.height;
    isLiBaoShow = false;
    djjxLabel = Tool::getTxtLable(Tool::getString("STR_DJJX"), 30, kWhite, engine::TextHAlignment::CENTER,
                                  engine::TextVAlignment::CENTER);
    if (djjxLabel) {
        djjxLabel->setPosition(engine::Vec2(w / 2, h * 0.1f));
        djjxLabel->setVisible(false);
        // Starts transparent because the prompt's endless blinking begins with a fade-in.
        djjxLabel->setOpacity(0);
        djjxLabel->setName("result_continue");
        addChild(djjxLabel, 10);
    }
    notSavedLabel = Tool::getTxtLable(Tool::getString("STR_TS_RESULT_SAVE_FAILED"), 26, kWhite,
                                      engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    if (notSavedLabel) {
        // Wraps the message at 80 percent of the screen width, which keeps a long translation on
        // the screen.
        notSavedLabel->setMaxLineWidth(w * 0.8f);
        notSavedLabel->setPosition(engine::Vec2(w / 2, h * 0.2f));
        notSavedLabel->setVisible(false);
        notSavedLabel->setName("result_not_saved");
        addChild(notSavedLabel, 10);
    }
    if ((shengLiArm = addArmature("JieSuan_ShengLi_1", this, 2))) shengLiArm->setPosition(engine::Vec2(w / 2, h / 2));
    if ((guangArm = addArmature("JieSuan_ShengLi_2", this, 0))) {
        guangArm->setScaleY(0.6f);
        guangArm->setPosition(engine::Vec2(w / 2, h / 2 + 30));
        guangArm->getAnimation()->setMovementEventCallFunc(
            [this](engine::Armature* a, engine::MovementEventType e, const std::string& n) {
                winInDH_GuangZhuanDong(a, e, n);
            });
    }
    if ((roleArm = addArmature("JieSuan_RenWu", this, 2))) {
        roleArm->setPosition(engine::Vec2(w / 2, h / 2));
        // This callback carries the flow forward: when the cheer ends, winRoleArmCheck opens the
        // box.
        roleArm->getAnimation()->setMovementEventCallFunc(
            [this](engine::Armature* a, engine::MovementEventType e, const std::string& n) { winRoleArmCheck(a, e, n); });
    }
    if ((overBg = Tool::getPNG("f_over_bg"))) {
        overBg->setPosition(engine::Vec2(w / 2, h / 2 + 75));
        overBg->setOpacity(0);
        overBg->setVisible(false);
        addChild(overBg, 1);
        const engine::Size panel = overBg->getContentSize();
        // The order is centre, left, right, so a single star stands in the middle. On a panel 600
        // wide the slots are at 300, 162 and 438.
        const float slotX[3] = {panel.width / 2, panel.width / 2 - 138, panel.width / 2 + 138};
        for (int k = 0; k < 3; ++k) {
            const engine::Vec2 at(slotX[k], panel.height / 2 + 38);
            if ((xingBg[k] = Tool::getPNG("f_xing_bg"))) {
                xingBg[k]->setPosition(at);
                xingBg[k]->setOpacity(0);
                xingBg[k]->setVisible(false);
                overBg->addChild(xingBg[k], 1);
            }
            // The star sits exactly on its empty slot, at a higher z, and covers it when it plays.
            if ((xingArm[k] = addArmature("JXingXing", overBg, 3))) xingArm[k]->setPosition(at);
        }
    }
    if ((shiBaiBgArm = addArmature("ZhanDouShiBai_1", this, 1))) shiBaiBgArm->setPosition(engine::Vec2(w / 2, h / 2));
    if ((shiBaiArm = addArmature("ZhanDouShiBai", this, 2))) shiBaiArm->setPosition(engine::Vec2(w / 2, h / 2));
    if ((boxArm = addArmature("F_R_Baoxiang", this, 0))) {
        boxArm->setPosition(engine::Vec2(w / 2, h / 2));
        // The end of the box's opening movement starts the rewards through boxArmCheck.
        boxArm->getAnimation()->setMovementEventCallFunc(
            [this](engine::Armature* a, engine::MovementEventType e, const std::string& n) { boxArmCheck(a, e, n); });
    }
    if ((goodsXingArm = addArmature("F_R_G_Xing", this, 0))) {
        goodsXingArm->setPosition(engine::Vec2(w / 2, h / 2));
        goodsXingArm->getAnimation()->setMovementEventCallFunc(
            [this](engine::Armature* a, engine::MovementEventType e, const std::string& n) { pushGoodsArmCheck(a, e, n); });
    }
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(engine::Vec2(0.0f, 0.0f));
    addChild(menu, 1);
    if ((hbItem = makeButton("menu_fo_bq", [this](engine::Ref* s) { goHBScene(s); }))) {
        // The normal picture is made transparent and zengQiangArm is laid over it; the picture
        // still gives the button its size.
        if (hbItem->getNormalImage()) hbItem->getNormalImage()->setOpacity(0);
        const engine::Size size = hbItem->getContentSize();
        // Parked just outside the left edge: a button 200 wide has its centre at -100 and its
        // right side at 0. The replay button waits the same way beyond the right edge.
        hbItem->setPosition(engine::Vec2(-size.width / 2, size.height / 2));
        menu->addChild(hbItem);
        if ((zengQiangArm = engine::Armature::create("ZengQiang"))) {
            zengQiangArm->setPosition(engine::Vec2(size.width / 2, size.height / 2));
            hbItem->addChild(zengQiangArm, 1);
        }
    }
    if ((resertItem = makeButton("menu_fo_jx", [this](engine::Ref* s) { resertGame(s); }))) {
        const engine::Size size = resertItem->getContentSize();
        resertItem->setPosition(engine::Vec2(w + size.width / 2, size.height / 2));
        menu->addChild(resertItem);
    }
}

// The milestone event: once, by the result that made the ninth stage record.
void UI_Copy_Result::sendMilestone() {
    if (!milestoneDue) return;
    // Cleared before the event goes out, so another showBG would send nothing.
    milestoneDue = false;
    Tool::recordAdjustEvent(gamePackageVersion == 0 ? "k2mzq4" : "w7pxn3");
}

// Called at the end of the fade started by initResult. A win goes on through the panel's rise to
// winInDH and the star and box steps; a defeat plays its two animations and gets the prompt after
// one second.
void UI_Copy_Result::showBG(engine::Node*) {
    if (saveFailed_ && notSavedLabel) notSavedLabel->setVisible(true);
    if (isWin) {
        if (shengLiArm) {
            shengLiArm->setVisible(true);
            shengLiArm->getAnimation()->play("JieSuan_ShengLi_1", 10);
        }
        if (guangArm) {
            guangArm->setVisible(true);
            guangArm->getAnimation()->play("JieSuan_ShengLi_2_b");
        }
        if (roleArm) {
            roleArm->setVisible(true);
            roleArm->getAnimation()->play("JieSuan_RenWu_b_1");
        }
        if (overBg) {
            overBg->setVisible(true);
            const int maxStar = ckMaxStar_;
            for (int k = 0; k < maxStar; ++k) {
                // Anything above three stars lands on the last slot instead of running past the
                // array. With a maximum of 2, only the centre and left slots appear.
                engine::Sprite* slot = xingBg[std::min(k, 2)];
                if (!slot) continue;
                slot->setVisible(true);
                slot->runAction(engine::Sequence::create({engine::DelayTime::create(0.4f), engine::FadeIn::create(0.6f)}));
            }
            const engine::Vec2 to = overBg->getPosition() + engine::Vec2(0.0f, 48.0f);
            // The rise ends after 0.4 + 0.6 = 1 second. That second is the starting value in
            // promptDeadline, so the two have to change together.
            overBg->runAction(engine::Sequence::create(
                {engine::DelayTime::create(0.4f),
                 engine::Spawn::create({engine::MoveTo::create(0.6f, to), engine::FadeIn::create(0.6f)}),
                 engine::CallFuncN::create([this](engine::Node* n) { winInDH(n); })}));
        } else {
            // Without the panel no action can call winInDH, so a timer does it after the same
            // second and the later timing still fits.
            scheduleOnce([this](float) { winInDH(nullptr); }, 1.0f, "winInDH");
        }
        // A second road to the prompt, should a step on the normal one never report its end.
        // touchContinue_TS cancels it when the normal road arrives first.
        scheduleOnce([this](float d) { touchContinue_TS(d); }, promptDeadline(), "resultPromptFallback");
    } else {
        if (shiBaiBgArm) {
            shiBaiBgArm->setVisible(true);
            shiBaiBgArm->getAnimation()->play("ZhanDouShiBai_1");
        }
        if (shiBaiArm) {
            shiBaiArm->setVisible(true);
            shiBaiArm->getAnimation()->play("ZhanDouShiBai");
        }
        scheduleOnce([this](float d) { touchContinue_TS(d); }, 1.0f, "touchContinue_TS");
    }
    sendMilestone();
}

// From showBG: the panel's rise, the star ticks, the cheer, the box's "b",
// one tick per reward and the last one, then the prompt; a little later,
// so that the normal path puts the prompt up itself.
float UI_Copy_Result::promptDeadline() const {
    // For 3 stars: 1.0 for the rise, 0.5 + 0.9 for the star ticks, 1.6 for four reward ticks and
    // 0.5 at the end make 4.5 seconds, plus the lengths of the two movements. Without stars it is
    // 1.5 seconds, just after the normal prompt at 1.4.
    float t = 1.0f;
    if (starNum > 0) {
        t += 0.5f + kStarTick * starNum;
        t += waitOf("JieSuan_RenWu", "JieSuan_RenWu_b_2") + waitOf("F_R_Baoxiang", "b");
        // The extra tick is the one on which boxPushGoods finds nothing left and ends the timer.
        t += kBoxTick * (starNum + 1);
    }
    // The 0.4 matches the delay before the normal prompt; the 0.1 is the margin that lets the
    // normal path win.
    return t + 0.4f + 0.1f;
}

void UI_Copy_Result::winInDH(engine::Node*) {
    // Without stars there is no box either, so the flow skips straight to the prompt.
    if (starNum > 0) {
        if (roleArm) roleArm->getAnimation()->play("JieSuan_RenWu_e_1");
        // Repeats without a limit because addStar ends it itself: one tick for each star and one
        // more to finish.
        schedule([this](float d) { addStar(d); }, kStarTick, engine::Scheduler::REPEAT_FOREVER, 0.5f, "addStar");
        return;
    }
    scheduleOnce([this](float d) { touchContinue_TS(d); }, 0.4f, "touchContinue_TS");
}

void UI_Copy_Result::addStar(float) {
    // With 3 stars, ticks one to three show stars 0, 1 and 2, and the fourth passes this test and
    // moves on to the cheer.
    if (addStarNum < starNum) {
        Tool::playSoundEffect("f_ResultStar");
        // A fourth star or later replays the last animation. A missing one is skipped but still
        // counted below, so the ticks come to an end.
        if (engine::Armature* star = xingArm[std::min(addStarNum, 2)]) {
            star->setVisible(true);
            playFirst(star);
        }
        addStarNum += 1;
        return;
    }
    addStarNum = 0;
    unschedule("addStar");
    if (starNum < 1) {
        scheduleOnce([this](float d) { touchContinue_TS(d); }, 0.4f, "touchContinue_TS");
        return;
    }
    // When the cheer plays, its end opens the box through winRoleArmCheck. When it is missing no
    // event will come, so the box is opened here.
    if (!playAwaited(roleArm, "JieSuan_RenWu_b_2", 20)) showBox();
}

void UI_Copy_Result::winRoleArmCheck(engine::Armature* arm, engine::MovementEventType event,
                                     const std::string& name) {
    // The callback also hears the figure's other movements. The name is tested before ended, which
    // would otherwise stop any of them that loops.
    if (name != "JieSuan_RenWu_b_2" || !ended(arm, event)) return;
    showBox();
}

void UI_Copy_Result::winInDH_GuangZhuanDong(engine::Armature* arm, engine::MovementEventType event,
                                            const std::string&) {
    // Only a full completion passes, so a looping "_e" movement is not restarted on each round.
    // One that does not loop is played again each time it completes.
    if (event != engine::MovementEventType::COMPLETE || !arm) return;
    arm->getAnimation()->play("JieSuan_ShengLi_2_e");
}

void UI_Copy_Result::showBox() {
    // The box opens only once; a second end of the cheer would otherwise replay it.
    if (boxOpened_) return;
    boxOpened_ = true;
    if (boxArm) boxArm->setVisible(true);
    // playFirst comes first because it is false for a null boxArm, which keeps the second test
    // from touching it. A first movement not named "b" counts as missing too: boxArmCheck ignores
    // other names, and the rewards would wait in vain.
    if (!playFirst(boxArm) || boxArm->getAnimation()->getCurrentMovementID() != "b") {
        PLOG_W(kTag, "the box has no opening movement; the rewards come at once");
        startBoxRewards();
    }
}

void UI_Copy_Result::boxArmCheck(engine::Armature* arm, engine::MovementEventType event, const std::string& name) {
    if (name != "b" || !ended(arm, event)) return;
    startBoxRewards();
    // Once open, the box moves on to its second movement if it has one. Its events carry another
    // name than "b" and do not lead back here.
    if (arm && arm->getAnimation()->getMovementCount() > 1) arm->getAnimation()->playWithIndex(1);
}

void UI_Copy_Result::startBoxRewards() {
    // Nothing to do when the rewards are already running or finished. The first one appears a tick
    // after the start, not at once.
    if (boxFinished_ || isScheduled("boxPushGoods")) return;
    schedule([this](float d) { boxPushGoods(d); }, kBoxTick, "boxPushGoods");
}

// Shows the next reward granted; after the last one the prompt follows.
void UI_Copy_Result::boxPushGoods(float) {
    if (boxFinished_) return;
    // Ends after the last star, or at once when the reward list is empty, as it is after a failed
    // save. The list test also keeps the index below inside the vector.
    if (boxGoodsNum >= starNum || boxGoodsNum >= static_cast<int>(boxRewards.size())) {
        boxFinished_ = true;
        unschedule("boxPushGoods");
        // The last icon set off a tick earlier and flies for 0.4 seconds, so it has about landed
        // when this wait begins.
        scheduleOnce([this](float d) { touchContinue_TS(d); }, 0.4f, "touchContinue_TS");
        return;
    }
    const BoxReward& reward = boxRewards[static_cast<size_t>(boxGoodsNum)];
    if (engine::Node* icon = makeRewardIcon(reward)) {
        const float w = winSize.width;
        const float h = winSize.height;
        icon->setName("result_reward_" + std::to_string(boxGoodsNum));
        icon->setPosition(engine::Vec2(w / 2, h / 2 - 156));
        // Starts invisible and tiny at the box, below the middle of the screen, then turns, grows
        // and fades in while it flies to its slot. The slot depends on the number of stars, so the
        // row's places are fixed from the first icon on.
        icon->setOpacity(0);
        icon->setScale(0.01f);
        const engine::Vec2 slot(ResultRules::iconX(starNum, boxGoodsNum, w), h / 2 - 10);
        icon->runAction(engine::Sequence::create(
            {engine::Spawn::create({engine::RotateBy::create(0.4f, 360.0f), engine::ScaleTo::create(0.4f, 1.0f),
                                    engine::FadeIn::create(0.4f), engine::MoveTo::create(0.4f, slot)}),
             engine::CallFuncN::create([this](engine::Node* n) { boxPushGoodsCallBack(n); })}));
        addChild(icon, 10);
    }
    // Counted even when no icon could be made; otherwise the timer would try the same reward for
    // ever.
    boxGoodsNum += 1;
}

engine::Node* UI_Copy_Result::makeRewardIcon(const BoxReward& reward) {
    engine::Sprite* icon = nullptr;
    switch (reward.kind) {
    case BoxReward::Stamina: icon = Tool::getPNG("gItem_tb_tlz"); break;
    case BoxReward::Premium: icon = Tool::getPNG("gItem_tb_gold"); break;
    case BoxReward::Coins: icon = Tool::getPNG("gItem_tb_money"); break;
    case BoxReward::Item: {
        // find leaves the map as it is when the template is unknown, where operator[] would add an
        // empty entry.
        auto goods = npcGoodsInfoMap.find(reward.goodsId);
        if (goods != npcGoodsInfoMap.end()) {
            char frame[48];
            // A pid of 12 gives "gItem_tb_12.png". The buffer holds any int, which takes at most
            // 11 characters.
            std::snprintf(frame, sizeof(frame), "gItem_tb_%i.png", goods->second.pid);
            icon = Tool::getGoodsSprite(frame, reward.level);
        }
        break;
    }
    }
    // Stands in for an unknown template or a picture that could not be loaded, so the reward keeps
    // its place in the row.
    if (!icon) icon = Tool::getPNG("gItem_tb_null");
    if (!icon) return nullptr;
    // Passes the icon's opacity on to its children, so the amount fades in together with the
    // picture.
    icon->setCascadeOpacityEnabled(true);
    if (reward.kind != BoxReward::Item && reward.amount > 0) {
        engine::Label* amount = Tool::getTxtLable(std::to_string(reward.amount), 26, kWhite,
                                                  engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
        if (amount) {
            // Anchored at its right side, so a longer number grows to the left and stays 3 units
            // inside the icon's edge.
            amount->setAnchorPoint(engine::Vec2(1.0f, 0.5f));
            amount->setPosition(
                engine::Vec2(icon->getContentSize().width - 3, amount->getContentSize().height / 2 + 3));
            icon->addChild(amount, 1);
        }
    }
    return icon;
}

void UI_Copy_Result::boxPushGoodsCallBack(engine::Node* icon) {
    Tool::playSoundEffect("f_ResultStar");
    if (!goodsXingArm || !icon) return;
    // One sparkle animation serves all rewards and is moved to the icon that has just landed.
    goodsXingArm->setPosition(icon->getPosition());
    goodsXingArm->setVisible(true);
    // With no movement there would be no end event to hide it again, so it is hidden here.
    if (!playFirst(goodsXingArm)) goodsXingArm->setVisible(false);
}

void UI_Copy_Result::pushGoodsArmCheck(engine::Armature* arm, engine::MovementEventType event, const std::string&) {
    // The sparkle vanishes after one run; a looping one is stopped by ended at its first loop.
    if (!ended(arm, event)) return;
    if (arm) arm->setVisible(false);
}

void UI_Copy_Result::touchContinue_TS(float) {
    // Several timers may arrive here, and the first one puts the prompt up. A later one must not
    // slide the buttons or start the blinking again.
    if (isTouchContinue) return;
    // Not needed once the prompt is up, whichever timer brought it.
    unschedule("resultPromptFallback");
    if (!isWin) {
        const float w = winSize.width;
        if (hbItem) {
            const engine::Size size = hbItem->getContentSize();
            hbItem->setVisible(true);
            hbItem->setEnabled(true);
            hbItem->stopAllActions();
            // Comes to rest 5 units inside the left edge: a button 200 wide ends with its centre
            // at 105. The replay button mirrors this on the right.
            hbItem->runAction(engine::MoveTo::create(0.2f, engine::Vec2(size.width / 2 + 5, size.height / 2 + 5)));
        }
        playFirst(zengQiangArm);
        if (resertItem) {
            const engine::Size size = resertItem->getContentSize();
            resertItem->setVisible(true);
            resertItem->setEnabled(true);
            resertItem->stopAllActions();
            resertItem->runAction(
                engine::MoveTo::create(0.2f, engine::Vec2(w - size.width / 2 - 5, size.height / 2 + 5)));
        }
    }
    // Without its label the prompt still lets the player leave.
    isTouchContinue = true;
    // Comes after the flag is set: taps are accepted from here on, whether or not there is a label
    // to blink.
    if (!djjxLabel) return;
    djjxLabel->setVisible(true);
    djjxLabel->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::FadeIn::create(1.0f), engine::FadeOut::create(1.0f)})));
}
