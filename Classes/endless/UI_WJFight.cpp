// The life of one endless fight: its start after the banner, the frame
// driver, the end rules and the enemy warning, the rating, the result kept
// with all it gives and sent (act 1051, through ModeOutcome), the answer that
// opens the result, and the two roads out of a result.
#include <algorithm>
#include <climits>

#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ActionTint.h"
#include "engine/ActionTransform.h"
#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/Repeat.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"
#include "log/PlatformLog.h"

#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "data/TeamDescription.h"
#include "endless/EndlessResultRules.h"
#include "endless/EndlessRunRules.h"
#include "endless/FightNPC_WJ.h"
#include "endless/FightPieces_WJ.h"
#include "endless/ModeOutcome.h"
#include "endless/UI_Loading_WJ.h"
#include "endless/UI_WJ.h"
#include "endless/UI_WJ_DownLayer.h"
#include "endless/UI_WJ_Ready.h"
#include "endless/UI_WJ_Result.h"
#include "endless/UI_WJ_TopLayer.h"
#include "fight/BattleScreenSteps.h"
#include "fight/FightGeometry.h"
#include "fight/FightRandom.h"
#include "fight/FightStageRules.h"
#include "net/CurlHttp.h"
#include "net/NetActTable.h"
#include "tool/Tool.h"

namespace {

const char* kTag = "UI_WJ";
constexpr float kBarsOut = 0.5f;

} // namespace

float UI_WJ::getPJFen(int rating) { return EndlessRunRules::ratingBonus(rating); }

std::string UI_WJ::getPJStr(int rating) { return EndlessRunRules::ratingLetter(rating); }

// ---- the start

void UI_WJ::fight(engine::Armature* armature, engine::MovementEventType event, const std::string&) {
    if (gameState == BattleState::kFighting) return;
    if (event == engine::MovementEventType::LOOP_COMPLETE) {
        // A banner that loops is taken as ended at its first loop.
        PLOG_W(kTag, "the start banner loops; the fight begins");
        if (armature) armature->getAnimation()->stop();
    } else if (event != engine::MovementEventType::COMPLETE) {
        return;
    }
    gameState = BattleState::kFighting;
    fightTouches_.clear();  // fingers of an earlier fight act no more
    const bool fast = topLayer && topLayer->speedOnBtn && topLayer->speedOnBtn->isVisible();
    skillPause.updateGameScaleTime(fast ? FightStageRules::kFastOn : FightStageRules::kFastOff);
    inFightNum = 0;
    allCKPOut = ckpList.empty();
    isWin = false;
    for (const auto& unit : myNPCList) {
        if (unit->hpBg) unit->hpBg->setVisible(true);
        ++inFightNum;
    }
    unschedule("mainThread");
    schedule([this](float dt) { mainThread(dt); }, "mainThread");
    if (kaiShiArm) kaiShiArm->setVisible(false);
}

// ---- the frame driver

void UI_WJ::mainThread(float dt) {
    skillPause.countSlowMotion(dt);
    if (gameState == BattleState::kOver) {
        BattleScreenSteps::runShots(*this, dt);
        BattleScreenSteps::runFightNumbers(numBatch, dt);
        if (touchTS) touchTS->checkFollow(dt);
        if (report_.givenUp(curlHttp)) leaveFinishedField();
    } else if (!skillPause.jnNPCMap.empty()) {
        skillPause.runCasters(dt);
        BattleScreenSteps::runFightNumbers(numBatch, dt);
        runMarkers(dt);
    } else {
        runFighting(dt);
        BattleScreenSteps::runFightNumbers(numBatch, dt);
        runMarkers(dt);
    }
    if (topLayer) topLayer->updateFenThread(dt);
}

void UI_WJ::runFighting(float dt) {
    enemyNPCThread(dt);
    runPlayerUnits(dt);
    if (myNPCList.empty()) fightOver(false);
    else runEnemyUnits(dt);
    BattleScreenSteps::runShots(*this, dt);
    BattleScreenSteps::runGoods(fightSX, sxGoodsList, dt);
    touchOrders.followDrag();
}

void UI_WJ::runPlayerUnits(float dt) {
    BattleScreenSteps::runUnits(myNPCList, dt, [this](FightNPC_WJ* unit) {
        if (unit->isJump) unit->setNPCZOrder(FightGeometry::groundZ(winSize.height, unit->getPositionY()));
        if (unit->npcType == FighterKind::kCaptive)
            BattleScreenSteps::fadeCaptive(*this, unit, [] {}, [](FightNPC_WJ*) {});
    });
}

void UI_WJ::runEnemyUnits(float dt) {
    bool warn = false;
    bool lose = false;
    BattleScreenSteps::runUnits(enNPCList, dt, [&](FightNPC_WJ* unit) {
        const float x = unit->getPositionX();
        if (!unit->isInFight) BattleScreenSteps::walkIn(*this, unit);
        warn = warn || x <= warnLineX;
        lose = lose || FightStageRules::crossedTheLine(x, fightRect.getMinX());
    });
    if (emWarn) {
        if (warn && !emWarn->isVisible()) beginEMTS();
        else if (!warn && emWarn->isVisible()) stopEMTS();
    }
    if (lose) fightOver(false);
    else if (enNPCList.empty() && allCKPOut) fightOver(true);
}

void UI_WJ::runMarkers(float dt) {
    for (FightTS_WJ* marker : {tsNPC, tsEnemy, tsGoods}) {
        if (marker && marker->isFollow) marker->checkFollow(dt);
    }
    if (touchTS) touchTS->checkFollow(dt);
    for (auto& entry : siteMap) entry.second->checkTS();
    if (downLayer) downLayer->updateJNH(dt);
}

// ---- the warning

void UI_WJ::beginEMTS() {
    if (!emWarn) return;
    emWarn->stopAllActions();
    emWarn->setVisible(true);
    emWarn->setOpacity(60);
    emWarn->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeTo::create(1.0f, 255), engine::FadeTo::create(1.0f, 60), nullptr)));
}

void UI_WJ::stopEMTS() {
    if (!emWarn) return;
    emWarn->stopAllActions();
    emWarn->setVisible(false);
}

// ---- the end

void UI_WJ::fightOver(bool win) {
    if (gameState == BattleState::kOver) return;
    gameState = BattleState::kOver;
    for (Units* list : {&myNPCList, &enNPCList}) {
        const Units units = *list;
        for (const auto& unit : units) {
            if (!FightNPC_WJ::checkLive(unit.get())) continue;
            unit->setNPCArmatureID(FighterMove::kIdle, 0);
            unit->isJump = false;
        }
    }
    if (fightLine) fightLine->closeLine();
    for (FightTS_WJ* marker : {tsNPC, tsEnemy, tsGoods}) {
        if (marker) marker->hidden();
    }
    if (touchTS) touchTS->removeNode(true);
    stopEMTS();
    isWin = win;
    int alive = 0;
    for (const auto& unit : myNPCList) {
        if (unit->dealState == FighterLife::kAlive && unit->npcType == FighterKind::kHero) ++alive;
    }
    pjType = EndlessRunRules::rating(win, inFightNum, alive);
    if (!keepOutcome()) {
        // Nothing kept, sent or counted: back to the ready screen, the player told.
        skillPause.resetTimeScale();
        leaveFinishedField();
        return;
    }
    scheduleOnce([this](float dt) { fightOverDelay(dt); }, kOverDelay, "fightOverDelay");
}

void UI_WJ::fightOverDelay(float) {
    // Normal speed, slow motion over: the time scale is 1 again.
    skillPause.resetTimeScale();
    report_.due();
    if (report_.givenUp(curlHttp)) leaveFinishedField();
}

// ---- the fight's result

// The upload (the run's new total, the fight's number, the team) and all
// the device applies for it, decided now and kept before anything is sent.
bool UI_WJ::keepOutcome() {
    const USER_WUJIN_INFO& w = userWuJinInfo;
    const int fen = topLayer ? topLayer->fen : 0;
    const int fightNo = std::max(1, w.p_num);
    MODE_OUTCOME_INFO o;
    o.mode = MODE_OUTCOME_ENDLESS;
    o.serial = ModeOutcome::newSerial(MODE_OUTCOME_ENDLESS);
    o.win = isWin ? 1 : 0;
    o.p1 = EndlessRunRules::runTotal(fen, pjType, w.p_fen);
    o.p2 = fightNo;
    o.text = TeamDescription::ofRunFormation(w.f_n_list, myNPCInfoList,
                                             [this](int site) { return siteMap.count(site) > 0; });
    o.gain = EndlessRunRules::fightGain(fen, pjType);
    decideRun(o, fightNo);
    if (!ModeOutcome::keep(o)) return false;
    report_.kept(o.serial);
    return true;
}

// A win: the next fight's number and phases, then the reward of the n-th won
// fight of the run (n this fight's number); a loss ends the run and counts
// toward the gift-pack offer.
void UI_WJ::decideRun(MODE_OUTCOME_INFO& o, int fightNo) {
    if (!o.win) {
        o.next_num = 0;
        o.next_plist.clear();
        o.loss = 1;
        return;
    }
    o.next_num = static_cast<int>(std::min<long long>(static_cast<long long>(fightNo) + 1, INT_MAX));
    o.next_plist = EndlessRunRules::phaseListText(EndlessRunRules::drawPhases(ckpPool, FightRandom::game()));
    o.rewards = {EndlessResultRules::toModeReward(
        EndlessResultRules::drawReward(fightNo, proLvlCap, npcGoodsInfoMap, FightRandom::game()))};
}

// Without a result: the curtain back to the ready screen (the result, if
// kept, waits for a later entry or start).
void UI_WJ::leaveFinishedField() {
    report_.clear();
    unschedule("mainThread");
    if (loadingLayer) loadingLayer->loading(2);
}

bool UI_WJ::outcomeApplied(const MODE_OUTCOME_INFO& o) {
    if (gameState == BattleState::kOver && report_.answers(o)) {
        toNetWJResultCallBack(o);
        return true;
    }
    if (wjReady) {
        wjReady->checkZDMenu();
        wjReady->refreshDayFigures();
    }
    return false;
}

void UI_WJ::outcomeNotSaved(const MODE_OUTCOME_INFO& o) {
    if (gameState == BattleState::kOver && report_.answers(o)) leaveFinishedField();
}

void UI_WJ::toNetWJResultCallBack(const MODE_OUTCOME_INFO& applied) {
    if (applied.win) ckpList = EndlessRunRules::phasesOfText(applied.next_plist, ckpPool);
    showResult(applied);
}

void UI_WJ::showResult(const MODE_OUTCOME_INFO& applied) {
    if (topLayer) topLayer->runAction(engine::MoveTo::create(kBarsOut, engine::Vec2(0.0f, 150.0f)));
    if (downLayer) downLayer->runAction(engine::MoveTo::create(kBarsOut, engine::Vec2(0.0f, -200.0f)));
    if (!resultLayer) return;
    resultLayer->setVisible(true);
    EndlessResultRules::Reward reward;
    if (!applied.rewards.empty()) reward = EndlessResultRules::ofModeReward(applied.rewards.front());
    resultLayer->initResult(isWin, pjType, reward);
}

// ---- the roads out of a result

void UI_WJ::fightLoadingToWJ() {
    removeGameData();
    initMyNPCList();
    if (!wjReady) {
        wjReady = UI_WJ_Ready::createWJReady();
        if (wjReady) addChild(wjReady, kReadyZ);
    }
    if (resultLayer) resultLayer->closeResult();
}

void UI_WJ::fightLoadingToNextFight() {
    removeGameData();
    initMyNPCList();
    UI_WJ_Ready::setLastJoinNPC();
    UI_WJ_Ready::resertResCache();
    initCKPList();
    fightInitUI();
    if (resultLayer) resultLayer->closeResult();
}
