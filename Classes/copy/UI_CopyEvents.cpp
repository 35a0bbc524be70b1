// The campaign battle's timed presentations and side shows: bonus time, the
// enemy warning, tutorial hooks, the pause holds, the flying immortal's
// goods and the monk's escort: the members of UI_Copy around the fight.
#include <algorithm>
#include <cstdio>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ActionTint.h"
#include "engine/ActionTransform.h"
#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "log/PlatformLog.h"
#include "engine/Repeat.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"

#include "copy/UI_Copy.h"
#include "copy/UI_Copy_DownLayer.h"
#include "copy/UI_Copy_TopLayer.h"
#include "copy/UI_Fight_Drop_Goods.h"
#include "copy/UI_Fight_Pause.h"
#include "data/GameGlobal.h"
#include "fight/FightBS.h"
#include "fight/FightDoor.h"
#include "fight/FightGeometry.h"
#include "fight/FightNPC.h"
#include "fight/FightRandom.h"
#include "fight/FightSXGoods.h"
#include "fight/FightStageRules.h"
#include "tool/Tool.h"
#include "tool/TouchListeners.h"
#include "tool/UI_Help.h"

namespace {

// Plays the battle's scripted moments, mostly as chains in which the end of one armature movement
// starts the next. The bonus intro holds the battle, shows the seal and then the banner, and lets
// the fight go on when the banner's "e" ends; the close of bonus time runs through "b_1" and "e_1"
// to a last door movement. The monk is moved either frame by frame or, while he falls, by an
// action, and isOssivRun tells which. isBonusPause is shared with the frame driver, which skips
// its work while the intro holds.
const char* kTag = "UI_Copy";
constexpr float kOssivSpeed = 300.0f;

// The chained calls pass a null armature with COMPLETE, which returns before the pointer is
// needed. Events other than the two endings give false, so the flow keeps waiting.
bool movementEnded(engine::Armature* arm, engine::MovementEventType event) {
    if (event == engine::MovementEventType::COMPLETE) return true;
    if (event != engine::MovementEventType::LOOP_COMPLETE) return false;
    // A looping movement the flow waits for counts as ended at its first loop.
    PLOG_W(kTag, "an awaited movement loops; taken as ended");
    if (arm) arm->getAnimation()->stop();
    return true;
}

} // namespace

// Plays a movement the flow waits for; when the animation lacks it the flow
// goes on at once.
void UI_Copy::chainMovement(engine::Armature* arm, const std::string& name, const std::function<void()>& ended) {
    if (arm) {
        arm->getAnimation()->play(name);
        // The current movement ID tells whether play() took the name. If it did, ended is dropped
        // here and the next step has to come from the armature's own movement event.
        if (arm->getAnimation()->getCurrentMovementID() == name) return;
    }
    PLOG_W(kTag, "awaited movement %s is missing; the flow goes on", name.c_str());
    ended();
}

// ---- bonus time

void UI_Copy::bonusTimeBegin(int ms) {
    removeUserActionDH();
    // Everything is stopped first and then single nodes are woken, so the order matters: the
    // banner, the seal, this screen's timers and the standing doors must run while the rest holds.
    UI_Fight_Pause::gamePause();
    if (bonusArm) UI_Fight_Pause::resume(bonusArm, true);
    if (sealArm) UI_Fight_Pause::resume(sealArm, true);
    isBonusPause = true;
    resume();
    // The screen itself was just resumed for its timers, but its touches must stay off during the
    // intro. introListenersOff_ records this so that slCheck switches them on again once.
    getEventDispatcher()->pauseEventListenersForTarget(this);
    introListenersOff_ = true;
    for (auto& entry : doorMap) {
        FightDoor* door = entry.second;
        if (door->hp <= 0 || !door->fyArmature) continue;
        UI_Fight_Pause::resume(door->fyArmature.get(), true);
        door->fyArmature->getAnimation()->play("e_1");
    }
    // Kept in milliseconds. It does not run down during the intro, because mainThread returns
    // early while isBonusPause is set.
    bonusTime = static_cast<float>(ms);
    isBonusTime = true;
    isBonusCut = false;
    scheduleOnce([this](float d) { fengYinOut(d); }, 1.5f, "fengYinOut");
}

void UI_Copy::fengYinOut(float) {
    if (bonusMask) {
        bonusMask->setVisible(true);
        // One blocker is enough: it is made only if none is held, and slCheck removes it when the
        // intro ends.
        if (!maskListener) maskListener = TouchListeners::blocker(bonusMask);
    }
    if (bonusTimeLabel) {
        bonusTimeLabel->setVisible(true);
        // The label and the banner are raised for the intro only; slCheck puts them back to 110
        // and 105.
        bonusTimeLabel->setLocalZOrder(130);
    }
    if (bonusArm) {
        bonusArm->setVisible(true);
        bonusArm->setLocalZOrder(125);
    }
    Tool::playSoundEffect("f_AtkShanDongBegin");
    // Without a seal its ending would never be reported, so the check is called directly and the
    // banner follows at once.
    if (!sealArm) {
        bonusTimeCheck(nullptr, engine::MovementEventType::COMPLETE, "b");
        return;
    }
    sealArm->setVisible(true);
    chainMovement(sealArm, "b", [this] { bonusTimeCheck(nullptr, engine::MovementEventType::COMPLETE, "b"); });
}

void UI_Copy::bonusTimeCheck(engine::Armature* armature, engine::MovementEventType event, const std::string&) {
    if (!movementEnded(armature, event)) return;
    if (sealArm) sealArm->setVisible(false);
    chainMovement(bonusArm, "b", [this] { slCheck(nullptr, engine::MovementEventType::COMPLETE, "b"); });
}

// Steps two chains by the name of the movement that ended: "b" leads to "e" and the release of the
// battle, "b_1" leads to "e_1" and, one second later, to nqOut. Other names do nothing.
void UI_Copy::slCheck(engine::Armature* armature, engine::MovementEventType event, const std::string& name) {
    if (!movementEnded(armature, event)) return;
    if (name == "b") {
        updateBonusTime();
        chainMovement(bonusArm, "e", [this] { slCheck(nullptr, engine::MovementEventType::COMPLETE, "e"); });
    } else if (name == "e") {
        // A further "e" ending, after the hold was lifted, must not resume the battle or fire the
        // tutorial hook a second time.
        if (!isBonusPause) return;
        isBonusPause = false;
        UI_Fight_Pause::gameResume();
        skillPause.restoreSkillPause();
        if (bonusMask) bonusMask->setVisible(false);
        TouchListeners::remove(maskListener);
        if (introListenersOff_) {
            getEventDispatcher()->resumeEventListenersForTarget(this);
            introListenersOff_ = false;
        }
        if (bonusTimeLabel) bonusTimeLabel->setLocalZOrder(110);
        if (bonusArm) bonusArm->setLocalZOrder(105);
        checkHelp(10);
    } else if (name == "b_1") {
        if (bonusTimeLabel) bonusTimeLabel->setVisible(false);
        chainMovement(bonusArm, "e_1", [this] { slCheck(nullptr, engine::MovementEventType::COMPLETE, "e_1"); });
    } else if (name == "e_1") {
        scheduleOnce([this](float d) { nqOut(d); }, 1.0f, "nqOut");
    }
}

// Clamps the time at zero even when there is no label to write. The label shows seconds with two
// decimals, so 12340 ms reads "12.34".
void UI_Copy::updateBonusTime() {
    if (bonusTime <= 0.0f) bonusTime = 0.0f;
    if (!bonusTimeLabel) return;
    char text[32];
    std::snprintf(text, sizeof(text), "%.2f", static_cast<double>(bonusTime / 1000.0f));
    bonusTimeLabel->setString(text);
}

// The time is zeroed before the label is written, so it reads "0.00" while "b_1" plays; slCheck
// hides it when that movement ends.
void UI_Copy::bonusTimeEnd() {
    bonusTime = 0.0f;
    isBonusTime = false;
    updateBonusTime();
    Tool::playSoundEffect("f_AtkShanDongEnd");
    chainMovement(bonusArm, "b_1", [this] { slCheck(nullptr, engine::MovementEventType::COMPLETE, "b_1"); });
}

void UI_Copy::nqOut(float) {
    for (auto& entry : doorMap) {
        FightDoor* door = entry.second;
        if (door->hp > 0 && door->fyArmature) door->fyArmature->getAnimation()->play("b");
    }
}

// ---- the enemy warning

void UI_Copy::beginEMTS() {
    if (!emTSSprite) return;
    emTSSprite->setVisible(true);
    // Starts at the low end of the pulse, so the endless cycle 60, 255, 60 closes without a jump;
    // one round takes two seconds.
    emTSSprite->setOpacity(60);
    emTSSprite->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeTo::create(1.0f, 255), engine::FadeTo::create(1.0f, 60), nullptr)));
}

void UI_Copy::stopEMTS() {
    if (!emTSSprite) return;
    // The pulse repeats forever and would go on under the hidden sprite, adding to the one started
    // by the next warning.
    emTSSprite->stopAllActions();
    emTSSprite->setVisible(false);
}

// ---- tutorial hooks

void UI_Copy::checkHelp(int hook) {
    USER_HELP_INFO* entry = UI_Help::checkHelp(hook, this);
    if (!entry) return;
    // The panel is made on the first hook that has an entry and stays as a child for later ones.
    if (!help) {
        help = UI_Help::createHelp();
        if (!help) return;
        addChild(help, UI_Help::LAYER_Z);
    }
    // The callback sets isHelpLock, which makes mainThread run the help lock's frame in place of
    // the fight.
    help->showHelp(entry, hook, this, [this](bool shown) { updateHelpStateTouch(shown); });
    if (hook == 16 && help->getHand()) help->getHand()->setRotation(static_cast<float>(entry->hand_rot));
}

void UI_Copy::updateHelpStateTouch(bool shown) { isHelpLock = shown; }

namespace {

UI_HelpTarget::Unit helpUnitOf(const FightNPC& f, bool active) {
    UI_HelpTarget::Unit u;
    u.kind = f.npcType;
    u.typeId = f.npcInfo.npc ? f.npcInfo.npc->id : 0;
    // A unit without type data gets -1, because 0 is an rtype in real use (see
    // checkMeleeHurtHook).
    u.rtype = f.npcInfo.npc ? f.npcInfo.npc->rtype : -1;
    u.position = f.getPosition();
    u.bodyHeight = f.npcArmature ? f.npcArmature->getContentSize().height : 0.0f;
    u.active = active;
    u.ownedHero = f.npcType == FighterKind::kHero;
    // Points into the unit itself, not at a copy, so it must not be used after the unit is gone.
    u.info = const_cast<FIGHT_NPC_INFO*>(&f.npcInfo);
    return u;
}

} // namespace

std::vector<UI_HelpTarget::Unit> UI_Copy::helpOwnUnits() {
    std::vector<Unit> units;
    units.reserve(myNPCList.size());
    for (const auto& f : myNPCList) units.push_back(helpUnitOf(*f, activeForHooks(f.get())));
    return units;
}

std::vector<UI_HelpTarget::Unit> UI_Copy::helpEnemyUnits() {
    std::vector<Unit> units;
    units.reserve(enNPCList.size());
    for (const auto& f : enNPCList) units.push_back(helpUnitOf(*f, activeForHooks(f.get())));
    return units;
}

std::vector<UI_HelpTarget::SkillButton> UI_Copy::helpSkillButtons() {
    std::vector<SkillButton> buttons;
    if (!downLayer) return buttons;
    for (FightBS* bs : downLayer->bsList) {
        SkillButton b;
        FightNPC* hero = bs->bsNPC.get();
        b.hasUnit = hero != nullptr;
        b.canFireSkill = hero && hero->checkFightNPCCanBS();
        // The button node stays at its parent's origin; its pictures stand around bsPos.
        engine::Node* portrait = bs->getChildByTag(FightBS::kPortraitTag);
        b.portrait = bs->convertToWorldSpace(portrait ? portrait->getPosition() : bs->bsPos);
        buttons.push_back(b);
    }
    return buttons;
}

std::map<int, UI_HelpTarget::Cave> UI_Copy::helpCaves() {
    std::map<int, Cave> caves;
    // Broken caves are listed too; their hp lets the reader tell them from standing ones.
    for (const auto& entry : doorMap) {
        Cave c;
        c.hp = entry.second->hp;
        c.touchRect = entry.second->doorRect;
        caves[entry.first] = c;
    }
    return caves;
}

std::vector<engine::Vec2> UI_Copy::helpGoodsPoints() {
    std::vector<engine::Vec2> points;
    for (const auto& goods : sxGoodsList) {
        if (goods->goodsState == 1) points.push_back(goods->getPosition());
    }
    return points;
}

void UI_Copy::updateGold(int amount) {
    if (topLayer) topLayer->updateGold(amount);
}

// ---- pause holds

void UI_Copy::freezeBattle() { UI_Fight_Pause::pause(this, true); }

// Undoes freezeBattle. Waking everything would also end a bonus intro still in progress, so in
// that case the tree is paused again and just the nodes the intro needs are woken, the help panel
// among them.
void UI_Copy::thawBattle() {
    UI_Fight_Pause::resume(this, true);
    if (isBonusPause) {
        // The intro holds on: only its banner, its seal and the screen's own
        // timers run.
        UI_Fight_Pause::pause(this, true);
        resume();
        if (bonusArm) UI_Fight_Pause::resume(bonusArm, true);
        if (sealArm) UI_Fight_Pause::resume(sealArm, true);
        for (auto& entry : doorMap) {
            FightDoor* door = entry.second;
            if (door->hp > 0 && door->fyArmature) UI_Fight_Pause::resume(door->fyArmature.get(), true);
        }
        if (help) UI_Fight_Pause::resume(help, true);
        return;
    }
    skillPause.restoreSkillPause();
}

bool UI_Copy::backgroundPause() {
    UI_Copy* screen = getInstance();
    if (!screen) return false;
    // A pause panel already on the screen is not opened twice. The result is true whenever a
    // battle screen exists, even if nothing had to be paused.
    if (screen->gameState == BattleState::kFighting && !screen->getChildByTag(kPauseTag) && screen->topLayer) {
        screen->topLayer->isPauseNoAnim = true;
        screen->topLayer->touchPause(nullptr);
    }
    return true;
}

// ---- the monk

bool UI_Copy::checkOssivOut(int lane) {
    // The monk comes out once, and just on stages of gtype 1. A failed draw below leaves
    // isOssivOut unset, so a later call may draw again.
    if (isOssivOut || !ckInfo || ckInfo->gtype != 1) return false;
    int standing = 0;
    for (const auto& entry : doorMap) {
        if (entry.second->hp > 0) ++standing;
    }
    if (FightRandom::draw(100) >= FightStageRules::ossivChance(standing)) return false;
    FightDoor* door = getFightDoor(lane);
    isOssivOut = true;
    if (!door) return true;
    // Only the height is matched to the lane; his x stays where it was, and the run starts from
    // there.
    if (ossivArm) ossivArm->setPositionY(door->outPoint.y);
    if (ossivTSArm) {
        ossivTSArm->setVisible(true);
        ossivTSArm->setPosition(door->outPoint);
        ossivTSArm->setLocalZOrder(FightGeometry::groundZ(winSize.height, door->outPoint.y));
        engine::ArmatureAnimation* hint = ossivTSArm->getAnimation();
        hint->playWithIndex(0);
        // With no movement there is no ending event to start the run from ossivTSCheck.
        if (hint->getMovementCount() == 0) {
            PLOG_W(kTag, "the monk's hint has no movement; he runs at once");
            ossivRedayRun();
        }
    } else {
        ossivRedayRun();
    }
    return true;
}

void UI_Copy::ossivTSCheck(engine::Armature* armature, engine::MovementEventType event, const std::string& name) {
    if (!movementEnded(armature, event)) return;
    if (name == "b") {
        ossivRedayRun();
        chainMovement(ossivTSArm, "e", [this] {
            if (ossivTSArm) ossivTSArm->setVisible(false);
        });
        return;
    }
    if (ossivTSArm) ossivTSArm->setVisible(false);
}

void UI_Copy::ossivRedayRun() {
    // A second start during a run is ignored, as it would draw a new stopping place under him.
    if (!ossivArm || isOssivRun) return;
    if (ossivSoundId != 0) Tool::stopSoundEffect(ossivSoundId);
    ossivSoundId = Tool::playSoundEffect("f_OssivPao", true);
    ossivArm->setLocalZOrder(FightGeometry::groundZ(winSize.height, ossivArm->getPositionY()));
    ossivArm->getAnimation()->play("pao");
    // The fall happens 20 percent of the width plus the draw from the right edge: a draw of 5 on a
    // width of 1000 gives 1000 * (1 - 0.25) = 750.
    ossivStopX = winSize.width * (1.0f - static_cast<float>(20 + FightRandom::draw(20)) / 100.0f);
    isOssivRun = true;
}

void UI_Copy::ossivRun(float dt) {
    if (!ossivArm) {
        isOssivRun = false;
        return;
    }
    // He runs left, 6 units in a frame of 0.02 s.
    float x = ossivArm->getPositionX() - kOssivSpeed * dt;
    const float y = ossivArm->getPositionY();
    // isOssivFall is never cleared here, so he trips once and then runs on past the spot. x is set
    // back to the stop, so a long frame does not shift the fall.
    if (!isOssivFall && x <= ossivStopX) {
        if (ossivSoundId != 0) Tool::stopSoundEffect(ossivSoundId);
        ossivSoundId = 0;
        Tool::playSoundEffect("f_OssivHan");
        isOssivFall = true;
        x = ossivStopX;
        ossivArm->setPositionX(x);
        ossivArm->getAnimation()->play("shuai_b");
        // A hop of 105 units to the left in one second. Both control points lie 25 above the
        // ground, so the curve peaks at 0.75 * 25 = 18.75. From x 750 he lands at 645.
        engine::BezierConfig jump;
        jump.controlPoint_1 = engine::Vec2(x - 35.0f, y + 25.0f);
        jump.controlPoint_2 = engine::Vec2(x - 70.0f, y + 25.0f);
        jump.endPosition = engine::Vec2(x - 105.0f, y);
        ossivArm->runAction(engine::Sequence::create(engine::BezierTo::create(1.0f, jump),
                                                     engine::CallFuncN::create([this](engine::Node* n) { ossivDaoOver(n); }),
                                                     nullptr));
        // Stops the per-frame movement, which would fight the hop over his position; ossivCheck
        // sets it again after the fall.
        isOssivRun = false;
    } else {
        ossivArm->setPositionX(x);
    }
    const float maxX = fightRect.getMaxX();
    const float minX = fightRect.getMinX();
    if (x > maxX) {
        const int o = FightStageRules::enteringOpacity(x, maxX, winSize.width / 2 + fNPCPosx);
        ossivArm->setOpacity(static_cast<unsigned char>(o));
    } else if (x <= minX) {
        const int o = FightStageRules::leavingOpacity(x, minX);
        // Faded out past the left edge, he is removed for good. The pointer is cleared because the
        // other monk methods test it, and the return keeps the opacity call below off a null
        // pointer.
        if (o < 1) {
            isOssivRun = false;
            if (ossivSoundId != 0) Tool::stopSoundEffect(ossivSoundId);
            ossivSoundId = 0;
            ossivArm->removeFromParentAndCleanup(true);
            ossivArm = nullptr;
            return;
        }
        ossivArm->setOpacity(static_cast<unsigned char>(o));
    } else if (ossivArm->getOpacity() != 255) {
        ossivArm->setOpacity(255);
    }
}

void UI_Copy::ossivDaoOver(engine::Node*) {
    Tool::playSoundEffect("f_OssivShuaiDao");
    chainMovement(ossivArm, "shuai_e", [this] { ossivCheck(nullptr, engine::MovementEventType::COMPLETE, "shuai_e"); });
}

void UI_Copy::ossivCheck(engine::Armature* armature, engine::MovementEventType event, const std::string& name) {
    // The name is tested first on purpose: movementEnded stops an armature whose movement loops,
    // and a looping "pao" would be halted at its first round.
    if (name != "shuai_e" || !movementEnded(armature, event) || !ossivArm) return;
    if (ossivSoundId != 0) Tool::stopSoundEffect(ossivSoundId);
    ossivSoundId = Tool::playSoundEffect("f_OssivPao", true);
    ossivArm->getAnimation()->play("pao");
    isOssivRun = true;
}

void UI_Copy::addDropBox(const engine::Vec2& point) {
    if (isDropBox) return;
    // Set before the box is made, so there is one attempt per battle screen even if creation gives
    // nothing.
    isDropBox = true;
    UI_Fight_Drop_Goods* box = UI_Fight_Drop_Goods::createGoods(point, 5);
    if (box && dropBatch) dropBatch->addChild(box);
}
