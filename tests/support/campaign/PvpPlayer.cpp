/*
 * Plays the PVP mode by finding the lobby's buttons by name, tapping them through the shared hand
 * and waiting for the screen to settle before the next step. playDay drives it: enter learns the
 * player's own name, the two editors set the teams through pickStrongest, and the fight loop picks
 * a row, plays it and returns through the result to the lobby. Steps pass an AssertionResult
 * along, so the first failure ends the day. The screen and lobby are looked up afresh through
 * small helpers, because either may be gone after a wait.
 */
#include "PvpPlayer.h"

#include <algorithm>

#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"

#include "HeroCards.h"
#include "ModeBattle.h"
#include "data/Game_Unpack.h"
#include "pvp/FightNPC_PVP.h"
#include "pvp/FightPieces_PVP.h"
#include "pvp/UI_Loading_PVP.h"
#include "pvp/UI_PVP.h"
#include "pvp/UI_PVP_DownLayer.h"
#include "pvp/UI_PVP_Ready.h"
#include "pvp/UI_PVP_Result.h"
#include "scene/Scene_World.h"
#include "tool/UI_TV.h"

namespace testsupport {

namespace {

using ::testing::AssertionFailure;
using ::testing::AssertionResult;
using ::testing::AssertionSuccess;

UI_PVP* screen() { return UI_PVP::getInstance(); }

UI_PVP_Ready* lobby() { return screen() ? screen()->pvpReady : nullptr; }

// The curtain counts as open once the loading layer exists but holds no touch listener; while
// there is no screen or layer yet it counts as closed, so the waits go on.
bool curtainOpen() { return screen() && screen()->loadingLayer && !screen()->loadingLayer->touchListener; }

// A lobby button by name, shown and taking taps, or null.
engine::MenuItemSprite* lobbyButton(const std::string& name, int tag = -1) {
    UI_PVP_Ready* l = lobby();
    if (!l) return nullptr;
    for (engine::MenuItemSprite* item : engine::NodeDump::findAll<engine::MenuItemSprite>(l))
        if (item->getName() == name && (tag < 0 || item->getTag() == tag) && takesTap(item)) return item;
    return nullptr;
}

// The lobby's card, its curtain open, taking taps.
bool lobbyIdle() {
    return lobby() && shown(lobby()) && curtainOpen() && lobbyButton("pvp_menu_edit_atk_zr") != nullptr;
}

// An editor's bar in place: its OK takes taps.
bool editorIdle() { return lobby() && curtainOpen() && lobbyButton("pvp_menu_edit_ok") != nullptr; }

// An offer over the result (a gift pack): its close button; the lobby's own
// way back to the hub is none.
engine::Node* offerClose() { return offerCloseButton(lobby() ? lobby()->closeButton : nullptr); }

// The heroes standing on the player's half of the grid, by id.
std::vector<int> lineup() {
    std::vector<int> ids;
    if (screen())
        for (const auto& f : screen()->myNPCList) ids.push_back(f->npcInfo.id);
    return ids;
}

// Visible is not enough: the panel must stand at x 0 with no action running, so cards are not
// located while it still slides.
bool pickOpen() {
    UI_PVP_Ready* l = lobby();
    return l && l->choLayer && shown(l->choLayer) && l->choLayer->getPositionX() == 0 &&
           l->choLayer->getNumberOfRunningActions() == 0;
}

} // namespace

PvpPlayer::PvpPlayer(CampaignPlayer& hand, const Options& options) : hand_(hand), options_(options) {}

// The check goes into the touch script, so a replay also asserts that the lobby stands at this
// point.
AssertionResult PvpPlayer::waitForLobby() {
    AssertionResult r = hand_.waitUntil(lobbyIdle, options_.waitLimit, "the PVP lobby");
    if (r) r = hand_.step(30);
    return r ? hand_.check("type=UI_PVP_Ready") : r;
}

AssertionResult PvpPlayer::enter() {
    hand_.note("enters the PVP mode");
    AssertionResult r = hand_.tapHubButton("name=menu_pvp");
    if (r) r = waitForLobby();
    // Read only once the lobby is up; challengeRows and fight compare opponents with this name to
    // recognise the mirror.
    if (r) ownName_ = lobby()->nameLabel ? lobby()->nameLabel->getString() : std::string();
    return r;
}

// Looks once and does not wait: callers first wait until the lobby or editor is idle. The default
// tag of -1 matches whatever tag the button has; a challenge passes its row instead.
AssertionResult PvpPlayer::tapButton(const std::string& name, int tag) {
    engine::MenuItemSprite* item = lobbyButton(name, tag);
    if (!item) return AssertionFailure() << "the PVP lobby shows no " << name << "\n" << play::TouchDriver::sceneDump();
    return hand_.tap(item);
}

// The strongest heroes on the grid, the others taken off: by taps on the
// pick panel's cards, until a tap adds nobody (the team is full).
AssertionResult PvpPlayer::pickStrongest(const char* team) {
    AssertionResult r = tapButton("pvp_menu_edit_zr");
    if (r) r = hand_.waitUntil(pickOpen, options_.waitLimit, "the pick panel");
    if (r) r = hand_.step(20);
    if (!r) return r;
    // Read once while the panel is open; both loops below tap these same cells, strongest first.
    const std::vector<HeroCard> cards = strongestCards(lobby()->pickList(), screen()->ownedHeroes());
    // With fewer cards than places they are all wanted: 3 cards and a limit of 5 give 3, and the
    // first loop then takes nobody off.
    const size_t wanted = std::min(cards.size(), static_cast<size_t>(UI_PVP_Ready::teamLimit()));
    auto isWanted = [&cards, wanted](int id) {
        for (size_t i = 0; i < wanted; ++i)
            if (cards[i].heroId == id) return true;
        return false;
    };
    // Off first: a hero the player does not want.
    for (const HeroCard& card : cards) {
        // Read again for each card, since the tap before may have changed who stands on the grid.
        const std::vector<int> ids = lineup();
        if (isWanted(card.heroId) || std::find(ids.begin(), ids.end(), card.heroId) == ids.end()) continue;
        // The list is not scrolled: a card whose centre lies outside the touchable area is passed
        // over and its hero stays as he is.
        if (!TouchPlayer::onScreen(TouchPlayer::centreOf(card.cell))) continue;
        hand_.note(std::string("takes hero ") + std::to_string(card.heroId) + " off the " + team + " team");
        r = hand_.tap(card.cell);
        if (r) r = hand_.step(10);
        if (!r) return r;
    }
    for (const HeroCard& card : cards) {
        const std::vector<int> ids = lineup();
        // A tap on a standing hero's card would take him off again, so he is skipped.
        if (std::find(ids.begin(), ids.end(), card.heroId) != ids.end()) continue;
        if (!TouchPlayer::onScreen(TouchPlayer::centreOf(card.cell))) continue;
        hand_.note(std::string("puts hero ") + std::to_string(card.heroId) + " on the " + team + " team");
        r = hand_.tap(card.cell);
        if (r) r = hand_.step(10);
        if (!r) return r;
        // ids is the line-up from before the tap: 4 before and 5 after means the hero went on, 5
        // and 5 means there was no place for him.
        if (lineup().size() == ids.size()) break;  // full: nobody more goes on
    }
    // The panel's OK closes it.
    UI_TV* list = lobby()->pickList();
    engine::Menu* menu = lobby()->pickMenu();
    engine::MenuItemSprite* ok = menu ? dynamic_cast<engine::MenuItemSprite*>(
                                            menu->getChildByTag(UI_PVP_Ready::kOkTag))
                                      : nullptr;
    if (!list || !takesTap(ok)) return AssertionFailure() << "the pick panel has no OK\n" << play::TouchDriver::sceneDump();
    r = hand_.tap(ok);
    // Both conditions matter: the panel stops counting as open as soon as it begins to move, while
    // the editor's OK, which the caller taps next, must also take taps again.
    if (r) r = hand_.waitUntil([] { return !pickOpen() && editorIdle(); }, options_.waitLimit, "the pick to close");
    return r ? hand_.step(20) : r;
}

// Two different OK buttons are involved: pickStrongest closes the panel with its own, and only
// then is the editor's tapped, which leads back to the lobby.
AssertionResult PvpPlayer::editDefence() {
    hand_.note("edits the defence team");
    AssertionResult r = tapButton("pvp_menu_fs");
    if (r) r = hand_.waitUntil(editorIdle, options_.waitLimit, "the defence editor");
    if (r) r = hand_.step(30);
    if (r) r = pickStrongest("defence");
    if (r) {
        hand_.note("sends the defence team");
        r = tapButton("pvp_menu_edit_ok");
    }
    return r ? waitForLobby() : r;
}

AssertionResult PvpPlayer::editAttack() {
    hand_.note("edits the attack team");
    AssertionResult r = tapButton("pvp_menu_edit_atk_zr");
    if (r) r = hand_.waitUntil(editorIdle, options_.waitLimit, "the attack editor");
    if (r) r = hand_.step(30);
    if (r) r = pickStrongest("attack");
    if (r) {
        hand_.note("keeps the attack team");
        r = tapButton("pvp_menu_edit_ok");
    }
    return r ? waitForLobby() : r;
}

AssertionResult PvpPlayer::newOpponents() {
    hand_.note("asks for new opponents");
    // The refresh is recognised by a different node in row 0, not by a different name, so the same
    // opponent offered again still counts. The old pointer is only compared, never followed, as
    // its node may be gone by then.
    const engine::Node* before = hand_.finger().find("name=pvp_user_0");
    AssertionResult r = tapButton("pvp_menu_ref_user");
    if (r)
        r = hand_.waitUntil(
            [before, this] {
                const engine::Node* now = hand_.finger().find("name=pvp_user_0");
                return now && now != before && lobbyIdle();
            },
            options_.waitLimit, "the new opponents");
    return r ? hand_.step(30) : r;
}

// The opponent rows with a challenge, by row; the mirror (the player's own
// name) first.
std::vector<int> PvpPlayer::challengeRows(std::vector<std::string>& names) const {
    std::vector<int> rows;
    names.clear();
    for (int i = 0; i < UI_PVP_Ready::kOpponentRows; ++i) {
        const auto* name = dynamic_cast<const engine::Label*>(
            hand_.finger().find("name=pvp_user_" + std::to_string(i)));
        // A row without a label still adds an empty name, so that names[i] stays the name of row
        // i.
        names.push_back(name ? name->getString() : std::string());
        if (name && lobbyButton("pvp_menu_tz", i)) rows.push_back(i);
    }
    // The partition is stable, so the others keep their order: names A, own, B with challenges on
    // all three give rows 1, 0, 2.
    std::stable_partition(rows.begin(), rows.end(), [this, &names](int i) { return names[i] == ownName_; });
    return rows;
}

AssertionResult PvpPlayer::leaveResult(bool won, ModeFight& row) {
    UI_PVP_Result* result = screen()->resultLayer;
    AssertionResult r = hand_.waitUntil([result] { return result->getTapEnabled(); }, options_.waitLimit,
                                        "the PVP result's tap hint");
    if (!r) return r;
    // The gain is read before the first tap, because the taps lead away from the result. A lost
    // fight keeps score 0.
    if (won && result->rankGainLabel) row.score = numberShown(result->rankGainLabel);
    // Running out of tries is no failure here; it is the waitForLobby after it that reports a
    // lobby that never came.
    r = tapThroughResult(
        hand_, lobbyIdle, offerClose, [result] { return shown(result) && result->getTapEnabled(); },
        [result] { return takesTap(result->continueButton) ? static_cast<const engine::Node*>(result->continueButton)
                                                           : nullptr; },
        300);
    return r ? waitForLobby() : r;
}

AssertionResult PvpPlayer::fight(int row, const std::string& against, ModeFight& out) {
    out = ModeFight();
    out.mode = "pvp";
    out.fight = ++fights_;
    out.against = against == ownName_ ? "(mirror)" : against;
    hand_.note("challenges " + out.against + " (row " + std::to_string(row) + ")");
    // The purse is noted before the challenge and compared once the result is left, so the row's
    // coins and premium cover both the fight and its result.
    const long coins = Game_Unpack::getMoney();
    const long premium = Game_Unpack::getGold();
    AssertionResult r = tapButton("pvp_menu_tz", row);
    ModeBattleEnd end;
    // Passing false for orders keeps the hand from dragging heroes to targets during the fight.
    if (r) r = fightModeBattle<UI_PVP>(hand_, screen, options_.waitLimit, options_.fightFrameLimit, false, end);
    if (!r) return r;
    out.won = end.won;
    out.frozen = end.frozen;
    out.frames = end.frames;
    // The frame count is already in the row, so playDay still lists a frozen fight before the
    // failure ends the day.
    if (out.frozen) return AssertionFailure() << "a PVP fight froze after " << end.frames << " frames";
    // The script names the fight as it ends (the outcome kept for the
    // server: its serial, the opponent, won or not) and, back in the lobby,
    // its result counted.
    r = hand_.checkReport("modes.pvp.pending");
    if (r) r = leaveResult(end.won, out);
    // The pending entry is checked a second time on purpose: the first check records its value at
    // the fight's end, this one its value after the return to the lobby.
    for (const char* path : {"modes.pvp.pending", "modes.pvp.lastSerial", "modes.pvp.fightsLeft"})
        if (r) r = hand_.checkReport(path);
    out.coins = Game_Unpack::getMoney() - coins;
    out.premium = Game_Unpack::getGold() - premium;
    return r;
}

AssertionResult PvpPlayer::playDay(std::vector<ModeFight>& rows) {
    AssertionResult r = enter();
    if (r) r = editDefence();
    if (r) r = editAttack();
    if (r) r = newOpponents();
    // A round that only asks for new opponents uses up a try as well, so an empty offer cannot
    // keep the loop going forever.
    for (int tries = 0; r && tries < options_.tryLimit; ++tries) {
        // Taken from the current card in each round; a label without digits reads as 0 and ends
        // the fights.
        const int left = numberShown(lobby()->fightsLabel);
        if (left <= 0) break;
        std::vector<std::string> names;
        const std::vector<int> offered = challengeRows(names);
        if (offered.empty()) {
            r = newOpponents();
            continue;
        }
        // The mirror first, then the others in turn.
        const int row = offered[static_cast<size_t>(tries) % offered.size()];
        ModeFight fought;
        r = fight(row, names[row], fought);
        // Frames stay 0 when the fight never started or broke off without an outcome, so no row is
        // added; a fight that failed later, on its result, still gets one.
        if (fought.frames > 0) rows.push_back(fought);
    }
    if (r && numberShown(lobby()->fightsLabel) > 0) hand_.note("stops with fights left");
    if (!r) return r;
    hand_.note("leaves the PVP mode");
    if (!takesTap(lobby()->closeButton)) return AssertionFailure() << "the PVP lobby has no way back";
    r = hand_.tap(lobby()->closeButton);
    // The hub must exist and the PVP screen be gone, so the day does not end while both are still
    // present.
    if (r) r = hand_.waitUntil([] { return Scene_World::getInstance() != nullptr && !screen(); }, options_.waitLimit,
                               "the world hub");
    if (r) r = hand_.waitForHub();
    return r ? hand_.check("type=Scene_World") : r;
}

} // namespace testsupport
