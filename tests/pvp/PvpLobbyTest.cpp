// The PVP lobby against the local game server, by touch: the card and the
// offered opponents with their refresh, the attack and defence editors (what
// each saves and sends, an empty defence refused), the battle log, the
// gate-beast editor on both sides, the fight start's bonuses and gates, and
// the result's rewards, written once and all together.
#include "PvpScreenFixture.h"

#include <algorithm>
#include <filesystem>
#include <functional>

#include "engine/Label.h"
#include "engine/MenuItemSprite.h"
#include "engine/SpriteFrameCache.h"

#include "AccountFiles.h"

#include "data/DBTool.h"
#include "engine/FileUtils.h"
#include "pvp/FightPieces_PVP.h"
#include "pvp/PvpResultRules.h"
#include "tool/UI_MsgBox.h"

namespace {

using engine::Vec2;
using modetest::kFrame;
using pvptest::opponentHero;

// Helpers shared by the lobby and result tests. They look at three places that must agree: the
// nodes on the screen, the settings in memory, and the rows in the database, which show what was
// really saved.
class PvpLobbyTest : public pvptest::PvpScreenFixture {
protected:
    // Asked for anew at each use: the screen drops its lobby when a fight starts and makes another
    // one afterwards, so a pointer kept across a challenge would be stale.
    UI_PVP_Ready* lobby() const { return screen_->pvpReady; }
    engine::Node* inLobby(const std::string& name) const { return named(lobby(), name); }
    // A label anywhere under the node showing that text.
    static bool showsText(engine::Node* root, const std::string& text) {
        // A missing node counts as not showing the text, so a lookup by name can be passed in
        // without a check. The match is on the whole label, not on a part of it.
        if (!root) return false;
        if (auto* label = dynamic_cast<engine::Label*>(root); label && label->getString() == text) return true;
        for (engine::Node* child : root->getChildren())
            if (showsText(child, text)) return true;
        return false;
    }
    // The curtain closed and opened again with the lobby's change behind it.
    ::testing::AssertionResult throughCurtain() {
        // The closed curtain is awaited first, recognised by the touch listener it holds
        // meanwhile. Waiting for the open one straight away could succeed before it had begun to
        // close.
        if (!pumpUntil([&] { return screen_->loadingLayer->touchListener != nullptr; }, 120))
            return ::testing::AssertionFailure() << "the curtain did not close";
        return curtainOpen();
    }
    std::string stored(const char* column) {
        const auto r = rows(std::string("select ") + column + " from pvp_setting");
        // A question mark stands for a missing row, which keeps it apart from a row whose column
        // is empty.
        return r.empty() ? "?" : r[0].value(0);
    }
    int storedInt(const char* sql) {
        const auto r = rows(sql);
        // Minus one stands for a missing row. The first column has to hold a number, since
        // std::stoi throws on other text.
        return r.empty() ? -1 : std::stoi(r[0].value(0));
    }
};

TEST_F(PvpLobbyTest, TheCardShowsTheFirstThreeOpponentsAndARefreshBringsTheServersOffer) {
    PVP_USER_INFO nobody;
    nobody.uid = 1;
    nobody.name = "Empty";
    offer({opponentHero(3, 5, 1)});
    pvpPageInfo.userList.push_back(nobody);
    // The list becomes four long: the offered opponent, the one without a hero, and two copies of
    // the first. That is one more than the card shows, with the empty one in the middle.
    pvpPageInfo.userList.push_back(pvpPageInfo.userList.front());
    pvpPageInfo.userList.push_back(pvpPageInfo.userList.front());
    pvpSetting.num = 0;
    ASSERT_NE(enter(), nullptr);
    EXPECT_EQ(lobby()->rankLabel->getString(), "120");
    EXPECT_NE(inLobby("pvp_user_2"), nullptr);
    EXPECT_EQ(inLobby("pvp_user_3"), nullptr) << "three rows at most";
    std::vector<int> tags;
    // The challenge buttons share one name and carry their row as tag, so a walk over the whole
    // tree is needed to find them all. Row 1 has no button and row 3 is not drawn, which leaves 0
    // and 2.
    std::function<void(engine::Node*)> collect = [&](engine::Node* n) {
        if (n->getName() == "pvp_menu_tz") tags.push_back(n->getTag());
        for (engine::Node* c : n->getChildren()) collect(c);
    };
    collect(lobby());
    EXPECT_EQ(tags, (std::vector<int>{0, 2})) << "no challenge of an opponent without a hero";
    // No fight left: the purchase button, and a challenge opens the purchase prompt.
    EXPECT_TRUE(lobby()->addFightsButton->isVisible());
    EXPECT_FALSE(lobby()->addFightsLock->isVisible());
    ASSERT_TRUE(tap(inLobby("pvp_menu_tz")));
    step(kFrame, 2);
    EXPECT_FALSE(boxesOf(lobby()).empty());
    EXPECT_EQ(screen_->loadingLayer->touchListener, nullptr) << "no curtain";
    // The prompt is cleared away before the next tap, which is meant for the refresh button
    // beneath it.
    for (UI_MsgBox* box : boxesOf(lobby())) box->removeFromParent();
    // The refresh: the fixture's three opponents slide in.
    ASSERT_TRUE(tap(inLobby("pvp_menu_ref_user")));
    // The tap only sends the request. pumpIdle() lets the reply arrive, and the frames after it
    // let the new rows slide in before they are read.
    ASSERT_TRUE(pumpIdle());
    step(kFrame, 30);
    EXPECT_EQ(server_->requestsOf(NetAct::kPvpOpponents).size(), 1u);
    // The reply replaces the list: four entries before, three now.
    ASSERT_EQ(pvpPageInfo.userList.size(), 3u);
    EXPECT_TRUE(showsText(inLobby("pvp_user_0"), "Nezha"));
    EXPECT_TRUE(showsText(inLobby("pvp_user_2"), "Yang Jian"));
}

TEST_F(PvpLobbyTest, TheAttackEditorSavesOnlyItsListAndTheDefenceEditorAlsoSendsItsTeam) {
    // A formation is text of type and site pairs: "3,2" puts hero 3 on site 2, and "1,4|4,3|3,5"
    // holds three heroes parted by bars.
    pvpSetting.pvp_def_f_n_list = "3,2";
    Game_Unpack::tbPVPSetting();
    ASSERT_NE(enter(), nullptr);
    // The attack editor: the grid already holds the attack formation.
    ASSERT_TRUE(tap(inLobby("pvp_menu_edit_atk_zr")));
    step(kFrame, 20);
    EXPECT_EQ(lobby()->editBar->getPosition(), Vec2(0, 0));
    ASSERT_TRUE(tap(inLobby("pvp_menu_edit_ok")));
    step(kFrame, 20);
    EXPECT_EQ(stored("pvp_atk_f_n_list"), "1,4|4,3|3,5");
    // The attack editor must leave the other list's column alone, just as the defence editor does
    // further down with the roles exchanged.
    EXPECT_EQ(stored("pvp_def_f_n_list"), "3,2");
    EXPECT_TRUE(server_->requestsOf(NetAct::kPvpTeam).empty()) << "the attack formation stays on the device";
    EXPECT_EQ(lobby()->infoLayer->getPosition(), Vec2(0, 0));
    // The defence editor behind the curtain.
    ASSERT_TRUE(tap(inLobby("pvp_menu_fs")));
    ASSERT_TRUE(throughCurtain());
    EXPECT_FALSE(lobby()->attackMode);
    EXPECT_TRUE(lobby()->logButton->isVisible());
    ASSERT_EQ(screen_->myNPCList.size(), 1u) << "the defence formation on the grid";
    EXPECT_EQ(screen_->myNPCList.front()->siteId, 2);
    // An empty defence is refused: nothing saved, nothing sent.
    UI_PVP::Units kept = screen_->myNPCList;
    screen_->myNPCList.clear();
    ASSERT_TRUE(tap(inLobby("pvp_menu_edit_ok")));
    step(kFrame, 2);
    EXPECT_FALSE(boxesOf(lobby()).empty());
    EXPECT_TRUE(server_->requestsOf(NetAct::kPvpTeam).empty());
    EXPECT_EQ(stored("pvp_def_f_n_list"), "3,2");
    for (UI_MsgBox* box : boxesOf(lobby())) box->removeFromParent();
    screen_->myNPCList = kept;
    // The defence OK saves its list and sends the team text; the reply brings the card back.
    ASSERT_TRUE(tap(inLobby("pvp_menu_edit_ok")));
    ASSERT_TRUE(throughCurtain());
    const auto sent = server_->requestsOf(NetAct::kPvpTeam);
    // OK was tapped twice in defence mode, and one request is expected: the refused attempt must
    // not have sent anything.
    ASSERT_EQ(sent.size(), 1u);
    const std::string team = sent[0].field("p_str1");
    // The team text opens with the hero's type and site, the same pair as in the saved list; the
    // rest of its 32 numbers follow.
    EXPECT_EQ(team.rfind("3,2,", 0), 0u) << team;
    EXPECT_EQ(std::count(team.begin(), team.end(), ','), 31) << "one hero of 32 numbers";
    EXPECT_EQ(stored("pvp_def_f_n_list"), "3,2");
    EXPECT_EQ(stored("pvp_atk_f_n_list"), "1,4|4,3|3,5");
    EXPECT_TRUE(lobby()->attackMode);
    EXPECT_FALSE(lobby()->logButton->isVisible());
    EXPECT_EQ(screen_->myNPCList.size(), 3u) << "the attack formation back";
    // And the card's challenge works again.
    offer({opponentHero(3, 5, 1)});
    lobby()->showPVPDefUser(false);
    ASSERT_TRUE(challenge());
}

TEST_F(PvpLobbyTest, TheBattleLogOpensOnlyInDefenceModeWithTheServersRows) {
    ASSERT_NE(enter(), nullptr);
    // In attack mode the card's close button stands there instead.
    EXPECT_FALSE(lobby()->logButton->isVisible());
    EXPECT_FALSE(lobby()->logButton->isEnabled());
    ASSERT_TRUE(tap(inLobby("pvp_menu_fs")));
    ASSERT_TRUE(throughCurtain());
    // The button is usable in defence mode alone, so the switch and its curtain come first. The
    // popup is then filled from the server's reply, hence pumpIdle() before it is looked up.
    ASSERT_TRUE(tap(lobby()->logButton));
    ASSERT_TRUE(pumpIdle());
    step(kFrame, 20);
    engine::Node* popup = lobby()->getChildByTag(UI_PVP_Ready::kLogTag);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(showsText(popup, "Erlang"));
    EXPECT_TRUE(showsText(popup, "3")) << "the rank change as its absolute value";
    lobby()->closeLog(nullptr);
    // Closing is animated: the popup is still a child of the lobby right after closeLog() and is
    // gone when the frames have run.
    step(kFrame, 30);
    EXPECT_EQ(lobby()->getChildByTag(UI_PVP_Ready::kLogTag), nullptr);
}

TEST_F(PvpLobbyTest, TheBeastEditorKeepsTheAttackBeastAndSendsTheDefenceBeast) {
    // In a row the first number is the beast and the last its quality. The page starts with beast
    // 0 of quality 1, so the values 1 and 3 checked at the end can come from nowhere but the
    // reply.
    pvpPageInfo.xcList = {{0, 0, 100, 1}, {1, 0, 100, 3}};
    pvpPageInfo.exc = 0;
    pvpPageInfo.exc_pz = 1;
    ASSERT_NE(enter(), nullptr);
    ASSERT_TRUE(tap(inLobby("pvp_menu_edit_atk_zr")));
    step(kFrame, 20);
    ASSERT_TRUE(tap(inLobby("pvp_xc_edit")));
    step(kFrame, 20);
    ASSERT_NE(lobby()->getChildByTag(UI_PVP_Ready::kBeastEditorTag), nullptr);
    // The argument is a row of the list, not a beast. Row 1 happens to hold beast 1, which is why
    // the same number is expected in the setting.
    EXPECT_TRUE(lobby()->toEditXCSubmit(1));
    EXPECT_EQ(pvpSetting.exc, 1);
    EXPECT_EQ(stored("exc"), "1");
    EXPECT_NE(screen_->myDoor->beast, nullptr);
    // The list has rows 0 and 1. A row beyond them still returns true, so the return value does
    // not tell whether a beast was chosen.
    EXPECT_TRUE(lobby()->toEditXCSubmit(7)) << "a row beyond the list is ignored";
    step(kFrame, 30);
    EXPECT_EQ(lobby()->getChildByTag(UI_PVP_Ready::kBeastEditorTag), nullptr);
    EXPECT_TRUE(server_->requestsOf(NetAct::kPvpGateBeast).empty());
    // Defence mode: act 1032, and the popup waits for the reply's page.
    lobby()->touchEidtOK(nullptr);
    step(kFrame, 20);
    ASSERT_TRUE(tap(inLobby("pvp_menu_fs")));
    ASSERT_TRUE(throughCurtain());
    // The reply joins two parts: the status of the request and a new page with the beast and its
    // quality. The page values in memory are taken from the second part.
    server_->setReply(NetAct::kPvpGateBeast,
                      "{\"zev1032\":{\"status\":1},\"zev1033\":{\"uid\":20001,\"exc\":1,\"exc_pz\":3,"
                      "\"xcList\":[{\"ot\":0,\"pz\":1},{\"ot\":1,\"pz\":3}]}}");
    ASSERT_TRUE(tap(inLobby("pvp_xc_edit")));
    step(kFrame, 20);
    EXPECT_TRUE(lobby()->toEditXCSubmit(1));
    // The popup must still be there before the reply is handled, and gone after it. In attack mode
    // it closes without waiting, as nothing is sent.
    ASSERT_NE(lobby()->getChildByTag(UI_PVP_Ready::kBeastEditorTag), nullptr);
    ASSERT_TRUE(pumpIdle());
    step(kFrame, 30);
    const auto sent = server_->requestsOf(NetAct::kPvpGateBeast);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].field("p1"), "1");
    EXPECT_EQ(pvpPageInfo.exc, 1);
    EXPECT_EQ(pvpPageInfo.exc_pz, 3);
    EXPECT_EQ(lobby()->getChildByTag(UI_PVP_Ready::kBeastEditorTag), nullptr);
    EXPECT_EQ(stored("exc"), "1") << "the device's attack beast unchanged";
}

TEST_F(PvpLobbyTest, AGateHoldsAThirdOfItsTeamsHitPointsAndAQuarterOfItsDefence) {
    ASSERT_NE(enter(), nullptr);
    ASSERT_EQ(screen_->myNPCList.size(), 3u);
    // Chosen to come out even for hit points and uneven for defence: 3600 / 3 = 1200, while 125 /
    // 4 = 31.25 is cut to 31.
    const int hp[3] = {900, 1200, 1500}, def[3] = {30, 45, 50};
    for (size_t i = 0; i < 3; ++i) {
        FightNPC_PVP* f = screen_->myNPCList[i].get();
        // All the shares are cleared so that getMaxHP() is plainly 1.5 times the base: 900 x 2 / 3
        // = 600, and 1.5 x 600 is 900 again. The checks below make sure of this before the gate is
        // worked out.
        f->hpRateA = f->hpRateB = f->defRateA = f->defRateB = f->txHP = f->txDef = 0.0f;
        f->npcInfo.hp_max = hp[i] * 2 / 3;  // the PVP fighter's 1.5 x base
        f->npcInfo.def = def[i];
        ASSERT_EQ(f->getMaxHP(), hp[i]);
        ASSERT_EQ(f->getDef(), def[i]);
    }
    // The gate is computed from the fighters as they stand now, so the call has to follow the
    // changes to their stats. The -1 means no beast, as the last check shows.
    lobby()->initDoorPro(1, -1, 0);
    EXPECT_EQ(screen_->myDoor->maxHp, 1200);
    EXPECT_EQ(screen_->myDoor->def, 31);
    EXPECT_EQ(screen_->myDoor->beast, nullptr);
}

TEST_F(PvpLobbyTest, TheFightStartPlacesTheOpponentAndRaisesHitPointsBeforeTheGates) {
    // The smith and the bell-ringer together: a bond of the opponent's team.
    Game_Unpack::unpackNPCFetters();
    offer({opponentHero(3, 5, 30), opponentHero(7, 0, 30)});
    // The two sides get different beasts so that their effects can be told apart: beast 4 raises
    // the opponents' defence share, beast 1 the player's share of hit points.
    pvpPageInfo.userList[0].exc = 4;
    pvpPageInfo.userList[0].exc_pz = 2;
    pvpPageInfo.xcList = {{1, 0, 100, 2}};
    pvpSetting.exc = 1;
    ASSERT_NE(enter(), nullptr);
    long long base = 0;
    // Summed from the records before the challenge, as the measure against which the gate's final
    // hit points are compared.
    for (const auto& f : screen_->myNPCList) base += f->npcInfo.hp_max;
    ASSERT_TRUE(tap(inLobby("pvp_menu_tz")));
    ASSERT_TRUE(pumpUntil([&] { return screen_->pvpReady == nullptr; }, 300)) << "the lobby leaves";
    ASSERT_EQ(screen_->enNPCList.size(), 2u);
    // An opponent's stored site is its place in its own grid. On the field 100 is added, so 5
    // becomes 105 and 0 becomes 100.
    EXPECT_EQ(screen_->enNPCList[0]->siteId, 105);
    EXPECT_EQ(screen_->enNPCList[1]->siteId, 100);
    long long sum = 0;
    for (const auto& f : screen_->myNPCList) {
        EXPECT_GE(f->hpRateA, UI_PVP::getXCEff(1, 2)) << "the beast's share of max HP";
        // The current hit points must be filled up after the shares are set, or a fighter with a
        // raised maximum would enter the fight already hurt.
        EXPECT_EQ(f->npcInfo.hp, f->getMaxHP());
        sum += f->getMaxHP();
    }
    // The sum is taken from the fighters as they enter the fight, so the gate matches it only if
    // it was worked out after their maximum was final.
    EXPECT_EQ(screen_->myDoor->maxHp, static_cast<int>(sum / 3));
    EXPECT_GT(screen_->myDoor->maxHp, static_cast<int>(base / 3));
    for (const auto& f : screen_->enNPCList) {
        EXPECT_GE(f->defRateA, UI_PVP::getXCEff(4, 2));
        EXPECT_GT(f->hpRateB, 0.0f) << "the bond's share";
    }
    EXPECT_NE(screen_->enDoor->beast, nullptr) << "the opponent's stored beast";
    EXPECT_NE(screen_->myDoor->beast, nullptr) << "the device's attack beast";
}

// ---- the result

// The PVP screen entered straight, with none of the sheets the start screen
// keeps for the hub: the lobby's pick panel draws from a sheet it loads
// itself, which goes with the lobby.
TEST_F(PvpLobbyTest, TheLobbyDrawsFromSheetsItLoadsItself) {
    // The capture starts before the screen opens, so that a resource missed during entry is
    // recorded as well as one missed by the panel.
    platform::LogCapture log;
    offer({opponentHero(3, 5, 1)});
    ASSERT_NE(enter(), nullptr);
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    EXPECT_TRUE(frames->hasSpriteFrame("c_cho_s_bg.png"));
    // The panel is opened, since a frame missing from its sheet is noticed when something draws it
    // and not when the lobby opens.
    lobby()->touchEditChoRole(nullptr);
    seconds(0.5f);
    EXPECT_EQ(missingResources(log), "");
    lobby()->addChoOK(nullptr);
    seconds(0.5f);
    ASSERT_TRUE(challenge());
    EXPECT_EQ(screen_->pvpReady, nullptr);
    // The frame cache is shared by the whole program, so a sheet left in it would outlast the
    // lobby and hide a missing load on some later screen.
    EXPECT_FALSE(frames->hasSpriteFrame("c_cho_s_bg.png")) << "the sheet goes with the lobby";
    EXPECT_EQ(missingResources(log), "");
}

// Adds a fight of known outcome and a reading of the account to the lobby's helpers, so a test can
// compare the account before and after the result.
class PvpResultTest : public PvpLobbyTest {
protected:
    struct Purse {
        int coins, gold, tlz, items, fights;
    };
    // Read from the database and not from memory, so a reward counted but not saved would show.
    // For items the number of rows is taken, not their amounts.
    Purse purse() {
        return {storedInt("select money from user"), storedInt("select gold from user"),
                storedInt("select tlz from user"), storedInt("select count(*) from user_goods"),
                storedInt("select num from pvp_setting")};
    }
    // A fight won or lost against the first opponent, to its open result.
    ::testing::AssertionResult foughtTo(bool win) {
        offer({opponentHero(3, 5, 1)});
        if (!enter()) return ::testing::AssertionFailure() << "no screen";
        // The side meant to win gets a multiple of its attack, which leaves little to the random
        // course of the fight.
        for (const auto& f : (win ? screen_->myNPCList : screen_->enNPCList)) f->npcInfo.ap *= 20;
        if (auto r = challenge(); !r) return r;
        // The opponents are placed on the field by the start of the fight, so their attack is
        // raised again once the challenge has gone through.
        if (!win)
            for (const auto& f : screen_->enNPCList) f->npcInfo.ap *= 40;
        // Also after the challenge, because the start of the fight works out the gates from the
        // teams.
        strongGates();
        if (auto r = fightEnds(); !r) return r;
        // The boost makes the outcome likely but not certain. Stopping here keeps a test about a
        // win from judging the rewards of a loss.
        if (screen_->isWin != win) return ::testing::AssertionFailure() << "the other outcome";
        return resultShown();
    }
};

TEST_F(PvpResultTest, AWinGrantsItsThreeRewardsOnceWithTheFightCounted) {
    const Purse before = purse();
    ASSERT_TRUE(foughtTo(true));
    const auto rewards = screen_->resultLayer->grantedRewards();
    ASSERT_EQ(rewards.size(), 3u);
    // The expected account is built from the rewards the result reports, as their kinds and values
    // vary. The won fight costs one of the fights left.
    Purse expected = before;
    expected.fights -= 1;
    for (const auto& r : rewards) {
        switch (r.kind) {
        case PvpResultRules::kCoins: expected.coins += r.value; break;
        case PvpResultRules::kPremium: expected.gold += r.value; break;
        case PvpResultRules::kStamina: expected.tlz += r.value; break;
        // Any other kind is an item and adds one row to the table, whatever its value.
        default: expected.items += 1;
        }
    }
    // Written when the result opens, before anything flies in.
    const Purse written = purse();
    EXPECT_EQ(written.coins, expected.coins);
    EXPECT_EQ(written.gold, expected.gold);
    EXPECT_EQ(written.tlz, expected.tlz);
    EXPECT_EQ(written.items, expected.items);
    EXPECT_EQ(written.fights, expected.fights);
    EXPECT_EQ(pvpSetting.num, expected.fights);
    // Taps are accepted once the fly-in is over, which makes this the moment to check that showing
    // the three rewards did not write them a second time.
    ASSERT_TRUE(pumpUntil([&] { return screen_->resultLayer->getTapEnabled(); }, 600));
    EXPECT_EQ(screen_->resultLayer->pushedCount, 3);
    const Purse after = purse();
    EXPECT_EQ(after.coins, expected.coins) << "the fly-in grants nothing more";
    EXPECT_EQ(after.items, expected.items);
    EXPECT_EQ(after.fights, expected.fights);
}

TEST_F(PvpResultTest, ALossSpendsNoFightAndOffersStrengthenAndContinue) {
    const Purse before = purse();
    ASSERT_TRUE(foughtTo(false));
    ASSERT_TRUE(pumpUntil([&] { return screen_->resultLayer->getTapEnabled(); }, 600));
    EXPECT_TRUE(screen_->resultLayer->strengthenButton->isVisible());
    EXPECT_TRUE(screen_->resultLayer->continueButton->isVisible());
    const Purse after = purse();
    // The count of fights goes down on a win alone, so a loss leaves both it and the coins as they
    // were.
    EXPECT_EQ(after.fights, before.fights);
    EXPECT_EQ(after.coins, before.coins);
    ASSERT_TRUE(tap(screen_->resultLayer->continueButton));
    // The screen stays and gets a new lobby. The result's buttons belong to a layer that outlives
    // the fight, so they have to be hidden again.
    ASSERT_TRUE(pumpUntil([&] { return screen_->pvpReady != nullptr; }, 300));
    ASSERT_TRUE(curtainOpen());
    EXPECT_FALSE(screen_->resultLayer->strengthenButton->isVisible());
    EXPECT_FALSE(screen_->resultLayer->continueButton->isVisible());
}

// What a kill leaves behind at a frame: the user database as it stands on
// disk then (its journal with it), reopened elsewhere. Before the result the
// win's rows are all missing, from its first frame on they are all there.
TEST_F(PvpResultTest, TheUserDatabaseAtAnyFrameOfTheResultHoldsAllOfTheWinOrNone) {
    namespace fs = std::filesystem;
    // One statement returns fights, currencies and item count as a single row of three columns, so
    // the parts of a state come from the same reading and two states compare as a whole.
    const std::string sql = "select (select num from pvp_setting),(select money||','||gold||','||tlz from user),"
                            "(select count(*) from user_goods)";
    const std::string home = engine::FileUtils::getInstance()->getWritablePath();
    // The key is taken from the real account folder, because the copies lie in other folders and
    // must be opened with the key of the original.
    const std::string key = testsupport::AccountFiles::keyOf(home);
    testsupport::TempDir copies;
    int taken = 0;
    auto stateOnDisk = [&]() -> std::vector<std::string> {
        // A folder of its own for each copy, k0, k1 and so on, so that an older journal cannot be
        // applied to a newer database.
        const std::string folder = copies.file("k" + std::to_string(taken++));
        fs::create_directories(folder);
        // The journal files go along because SQLite needs them to undo or complete a write that
        // was under way. The database file alone could show half of a transaction. Those that do
        // not exist at that moment are skipped.
        for (const char* name : {"USER.db", "USER.db-journal", "USER.db-wal"})
            if (fs::exists(fs::path(home) / name)) fs::copy_file(fs::path(home) / name, fs::path(folder) / name);
        std::vector<std::vector<std::string>> rows;
        EXPECT_TRUE(testsupport::AccountFiles::query(folder, sql, rows, key));
        return rows.empty() ? std::vector<std::string>{} : rows[0];
    };
    offer({opponentHero(3, 5, 1)});
    ASSERT_NE(enter(), nullptr);
    for (const auto& f : screen_->myNPCList) f->npcInfo.ap *= 20;
    ASSERT_TRUE(challenge());
    strongGates();
    ASSERT_TRUE(fightEnds());
    ASSERT_TRUE(screen_->isWin);
    // Taken when the fight is won but its result has not opened: the last state in which nothing
    // of the win may be on disk.
    const std::vector<std::string> before = stateOnDisk();
    ASSERT_EQ(before.size(), 3u);
    std::vector<std::vector<std::string>> seen;
    // The loop runs until the result accepts taps, 900 frames at most, and copies the database at
    // every fourth frame, starting with the first.
    for (int frame = 0; frame < 900 && !screen_->resultLayer->getTapEnabled(); ++frame) {
        step();
        if (frame % 4 == 0) seen.push_back(stateOnDisk());
    }
    ASSERT_TRUE(screen_->resultLayer->getTapEnabled());
    // Read after the fly-in, so a write made late in the animation would be part of this state,
    // and the earlier copies without it would then match neither side.
    const std::vector<std::string> after = stateOnDisk();
    ASSERT_FALSE(screen_->resultLayer->grantedRewards().empty());
    EXPECT_EQ(std::stoi(after[0]), std::stoi(before[0]) - 1);
    // Joined into one text because the rewards vary: a win may change the currencies, the number
    // of items, or both.
    EXPECT_NE(after[1] + after[2], before[1] + before[2]) << "the rewards are written";
    bool none = false, all = false;
    for (const auto& s : seen) {
        // A copy holding the spent fight but not the rewards, or some of them, equals neither
        // state and fails here.
        EXPECT_TRUE(s == before || s == after) << s[0] << " " << s[1] << " " << s[2];
        none = none || s == before;
        all = all || s == after;
    }
    // Both states must have been seen. If all copies fell on one side of the write, the comparison
    // above would pass without having watched it happen.
    EXPECT_TRUE(none && all) << "frames before and after the write";
}

} // namespace
