// The PVP fight: the walk-in, the banner's start, the driver of every
// frame, the end (once), the outcome kept with what it gives and reported
// (act 1037, through ModeOutcome), its result, and the way back to the lobby.
#include "pvp/UI_Loading_PVP.h"
#include "pvp/UI_PVP.h"

#include "engine/ActionEase.h"
#include "engine/ActionTransform.h"
#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/Director.h"
#include "engine/Scheduler.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"

#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "endless/ModeOutcome.h"
#include "fight/BattleScreenSteps.h"
#include "fight/FightStageRules.h"
#include "fight/FighterCodes.h"
#include "log/PlatformLog.h"
#include "net/CurlHttp.h"
#include "net/NetActTable.h"
#include "pvp/FightDoor_PVP.h"
#include "pvp/FightNPC_PVP.h"
#include "pvp/FightPieces_PVP.h"
#include "pvp/PvpResultRules.h"
#include "pvp/UI_PVP_DownLayer.h"
#include "pvp/UI_PVP_Ready.h"
#include "pvp/UI_PVP_Result.h"
#include "pvp/UI_PVP_TopLayer.h"
#include "tool/Tool.h"
#include "tool/TouchListeners.h"

namespace {
constexpr const char* kTag = "UI_PVP";

// Handed to PvpResultRules::drawReward as its source of random numbers, so the rules need not call
// Tool themselves.
int toolDraw(int n) { return Tool::random(n); }
}  // namespace

// ---- the walk-in and the start

void UI_PVP::editInFightThreadBegin(float) {
    schedule([this](float dt) { editInFightThread(dt); }, "editInFight");
}

// Moves only the player's team, one step a frame, and counts the heroes that have reached kSeek.
// With three heroes and two standing, 2 < 3 ends the frame early; with no heroes at all, 0 < 0 is
// false and the banner starts at once.
void UI_PVP::editInFightThread(float dt) {
    size_t standing = 0;
    const float edge = fightRect.getMinX();
    // The loop walks a copy, so a change to myNPCList during doEditSite cannot upset it.
    const Units heroes = myNPCList;
    for (const auto& f : heroes) {
        f->doEditSite(dt);
        const float x = f->getPositionX();
        // Read after the step, so the opacity fits the new position; a negative result is raised
        // to 0.
        f->setOpa(std::max(0, FightStageRules::leavingOpacity(x, edge)));
        if (f->npcState == FighterState::kSeek) {
            f->setOpa(255);
            ++standing;
        }
    }
    if (standing < myNPCList.size()) return;
    // Stopped before the banner is played, or every later frame would start the sound and the
    // banner again.
    unschedule("editInFight");
    Tool::playSoundEffect("f_BeginFight");
    if (kaiShiArm) {
        kaiShiArm->setVisible(true);
        kaiShiArm->getAnimation()->playWithIndex(0);
    }
}

// Receives every movement event of the banner and acts on its completion alone. The state must
// become kFighting here, since fightOver ignores calls made in any other state.
void UI_PVP::fight(engine::Armature* arm, engine::MovementEventType event, const std::string&) {
    if (event != engine::MovementEventType::COMPLETE) return;
    gameState = BattleState::kFighting;
    // Provisional: fightOver overwrites it with the real outcome.
    isWin = true;
    for (const Units* team : {&myNPCList, &enNPCList}) {
        for (const auto& f : *team) {
            if (f->hpBg) f->hpBg->setVisible(true);
        }
    }
    // The listener held so far goes first, otherwise one touch would be handled by both the old
    // callbacks and the fight's.
    TouchListeners::remove(touchListener);
    touchListener.reset(TouchListeners::add(
        this, true, [this](engine::Touch* t, engine::Event* e) { return onTouchBegan_Fight(t, e); },
        [this](engine::Touch* t, engine::Event* e) { onTouchMoved_Fight(t, e); },
        [this](engine::Touch* t, engine::Event* e) { onTouchEnded_Fight(t, e); }));
    unschedule("mainThread");
    schedule([this](float dt) { mainThread(dt); }, "mainThread");
    if (arm) arm->setVisible(false);
}

// ---- every frame

void UI_PVP::commonTail(float dt, int ms) {
    // Runs in all three paths of mainThread, the finished fight and the skill pause included, so
    // the gate bars and flying numbers keep moving while the fighters stand still.
    for (FightDoor_PVP* gate : {myDoor, enDoor}) {
        if (gate) gate->updateHPThread(ms);
    }
    BattleScreenSteps::runFightNumbers(numBatch, dt);
    // The hero buttons stop with the fight: none lights or fills once it is over.
    if (downLayer && gameState != BattleState::kOver) downLayer->updateJNH(dt);
}

// Takes one of three paths: a finished fight, a skill pause, or a normal frame. After the end the
// shots still fly on, but the fighters and the clock no longer advance.
void UI_PVP::mainThread(float dt) {
    // The fraction is cut off: a frame of 0.0167 s counts as 16 ms.
    const int ms = static_cast<int>(dt * 1000.0f);
    if (gameState == BattleState::kOver) {
        BattleScreenSteps::runShots(*this, dt);
        commonTail(dt, ms);
        // Asked again every frame, because a report can be given up long after the end delay has
        // run.
        if (report.givenUp(curlHttp)) leaveFinishedField();
        return;
    }
    // While anyone is casting, only the casters advance. Shots, the other fighters and fightTime
    // wait, so a skill pause uses up none of the time limit.
    if (!skillPause.jnNPCMap.empty()) {
        const Units casters = skillPause.jnNPCMap;
        for (const auto& f : casters) {
            f->checkRedTime(ms);
            f->doBSAct(ms);
        }
    } else {
        runFrame(dt, ms);
        if (gameState == BattleState::kOver) return;
    }
    commonTail(dt, ms);
}

// Each team is updated and then checked for being empty, the player's first. If both lists are
// already empty when the frame starts, the player's is found first and the fight is lost.
void UI_PVP::runFrame(float dt, int ms) {
    for (Units* team : {&myNPCList, &enNPCList}) {
        BattleScreenSteps::runUnits(*team, dt, [](FightNPC_PVP*) {});
        if (gameState == BattleState::kOver) return;  // a gate fell in the meantime
        if (team->empty()) {
            // The flag passed is the outcome for the player: an empty enemy list gives true, an
            // empty own list false.
            fightOver(team == &enNPCList);
            return;
        }
    }
    BattleScreenSteps::runShots(*this, dt);
    if (!topLayer) return;
    topLayer->fightTime += ms;
    topLayer->updateTime();
    // Running out of time is a loss for the player. If a shot has just ended the fight, this
    // second call is ignored by the state check in fightOver.
    if (topLayer->fightTime >= PVP_MAX_TIME) fightOver(false);
}

// ---- the end

void UI_PVP::fightOver(bool win) {
    // Gates, empty teams and the clock may each report an end, even in the same frame; the first
    // call wins and the outcome is kept and counted once.
    if (gameState != BattleState::kFighting) return;
    gameState = BattleState::kOver;
    for (const Units* team : {&myNPCList, &enNPCList}) {
        for (const auto& f : *team) {
            // Survivors drop into the idle pose here, since runFrame will not update them again.
            if (!FightNPC_PVP::checkLive(f.get())) continue;
            f->isJump = false;
            f->setNPCArmatureID(FighterMove::kIdle, 0);
        }
    }
    isWin = win;
    if (!keepOutcome(win)) {
        // Nothing kept, sent or counted: back to the lobby, the player told.
        skillPause.resetTimeScale();
        leaveFinishedField();
        return;
    }
    scheduleOnce([this](float dt) { fightOverDelay(dt); }, kEndDelay, "fightOverDelay");
}

// The report and everything the device gives for it, decided now and kept
// before anything is sent: the opponent, the outcome, the attack beast, the
// fight's serial; on a win the day's fight it spends and its three rewards.
bool UI_PVP::keepOutcome(bool win) {
    MODE_OUTCOME_INFO o;
    o.mode = MODE_OUTCOME_PVP;
    // The same serial goes into the record and into the report's fourth parameter, just as the
    // result fills both win and p2.
    o.serial = o.p4 = ModeOutcome::newSerial(MODE_OUTCOME_PVP);
    o.win = o.p2 = win ? 1 : 0;
    o.p1 = opponentInfo.uid;
    o.p3 = pvpSetting.exc;
    // A loss leaves spend and rewards as the record's defaults; no reward is drawn for it.
    if (win) {
        o.spend = 1;
        o.rewards = drawRewards(opponentIdx);
    }
    if (!ModeOutcome::keep(o)) return false;
    // Reached only once the record is kept; the serial is what links this field to its outcome
    // when outcomeApplied or outcomeNotSaved comes in.
    report.kept(o.serial);
    return true;
}

std::vector<MODE_REWARD> UI_PVP::drawRewards(int slot) const {
    std::vector<MODE_REWARD> rewards;
    // The draws are independent and get the same slot, cap and goods table, so nothing here stops
    // one reward from coming up twice.
    for (int i = 0; i < UI_PVP_Result::kRewards; ++i)
        rewards.push_back(
            PvpResultRules::toModeReward(PvpResultRules::drawReward(slot, proLvlCap, npcGoodsInfoMap, toolDraw)));
    return rewards;
}

void UI_PVP::fightOverDelay(float) {
    // The fight's time scale is left alone through the end delay and reset only now.
    skillPause.resetTimeScale();
    report.due();
    if (report.givenUp(curlHttp)) leaveFinishedField();
}

// Without a result: the curtain back to the lobby (the report, if kept,
// waits for a later entry or challenge).
void UI_PVP::leaveFinishedField() {
    // Cleared first, so that an answer arriving during the curtain is not taken as one for this
    // field.
    report.clear();
    if (topLayer) topLayer->runAction(engine::MoveTo::create(0.5f, engine::Vec2(0, 150)));
    if (downLayer) downLayer->runAction(engine::MoveTo::create(0.5f, engine::Vec2(0, -200)));
    if (loadingLayer) loadingLayer->loading(3);
}

// Returns true only when this finished field was waiting for exactly this outcome and shows it.
// Any other, such as one resent from an earlier fight, just refreshes the lobby's fight count.
bool UI_PVP::outcomeApplied(const MODE_OUTCOME_INFO& o) {
    if (gameState == BattleState::kOver && report.answers(o)) {
        toNetPVPResultCallBack(o);
        return true;
    }
    if (pvpReady) pvpReady->updateFights();
    return false;
}

void UI_PVP::outcomeNotSaved(const MODE_OUTCOME_INFO& o) {
    if (gameState == BattleState::kOver && report.answers(o)) leaveFinishedField();
}

void UI_PVP::toNetPVPResultCallBack(const MODE_OUTCOME_INFO& applied) {
    Tool::stopBackGroundMusic();
    if (topLayer) topLayer->runAction(engine::MoveTo::create(0.5f, engine::Vec2(0, 150)));
    if (downLayer) downLayer->runAction(engine::MoveTo::create(0.5f, engine::Vec2(0, -200)));
    if (!resultLayer) return;
    resultLayer->setVisible(true);
    // A win never shows a loss of rank: a rankGain of -3 becomes 0 after a win but stays -3 after
    // a defeat.
    if (isWin && rankGain < 0) rankGain = 0;
    std::vector<PvpResultRules::Reward> given;
    // The rewards shown come from the applied record and are not drawn again, so the player sees
    // what was really given.
    for (const MODE_REWARD& r : applied.rewards) given.push_back(PvpResultRules::ofModeReward(r));
    resultLayer->initResult(isWin, rankGain, opponentIdx, given);
}

void UI_PVP::fightLoadingToAtkZR() {
    // The driver stops before removeGameData, as it would otherwise run on teams and shots being
    // cleared.
    unschedule("mainThread");
    report.clear();
    if (resultLayer) resultLayer->closeResult();
    for (FightDoor_PVP* gate : {myDoor, enDoor}) {
        if (gate) gate->playDoorArm(0);
    }
    if (enDoor) enDoor->updateXCArm(-1, 0);
    TouchListeners::remove(touchListener);
    removeGameData();
    // Must follow the clearing and precede the lobby, which reads its heroes from this list
    // through ownedHeroes.
    initMyNPCList();
    pvpReady = UI_PVP_Ready::createPVPReady();
    if (pvpReady) addChild(pvpReady, kReadyZ);
}
