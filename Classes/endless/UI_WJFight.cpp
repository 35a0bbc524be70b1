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
#include "fight/FightRandom.h"
#include "fight/FightStageRules.h"
#include "net/CurlHttp.h"
#include "net/NetActTable.h"
#include "tool/MakeFightNumber.h"
#include "tool/Tool.h"

namespace {

const char* kTag = "UI_WJ";
constexpr float kDefeatMargin = 50.0f;
constexpr float kBarsOut = 0.5f;

template <class List, class Item>
void eraseFrom(List& list, const Item& item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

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
        runShots(dt);
        runFightNumbers(dt);
        if (touchTS) touchTS->checkFollow(dt);
        if (report_.givenUp(curlHttp)) leaveFinishedField();
    } else if (!skillPause.jnNPCMap.empty()) {
        runCasters(dt);
        runFightNumbers(dt);
        runMarkers(dt);
    } else {
        runFighting(dt);
        runFightNumbers(dt);
        runMarkers(dt);
    }
    if (topLayer) topLayer->updateFenThread(dt);
}

void UI_WJ::runFighting(float dt) {
    enemyNPCThread(dt);
    runPlayerUnits(dt);
    if (myNPCList.empty()) fightOver(false);
    else runEnemyUnits(dt);
    runShots(dt);
    runGoods(dt);
    runDragLine();
}

// In the order the skills started; a caster whose skill another's hit ended
// is skipped from then on.
void UI_WJ::runCasters(float dt) {
    const int ms = static_cast<int>(dt * 1000.0f);
    const Units casters = skillPause.jnNPCMap;
    for (const auto& unit : casters) {
        if (!isInJNNPCMap(unit.get())) continue;
        unit->checkRedTime(ms);
        unit->doBSAct(ms);
    }
}

void UI_WJ::runPlayerUnits(float dt) {
    const Units units = myNPCList;
    for (const auto& unit : units) {
        if (!unit->doAct(dt)) {
            eraseFrom(myNPCList, unit);
            continue;
        }
        if (unit->isJump) unit->setNPCZOrder(static_cast<int>((winSize.height - unit->getPositionY()) * 10.0f));
        if (unit->npcType == FighterKind::kCaptive) fadeCaptive(unit.get());
    }
}

// A captive fades in between the cave and the field and out past the field's
// left edge, where it is safe: nobody keeps it as a target then.
void UI_WJ::fadeCaptive(FightNPC_WJ* unit) {
    const float x = unit->getPositionX();
    const float caveX = winSize.width / 2 + fNPCPosx;
    if (!unit->isInFight) {
        if (x <= fightRect.getMaxX()) {
            unit->setOpa(255);
            unit->isInFight = true;
        } else {
            unit->setOpa(EndlessRunRules::enteringOpacity(x, fightRect.getMaxX(), caveX));
        }
        return;
    }
    if (x >= fightRect.getMinX()) return;
    const int opacity = EndlessRunRules::leavingOpacity(x, fightRect.getMinX());
    if (opacity >= 1) {
        unit->setOpa(opacity);
        return;
    }
    engine::RefPtr<FightNPC_WJ> keep(unit);
    unit->removeNPCInfo(true, false);
    unit->leaveField();
    eraseFrom(myNPCList, keep);
}

void UI_WJ::runEnemyUnits(float dt) {
    const Units units = enNPCList;
    const float maxX = fightRect.getMaxX();
    const float caveX = winSize.width / 2 + fNPCPosx;
    bool warn = false;
    bool lose = false;
    for (const auto& unit : units) {
        if (!unit->doAct(dt)) {
            eraseFrom(enNPCList, unit);
            continue;
        }
        const float x = unit->getPositionX();
        if (!unit->isInFight) {
            if (x <= maxX) {
                unit->setOpa(255);
                unit->isInFight = true;
            } else {
                unit->setOpa(EndlessRunRules::enteringOpacity(x, maxX, caveX));
            }
        }
        warn = warn || x <= warnLineX;
        lose = lose || x <= fightRect.getMinX() - kDefeatMargin;
    }
    if (emWarn) {
        if (warn && !emWarn->isVisible()) beginEMTS();
        else if (!warn && emWarn->isVisible()) stopEMTS();
    }
    if (lose) fightOver(false);
    else if (enNPCList.empty() && allCKPOut) fightOver(true);
}

void UI_WJ::runShots(float dt) {
    const Projectiles flying = longRangeList;
    for (const auto& shot : flying) {
        if (shot->isRemove) eraseFrom(longRangeList, shot);
        else shot->doAct(dt);
    }
}

void UI_WJ::runGoods(float dt) {
    if (fightSX) fightSX->checkGoods(dt);
    const SXGoodsList goods = sxGoodsList;
    for (const auto& item : goods) {
        if (!item->checkGoods(dt)) eraseFrom(sxGoodsList, item);
    }
}

void UI_WJ::runDragLine() {
    FightNPC_WJ* hero = fightLine ? fightLine->lineNPC.get() : nullptr;
    if (!hero) return;
    if (!FightNPC_WJ::checkLive(hero)) {
        fightLine->closeLine();
        hiddenTouchTS(0);
        return;
    }
    fightLine->updatePoint(dragPoint);
    checkTouchTS(dragPoint);
}

void UI_WJ::runFightNumbers(float dt) {
    if (!numBatch) return;
    const std::vector<engine::Node*> children = numBatch->getChildren();
    const std::vector<engine::RefPtr<engine::Node>> numbers(children.begin(), children.end());
    for (const auto& node : numbers) {
        if (auto* number = dynamic_cast<MakeFightNumber*>(node.get())) number->doAct(dt);
    }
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
