/*
 * Plays the campaign through taps and drags, reading the game's live objects to decide where the
 * next touch goes. playStage is the outer loop: enterStage leads from the hub into a battle, fight
 * runs it to an outcome and back, and strengthen spends the earnings before another try. Steps
 * hand on an AssertionResult and stop at the first bad one, so a failure travels up with its
 * message. waitForHub is the common meeting point, since hub buttons are tapped after it has found
 * the map calm. Tutorial steps can turn up between actions, so the waiting loops ask
 * followTutorial before they act.
 */
#include "CampaignPlayer.h"

#include "BattleTactics.h"
#include "HeroCards.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "engine/Armature.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/MenuItemSprite.h"
#include "engine/Node.h"
#include "engine/NodeDump.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"

#include "copy/UI_Copy.h"
#include "copy/UI_Copy_DownLayer.h"
#include "copy/UI_Copy_Result.h"
#include "copy/UI_Copy_TopLayer.h"
#include "copy/UI_Dialog.h"
#include "copy/UI_Fight_Cho.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "data/RewardMarks.h"
#include "data/Unpack_Fighter.h"
#include "data/Unpack_Level.h"
#include "fight/FightBS.h"
#include "fight/FightNPC.h"
#include "fight/FightSXGoods.h"
#include "fight/FightSite.h"
#include "hero/Scene_HuoBan.h"
#include "hero/UI_HuoBan_Pro.h"
#include "hero/UI_Unlock_NPC.h"
#include "scene/Scene_World.h"
#include "scene/UI_Loading.h"
#include "scene/UI_World.h"
#include "shop/Scene_Ach.h"
#include "tool/UI_Help.h"
#include "tool/UI_MsgBox.h"
#include "tool/UI_TV.h"

namespace testsupport {

namespace {

using ::testing::AssertionFailure;
using ::testing::AssertionResult;
using ::testing::AssertionSuccess;

// How often the player looks at the battle and acts (frames).
constexpr long kLookEvery = 6;
// How often a hero may get a new order (frames).
constexpr long kOrderEvery = 30;
// Frames the hub must stay idle before the player counts it as reached.
constexpr long kHubSettle = 10;
// Frames a tutorial step is left to settle before its touch.
constexpr long kTutorialSettle = 30;
// Frames the finger takes for a drag.
constexpr long kDragFrames = 6;
// Frames without an enemy losing health before the player sends a hero again.
constexpr long kStuckFrames = 600;

UI_World* hub() { return UI_World::getInstance(); }

// Needs target 0 and an invisible curtain together. With no world or no curtain the answer is
// false, so the callers go on waiting.
bool curtainIdle() {
    Scene_World* world = Scene_World::getInstance();
    UI_Loading* curtain = world ? world->getLoading() : nullptr;
    return curtain && curtain->target == 0 && !curtain->isVisible();
}

// A popup covers the hub: one with the hub's popup tag, or any dialog with a
// close button (the value pack that follows a dismissed offer has no tag).
bool hubCovered() {
    UI_World* w = hub();
    engine::Node* popup = w ? w->getChildByTag(UI_World::kPopupTag) : nullptr;
    return (popup && shown(popup)) || frontCloseButton() != nullptr;
}

// The world has to be the running scene, loaded, with no curtain, no touch-blocking layer, no
// battle alive and no popup. One failing condition is enough to restart waitForHub's count of calm
// frames.
bool hubTakesTouches() {
    UI_World* w = hub();
    Scene_World* world = Scene_World::getInstance();
    if (!world || !world->isRunning()) return false;
    if (!w || !w->isInitOver || !curtainIdle() || w->isNoTouchLayerOn() || UI_Copy::getInstance()) return false;
    return !hubCovered();
}

// The map's pointer at the current stage is up and lets no other touch through.
bool onlyTheStageTakesTouches() {
    for (UI_Help* help : shownOf<UI_Help>()) {
        if (!help->getIsShowing()) continue;
        const USER_HELP_INFO* info = help->getShowInfo();
        const HELP_INFO* step = info ? info->help : nullptr;
        // followTutorial passes over steps of type 0 on the hub, so strengthen has to ask here
        // whether such a step would swallow its taps.
        if (step && step->type == 0 && step->t_d != 0) return true;
    }
    return false;
}

using tactics::alive;
using tactics::heroKind;


// Hard stages keep their stars in kstar, normal ones in star. A stage without a user record has 0.
int stageStars(const StageRef& s) {
    const USER_CK_INFO* r = Game_Unpack::getUserCKInfo(s.id);
    return r ? (s.hard ? r->kstar : r->star) : 0;
}

std::string stageName(const StageRef& s) { return (s.hard ? "hard " : "") + std::to_string(s.id); }

} // namespace

// Frame counts are compared too, so two runs with the same results but different timing are not
// equal.
bool StageRow::operator==(const StageRow& o) const {
    return stage == o.stage && won == o.won && frozen == o.frozen && tries == o.tries && frames == o.frames &&
           stars == o.stars && coins == o.coins && premium == o.premium && stamina == o.stamina;
}

CampaignPlayer::CampaignPlayer(PlayDriver& play) : CampaignPlayer(play, Options()) {}

CampaignPlayer::CampaignPlayer(PlayDriver& play, const Options& options)
    : TouchPlayer(play, options.watch), options_(options) {}

engine::Node* CampaignPlayer::closeButton() { return frontCloseButton(); }

// ---- the way in

AssertionResult CampaignPlayer::startNewPlayer() {
    note("a new player at the start screen");
    // Sign in (quick start), enter, skip the film.
    struct Step {
        const char* waitFor;
        long settle;
        const char* touch;
    } steps[] = {{"type=UI_Login", 20, "name=l_quick"},
                 {"name=l_menu_in", 30, "name=l_menu_in"},
                 {"name=pt_menu_skip", 30, "name=pt_menu_skip"}};
    // Each round waits up to 900 frames for one node, lets it settle, then taps a node that need
    // not be the same: the first round waits for UI_Login and taps l_quick. The order matters, as
    // each touch leads to the screen the next round waits for.
    for (const Step& s : steps) {
        AssertionResult r = waitUntil([this, &s] { return play_.find(s.waitFor) != nullptr; }, 900,
                                      std::string("the start screen's ") + s.waitFor);
        if (r) r = step(s.settle);
        if (r) r = tap(std::string(s.touch));
        if (!r) return r;
    }
    AssertionResult r = waitUntil([] { return Scene_World::getInstance() != nullptr; }, 120, "the world");
    if (!r) return r;
    return waitForHub();
}

AssertionResult CampaignPlayer::startReturningPlayer() {
    note("a returning player at the start screen");
    // The enter button must be visible here, not just present: no earlier tap brings it up, and a
    // tap on a hidden button would be lost.
    AssertionResult r = waitUntil([this] { return shown(play_.find("name=l_menu_in")); }, 900,
                                  "the start screen's name=l_menu_in");
    if (r) r = step(30);
    if (r) r = tap(std::string("name=l_menu_in"));
    if (r) r = waitUntil([] { return Scene_World::getInstance() != nullptr; }, options_.waitLimit, "the world");
    return r ? waitForHub() : r;
}

// The drawer is opened only when the wanted button is missing, hidden or off the screen once the
// hub has settled. A button already in view is tapped straight away.
AssertionResult CampaignPlayer::tapHubButton(const std::string& query) {
    AssertionResult r = waitForHub();
    if (!r) return r;
    engine::Node* entry = play_.find(query);
    if (!entry || !shown(entry) || !onScreen(centreOf(entry))) {
        if (engine::Node* drawer = play_.find("name=menu_tccd_tc")) {
            note("opens the hub's drawer");
            r = tap(centreOf(drawer));
            if (r) r = step(60);
            // The map may have begun a stage's opening meanwhile: it takes no touch until it ends.
            if (r) r = waitForHub();
            if (!r) return r;
        }
    }
    // Looked up afresh, because opening the drawer ran many frames and the button may have moved
    // or been replaced since the first search.
    entry = play_.find(query);
    if (!entry || !shown(entry)) return AssertionFailure() << "the hub shows no " << query << "\n" << play::TouchDriver::sceneDump();
    return tap(centreOf(entry));
}

// Succeeds once the hub has taken touches for kHubSettle (10) looks in a row. One busy look or a
// tutorial step sets the count back to zero, so nine calm frames and a busy one start over. The
// limit counts from the call, not from the last interruption.
AssertionResult CampaignPlayer::waitForHub() {
    // A tutorial step on the hub asks for its touch first, except the map's
    // pointer at the current stage: that is the stage the run taps anyway.
    const long limit = play_.framesRun() + options_.waitLimit;
    long calm = 0;  // frames the hub has taken touches with no step showing
    long lastLeave = play_.framesRun();
    while (play_.framesRun() < limit) {
        AssertionResult r = AssertionSuccess();
        if (followTutorial(r, true)) {
            if (!r) return r;
            calm = 0;
            lastLeave = play_.framesRun();
            continue;
        }
        calm = hubTakesTouches() ? calm + 1 : 0;
        if (calm >= kHubSettle) return AssertionSuccess();
        // Another screen or an offer, and nothing asked: the player closes it.
        Scene_World* world = Scene_World::getInstance();
        const bool away = !world || !world->isRunning();
        // A foreign screen or an offer gets 120 frames to go by itself before the player closes
        // it. The count starts at the call and again after a tutorial step or a closing tap.
        if ((away || hubCovered()) && play_.framesRun() - lastLeave >= 120) {
            lastLeave = play_.framesRun();
            if (engine::Node* close = closeButton()) {
                note(away ? "closes the screen" : "closes an offer on the map");
                r = tap(centreOf(close));
                if (r) r = waitUntil([close] { return closeButton() != close; }, 120, "");
                // A close button that stays is forgiven: the loop looks again and may tap once
                // more, until the overall limit ends the wait.
                if (!r) r = AssertionSuccess();
            }
        }
        r = step(1);
        if (!r) return r;
    }
    return AssertionFailure() << "waited " << options_.waitLimit << " frames for the world hub to take touches\n"
                              << play::TouchDriver::sceneDump();
}

// Open from a highest level of 5. Without a hub the answer is false, so nextStage then offers
// normal stages alone.
bool CampaignPlayer::hardModeOpen() {
    UI_World* w = hub();
    return w && w->getMaxProLvl() >= 5;
}

// Takes the first stage in ckInfoList order whose state is 0 or 1: states 2, 1, 0 give the second
// stage. Hard stages are looked at once no normal one is left and hard mode is open. Stages
// without a user record are passed over, and a default StageRef means nothing is left to play.
StageRef CampaignPlayer::nextStage() {
    for (const CK_INFO& stage : ckInfoList) {
        const USER_CK_INFO* r = Game_Unpack::getUserCKInfo(stage.id);
        if (r && (r->state == 0 || r->state == 1)) return {stage.id, false};
    }
    if (!hardModeOpen()) return {};
    for (const CK_INFO& stage : ckInfoList) {
        const USER_CK_INFO* r = Game_Unpack::getUserCKInfo(stage.id);
        if (r && (r->kstate == 0 || r->kstate == 1)) return {stage.id, true};
    }
    return {};
}

// The hub's mode as its mode button shows it.
bool CampaignPlayer::hubShowsHard() const {
    const engine::Node* button = play_.find("name=w_menu_knms");
    return button && shown(button);
}

AssertionResult CampaignPlayer::switchMode(bool hard) {
    if (!hub()) return AssertionFailure() << "no hub to switch the mode on";
    if (hubShowsHard() == hard) return AssertionSuccess();
    note(std::string("switches to ") + (hard ? "hard" : "normal") + " mode");
    // The button to tap is the one of the mode being left: going to hard taps w_menu_ptms, going
    // back taps w_menu_knms, the button hubShowsHard reads.
    AssertionResult r = tap(std::string(hard ? "name=w_menu_ptms" : "name=w_menu_knms"));
    if (!r) return r;
    // Both conditions are needed: the button alone could change while the hub still refuses
    // touches, and the hub could be free before the mode has changed.
    r = waitUntil([this, hard] { return hubTakesTouches() && hubShowsHard() == hard; }, options_.waitLimit,
                  "the hub in the other mode");
    return r;
}

AssertionResult CampaignPlayer::waitForStamina() {
    const int need = ATK_CK_NED_TLZ;
    if (Game_Unpack::getTLZ() >= need) return AssertionSuccess();
    // The player puts the phone away until the stamina is back.
    const long long perPoint = static_cast<long long>(HF_TLZ_NED_TIME) * 1000;
    if (perPoint <= 0) return AssertionFailure() << "stamina " << Game_Unpack::getTLZ() << " and no refill";
    // Counts a full refill for each missing point, whatever part of the current one has already
    // passed. With 5 needed, 2 in hand and 300 s a point, this gives 3 * 300000 = 900000 ms, noted
    // as 900 s.
    const long long wait = perPoint * (need - Game_Unpack::getTLZ());
    note("waits " + std::to_string(wait / 1000) + " s for stamina (" + std::to_string(Game_Unpack::getTLZ()) +
         " of " + std::to_string(need) + ")");
    // The long wait is added to waitedMs_ instead of being played frame by frame. The waitUntil
    // after it then gives the game up to waitLimit frames to show the points.
    waitedMs_ += wait;
    return waitUntil([need] { return Game_Unpack::getTLZ() >= need; }, options_.waitLimit, "the stamina refill");
}

AssertionResult CampaignPlayer::bringIntoView(const std::string& query) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        engine::Node* node = play_.find(query);
        if (!node) {
            // If even ck_1 is missing, the map has no icons at all, which is recorded apart from a
            // failure to find one particular stage.
            if (!play_.find("name=ck_1")) missingPiece_ = "the chapter map has no stage icons";
            return AssertionFailure() << "no " << query << " on the map\n" << play::TouchDriver::sceneDump();
        }
        const engine::Vec2 at = centreOf(node);
        if (onScreen(at)) return AssertionSuccess();
        // Drag the map by the distance, a screen at most.
        const engine::Size w = engine::Director::getInstance()->getWinSize();
        // The drag is capped at half the width each way and centred on the middle, so both ends
        // stay on the screen. With a width of 960 and an icon at x 1700, dx is -1220 cut to -480,
        // and the finger goes from 720 to 240. Icons further off take several of the eight
        // attempts.
        const float dx = std::max(-w.width / 2, std::min(w.width / 2, w.width / 2 - at.x));
        const engine::Vec2 from(w.width / 2 - dx / 2, w.height * 0.45f);
        AssertionResult r = drag(from, from + engine::Vec2(dx, 0), 12);
        if (!r) return r;
        r = step(40);
        if (!r) return r;
    }
    return AssertionFailure() << query << " stays off the screen";
}

// The mode comes first, since the stage's state and the icon to tap depend on it. Stamina is made
// up before the tap, so that a lack of it does not keep the battle from starting.
AssertionResult CampaignPlayer::enterStage(const StageRef& stage) {
    AssertionResult r = switchMode(stage.hard);
    if (!r) return r;
    r = waitForStamina();
    if (!r) return r;
    // The map shows the stage's opening first; it takes a tap once open.
    auto open = [stage] {
        const USER_CK_INFO* row = Game_Unpack::getUserCKInfo(stage.id);
        const int state = row ? (stage.hard ? row->kstate : row->state) : -1;
        return state == 1 || state == 2;
    };
    const long limit = play_.framesRun() + options_.waitLimit;
    // The hub is waited for in each pass, because a stage's opening can cover the map or bring
    // tutorial steps while its state is still 0. The limit spans all passes.
    for (;;) {
        r = waitForHub();
        if (!r) return r;
        if (open()) break;
        if (play_.framesRun() >= limit)
            return AssertionFailure() << "the map never opened stage " << stageName(stage) << "\n"
                                      << play::TouchDriver::sceneDump();
        r = step(1);
        if (!r) return r;
    }
    const std::string query = "name=ck_" + std::to_string(stage.id);
    r = bringIntoView(query);
    if (!r) return r;
    // A stage may offer a pack first: the player closes it and taps again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        note("taps stage " + stageName(stage));
        r = tap(query);
        // Ends on whichever comes first, the battle or an offer's close button.
        if (r) r = waitUntil([] { return UI_Copy::getInstance() != nullptr || closeButton() != nullptr; },
                             options_.waitLimit, "the battle of stage " + stageName(stage));
        if (!r) return r;
        // Once a battle exists its own close buttons are left alone, so they are not taken for an
        // offer on the map.
        engine::Node* close = UI_Copy::getInstance() ? nullptr : closeButton();
        if (!close) break;
        note("closes an offer on the map");
        r = tap(centreOf(close));
        if (r) r = waitUntil([close] { return closeButton() != close; }, 120, "the offer to close");
        if (r) r = waitForHub();
        if (!r) return r;
    }
    // A battle can exist while the curtain still covers it, so the stage counts as entered when
    // both conditions hold.
    return waitUntil([] { return UI_Copy::getInstance() != nullptr && curtainIdle(); }, options_.waitLimit,
                     "the battle of stage " + stageName(stage));
}

// ---- the tutorial

bool CampaignPlayer::followTutorial(AssertionResult& result, bool onHub) {
    // A true return means a step used up this look and `result` says how it went, so the caller
    // starts its loop again. False leaves `result` untouched and the caller free to act. The first
    // help that is showing decides; later ones wait for another call.
    for (UI_Help* help : shownOf<UI_Help>()) {
        if (!help->getIsShowing()) continue;
        const USER_HELP_INFO* info = help->getShowInfo();
        const HELP_INFO* asked = info ? info->help : nullptr;
        // The map's pointer asks for the stage the run is about to tap. Returning false lets
        // waitForHub count calm frames while the pointer stays up.
        if (onHub && asked && asked->type == 0) return false;
        // Steps the battle ends: the order the hand shows.
        if (asked && asked->act_ot == 2) {
            UI_Copy* battle = UI_Copy::getInstance();
            // An order can be given only in a running fight. Until then the step is left and the
            // caller goes on with its own work, which may be what starts the fight.
            if (!battle || battle->gameState != BattleState::kFighting) return false;
            note("gives the order the tutorial asks (step " + std::to_string(asked->id) + ")");
            result = tutorialOrder(battle, help, asked->type);
            if (result) result = step(10);
            return true;
        }
        // A step is touched once it has settled (its panel and hand in place).
        const int shownId = asked ? asked->id : 0;
        // The settling time is kept in members, so it adds up over many calls. A new step id
        // starts it again; a help without information counts as step 0.
        if (shownId != tutorialStep_) {
            tutorialStep_ = shownId;
            tutorialSince_ = play_.framesRun();
        }
        if (play_.framesRun() - tutorialSince_ < kTutorialSettle) {
            result = step(1);
            return true;
        }
        // A step with a rectangle of no width names no place, so the middle of the window is
        // tapped.
        const engine::Rect& box = help->getTouchRect();
        engine::Vec2 at = box.size.width > 0 ? engine::Vec2(box.getMidX(), box.getMidY())
                                             : windowMiddle();
        note("does what the tutorial asks (step " + std::to_string(shownId) + " at " +
             std::to_string(static_cast<int>(at.x)) + "," + std::to_string(static_cast<int>(at.y)) + ")");
        result = tap(at);
        // The step moves on (or goes) once the screen has taken the touch.
        const int id = asked ? asked->id : 0;
        if (result)
            result = waitUntil(
                [help, id] {
                    const USER_HELP_INFO* now = help->getIsShowing() ? help->getShowInfo() : nullptr;
                    return !now || !now->help || now->help->id != id;
                },
                90, "");
        // tutorialStep_ still holds this id, so the retry comes at once and does not wait another
        // kTutorialSettle frames.
        if (!result) result = AssertionSuccess();  // not taken: the next look tries again
        return true;
    }
    return false;
}

// Drags a hero to a free site for kind 15, otherwise to the enemy nearest to that hero. When no
// hero, site or enemy fits, it lets kLookEvery frames pass and reports success, so the next look
// tries again.
AssertionResult CampaignPlayer::tutorialOrder(UI_Copy* battle, UI_Help* help, int kind) {
    // The hero under the hand, else the first that takes orders.
    const engine::Vec2 hand = help->getHand() ? help->getHand()->getPosition() : windowMiddle();
    FightNPC* hero = nullptr;
    for (const auto& h : battle->myNPCList) {
        if (!alive(h.get()) || !heroKind(h.get())) continue;
        if (!hero || h->getPosition().distance(hand) < hero->getPosition().distance(hand)) hero = h.get();
    }
    FightNPC* enemy = nullptr;
    if (hero) {
        for (const auto& e : battle->enNPCList) {
            if (!alive(e.get()) || e->npcType == 3) continue;
            if (!enemy || e->getPosition().distance(hero->getPosition()) < enemy->getPosition().distance(hero->getPosition()))
                enemy = e.get();
        }
    }
    if (!hero) return step(kLookEvery);
    const engine::Vec2 from = hero->getPosition() + engine::Vec2(0, 20);
    if (kind == 15) {
        // A lane: the free site nearest to the enemy (or to the hand).
        const engine::Vec2 towards = enemy ? enemy->getPosition() : hand;
        FightSite* best = nullptr;
        for (const auto& entry : battle->siteMap) {
            FightSite* site = entry.second;
            bool taken = false;
            // A site is taken while a living unit of the player's holds it. A fallen unit may
            // still be in the list but no longer blocks its site.
            for (const auto& h : battle->myNPCList) taken = taken || (alive(h.get()) && h->siteId == site->siteIdx);
            if (taken) continue;
            if (!best || site->standPoint.distance(towards) < best->standPoint.distance(towards)) best = site;
        }
        if (!best) return step(kLookEvery);
        // The site was chosen by its standPoint, where a unit stands, but the finger ends in the
        // middle of siteRect.
        return drag(from, engine::Vec2(best->siteRect.getMidX(), best->siteRect.getMidY()), kDragFrames);
    }
    if (!enemy) return step(kLookEvery);
    return drag(from, enemy->getPosition() + engine::Vec2(0, 20), kDragFrames);
}

// ---- the pick

AssertionResult CampaignPlayer::pickTeam(UI_Copy* battle) {
    UI_Fight_Cho* pick = battle->fightCho;
    UI_TV* list = pick ? engine::NodeDump::findAll<UI_TV>(pick).empty() ? nullptr
                                                                          : engine::NodeDump::findAll<UI_TV>(pick).front()
                       : nullptr;
    if (!list || !list->getCellBatch()) {
        missingPiece_ = "the team pick has no hero list";
        return AssertionFailure() << "the team pick shows no hero list";
    }
    // One seat fewer unless u_in_f_n is 1. fieldedHeroes uses the same rule, and the two must stay
    // alike, or coins would go to heroes who get no seat.
    const int cap = userSetting.u_in_f_n == 1 ? MAX_IN_FIGHT_NPC_NUM : MAX_IN_FIGHT_NPC_NUM - 1;
    // Seats are read from the field and not counted by taps, so a tap that was not taken uses up
    // no seat. Units of other types than 1 do not count.
    auto seated = [battle] {
        std::vector<int> ids;
        for (const auto& u : battle->myNPCList)
            if (u->npcType == 1) ids.push_back(u->npcInfo.id);
        return ids;
    };
    // The cards in the list, strongest first.
    const std::vector<HeroCard> cards = strongestCards(list, battle->myNPCInfoList);
    // The seats are read again before each card, since the tap before may have filled one. Heroes
    // already seated are skipped because another tap is not needed, and cards outside the screen
    // are passed over without scrolling.
    for (const HeroCard& card : cards) {
        std::vector<int> ids = seated();
        if (static_cast<int>(ids.size()) >= cap) break;
        if (std::find(ids.begin(), ids.end(), card.heroId) != ids.end()) continue;
        const engine::Vec2 at = centreOf(card.cell);
        if (!onScreen(at)) continue;
        note("fields hero " + std::to_string(card.heroId));
        AssertionResult r = tap(at);
        if (!r) return r;
        r = step(4);
        if (!r) return r;
    }
    // A short team is accepted, an empty one is not: the start button is not worth waiting for
    // then.
    if (seated().empty()) return AssertionFailure() << "no hero could be fielded\n" << play::TouchDriver::sceneDump();
    AssertionResult r = waitUntil([this] { return play_.find("name=menu_f_sub") && shown(play_.find("name=menu_f_sub")); },
                                  120, "the start button");
    if (!r) return r;
    note("starts the fight with " + std::to_string(seated().size()) + " heroes");
    return tap(std::string("name=menu_f_sub"));
}

// ---- the fight

AssertionResult CampaignPlayer::orderHeroes(UI_Copy* battle, bool again) {
    // One order a look: the field moves on while the finger does.
    const tactics::Order o = tactics::order(battle, again);
    return o.given ? drag(o.from, o.to, kDragFrames) : AssertionSuccess();
}

AssertionResult CampaignPlayer::fireReadySkill(UI_Copy* battle, bool& fired) {
    engine::Vec2 at;
    fired = tactics::readySkill(battle, at);
    if (!fired) return AssertionSuccess();
    note("fires a special skill");
    return tap(at);
}

AssertionResult CampaignPlayer::takeGoods(UI_Copy* battle) {
    const tactics::Order o = tactics::fetchGoods(battle);
    if (!o.given) return AssertionSuccess();
    note("sends a hero for the immortal's goods");
    return drag(o.from, o.to, kDragFrames);
}

// Looks at the battle again and again and acts by its gameState. `started` and `ended` hold the
// frame of the first look that saw kFighting and kOver, with -1 for not yet, and the three time
// limits hang on them. The battle pointer is fetched anew in each pass, because the frames run in
// between may have ended it.
AssertionResult CampaignPlayer::fight(Outcome& outcome, long& frames) {
    long started = -1;
    long ended = -1;
    // Far enough in the past that the first order is due at once: even at frame 0 the gap is 1000,
    // above kOrderEvery. lastTap starts the same way.
    long lastOrder = -1000;
    long lastHealth = -1;
    long lastProgress = play_.framesRun();
    bool speeded = false;
    bool picked = false;
    long lastTap = -1000;
    const long begin = play_.framesRun();
    for (;;) {
        UI_Copy* battle = UI_Copy::getInstance();
        const long now = play_.framesRun();
        // After an outcome the battle's disappearance is the normal way out of the loop; before
        // one it is a failure.
        if (!battle) {
            if (ended < 0) return AssertionFailure() << "the battle went without an outcome";
            break;
        }
        if (started < 0 && now - begin > options_.waitLimit)
            return AssertionFailure() << "the fight never started\n" << play::TouchDriver::sceneDump();
        // A frozen fight is a success for this method, so that the outcome and frame count reach
        // playStage, which turns them into the failure. The player is still in the battle then.
        if (started >= 0 && ended < 0 && now - started > options_.fightFrameLimit) {
            note("the fight ran " + std::to_string(now - started) + " frames without an outcome");
            outcome = Outcome::Frozen;
            frames = now - started;
            return AssertionSuccess();
        }
        if (ended >= 0 && now - ended > options_.waitLimit)
            return AssertionFailure() << "the result never led away\n" << play::TouchDriver::sceneDump();

        AssertionResult r = AssertionSuccess();
        // A tutorial step is served before anything else, as it may hold back other touches. It
        // ran frames, so the loop starts over with fresh pointers.
        if (followTutorial(r)) {
            if (!r) return r;
            continue;
        }
        // The storyteller speaks only before the fight: the tree is searched then.
        if (battle->gameState == BattleState::kBefore && !engine::NodeDump::findAll<UI_Dialog>(battle).empty()) {
            // The storyteller: a tap moves the story on.
            r = tap(windowMiddle());
            if (r) r = step(kLookEvery);
            if (!r) return r;
            continue;
        }
        // `picked` keeps the team from being chosen twice while the pick is still on the screen
        // after the start button was tapped.
        if (battle->gameState == BattleState::kBefore && battle->fightCho && !picked && shown(battle->fightCho)) {
            r = step(20);  // the pick slides in
            if (r) r = pickTeam(battle);
            if (!r) return r;
            picked = true;
            continue;
        }
        if (battle->gameState == BattleState::kFighting) {
            if (started < 0) started = now;
            if (!speeded && battle->topLayer && battle->topLayer->kjSprite && shown(battle->topLayer->kjSprite)) {
                note("speeds the battle up");
                r = tap(centreOf(battle->topLayer->kjSprite));
                speeded = true;
            }
            // A fired skill ends the orders of this look. Fetching goods does not: if an order is
            // due, it follows in the same look.
            bool fired = false;
            if (r) r = fireReadySkill(battle, fired);
            if (r && !fired) r = takeGoods(battle);
            // A fight where no enemy loses health for a while is stuck (an
            // enemy out of every hero's reach): the nearest hero is sent again.
            const long health = tactics::enemyHealth(battle);
            // Any change of the total counts as progress, not just a wound: enemies with 300 and
            // 200 make 500, and a newcomer with 100 makes it 600 and restarts the count.
            if (health != lastHealth) {
                lastHealth = health;
                lastProgress = now;
            }
            const bool stuck = now - lastProgress >= kStuckFrames;
            if (r && !fired && now - lastOrder >= kOrderEvery) {
                // Set even if no order turns out to be due, so the field is judged for orders at
                // most once in kOrderEvery frames.
                lastOrder = now;
                if (stuck) {
                    note("sends a hero again: no enemy was hurt for " + std::to_string(now - lastProgress) + " frames");
                    // Restarts the count, so a hero is sent again after another kStuckFrames
                    // frames and not with each order that follows.
                    lastProgress = now;
                }
                r = orderHeroes(battle, stuck);
            }
            if (r) r = step(kLookEvery);
            if (!r) return r;
            continue;
        }
        if (battle->gameState == BattleState::kOver) {
            // The first look at kOver fixes the outcome and the length of the fight; later looks
            // at the result leave both alone. A fight first seen at frame 1000 and over at 2500 is
            // written down as 1500 frames.
            if (ended < 0) {
                ended = now;
                frames = now - started;
                outcome = battle->isWin ? Outcome::Won : Outcome::Lost;
                note(std::string("the fight ends: ") + (battle->isWin ? "won" : "lost") + " after " +
                     std::to_string(frames) + " frames (" + battle->describe() + ")");
            }
            // An offer over the result: the player closes it.
            if (engine::Node* close = closeButton()) {
                note("closes an offer");
                r = tap(centreOf(close));
                // It pops out before it goes: one tap, then a wait.
                if (r) r = waitUntil([close] { return closeButton() != close; }, 120, "the offer to close");
                if (!r) return r;
                continue;
            }
            // The result: once it asks for a tap, one tap leads back to the map.
            const engine::Node* prompt = play_.find("name=result_continue");
            // At least 30 frames lie between two taps, which gives the result time to answer
            // before it is tapped again.
            if (prompt && shown(prompt) && now - lastTap >= 30) {
                lastTap = now;
                note("taps on from the result");
                r = tap(windowMiddle());
            }
        }
        if (r) r = step(kLookEvery);
        if (!r) return r;
    }
    // Waiting for a calm hub means that playStage reads coins, stars and stamina after the way
    // back is complete.
    return waitForHub();
}

// ---- the hero pages

namespace {

// Indexed by the property number used in levelSlot, levelOf and Purchase: 0 hp, 1 attack, 2
// defence, 3 special.
const char* const kPropertyNames[] = {"hp", "attack", "defence", "special"};
// Gives a reference, so planPurchases can raise a level in its own copy. Numbers other than 0 to 2
// mean the special level, and levelOf must keep the same mapping.
int& levelSlot(FIGHT_NPC_INFO& hero, int property) {
    switch (property) {
    case 0: return hero.hp_lvl;
    case 1: return hero.atk_lvl;
    case 2: return hero.def_lvl;
    default: return hero.tx_lvl;
    }
}

int levelOf(const FIGHT_NPC_INFO& hero, int property) {
    switch (property) {
    case 0: return hero.hp_lvl;
    case 1: return hero.atk_lvl;
    case 2: return hero.def_lvl;
    default: return hero.tx_lvl;
    }
}

// Tiers past the chapters opened do not count in a fight.
int usefulTiers() { return std::min(Game_Unpack::getUserFightMaxProLvl(), 5); }

// A hall that exists is not enough: its scene must also be the one the director runs, so the
// answer stays false while another scene is on.
bool hallIdle() {
    Scene_HuoBan* hall = Scene_HuoBan::getRunningInstance();
    return hall && hall->isRunning() && engine::Director::getInstance()->getRunningScene() == hall->getScene();
}

} // namespace

// Foretells the team pickTeam will seat: the strongest owned heroes, up to the same cap. Only
// these are worth spending on.
std::vector<int> CampaignPlayer::fieldedHeroes() {
    const int cap = userSetting.u_in_f_n == 1 ? MAX_IN_FIGHT_NPC_NUM : MAX_IN_FIGHT_NPC_NUM - 1;
    std::vector<FIGHT_NPC_INFO> owned;
    for (const FIGHT_NPC_INFO& hero : Game_Unpack::unpackFightNPCInfoList(1, usefulTiers()))
        if (hero.owned) owned.push_back(hero);
    // A stable sort keeps heroes of equal strength in list order, so the same state gives the same
    // team each time.
    std::stable_sort(owned.begin(), owned.end(),
                     [](const FIGHT_NPC_INFO& a, const FIGHT_NPC_INFO& b) { return strengthOf(a) > strengthOf(b); });
    std::vector<int> ids;
    for (const FIGHT_NPC_INFO& hero : owned)
        if (static_cast<int>(ids.size()) < cap) ids.push_back(hero.id);
    return ids;
}

// Works on copies of the heroes and of the purse, so planning changes nothing in the game. An
// empty plan means that nothing useful can be paid, which strengthen takes as its sign to stop.
std::vector<CampaignPlayer::Purchase> CampaignPlayer::planPurchases() {
    // Round by round: every fielded hero one tier up on every property it
    // can still pay, before any goes a second tier higher.
    std::vector<FIGHT_NPC_INFO> heroes;
    for (const FIGHT_NPC_INFO& hero : Game_Unpack::unpackFightNPCInfoList(1, 0)) heroes.push_back(hero);
    // Indexed by the currency type of a price: 0 for coins, 1 for premium.
    long purse[2] = {Game_Unpack::getMoney(), Game_Unpack::getGold()};
    std::vector<Purchase> plan;
    const std::vector<int> team = fieldedHeroes();
    // What a fight needs most first; the special effect only once the others
    // have no tier for coins left.
    const std::vector<std::vector<int>> groups = {{1, 0, 2}, {3}};
    // Within a group the order is the order of spending: attack, then hp, then defence for each
    // hero in turn.
    for (const std::vector<int>& properties : groups) {
        for (int tier = 1; tier <= usefulTiers(); ++tier) {
            for (int id : team) {
                FIGHT_NPC_INFO* hero = nullptr;
                for (FIGHT_NPC_INFO& h : heroes) hero = h.id == id ? &h : hero;
                if (!hero) continue;
                for (int property : properties) {
                    // Integer division turns a level into a tier: a level of 2 * PRO_CBASE_LVL is
                    // tier 2 and passes only in the round for tier 3. A hero who could not pay one
                    // tier is therefore held back from the higher ones as well.
                    if (levelOf(*hero, property) / PRO_CBASE_LVL != tier - 1) continue;
                    const NPC_LVL_UP_CONFIG* cost = Game_Unpack::getNPCLvlConfigInfo(id, property, tier);
                    // The type is tested before it is used as an index into the purse. With 100
                    // coins and a price of 30, three purchases fit and leave 10; the fourth is
                    // passed over and cheaper ones may still follow.
                    if (!cost || (cost->type != 0 && cost->type != 1) || purse[cost->type] < cost->num) continue;
                    purse[cost->type] -= cost->num;
                    plan.push_back({id, property, tier, cost->type, cost->num});
                    // A later round builds on the tier this one bought.
                    levelSlot(*hero, property) = tier * PRO_CBASE_LVL;
                }
            }
        }
        // The next group waits until this one has no tier for coins left.
        for (int id : team)
            for (const FIGHT_NPC_INFO& h : heroes)
                for (int property : properties) {
                    // The levels already include what this plan has bought, so this is the first
                    // tier still open after it.
                    const int next = levelOf(h, property) / PRO_CBASE_LVL + 1;
                    if (h.id != id || next > usefulTiers()) continue;
                    const NPC_LVL_UP_CONFIG* cost = Game_Unpack::getNPCLvlConfigInfo(id, property, next);
                    // A coin price ends the plan whether or not it can be paid now: the coins are
                    // saved for the first group and the special effect waits. Tiers priced in
                    // premium do not hold it back.
                    if (cost && cost->type == 0) return plan;
                }
    }
    return plan;
}

// Says whether a summon is worth trying: the premium covers the price and at least one hero of the
// summon list is not owned. summonsLeft_ turns false when the dialog itself refuses, which keeps
// later visits from trying again.
bool CampaignPlayer::canSummon() const {
    if (!summonsLeft_ || Game_Unpack::getGold() < randomUnlockGold) return false;
    for (const NPC_INFO& type : Game_Unpack::getRanGetNPCList()) {
        bool owned = false;
        for (const FIGHT_NPC_INFO& hero : Game_Unpack::unpackFightNPCInfoList(1, 0))
            owned = owned || (hero.id == type.id && hero.owned);
        if (!owned) return true;
    }
    return false;
}

// Collects achievements, then summons, then buys tiers one by one, and ends on a calm hub. Having
// nothing to spend, or a map that takes no other tap, is a success.
AssertionResult CampaignPlayer::strengthen() {
    AssertionResult r = waitForHub();
    if (!r) return r;
    // The first showings of the map's pointer take only the tap on the stage.
    if (onlyTheStageTakesTouches()) {
        note("spends nothing: the map lets only the tap on the stage through");
        return AssertionSuccess();
    }
    // Claimed before planning, so that the rewards are already in the purse.
    if (RewardMarks::hasClaimableAch()) {
        r = claimAchievements();
        if (!r) return r;
    }
    // Decided once for the whole visit, so at most one hero is summoned even if the premium would
    // cover more.
    const bool summons = canSummon();
    if (planPurchases().empty() && !summons) {
        note("has nothing to spend (" + std::to_string(Game_Unpack::getMoney()) + " coins, " +
             std::to_string(Game_Unpack::getGold()) + " premium)");
        return AssertionSuccess();
    }
    Scene_HuoBan* hall = nullptr;
    r = openHall(hall);
    if (r && summons) r = summon(hall);
    // One tier at a time, planned again after each: a tutorial step or a
    // summon may have changed what is left to pay, or led out of the hall.
    int shown = 0;
    // `shown` is the id of the hero whose page is open, 0 for none, and hides the function of that
    // name in the rest of this method. The loop ends on an empty plan, a tier that did not go
    // through, or a failure.
    for (int reopened = 0; r;) {
        r = settleTutorials();
        if (r && !Scene_HuoBan::getRunningInstance()) {
            // The hall may be lost and opened again once. A second loss is a failure, which keeps
            // the loop from going round for ever.
            if (reopened++ > 0) return AssertionFailure() << "the hero pages keep closing";
            r = openHall(hall);
            shown = 0;
            continue;
        }
        // A new hall has none of the old one's pages open, so the pointer and the remembered hero
        // are both replaced.
        if (Scene_HuoBan::getRunningInstance() != hall) {
            hall = Scene_HuoBan::getRunningInstance();
            shown = 0;
        }
        const std::vector<Purchase> plan = r ? planPurchases() : std::vector<Purchase>();
        if (plan.empty()) break;
        // Only the first entry is carried out. The rest would rest on guesses about the purse and
        // levels that the next pass reads from the game.
        const Purchase& p = plan.front();
        if (p.hero != shown) {
            if (shown != 0) r = closeHeroPage(hall);
            if (r) r = openHeroPage(hall, p.hero);
            shown = p.hero;
            continue;  // a tutorial step may show on the page first
        }
        bool bought = false;
        r = buyTier(hall, p, bought);
        // Without this, the unchanged state would give the same first entry again and the player
        // would tap it without end.
        if (!bought) break;
    }
    // The page is closed only in the hall it was opened in; after a change of hall there is no
    // such page to close.
    if (r && shown != 0 && Scene_HuoBan::getRunningInstance() == hall) r = closeHeroPage(hall);
    if (r) r = settleTutorials();
    if (r && Scene_HuoBan::getRunningInstance()) r = leaveHall(Scene_HuoBan::getRunningInstance());
    return r ? waitForHub() : r;
}

AssertionResult CampaignPlayer::claimAchievements() {
    AssertionResult r = waitForHub();
    if (!r) return r;
    // The entry sits in the hub's drawer: the player opens it first.
    engine::Node* entry = play_.find("name=menu_ach");
    if (!entry || !shown(entry) || !onScreen(centreOf(entry))) {
        if (engine::Node* drawer = play_.find("name=menu_tccd_tc")) {
            r = tap(centreOf(drawer));
            if (r) r = step(40);
            if (!r) return r;
        }
    }
    // Looks the screen up at each call, as it does not exist before the tap and is gone after the
    // close button.
    auto screen = [] {
        std::vector<Scene_Ach*> all = allOf<Scene_Ach>();
        return all.empty() ? nullptr : all.front();
    };
    // A tap while the hub still settles may go unanswered: the player taps again.
    for (int attempt = 0; r && !screen() && attempt < 3; ++attempt) {
        note("opens the achievements");
        r = tap(std::string("name=menu_ach"));
        if (r) r = waitUntil([&screen] { return screen() != nullptr; }, 180, "");
        // A missed tap is not yet a failure: a calm hub makes `r` good again and leads to the next
        // of three attempts. If the screen still has not come, the wait after the loop reports it.
        if (!r && !screen()) r = waitForHub();
    }
    if (r) r = waitUntil([&screen] { return screen() && screen()->isRunning(); }, options_.waitLimit, "the achievements");
    if (r) r = settleTutorials();
    // Claims one cell in each round and normally ends when none is left in view; 40 is a ceiling
    // against a cell that stays claimable.
    for (int claims = 0; r && claims < 40; ++claims) {
        Scene_Ach* ach = screen();
        if (!ach) return AssertionFailure() << "the achievements went away";
        r = waitUntil([ach] { return ach->isTouchEnabled() && !ach->isAutoScrolling(); }, options_.waitLimit,
                      "the achievements to take touches");
        if (r) r = step(10);
        if (!r) break;
        // The first claimable cell in view (the list scrolls to it).
        UI_TV* list = ach->getDoingTV();
        engine::Sprite* cell = nullptr;
        for (int i = 0; list && !cell && i < static_cast<int>(ach->getDoingList().size()); ++i) {
            engine::Sprite* c = list->getCell(i);
            if (c && c->getChildByTag(UI_TV::CHILD_CLAIM) && onScreen(centreOf(c))) cell = c;
        }
        if (!cell) break;
        // Taken before the claim, so the note can give the difference: 500 coins before and 800
        // after are noted as 300.
        const long coins = Game_Unpack::getMoney(), premium = Game_Unpack::getGold();
        r = tap(centreOf(cell));
        // Finds the box by its tag each time, so no pointer to it is kept once it has closed.
        auto box = [ach] { return dynamic_cast<UI_MsgBox*>(ach->getChildByTag(Scene_Ach::kRewardBoxTag)); };
        if (r) r = waitUntil([&box] { return box() != nullptr; }, 240, "the reward box");
        if (r) r = step(20);
        if (r) r = tap(centreOf(box()->getOkItem()));
        // The next cell may be tapped only when the box has gone and the screen takes touches
        // again.
        if (r) r = waitUntil([ach, &box] { return ach->isTouchEnabled() && !box(); }, options_.waitLimit,
                             "the claim to end");
        if (r)
            note("claims an achievement (" + std::to_string(Game_Unpack::getMoney() - coins) + " coins, " +
                 std::to_string(Game_Unpack::getGold() - premium) + " premium)");
    }
    if (!r) return r;
    Scene_Ach* ach = screen();
    // If the screen has already gone there is nothing to close, and reaching the hub is enough.
    if (!ach) return waitForHub();
    r = tap(centreOf(ach->getCloseButton()));
    if (r) r = waitUntil([&screen] { return !screen(); }, options_.waitLimit, "the way back");
    return r ? waitForHub() : r;
}

// Follows steps until none is asked for. A look that merely lets a step settle costs one frame and
// one of the 600 rounds, so a single step may use about 30 of them. Running out of rounds is not a
// failure.
AssertionResult CampaignPlayer::settleTutorials() {
    AssertionResult r = AssertionSuccess();
    for (int i = 0; i < 600 && followTutorial(r); ++i)
        if (!r) return r;
    return r;
}

// Returns with the hall free of tutorial steps and notices, so that the next tap reaches a hero or
// the door. `hall` is set at the end and is null if the hall was lost.
AssertionResult CampaignPlayer::openHall(Scene_HuoBan*& hall) {
    AssertionResult r = waitForHub();
    if (!r) return r;
    note("opens the hero pages");
    r = tap(std::string("name=menu_huoban_t"));
    if (r) r = waitUntil([] { return hallIdle(); }, options_.waitLimit, "the hero pages");
    // The hall's own notices and tutorial steps come first.
    for (long settled = 0; r && settled < 60;) {
        if (followTutorial(r)) {
            settled = 0;
            continue;
        }
        r = step(1);
        ++settled;
    }
    // A notice box: the player closes it.
    auto boxClose = [] {
        engine::Node* close = nullptr;
        for (UI_MsgBox* box : allOf<UI_MsgBox>())
            for (engine::MenuItemSprite* item : engine::NodeDump::findAll<engine::MenuItemSprite>(box))
                if (shown(item) && frameOf(item) == "menu_close.png") close = item;
        return close;
    };
    // Up to four notices are closed one after another. A tutorial step may come out from behind
    // each, so those are settled before the next search.
    for (int boxes = 0; r && boxes < 4; ++boxes) {
        engine::Node* close = boxClose();
        if (!close) break;
        note("closes a notice on the hero pages");
        r = tap(centreOf(close));
        if (r) r = waitUntil([&boxClose, close] { return boxClose() != close; }, 120, "the notice to close");
        if (r) r = settleTutorials();
    }
    // Read last, because the steps above may have led out of the hall and into a new one.
    hall = Scene_HuoBan::getRunningInstance();
    if (r && !hall) r = AssertionFailure() << "the hero pages went away";
    return r;
}

// Tries one summon and leaves the dialog again. A hall without the dialog or the door is no
// failure; nothing is summoned then.
AssertionResult CampaignPlayer::summon(Scene_HuoBan* hall) {
    UI_Unlock_NPC* dialog = hall->getSummonDialog();
    if (!dialog || !hall->getDoor()) return AssertionSuccess();
    const long gold = Game_Unpack::getGold();
    // The door's place is given in the strip's own coordinates, and the strip can be dragged, so
    // it has to be converted to the screen before the tap.
    AssertionResult r = tap(hall->getStrip()->convertToWorldSpace(hall->getDoor()->getPosition() + engine::Vec2(0, 60)));
    if (r) r = waitUntil([dialog] { return shown(dialog); }, 120, "the summon dialog");
    if (r) r = step(30);
    if (!r) return r;
    // Holds the button that leads out: the back button after a summon, the close button when no
    // summon was possible.
    engine::MenuItemSprite* leave = dialog->getBackButton();
    if (dialog->getCanSummon()) {
        note("summons a hero for " + std::to_string(randomUnlockGold) + " premium");
        const engine::Rect& circle = dialog->getSummonRect();
        r = tap(dialog->convertToWorldSpace(engine::Vec2(circle.getMidX(), circle.getMidY())));
        // The summoning plays, then the back button leads out.
        if (r) r = waitUntil([leave] { return shown(leave) && leave->isEnabled(); }, options_.waitLimit,
                             "the summon's back button");
        // The premium falling below its earlier amount is what shows that a hero was summoned; the
        // back button coming up is not enough for the note.
        if (r && Game_Unpack::getGold() < gold) note("summoned hero " + std::to_string(dialog->getHeroId()));
    } else {
        // The dialog says no hero is left to summon.
        note("finds no hero left to summon");
        summonsLeft_ = false;
        leave = dialog->getCloseButton();
    }
    if (r) r = step(10);
    if (r) r = tap(centreOf(leave));
    if (r) r = waitUntil([dialog] { return !shown(dialog); }, options_.waitLimit, "the summon dialog to close");
    if (r) r = step(20);
    return r;
}

// Taps the hero's figure, dragging the strip first while the figure is off the screen. Success
// does not prove that the page is open: it is also returned when the hall has gone, which
// strengthen finds out in its next pass.
AssertionResult CampaignPlayer::openHeroPage(Scene_HuoBan* hall, int heroId) {
    UI_HuoBan_Pro* page = hall->getProPage();
    for (int attempt = 0; attempt < 8; ++attempt) {
        // A tutorial step may have led out of the hall; the caller looks again.
        if (Scene_HuoBan::getRunningInstance() != hall) return AssertionSuccess();
        engine::Node* figure = hall->getStrip()->getChildByTag(heroId);
        if (!figure || !page) return AssertionFailure() << "hero " << heroId << " has no figure in the hall";
        const engine::Vec2 at = hall->getStrip()->convertToWorldSpace(figure->getPosition() + engine::Vec2(0, 65));
        AssertionResult r = AssertionSuccess();
        if (onScreen(at)) {
            r = tap(at);
            if (r) r = waitUntil([hall, page, heroId] {
                    // Tested before the page is touched, since the page belongs to the hall and
                    // must not be read once that has been replaced.
                    if (Scene_HuoBan::getRunningInstance() != hall) return true;
                    return shown(page) && page->getShownHero() && page->getShownHero()->id == heroId;
                }, 120, "");
            if (r) return step(30);
        } else {
            // Drag the strip by the distance, half a screen at most.
            const engine::Size w = engine::Director::getInstance()->getWinSize();
            // The same capped drag as on the map: with a width of 960 and a figure at x -100, dx
            // is 580 cut to 480, so the finger goes from 240 to 720.
            const float dx = std::max(-w.width / 2, std::min(w.width / 2, w.width / 2 - at.x));
            const engine::Vec2 from(w.width / 2 - dx / 2, w.height * 0.7f);
            r = drag(from, from + engine::Vec2(dx, 0), 12);
            if (r) r = step(60);
        }
        if (Scene_HuoBan::getRunningInstance() != hall) return AssertionSuccess();
        if (!r) return r;
    }
    return AssertionFailure() << "the page of hero " << heroId << " never opened\n" << play::TouchDriver::sceneDump();
}

// Buys one tier on the page that is already open. A purchase that did not happen leaves `bought`
// false but is no failure, so the caller must look at both.
AssertionResult CampaignPlayer::buyTier(Scene_HuoBan* hall, const Purchase& p, bool& bought) {
    bought = false;
    UI_HuoBan_Pro* page = hall->getProPage();
    FIGHT_NPC_INFO* hero = page->getShownHero();
    if (!hero || hero->id != p.hero) return AssertionFailure() << "the page shows another hero than " << p.hero;
    const engine::Rect row = page->getRowRect(p.property);
    const engine::Vec2 at = page->getContentLayer()->convertToWorldSpace(engine::Vec2(row.getMidX(), row.getMidY()));
    const int before = levelOf(*hero, p.property);
    // The first tap shows the price, the second buys.
    AssertionResult r = AssertionSuccess();
    // A row that is already selected shows its price, so a single tap buys. Tapping it twice could
    // buy a second tier that was not planned.
    if (page->getSelectedRow() != p.property) {
        r = tap(at);
        if (r) r = step(20);
        // `hero` and `page` belong to the hall, so neither may be used after a tap that led out of
        // it.
        if (r && Scene_HuoBan::getRunningInstance() != hall) return r;
    }
    if (r) r = tap(at);
    if (r) r = step(20);
    if (!r || Scene_HuoBan::getRunningInstance() != hall) return r;
    // The level itself shows whether the game took the purchase; the taps alone say nothing about
    // that.
    if (levelOf(*hero, p.property) == before) {
        note("could not level hero " + std::to_string(p.hero) + " " + kPropertyNames[p.property]);
        return AssertionSuccess();
    }
    bought = true;
    note("levelled hero " + std::to_string(p.hero) + " " + kPropertyNames[p.property] + " to tier " +
         std::to_string(p.tier) + " for " + std::to_string(p.price) + (p.currency == 0 ? " coins" : " premium"));
    return AssertionSuccess();
}

// A page that is not showing counts as closed, so the call is harmless when a tutorial step has
// closed it already.
AssertionResult CampaignPlayer::closeHeroPage(Scene_HuoBan* hall) {
    UI_HuoBan_Pro* page = hall->getProPage();
    if (!shown(page)) return AssertionSuccess();
    AssertionResult r = tap(centreOf(page->getCloseButton()));
    if (r) r = waitUntil([page] { return !shown(page); }, 120, "the hero page to close");
    if (r) r = step(10);
    return r;
}

AssertionResult CampaignPlayer::leaveHall(Scene_HuoBan* hall) {
    note("leaves the hero pages");
    AssertionResult r = AssertionSuccess();
    for (engine::Node* child : hall->getChildren()) {
        for (engine::MenuItemSprite* item : engine::NodeDump::findAll<engine::MenuItemSprite>(child)) {
            // Pages and boxes in the hall may have a menu_close of their own. The hall's button
            // sits in a menu directly under the hall, so its parent's parent must be the hall.
            if (item->getName() != "menu_close" || !shown(item) || item->getParent()->getParent() != hall) continue;
            r = tap(centreOf(item));
            // Waits until the hall no longer exists, not just until it stops running.
            if (r) r = waitUntil([] { return !Scene_HuoBan::getInstance(); }, options_.waitLimit, "the way back");
            // Returns from inside the loops on purpose: the children being walked belong to the
            // hall, which has gone by now.
            return r ? waitForHub() : r;
        }
    }
    return AssertionFailure() << "the hero pages have no close button\n" << play::TouchDriver::sceneDump();
}

// Tries the stage until it is won or the tries run out. Losing all tries is still a success, with
// row.won false; a failure means that the player got stuck or the fight froze.
AssertionResult CampaignPlayer::playStage(const StageRef& stage, StageRow& row) {
    row = StageRow();
    row.stage = stage;
    for (int attempt = 1; attempt <= options_.triesPerStage; ++attempt) {
        row.tries = attempt;
        // Measured anew for each try, so spending in between does not count against the stage.
        // From 100 coins, a lost try ending at 160, 50 spent and a win ending at 190 give 60 + 80
        // = 140.
        const long coinsBefore = Game_Unpack::getMoney();
        const long premiumBefore = Game_Unpack::getGold();
        AssertionResult r = enterStage(stage);
        if (!r) return r;
        Outcome outcome = Outcome::Lost;
        // Tries overwrite row.frames, so it holds the length of the last fight, while coins and
        // premium add up.
        r = fight(outcome, row.frames);
        if (!r) return r;
        // What the fight and its result granted (spending happens between tries).
        row.coins += Game_Unpack::getMoney() - coinsBefore;
        row.premium += Game_Unpack::getGold() - premiumBefore;
        if (outcome == Outcome::Frozen) {
            row.frozen = true;
            return AssertionFailure() << "stage " << stageName(stage) << " froze: no outcome after " << row.frames
                                      << " frames\n"
                                      << play::TouchDriver::sceneDump();
        }
        if (outcome == Outcome::Won) {
            row.won = true;
            break;
        }
        note("lost stage " + stageName(stage) + " (try " + std::to_string(attempt) + ")");
        // No strengthening after the last try, as no fight of this stage would gain from it.
        if (options_.strengthenAfterLoss && attempt < options_.triesPerStage) {
            r = strengthen();
            if (!r) return r;
        }
    }
    // Read once after the last try, from the user's record: a stage lost now can still show stars
    // from an earlier win.
    row.stars = stageStars(stage);
    row.stamina = Game_Unpack::getTLZ();
    return AssertionSuccess();
}

// Gives one heading line and one line for each row, with the same column widths in both formats; a
// change to one needs the same change in the other. An empty list gives the heading alone.
std::string formatTable(const std::vector<StageRow>& rows) {
    std::ostringstream out;
    char line[160];
    std::snprintf(line, sizeof(line), "%-8s %-7s %5s %7s %5s %7s %7s %7s\n", "stage", "outcome", "tries", "frames",
                  "stars", "coins", "premium", "stamina");
    out << line;
    for (const StageRow& r : rows) {
        // A hard stage gets an H before its number, so stage 12 appears as H12 in hard mode and 12
        // in normal mode.
        const std::string stage = (r.stage.hard ? "H" : "") + std::to_string(r.stage.id);
        const char* outcome = r.frozen ? "frozen" : r.won ? "won" : "lost";
        std::snprintf(line, sizeof(line), "%-8s %-7s %5d %7ld %5d %7ld %7ld %7d\n", stage.c_str(), outcome, r.tries,
                      r.frames, r.stars, r.coins, r.premium, r.stamina);
        out << line;
    }
    return out.str();
}

} // namespace testsupport
