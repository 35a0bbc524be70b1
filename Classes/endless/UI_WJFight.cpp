// The life of one endless fight: its start after the banner, the frame
// driver, the end rules and the enemy warning, the rating, the result kept
// as a pending fight and sent (act 1051), the reply that applies it once,
// and the two roads out of a result.
#include <algorithm>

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
#include "endless/EndlessRunRules.h"
#include "endless/FightLine_WJ.h"
#include "endless/FightNPC_WJ.h"
#include "endless/FightSXGoods_WJ.h"
#include "endless/FightSX_WJ.h"
#include "endless/FightSite_WJ.h"
#include "endless/FightTouchTS_WJ.h"
#include "endless/LongRange_WJ.h"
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
    if (gameState == 1) return;
    if (event == engine::MovementEventType::LOOP_COMPLETE) {
        // A banner that loops is taken as ended at its first loop.
        PLOG_W(kTag, "the start banner loops; the fight begins");
        if (armature) armature->getAnimation()->stop();
    } else if (event != engine::MovementEventType::COMPLETE) {
        return;
    }
    gameState = 1;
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
    if (gameState == 3) {
        runShots(dt);
        runFightNumbers(dt);
        if (touchTS) touchTS->checkFollow(dt);
        checkResultGivenUp();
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
    if (gameState == 3) return;
    gameState = 3;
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
    scheduleOnce([this](float dt) { fightOverDelay(dt); }, kOverDelay, "fightOverDelay");
}

void UI_WJ::fightOverDelay(float) {
    // Normal speed, slow motion over: the time scale is 1 again.
    skillPause.resetTimeScale();
    keepPendingFight();
    awaitingResult_ = sendPendingFight();
    resultRequest_ = awaitingResult_ ? curlHttp->lastRequestId() : 0;
}

// ---- the pending fight

bool UI_WJ::hasPendingFight() const { return userWuJinInfo.pend_num > 0; }

// The fight's result is stored before it is sent, so neither a lost reply
// nor the end of the program loses it.
void UI_WJ::keepPendingFight() {
    USER_WUJIN_INFO w = userWuJinInfo;
    const int fen = topLayer ? topLayer->fen : 0;
    w.pend_num = std::max(1, w.p_num);
    w.pend_p1 = EndlessRunRules::runTotal(fen, pjType, w.p_fen);
    w.pend_gain = EndlessRunRules::fightGain(fen, pjType);
    w.pend_win = isWin ? 1 : 0;
    w.pend_team = TeamDescription::ofRunFormation(w.f_n_list, myNPCInfoList,
                                                  [this](int site) { return siteMap.count(site) > 0; });
    // Unsaved it is still sent while this screen lives.
    if (!Game_Unpack::saveUserWuJin(w)) PLOG_E(kTag, "the fight's result could not be kept; it is sent all the same");
    userWuJinInfo = w;
}

bool UI_WJ::sendPendingFight() {
    if (!curlHttp) return false;
    const USER_WUJIN_INFO& w = userWuJinInfo;
    if (!hasPendingFight() || curlHttp->hasModalInFlight()) return false;
    // The retry box may be closed: the player can then leave, and the
    // fight stays pending.
    curlHttp->sendData2(NetAct::kEndlessResult, NetMode::kModal, false, w.pend_p1, w.pend_num, 0, 0, 0,
                        w.pend_team.c_str());
    return curlHttp->lastRequestId() != 0;
}

void UI_WJ::toNetWJResultCallBack(const NetPayload&) {
    if (!hasPendingFight()) return;  // that fight is counted already
    applyPendingFight();
    if (awaitingResult_ && gameState == 3) {
        awaitingResult_ = false;
        showResult();
    } else if (wjReady) {
        wjReady->checkZDMenu();
    }
}

// The reply's changes in one write: the run's score and bests, then the next
// fight's phases after a win or the end of the run after a loss; memory
// changes once the row is saved.
void UI_WJ::applyPendingFight() {
    USER_WUJIN_INFO w = userWuJinInfo;
    const bool won = w.pend_win != 0;
    w.p_fen += w.pend_gain;
    if (w.dmax_fen < w.p_fen) w.dmax_fen = w.p_fen;
    if (w.max_fen < w.dmax_fen) w.max_fen = w.dmax_fen;
    std::vector<CK_P_INFO> next;
    if (won) {
        next = EndlessRunRules::drawPhases(ckpPool, FightRandom::game());
        w.plist = EndlessRunRules::phaseListText(next);
        w.p_num = w.pend_num + 1;
    } else {
        w.plist.clear();
        w.p_num = 0;
    }
    w.pend_num = w.pend_p1 = w.pend_gain = w.pend_win = 0;
    w.pend_team.clear();
    if (!Game_Unpack::saveUserWuJin(w)) {
        PLOG_E(kTag, "the fight's result could not be saved; the run stays as it was");
        return;
    }
    userWuJinInfo = w;
    if (won) ckpList = next;
}

// A failed try whose retry box was closed: the result cannot come, the
// player goes back to the ready screen and the fight stays pending.
void UI_WJ::checkResultGivenUp() {
    if (!awaitingResult_ || !curlHttp || curlHttp->mayBeAnswered(resultRequest_)) return;
    awaitingResult_ = false;
    PLOG_I(kTag, "the result of fight %d stays pending; back to the ready screen", userWuJinInfo.pend_num);
    unschedule("mainThread");
    if (loadingLayer) loadingLayer->loading(2);
}

void UI_WJ::showResult() {
    if (topLayer) topLayer->runAction(engine::MoveTo::create(kBarsOut, engine::Vec2(0.0f, 150.0f)));
    if (downLayer) downLayer->runAction(engine::MoveTo::create(kBarsOut, engine::Vec2(0.0f, -200.0f)));
    if (!resultLayer) return;
    resultLayer->setVisible(true);
    resultLayer->initResult(isWin, pjType);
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
