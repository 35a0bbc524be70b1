/*
 * Decides and saves the outcome of a finished campaign battle, then handles the taps that lead
 * away from it. initResult runs the chain once: stars, one rolled reward per star, a single grant
 * in saveOutcome, the delayed start of the presentation and the battle report. The progress writes
 * work directly on global records, so ProgressMemory snapshots them and the new state is set only
 * on commit. A tap counts only once isTouchContinue is set, and leftBy lets just one way out be
 * taken.
 */
#include "copy/UI_Copy_Result.h"

#include <algorithm>
#include <deque>
#include <memory>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ActionTint.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "log/PlatformLog.h"
#include "engine/Sequence.h"

#include "copy/CopyWorldSeam.h"
#include "copy/ResultRules.h"
#include "copy/UI_Copy.h"
#include "copy/UI_Copy_TopLayer.h"
#include "data/DBTool.h"
#include "data/GameGlobal.h"
#include "data/GameReport.h"
#include "data/Game_Unpack.h"
#include "fight/FightDoor.h"
#include "fight/FightNPC.h"
#include "net/OfferPopups.h"
#include "net/ToolBridge.h"
#include "tool/Tool.h"
#include "tool/TouchListeners.h"

namespace {

const char* const kTag = "UI_Copy_Result";

// What the result's progress writes change in memory: the stage records,
// the stage touched last, the enemy codex and achievement progress.
struct ProgressMemory {
    std::deque<USER_CK_INFO> stages;
    int touchCk = 0;
    int touchKck = 0;
    std::map<int, bool> codex;
    std::vector<int> achNums;

    // Copies the state by value. Achievements keep only their num, in list order, because put
    // matches them by position.
    static ProgressMemory take() {
        ProgressMemory m;
        m.stages = game_pc.userCKList;
        m.touchCk = userSetting.touch_ck_id;
        m.touchKck = userSetting.touch_kck_id;
        m.codex = userFightEMLogList;
        for (const USER_ACH_INFO& a : userAchInfoList) m.achNums.push_back(a.num);
        return m;
    }
    // Cuts surplus records from the back, overwrites the shared part and appends the rest; a deque
    // keeps references to its other elements valid when its ends grow or shrink. With 10 live
    // records and a snapshot of 9, the tenth is popped and the first nine are overwritten.
    void put() const {
        // In place: records others point at stay where they are.
        std::deque<USER_CK_INFO>& live = game_pc.userCKList;
        while (live.size() > stages.size()) live.pop_back();
        for (size_t i = 0; i < live.size(); ++i) live[i] = stages[i];
        for (size_t i = live.size(); i < stages.size(); ++i) live.push_back(stages[i]);
        userSetting.touch_ck_id = touchCk;
        userSetting.touch_kck_id = touchKck;
        userFightEMLogList = codex;
        // Matching goes by position, so a list whose length changed since the snapshot keeps its
        // numbers.
        if (achNums.size() != userAchInfoList.size()) return;
        for (size_t i = 0; i < achNums.size(); ++i) userAchInfoList[i].num = achNums[i];
    }
};

// True as soon as one door has hp left; null entries in the map are skipped.
bool standingCave(const UI_Copy& screen) {
    for (const auto& entry : screen.doorMap)
        if (entry.second && entry.second->hp > 0) return true;
    return false;
}

// Assist heroes are not counted, so a surviving one does not raise the number handed to the star
// rules.
int aliveHeroes(const UI_Copy& screen) {
    int alive = 0;
    for (const auto& unit : screen.myNPCList)
        if (unit->npcType == FighterKind::kHero && unit->dealState == FighterLife::kAlive) ++alive;
    return alive;
}

// Each write below is true when it held (or had nothing to write).
bool addAchievement(int type, int add) {
    if (add <= 0) return true;
    USER_ACH_INFO* r = Game_Unpack::getUserAchInfo(type);
    // A missing record or a goal already reached counts as success. A false would travel up
    // through the marker in saveOutcome and be taken for a failed write.
    if (!r || !r->ach || r->num >= r->ach->num) return true;
    return Game_Unpack::updateUserAchNum(r, add);
}

// Enemies of the achievement's type over every enemy rule of the stage,
// each rule's count times its lane factor.
int enemyCountFor(const UI_Copy& screen, int tid) {
    int total = 0;
    for (const CK_P_INFO& wave : screen.ckpList) {
        for (const CK_P_NPC& rule : wave.rules) {
            if (rule.type != 0) continue;
            NPC_INFO* type = Game_Unpack::getNPCInfo(rule.npcid);
            // Matches the enemy's own id or its base_id, so variants that share a base count for
            // the same achievement.
            if (!type || (type->id != tid && type->base_id != tid)) continue;
            // A count of 0 means one enemy. With a lane factor of 2, a rule with num 0 adds 2 and
            // a rule with num 4 adds 8.
            total += (rule.num == 0 ? 1 : rule.num) * ResultRules::laneFactor(rule.siteId);
        }
    }
    return total;
}

bool writeAchievements(const UI_Copy& screen) {
    const int gtype = screen.ckInfo->gtype;
    // In the lines below the call stands left of the && so that it runs even after an earlier
    // write failed; with the operands swapped it would be skipped.
    bool written = true;
    if (gtype == ResultRules::kRescueStage && screen.topLayer)
        written = addAchievement(140, screen.topLayer->helpNum) && written;
    if (gtype == ResultRules::kMonkStage && screen.isOssivOut) written = addAchievement(130, 1) && written;
    // The enemy type to count comes from the achievement's own tid, so the record must be found
    // before the count can be made.
    if (USER_ACH_INFO* r = Game_Unpack::getUserAchInfo(120)) {
        if (r->ach) written = addAchievement(120, enemyCountFor(screen, r->ach->tid)) && written;
    }
    return written;
}

bool writeStageState(const UI_Copy& screen, int stars) {
    USER_CK_INFO* r = Game_Unpack::getUserCKInfo(screen.ckInfo->id);
    // A stage without a user record has nothing to update and counts as written.
    if (!r) return true;
    if (screen.isHard) {
        // The stored stars only rise: a replay with 2 stars leaves a 3 in place. They are raised
        // in the record before either write below runs.
        if (stars > r->kstar) r->kstar = stars;
        // State 2 needs only the record's update; any other state goes through saveUserCKEnd. The
        // hard mode has its own kstar and kstate, so neither mode touches the other's progress
        // here.
        if (r->kstate == 2) return Game_Unpack::updateUserCKState(r);
        return Game_Unpack::saveUserCKEnd(screen.ckInfo, true);
    }
    if (stars > r->star) r->star = stars;
    if (r->state == 2) return Game_Unpack::updateUserCKState(r);
    return Game_Unpack::saveUserCKEnd(screen.ckInfo, false);
}

std::string fieldedFormation(const UI_Copy& screen) { return ResultRules::formation(screen.fieldedTeam); }

} // namespace

UI_Copy_Result* UI_Copy_Result::createCopyResult() {
    return engine::createWith<UI_Copy_Result>([](UI_Copy_Result& r) { return r.initCopyResult(); });
}

UI_Copy_Result::~UI_Copy_Result() {
    // Covers the ways out that do not pass through leave, which removes the listener itself.
    TouchListeners::remove(touchListener);
}

bool UI_Copy_Result::initCopyResult() {
    winSize = engine::Director::getInstance()->getWinSize();
    if (!initWithColor(engine::Color4B(0, 0, 0, 0), winSize.width, winSize.height)) return false;
    isLiBaoShow = false;
    starNum = addStarNum = boxGoodsNum = 0;
    isTouchContinue = false;
    // Has to come after the size and the base layer are set, since initBG places its children by
    // winSize and adds them to this layer.
    initBG();
    return true;
}

void UI_Copy_Result::onEnter() { engine::LayerColor::onEnter(); }

void UI_Copy_Result::onExit() { engine::LayerColor::onExit(); }

// Gives a short state line, for example "result=win stars=3 saved continue" once the prompt is up.
std::string UI_Copy_Result::describe() const {
    if (!hasResult) return "no result";
    std::string d = isWin ? "result=win" : "result=lose";
    d += " stars=" + std::to_string(starNum) + (saved.written ? " saved" : " unsaved");
    if (isTouchContinue) d += " continue";
    return d;
}

// Prefers the screen this layer hangs on and falls back to the current instance. The result can be
// null, so callers test it.
UI_Copy* UI_Copy_Result::battle() const {
    if (auto* screen = dynamic_cast<UI_Copy*>(getParent())) return screen;
    return UI_Copy::getInstance();
}

// ---------------------------------------------------------------- the outcome

void UI_Copy_Result::initResult(bool win) {
    if (hasResult) {
        PLOG_W(kTag, "outcome already recorded; the second one is ignored");
        return;
    }
    hasResult = true;
    isLiBaoShow = false;
    isWin = win;
    Tool::stopBackGroundMusic();
    // Added only now because the layer is made together with the battle screen and onTouchBegan
    // accepts each touch; a listener active from then on could claim touches while the battle
    // runs.
    touchListener = TouchListeners::addOwn(this, true);
    t_fight_num += 1;

    UI_Copy* screen = battle();
    if (screen && screen->ckInfo) {
        stageId_ = screen->ckInfo->id;
        ckMaxStar_ = screen->ckInfo->max_star;
        if (win) {
            ResultRules::StarFacts facts;
            facts.gtype = screen->ckInfo->gtype;
            facts.maxStar = screen->ckInfo->max_star;
            facts.alive = aliveHeroes(*screen);
            facts.sent = screen->fightNPCNum;
            facts.helpNum = screen->topLayer ? screen->topLayer->helpNum : 0;
            // Without a top layer the facts read 0 helped of 1. A total of 0 would make the rescue
            // look complete.
            facts.helpTotal = screen->topLayer ? screen->topLayer->helpTotal : 1;
            facts.monkOut = screen->isOssivOut;
            facts.caveStanding = standingCave(*screen);
            starNum = ResultRules::stars(facts);
            // Comes after the stars, which set the number of rolls, and before saveOutcome, which
            // turns the rolled rewards into grants.
            rollBoxRewards(*screen);
            Tool::playSoundEffect("f_ResultWin");
        } else {
            // Counted for offerPack, which may offer a gift pack once the count is above 2, thus
            // after the third defeat.
            fightLoseTSGetLBNum += 1;
            Tool::playSoundEffect("f_ResultLose");
            Tool::tbEventToTalkingData(3, stageId_);
        }
        // Runs after a defeat too: the formation is saved either way, while coins, stamina,
        // rewards and progress belong to a win.
        if (!saveOutcome(*screen)) {
            // Nothing was granted, so nothing is shown as granted; the
            // screen says the result was not saved.
            boxRewards.clear();
            // starNum keeps its value, so the stars still appear while the box has no rewards to
            // show.
            saveFailed_ = true;
        }
        Tool::tbCKStatusInfoToTalkingData(win ? 2 : 3, screen->ckName);
    } else {
        PLOG_W(kTag, "no battle screen or stage: nothing to grant");
    }
    // showBG runs 1.5 seconds from here, a second of delay plus the half-second fade. Everything
    // has been decided and saved by then.
    runAction(engine::Sequence::create({engine::DelayTime::create(1.0f),
                                        engine::FadeTo::create(0.5f, static_cast<uint8_t>(blackLayerNum)),
                                        engine::CallFuncN::create([this](engine::Node* n) { showBG(n); })}));
    Tool::tbUserCKStatusToServer(0);

    // Recorded even when the save failed or no stage was found; the amounts are then 0, because
    // saved holds its defaults.
    GameReport::Battle report;
    report.stage = stageId_;
    report.hard = screen && screen->isHard;
    report.win = win;
    report.frames = screen ? static_cast<long>(screen->fightEndFrame - screen->fightBeginFrame) : 0;
    report.stars = starNum;
    report.saved = saved.written;
    report.coins = saved.coins;
    report.premium = saved.premium;
    report.staminaSpent = saved.staminaSpent;
    report.staminaGiven = saved.staminaGiven;
    report.items = saved.items;
    GameReport::recordBattle(report);
}

void UI_Copy_Result::rollBoxRewards(const UI_Copy& screen) {
    boxRewards.clear();
    // Remembers the item templates rolled for this result, so two boxes cannot hold the same one.
    getGoodsMap.clear();
    for (int k = 0; k < starNum; ++k) boxRewards.push_back(rollBoxReward(screen));
}

UI_Copy_Result::BoxReward UI_Copy_Result::rollBoxReward(const UI_Copy& screen) {
    BoxReward reward;
    const CK_INFO& ck = *screen.ckInfo;
    const bool hard = screen.isHard;
    // The candidate index further down needs random(n) to give 0 to n - 1. This test then passes 8
    // times in 100, and the amount is 2 to 6.
    if (Tool::random(100) + 1 <= 8) {
        reward.kind = BoxReward::Stamina;
        reward.amount = Tool::random(5) + 2;
        return reward;
    }
    // One roll decides between premium currency and an item. With chances of 5 and 30, a q of 1 to
    // 5 takes the first branch, 6 to 30 the second, and anything higher ends in coins; the item's
    // real share is therefore 25, not 30.
    const int q = Tool::random(100) + 1;
    const int goldChance = hard ? ck.kd_gold : ck.d_gold;
    const int armChance = hard ? ck.kd_arm : ck.d_arm;
    if (goldChance >= q) {
        const int base = hard ? ck.kd_gold_num : ck.d_gold_num;
        // Adds 0 to 19 percent and cuts off the fraction: a base of 10 with a draw of 15 gives 11.
        // An amount of 0 is no reward, and the box falls through to coins.
        const int amount = static_cast<int>(base * (1.0f + Tool::random(20) / 100.0f));
        if (amount > 0) {
            reward.kind = BoxReward::Premium;
            reward.amount = amount;
            return reward;
        }
    } else if (armChance >= q) {
        const std::vector<DROP_ARMING_INFO>& list = hard ? ck.kd_arm_list : ck.d_arm_list;
        // Integer division leaves a whole percent from 0 to 99; a draw of 4275 becomes 42.
        const int roll = Tool::random(10000) / 100;
        std::vector<int> candidates;
        for (size_t i : ResultRules::entriesAt(list, roll)) {
            const int gid = list[i].gid;
            auto goods = npcGoodsInfoMap.find(gid);
            // Skips templates that are unknown or already rolled in an earlier box. If no
            // candidate is left, the box gives coins.
            if (goods == npcGoodsInfoMap.end() || getGoodsMap.count(gid)) continue;
            if (!Game_Unpack::checkGoodsCanAdd(&goods->second)) continue;
            candidates.push_back(gid);
        }
        if (!candidates.empty()) {
            const int gid = candidates[static_cast<size_t>(Tool::random(static_cast<int>(candidates.size())))];
            getGoodsMap[gid] = 1;
            reward.kind = BoxReward::Item;
            reward.goodsId = gid;
            // A template whose pz is 0 keeps level 0; for the others a second draw sets the level.
            if (npcGoodsInfoMap[gid].pz != 0) reward.level = ResultRules::goodsLevel(Tool::random(10000));
            return reward;
        }
    }
    // The last resort for each roll that gave nothing else. Up to 9 percent is added, so a base of
    // 250 with a draw of 5 gives 262.
    const int base = hard ? ck.kd_money_num : ck.d_money_num;
    reward.kind = BoxReward::Coins;
    reward.amount = static_cast<int>(base * (1.0f + Tool::random(10) / 100.0f));
    return reward;
}

// One transaction for everything the result saves; memory follows its commit.
bool UI_Copy_Result::saveOutcome(const UI_Copy& screen) {
    // Filled alongside the order and copied to saved only after the grant succeeded, so saved
    // never lists a grant that was refused.
    Saved next;
    next.formation = fieldedFormation(screen);
    Game_Unpack::GrantOrder order(isWin ? "stage win" : "stage loss");
    const std::string formation = next.formation;
    order.settings([formation](USER_SETTING& s) { s.f_n_list = formation; });
    // Taken before the grant, because a win may add a stage record; the milestone test below
    // compares both sizes.
    const size_t recordsBefore = game_pc.userCKList.size();
    if (isWin) {
        const int coins = screen.topLayer ? screen.topLayer->money : 0;
        const int premium = screen.topLayer ? screen.topLayer->gold : 0;
        if (coins > 0) order.reward(Game_Unpack::GrantCoins, coins);
        if (premium > 0) order.reward(Game_Unpack::GrantPremium, premium);
        next.coins = std::max(0, coins);
        next.premium = std::max(0, premium);
        // Less than a stage's stamina: nothing is spent, the win counts fully.
        if (Game_Unpack::getTLZ() >= ATK_CK_NED_TLZ) {
            order.charge(Game_Unpack::GrantStamina, ATK_CK_NED_TLZ);
            next.staminaSpent = ATK_CK_NED_TLZ;
        }
        for (const BoxReward& r : boxRewards) {
            switch (r.kind) {
            case BoxReward::Stamina:
                order.reward(Game_Unpack::GrantStamina, r.amount);
                next.staminaGiven += r.amount;
                break;
            case BoxReward::Premium:
                order.reward(Game_Unpack::GrantPremium, r.amount);
                next.premium += r.amount;
                break;
            case BoxReward::Coins:
                if (r.amount > 0) order.reward(Game_Unpack::GrantCoins, r.amount);
                next.coins += std::max(0, r.amount);
                break;
            case BoxReward::Item: {
                const int gid = r.goodsId;
                const int level = r.level;
                // Items go in through a marker, so a failed insert is reported to the same order
                // as the other grants.
                order.marker([gid, level] { return Game_Unpack::insertUserGoods(gid, level); });
                next.items.emplace_back(gid, level);
                break;
            }
            }
        }
        // The progress writes change memory as they write; it is put back at
        // once and set again only when the transaction commits.
        auto after = std::make_shared<ProgressMemory>();
        // Captured as a plain pointer: the screen has to live until grant, called below, has run
        // the marker.
        const UI_Copy* s = &screen;
        const int stars = starNum;
        order.marker([s, stars, after] {
            // The order matters: keep the old state, let the writes change memory, keep the new
            // state, then put the old one back. Without this, a transaction that fails after the
            // marker would leave progress in memory that the database lacks.
            const ProgressMemory before = ProgressMemory::take();
            // A copy, so whatever the insert does to the map stays away from the battle's own log.
            std::map<int, bool> met = s->emNPCLogMap;
            bool written = Game_Unpack::insertEMNPCLogs(met);
            written = writeAchievements(*s) && written;
            written = writeStageState(*s, stars) && written;
            *after = ProgressMemory::take();
            before.put();
            return written;
        });
        // The shared pointer keeps the new state alive between the marker that fills it and this
        // callback. If the commit never comes, memory simply stays as it was.
        order.onCommit([after] { after->put(); });
    }
    const Game_Unpack::GrantOutcome outcome = Game_Unpack::grant(order);
    if (outcome != Game_Unpack::GrantOutcome::Granted) {
        PLOG_E(kTag, "stage %i: the result was not saved; nothing given, nothing taken", stageId_);
        // Clears the amounts so that the report shows nothing gained or spent; only the formation
        // is kept.
        saved = Saved();
        saved.formation = next.formation;
        return false;
    }
    next.written = true;
    saved = next;
    // True only when this result crosses the mark: 8 records before and 9 after set it, while a
    // replay that stays at 9 does not.
    milestoneDue = recordsBefore < 9 && game_pc.userCKList.size() >= 9;
    return true;
}

// ---------------------------------------------------------------- touches and the ways out

bool UI_Copy_Result::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void UI_Copy_Result::onTouchMoved(engine::Touch*, engine::Event*) {}

void UI_Copy_Result::onTouchCancelled(engine::Touch*, engine::Event*) {}

void UI_Copy_Result::onTouchEnded(engine::Touch*, engine::Event*) {
    if (!isTouchContinue || leftBy != 0) return;
    // The first tap may open an offer and stay here. isLiBaoShow is set by then, so the next tap
    // handled here leaves.
    if (!isLiBaoShow && offerPack()) return;
    leave();
}

// Opens at most one gift-pack offer per result; true when one opened.
bool UI_Copy_Result::offerPack() {
    bool wantBig = false;
    bool wantSmall = false;
    int openedByPlayer = 1;
    if (isWin) {
        UI_Copy* screen = battle();
        // Without a screen the id is -1, standing for no assist hero.
        const int assist = screen ? screen->zhuZhanNPCId : -1;
        if (assist == HHLB_SEND_NPC_ID && userSetting.pay_b_lb == 0) wantBig = true;
        else if (assist == CZLB_SEND_NPC_ID && userSetting.pay_s_lb == 0) wantSmall = true;
    } else if (fightLoseTSGetLBNum > 2) {
        // The count starts over whether or not a pack can still be offered, so the next chance
        // comes three defeats later.
        fightLoseTSGetLBNum = 0;
        if (userSetting.pay_b_lb == 0) {
            wantBig = true;
            openedByPlayer = 0;
        } else if (userSetting.pay_s_lb == 0) {
            wantSmall = true;
        }
    }
    engine::Node* popup = nullptr;
    if (wantBig) popup = OfferPopups::openGiftPack("lib_hh_bg.png", 80, openedByPlayer);
    else if (wantSmall) popup = OfferPopups::openGiftPack("lib_cz_bg.png", 70, openedByPlayer);
    // With no popup isLiBaoShow stays false, and the tap that asked leaves the screen at once.
    if (!popup) return false;
    isLiBaoShow = true;
    addChild(popup, kOfferZ);
    return true;
}

void UI_Copy_Result::leave() {
    // Set before the move to the world, so a further tap or button press stops at its leftBy test.
    leftBy = 1;
    TouchListeners::remove(touchListener);
    Tool::stopBackGroundMusic();
    CopyWorldSeam::leaveToWorld();
}

void UI_Copy_Result::goHBScene(engine::Ref*) {
    if (leftBy != 0) return;
    leftBy = 2;
    Tool::stopBackGroundMusic();
    CopyWorldSeam::openPartnerHall();
}

void UI_Copy_Result::resertGame(engine::Ref*) {
    if (leftBy != 0) return;
    // A replay needs the stamina a stage entry needs (a win then spends it).
    if (!CopyWorldSeam::checkReplayStamina(this)) return;
    // Set only after the stamina check: a refused replay leaves leftBy at 0 and the other ways out
    // open.
    leftBy = 3;
    Tool::stopBackGroundMusic();
    UI_Copy* screen = battle();
    CopyWorldSeam::replayStage(screen ? screen->ckInfo : nullptr, true);
}
