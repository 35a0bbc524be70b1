// The campaign battle's frame driver, its end rules, the battle speed and
// the wave driver: the members of UI_Copy that run a stage to its end.
#include <algorithm>
#include <cstdio>

#include "engine/ActionInstant.h"
#include "engine/ActionTransform.h"
#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/Director.h"
#include "log/PlatformLog.h"
#include "engine/Scheduler.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"

#include "copy/UI_Copy.h"
#include "copy/UI_Copy_DownLayer.h"
#include "copy/UI_Copy_Result.h"
#include "copy/UI_Copy_TopLayer.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "fight/BattleScreenSteps.h"
#include "fight/FightDoor.h"
#include "fight/FightGeometry.h"
#include "fight/FightLine.h"
#include "fight/FightNPC.h"
#include "fight/FightRandom.h"
#include "fight/FightSX.h"
#include "fight/FightSXGoods.h"
#include "fight/FightSite.h"
#include "fight/FightStageRules.h"
#include "fight/FightTS.h"
#include "fight/FightTouchTS.h"
#include "fight/LongRange.h"
#include "tool/MakeNumArmature.h"
#include "tool/Tool.h"

namespace {

// Drives the battle one frame at a time and decides when it ends. mainThread picks a single path
// per frame: the aftermath, the help lock, the casters of a special skill, or the full fight. In
// the full fight the waves spawn first, then the player's units, the enemies and the shots act.
// Spawning goes through callbacks handed to the wave rules, which also open and close bonus time.
// A loss or a win goes through fightOver, which freezes the state and shows the result after a
// delay.
const char* kTag = "UI_Copy";
constexpr int kBonusCutMs = 1500;

} // namespace

// ---- the frame driver

void UI_Copy::mainThread(float dt) {
    if (gameState == BattleState::kBefore) return;
    // Counted before the early returns, so slow motion also runs out during the bonus intro, a
    // help step and the aftermath.
    skillPause.countSlowMotion(dt);
    if (gameState == BattleState::kOver) {
        runOver(dt);
        return;
    }
    if (isBonusPause) return;
    // Tested before the casters, so a help step also holds a special skill in progress.
    if (isHelpLock) {
        runHelpLock(dt);
        return;
    }
    if (!skillPause.jnNPCMap.empty()) {
        skillPause.runCasters(dt);
        runCommonTail(dt);
        return;
    }
    runFighting(dt);
}

// After the end only the monk, projectiles flying out, numbers, the touch
// marker and the money roll move.
void UI_Copy::runOver(float dt) {
    if (isOssivRun) ossivRun(dt);
    BattleScreenSteps::runShots(*this, dt);
    BattleScreenSteps::runFightNumbers(numBatch, dt);
    if (touchTS) touchTS->checkFollow(dt);
    if (topLayer) topLayer->updateMoneyThread(dt);
}

void UI_Copy::runHelpLock(float dt) {
    // The copy keeps the loop valid should a change of movement alter the list.
    const Units enemies = enNPCList;
    for (const auto& unit : enemies) {
        if (unit->armatureID == FighterMove::kWalk) unit->setNPCArmatureID(FighterMove::kIdle, 0);
    }
    // The drag is still followed, since a help step may ask the player to draw an order.
    touchOrders.followDrag();
    runCommonTail(dt);
}

void UI_Copy::runFighting(float dt) {
    if (isOssivRun) ossivRun(dt);
    // Waves come first, so an enemy spawned in this frame is already listed when runEnemyUnits
    // looks for an empty field.
    enemyNPCThread(dt);
    runPlayerUnits(dt);
    if (gameState == BattleState::kFighting && myNPCList.empty()) fightOver(false);
    // The state is tested again because the line above may have ended the battle. With no own
    // units left the loss stands, even if the enemy list is empty too.
    if (gameState == BattleState::kFighting) runEnemyUnits(dt);
    BattleScreenSteps::runShots(*this, dt);
    if (gameState != BattleState::kFighting) return;
    BattleScreenSteps::runGoods(fightSX, sxGoodsList, dt);
    touchOrders.followDrag();
    runCommonTail(dt);
}

void UI_Copy::runCommonTail(float dt) {
    BattleScreenSteps::runFightNumbers(numBatch, dt);
    runMarkersAndFurniture(dt);
    if (topLayer) topLayer->updateMoneyThread(dt);
    if (downLayer) downLayer->updateJNH(dt);
}

// Units act in the order they came; what a unit's frame does to the lists
// (a kill, a summon, a form taking a dead unit's place) is seen next frame.
void UI_Copy::runPlayerUnits(float dt) {
    BattleScreenSteps::runUnits(myNPCList, dt, [this](FightNPC* unit) {
        // A jumping unit's height changes from frame to frame, and its drawing order has to
        // follow.
        if (unit->isJump) unit->setNPCZOrder(FightGeometry::groundZ(winSize.height, unit->getPositionY()));
        if (unit->npcType == FighterKind::kCaptive) {
            BattleScreenSteps::fadeCaptive(
                *this, unit, [this] { checkHelp(11); },
                [this](FightNPC* rescued) {
                    if (topLayer) topLayer->addHelpNum(rescued->getPosition());
                });
        } else if (unit->npcType == FighterKind::kAssist && !unit->isInFight) {
            // Ties the opacity of an assist that is outside the fight to its distance from the
            // left edge, which fades it in and out; the floor at 0 keeps a negative result from
            // reaching setOpa.
            unit->setOpa(std::max(0, FightStageRules::leavingOpacity(unit->getPositionX(), fightRect.getMinX())));
        } else {
            checkMeleeHurtHook(unit);
        }
    });
}

void UI_Copy::checkMeleeHurtHook(FightNPC* unit) {
    if (!unit->isInFight || unit->dealState != FighterLife::kAlive || unit->isJump || unit->isJN) return;
    if (!unit->npcInfo.npc || unit->npcInfo.npc->rtype != 0) return;
    // Fires once at least 20 points are lost: 80 of 100 is enough, 81 is not.
    if (unit->npcInfo.hp_max - unit->npcInfo.hp >= 20) checkHelp(15);
}

bool UI_Copy::activeForHooks(const FightNPC* unit) const {
    return unit->isInFight && unit->dealState == FighterLife::kAlive && !unit->isJump && !isInJNNPCMap(unit);
}

void UI_Copy::checkEnemyHooks(FightNPC* unit) {
    if (!activeForHooks(unit)) return;
    // The demo comes first, so ckInfo is not read there.
    if (isDemo) checkHelp(9);
    else if (ckInfo->id == 2) checkHelp(14);
    else if (ckInfo->id == 4 && unit->npcInfo.npc && unit->npcInfo.npc->id == 535) checkHelp(16);
}

void UI_Copy::runEnemyUnits(float dt) {
    // Both flags are gathered over the whole list and acted on after the loop, so one enemy at the
    // line does not cut short the frame of the others.
    bool warn = false;
    bool crossed = false;
    BattleScreenSteps::runUnits(enNPCList, dt, [&](FightNPC* unit) {
        const float x = unit->getPositionX();
        if (!unit->isInFight) BattleScreenSteps::walkIn(*this, unit);
        checkEnemyHooks(unit);
        if (x <= emWarnPosx) warn = true;
        if (FightStageRules::crossedTheLine(x, fightRect.getMinX())) crossed = true;
    });
    if (emTSSprite) {
        // The sprite's visibility serves as the warning's state. Without this test a new endless
        // pulse would be added in every frame.
        if (warn && !emTSSprite->isVisible()) beginEMTS();
        else if (!warn && emTSSprite->isVisible()) stopEMTS();
    }
    // Tested before the empty list, and with a return, so a crossing cannot be followed by a win
    // in the same frame.
    if (crossed) {
        fightOver(false);
        return;
    }
    if (enNPCList.empty()) endOfWaves();
}

// No enemy is left: a win once every wave is spent; otherwise, in the last
// rule's bonus time with every cave broken, the rest is cut to 1.5 s once.
void UI_Copy::endOfWaves() {
    if (isCKPOver) {
        // Captives still on the field at the win count as rescued, one addHelpNum call each.
        int captives = 0;
        for (const auto& unit : myNPCList) {
            if (unit->npcType == FighterKind::kCaptive) ++captives;
        }
        for (int i = 0; i < captives && topLayer; ++i)
            topLayer->addHelpNum(engine::Vec2(winSize.width / 2, winSize.height / 2));
        fightOver(true);
        return;
    }
    if (!isLastRule || !isBonusTime || isBonusCut) return;
    for (const auto& entry : doorMap) {
        if (entry.second->hp > 0) return;
    }
    isBonusCut = true;
    // The rule's clock is only ever moved forward. With an interval of 20000 and 5000 elapsed it
    // jumps to 18500, leaving 1500; at 19000 it stays. The shown time is set to match.
    if (bonusRule && bonusRule->d_time < bonusRule->em_interval - kBonusCutMs) {
        bonusRule->d_time = bonusRule->em_interval - kBonusCutMs;
        bonusTime = static_cast<float>(kBonusCutMs);
        updateBonusTime();
    }
}

// ---- the end

void UI_Copy::fightOver(bool win) {
    // The first result stands; later calls in the same frame or after it change nothing.
    if (gameState == BattleState::kOver) return;
    updateGameState(BattleState::kOver);
    isWin = win;
    fightEndFrame = engine::Director::getInstance()->getTotalFrames();
    // Slow motion ends with the battle.
    skillPause.resetTimeScale();
    scheduleOnce([this](float d) { fightOverDelay(d); }, 1.5f, "fightOverDelay");
}

void UI_Copy::updateGameState(int state) {
    gameState = state;
    if (state != BattleState::kOver) return;
    for (Units* list : {&myNPCList, &enNPCList}) {
        const Units units = *list;
        for (const auto& unit : units) {
            if (unit->dealState != FighterLife::kAlive) continue;
            // The jump's action would carry the unit on after the end, so it is stopped along with
            // the flag.
            if (unit->isJump) {
                unit->isJump = false;
                unit->stopAllActions();
            }
            unit->setNPCArmatureID(FighterMove::kIdle, 0);
        }
    }
    removeUserActionDH();
    if (emTSSprite) {
        emTSSprite->stopAllActions();
        emTSSprite->setVisible(false);
    }
}

void UI_Copy::fightOverDelay(float) {
    engine::Director::getInstance()->getScheduler()->setTimeScale(1.0f);
    if (topLayer) topLayer->runAction(engine::MoveTo::create(0.5f, engine::Vec2(0.0f, 150.0f)));
    if (downLayer) downLayer->runAction(engine::MoveTo::create(0.5f, engine::Vec2(0.0f, -200.0f)));
    if (copyResult) {
        copyResult->setVisible(true);
        copyResult->initResult(isWin);
    }
}

void UI_Copy::psNode(bool resume) {
    // The parameter hides the method of the same name, hence this->.
    if (resume) this->resume();
    else pause();
}

// ---- battle speed

void UI_Copy::setGameToJSScale(int ms) {
    // After the end no new speed may be set, as the result is meant to come at normal speed.
    if (gameState == BattleState::kOver) return;
    skillPause.setGameToJSScale(ms);
}

// ---- waves

bool UI_Copy::checkCKPIn(int spNum) {
    return FightStageRules::checkCKPIn(spNum, static_cast<int>(enNPCList.size()), ckpList);
}

void UI_Copy::enemyNPCThread(float dt) {
    if (isCKPOver) return;
    // Cut to whole milliseconds, 16 for a frame of 1/60 s. The bonus clock and the wave rules get
    // the same number, so they stay in step.
    const int ms = static_cast<int>(dt * 1000.0f);
    if (isBonusTime) {
        bonusTime = std::max(0.0f, bonusTime - static_cast<float>(ms));
        updateBonusTime();
    }
    FightStageRules::WaveSteps steps;
    steps.mayStart = [this](int spNum) { return checkCKPIn(spNum); };
    steps.ruleStarts = [this](CK_P_NPC& rule, bool last) {
        if (last) isLastRule = true;
        // A bonus rule that starts during bonus time is ignored. bonusRule keeps the rule's
        // address for endOfWaves, so the rules must not move in memory while it is set.
        if (rule.type == 1 && !isBonusTime) {
            bonusRule = &rule;
            bonusTimeBegin(rule.em_interval);
        }
    };
    steps.timerEnds = [this](CK_P_NPC&) {
        if (!isBonusTime) return;
        bonusRule = nullptr;
        bonusTimeEnd();
    };
    steps.fire = [this](CK_P_NPC& rule) { fireRule(rule); };
    // Bonus time may begin or end inside this call, through the callbacks. An empty ckpList counts
    // as spent, because all_of is true for no elements.
    FightStageRules::WaveFrame frame = FightStageRules::runWaves(ckpList, ms, steps);
    // Over only when every wave is spent: an earlier wave still owing rules
    // keeps the driver going.
    isCKPOver = std::all_of(ckpList.begin(), ckpList.end(), [](const CK_P_INFO& w) { return w.state == 2; });
    if (frame.lastWave >= 0 && topLayer) topLayer->updateTsPosx(frame.lastWave, frame.lastTime);
}

void UI_Copy::fireRule(CK_P_NPC& rule) {
    if (FightStageRules::isImmortalRule(rule.type)) {
        if (fightSX) fightSX->showShenXian(rule.type);
        return;
    }
    // Type 1 has no case here, since ruleStarts opens its bonus time.
    switch (rule.type) {
    case 0:
    case 3:
    case 5: setEnemyNPC(rule); return;
    case 4:
        if (!lastOneArm) return;
        Tool::playBackGroundMusic("fightBG_J");
        Tool::playSoundEffect("f_TSDiRen");
        lastOneArm->setVisible(true);
        lastOneArm->getAnimation()->playWithIndex(0);
        return;
    default: return;
    }
}

void UI_Copy::setEnemyNPC(CK_P_NPC& rule) {
    if (rule.type == 3) {
        if (rule.zz_npcid < 1 || FightRandom::draw(100) > rule.dmoney_ran) return;
        // The lowest set bit of siteId names the lane, so 6 gives lane 1; with none of the three
        // bits set the lane stays 1.
        int lane = 1;
        for (int bit = 0; bit < 3; ++bit) {
            if (rule.siteId & (1 << bit)) {
                lane = bit;
                break;
            }
        }
        const int rtype = rule.info.npc ? rule.info.npc->rtype : 0;
        // rtype 0 takes column 2, rtype 2 column 1, the others column 0. On lane 1 an rtype of 0
        // therefore gives site 1 * 3 + 2 = 5.
        const int column = rtype == 0 ? 2 : (rtype == 2 ? 1 : 0);
        const int site = lane * 3 + column;
        FightSite* fightSite = getFightSite(site);
        if (!fightSite) return;
        FightNPC* unit = FightNPC::createFightNPC(
            rule.info, -1, engine::Vec2(winSize.width / 2 - 568.0f, fightSite->standPoint.y), FighterKind::kAssist);
        if (!unit) return;
        // Not yet in the fight, so runPlayerUnits sets its opacity from its position as it rushes
        // in.
        unit->isInFight = false;
        unit->orderId = site;
        unit->npcState = FighterState::kRushIn;
        unit->setOpa(0);
        unit->setNPCArmatureID(FighterMove::kDash, 0);
        fightLayer->addChild(unit);
        myNPCList.emplace_back(unit);
        return;
    }
    if (rule.npcid < 1 || !rule.info.npc) {
        // insert() reports true only for a new id, so each rule is logged once however often it
        // fires.
        if (emptyRuleLogged_.insert(rule.id).second)
            PLOG_W(kTag, "spawn rule %d names no unit type; nothing comes", rule.id);
        return;
    }
    int money = rule.dmoney;
    // The hard mode's stage bonus goes only to rules that pay already: 5 with a bonus of 10 gives
    // 15, while 0 stays 0.
    if (isHard && rule.dmoney > 0) money = ckInfo->k_copy_d_money + rule.dmoney;
    std::vector<int> lanes;
    // One unit comes for each set bit, so a siteId of 5 fills lanes 0 and 2. A siteId of 0 means
    // one lane drawn at random.
    for (int bit = 0; bit < 3; ++bit) {
        if (rule.siteId & (1 << bit)) lanes.push_back(bit);
    }
    if (rule.siteId == 0) lanes.push_back(FightRandom::draw(3));
    const FightGeometry::Field field(winSize);
    for (int lane : lanes) {
        const engine::Vec2 out = field.outPoint(lane);
        FightNPC* unit = nullptr;
        if (rule.type == 5) {
            unit = BattleScreenSteps::makeAmbusher(*this, rule, lane, out);
            if (!unit) continue;
        } else {
            unit = FightNPC::createFightNPC(rule.info, lane, out, -1);
            if (!unit) continue;
            unit->setOpa(0);
        }
        unit->initDropGoodsPro(money, rule.dmoney_ran);
        fightLayer->addChild(unit);
        // Units of camp 3 join the player's list and get no boss announcement.
        if (rule.info.npc->camp == 3) {
            myNPCList.emplace_back(unit);
        } else {
            enNPCList.emplace_back(unit);
            pushBossOrElite(unit);
        }
        outNpcArmature(lane);
    }
}

void UI_Copy::pushBossOrElite(FightNPC* unit) {
    // Without the armature the sound is left out as well.
    if (!unit || unit->npcInfo.isBoss == 0 || !bossInArm) return;
    Tool::playSoundEffect("f_BossInFight");
    bossInArm->setVisible(true);
    bossInArm->getAnimation()->playWithIndex(0);
}

void UI_Copy::outNpcArmature(int lane) {
    FightDoor* door = getFightDoor(lane);
    if (door && door->jtArmature) door->jtArmature->appear();
}
