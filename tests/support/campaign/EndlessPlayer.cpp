/*
 * Plays one day of the endless mode by tapping what is on the screen, with waits between the taps
 * until the screen is ready for the next one. playDay() sets the course: a run begun, left and
 * continued, then restarted, then one played until it is lost or the fight limit is reached.
 * fight() plays a single battle and hands its result screen to leaveResult(), which leads to the
 * next fight, the ready screen or the hub. The helpers look the screen up afresh on each call,
 * because it comes and goes with the mode.
 */
#include "EndlessPlayer.h"


#include "engine/Label.h"
#include "engine/MenuItemSprite.h"

#include "ModeBattle.h"
#include "data/Game_Unpack.h"
#include "endless/FightPieces_WJ.h"
#include "endless/UI_Loading_WJ.h"
#include "endless/FightNPC_WJ.h"
#include "endless/UI_WJ.h"
#include "endless/UI_WJ_DownLayer.h"
#include "endless/UI_WJ_Ready.h"
#include "endless/UI_WJ_Result.h"
#include "endless/UI_WJ_TopLayer.h"
#include "scene/Scene_World.h"
#include "tool/UI_MsgBox.h"

namespace testsupport {

namespace {

using ::testing::AssertionFailure;
using ::testing::AssertionResult;
using ::testing::AssertionSuccess;

UI_WJ* screen() { return UI_WJ::getInstance(); }

UI_WJ_Ready* ready() { return screen() ? screen()->wjReady : nullptr; }

// A missing screen or loading layer counts as closed, so a wait on this goes on until the layer
// exists and is hidden.
bool curtainOpen() { return screen() && screen()->loadingLayer && !screen()->loadingLayer->isVisible(); }

// The ready screen, its curtain open and one of its run buttons taking taps.
bool readyIdle() {
    UI_WJ_Ready* r = ready();
    return r && shown(r) && curtainOpen() && (takesTap(r->lkksMenu) || takesTap(r->jxzdMenu));
}

// An offer over the result (a gift pack): its close button; the ready
// screen's own way back to the hub is none.
engine::Node* offerClose() { return offerCloseButton(ready() ? ready()->worldMenu : nullptr); }

// Searches from the last box found to the first and passes over hidden boxes and those whose OK
// button takes no tap yet, so a result other than null can be tapped at once.
UI_MsgBox* messageBox() {
    const std::vector<UI_MsgBox*> boxes = allOf<UI_MsgBox>();
    for (auto it = boxes.rbegin(); it != boxes.rend(); ++it)
        if (shown(*it) && takesTap((*it)->getOkItem())) return *it;
    return nullptr;
}

} // namespace

EndlessPlayer::EndlessPlayer(CampaignPlayer& hand, const Options& options) : hand_(hand), options_(options) {}

AssertionResult EndlessPlayer::waitForReady() {
    AssertionResult r = hand_.waitUntil(readyIdle, options_.waitLimit, "the endless ready screen");
    if (r) r = hand_.step(30);
    return r ? hand_.check("type=UI_WJ_Ready") : r;
}

AssertionResult EndlessPlayer::enter() {
    hand_.note("enters the endless mode");
    AssertionResult r = hand_.tapHubButton("name=menu_wujin");
    return r ? waitForReady() : r;
}

AssertionResult EndlessPlayer::tapBoxOk() {
    AssertionResult r = hand_.waitUntil([] { return messageBox() != nullptr; }, 120, "the message box");
    if (r) r = hand_.step(20);
    if (r) r = hand_.tap(messageBox()->getOkItem());
    return r;
}

// Needs the idle ready screen. The first tap either starts the run or brings up a message box; in
// that case the box is confirmed, the ready screen awaited and the button tapped a second time.
AssertionResult EndlessPlayer::startNewRun() {
    ++run_;
    hand_.note("starts run " + std::to_string(run_) + " (" + std::to_string(numberShown(ready()->numLabel)) +
               " runs left)");
    AssertionResult r = hand_.tap(ready()->lkksMenu);
    // Without runs left the screen offers them: the player buys.
    if (r) r = hand_.step(10);
    if (r && messageBox()) {
        hand_.note("buys runs");
        r = tapBoxOk();
        if (r) r = hand_.waitUntil(readyIdle, options_.waitLimit, "the ready screen after the purchase");
        if (r) r = hand_.tap(ready()->lkksMenu);
    }
    return r;
}

AssertionResult EndlessPlayer::continueRun() {
    hand_.note("continues the run");
    return hand_.tap(ready()->jxzdMenu);
}

AssertionResult EndlessPlayer::restartRun() {
    hand_.note("restarts the run");
    AssertionResult r = hand_.tap(ready()->cxksMenu);
    if (r) r = tapBoxOk();
    // readyIdle() is also true while the old run can still be continued, so the start button is
    // asked for as well.
    if (r) r = hand_.waitUntil([] { return readyIdle() && takesTap(ready()->lkksMenu); }, options_.waitLimit,
                               "the ready screen without a run");
    return r ? hand_.step(30) : r;
}

AssertionResult EndlessPlayer::leaveToHub() {
    hand_.note("leaves the endless mode");
    AssertionResult r = hand_.tap(ready()->worldMenu);
    // The hub must exist and the endless screen must be gone; either alone could hold in the
    // middle of the change.
    if (r) r = hand_.waitUntil([] { return Scene_World::getInstance() != nullptr && !screen(); }, options_.waitLimit,
                               "the world hub");
    if (r) r = hand_.waitForHub();
    return r ? hand_.check("type=Scene_World") : r;
}

// leave matters in full only after a win. A lost run has no next fight, so ToNextFight then ends
// on the ready screen, and ToHub goes on from there to the hub.
AssertionResult EndlessPlayer::leaveResult(bool won, Leave leave, ModeFight& row) {
    UI_WJ_Result* result = screen()->resultLayer;
    AssertionResult r = AssertionSuccess();
    if (won) {
        r = hand_.waitUntil([result] { return takesTap(result->nextButton) && takesTap(result->backButton); },
                            options_.waitLimit, "the result's buttons");
        if (r) r = hand_.step(30);
        if (!r) return r;
        // The score is read before the tap, while the result is still on the screen.
        row.score = numberShown(result->fightScoreLabel);
        if (leave == Leave::ToNextFight) {
            hand_.note("goes on to the next fight");
            return hand_.tap(result->nextButton);
        }
        hand_.note("goes back to the ready screen");
        r = hand_.tap(result->backButton);
    } else {
        // The tap hint blinks; a tap leads back, after an offer the player closes.
        r = hand_.waitUntil([result] { return result->getTapEnabled(); }, options_.waitLimit, "the tap hint");
        row.score = numberShown(result->fightScoreLabel);
        if (r)
            r = tapThroughResult(
                hand_, readyIdle, offerClose,
                [] { return screen()->resultLayer->getTapEnabled() && shown(screen()->resultLayer); },
                [] { return static_cast<const engine::Node*>(nullptr); }, 240);
    }
    if (r) r = waitForReady();
    if (r && leave == Leave::ToHub) r = leaveToHub();
    return r;
}

AssertionResult EndlessPlayer::fight(Leave leave, ModeFight& row) {
    row = ModeFight();
    row.mode = "endless";
    row.run = run_;
    // The purse before the fight; the row gets the difference after the result has been left, so a
    // balance going from 500 to 620 is entered as 120.
    const long coins = Game_Unpack::getMoney();
    const long premium = Game_Unpack::getGold();
    ModeBattleEnd end;
    AssertionResult r = fightModeBattle<UI_WJ>(hand_, screen, options_.waitLimit, options_.fightFrameLimit, true, end);
    if (!r) return r;
    row.fight = screen() && screen()->topLayer ? numberShown(screen()->topLayer->pLabel) : 0;
    row.won = end.won;
    row.frozen = end.frozen;
    row.frames = end.frames;
    // A frozen fight has no result screen to leave. It returns success with the flag set, and
    // playDay() turns that into a failure after keeping the row.
    if (row.frozen) return AssertionSuccess();
    // The script names the fight and its result: the fight number while it
    // ends, then the result shown with the run as its reply left it.
    r = hand_.checkReport("modes.endless.fight");
    if (r) r = hand_.waitUntil([] { return shown(screen()->resultLayer); }, options_.waitLimit, "the endless result");
    if (r) r = hand_.check("type=UI_WJ_Result shown");
    for (const char* path : {"modes.endless.fight", "modes.endless.runScore", "modes.endless.pending"})
        if (r) r = hand_.checkReport(path);
    if (r) r = leaveResult(end.won, leave, row);
    row.coins = Game_Unpack::getMoney() - coins;
    row.premium = Game_Unpack::getGold() - premium;
    return r;
}

AssertionResult EndlessPlayer::playDay(std::vector<ModeFight>& rows) {
    // row is taken by reference, so it shows what fight() wrote even though both stand in the same
    // call. A fight that ran no frames and was not won leaves no row.
    auto played = [&rows](AssertionResult r, const ModeFight& row) {
        if (row.frames > 0 || row.won) rows.push_back(row);
        if (r && row.frozen) r = AssertionFailure() << "an endless fight froze after " << row.frames << " frames";
        return r;
    };
    ModeFight row;
    // A new run, its first fight won, out to the hub.
    AssertionResult r = enter();
    if (r) r = startNewRun();
    if (r) r = played(fight(Leave::ToHub, row), row);
    // Back in, the run continued, its next fight won, back to the ready screen.
    const bool firstWon = r && row.won;
    if (r) r = enter();
    if (r && firstWon) {
        r = continueRun();
        if (r) r = played(fight(Leave::ToReadyScreen, row), row);
        // The run restarted.
        if (r && row.won) r = restartRun();
    }
    // A new run until it is lost.
    if (r) r = startNewRun();
    for (int fights = 1; r; ++fights) {
        // With fightLimit 3, fights 1 and 2 lead to the next one and the third goes back to the
        // ready screen, from where the hub can be reached. The first fight is played even with a
        // limit of 0.
        const bool last = fights >= options_.fightLimit;
        r = played(fight(last ? Leave::ToReadyScreen : Leave::ToNextFight, row), row);
        // A lost fight has already led back to the ready screen, where leaveToHub() needs to
        // start.
        if (!row.won) break;
        if (last) {
            hand_.note("stops after " + std::to_string(fights) + " won fights of the run");
            break;
        }
    }
    return r ? leaveToHub() : r;
}

} // namespace testsupport
