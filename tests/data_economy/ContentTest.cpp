// The packaged achievements, tutorial steps, share rewards and their links to
// the heroes, items, enemies and stages of the content.
#include "EconomyFixture.h"

#include <map>
#include <set>

namespace economytest {
namespace {

// Checks that the packaged content agrees with itself and with the rules the loaders rely on. The
// tests load the definitions through Game_Unpack, group them by type and look up the ids they
// refer to in the tables of gameDB. Other tests run the user loaders on a fresh player, read the
// English database through a connection of their own, and run the complete game-data load once.
class ContentTest : public EconomyFixture {
protected:
    bool exists(const std::string& sql) { return !rows(gameDB, sql).empty(); }
};

TEST_F(ContentTest, EveryAchievementTypeHasAChainFromStepOne) {
    Game_Unpack::unpackAchInfo();
    std::map<int, std::vector<int>> chains;
    // Levels are collected in load order, so the check below covers the order of the list as well
    // as gaps. Levels 1, 2, 4 would fail at the third place, where 3 is expected.
    for (const ACH_INFO& a : achInfoList) chains[a.type].push_back(a.lvl);
    for (int type : {100, 101, 102, 103, 104, 120, 130, 140, 160, 170, 190}) {
        // The lookup with [] below would insert an empty chain for a missing type, and its loop
        // would then pass without checking anything.
        ASSERT_EQ(chains.count(type), 1u) << type;
        const std::vector<int>& lvls = chains[type];
        for (size_t i = 0; i < lvls.size(); ++i) EXPECT_EQ(lvls[i], static_cast<int>(i) + 1) << type;
    }
    std::set<int> kinds;
    for (const ACH_INFO& a : achInfoList) {
        EXPECT_GE(a.btype, 0);
        EXPECT_LE(a.btype, 4);
        EXPECT_GT(a.num, 0) << a.id;
        EXPECT_FALSE(a.name.empty()) << a.id;
        kinds.insert(a.btype);
    }
    EXPECT_EQ(kinds.size(), 5u);  // every reward kind is used
}

TEST_F(ContentTest, AchievementTargetsAndRewardsExist) {
    if (!gameDB->tableIsExist("fight_npc") || !gameDB->tableIsExist("npc_goods") ||
        !gameDB->tableIsExist("ck")) {
        GTEST_SKIP() << "hero, item or stage tables not in the content yet";
    }
    Game_Unpack::unpackAchInfo();
    Game_Unpack::unpackGameFenXiang();
    // Achievements and share rewards both give a hero with kind 2, an item with 3.
    auto check = [&](int btype, int bnum, const std::string& what) {
        if (btype == 2) {
            EXPECT_TRUE(exists("select id from fight_npc where camp=1 and id=" + std::to_string(bnum))) << what;
        }
        if (btype == 3) {
            EXPECT_TRUE(exists("select id from npc_goods where id=" + std::to_string(bnum))) << what;
        }
    };
    for (const ACH_INFO& a : achInfoList) {
        const std::string what = "ach " + std::to_string(a.id);
        check(a.btype, a.bnum, what);
        // What tid points at depends on the type: a stage for 103 and 104, an fight_npc row of
        // camp 0 for 120, and one of camp 1 for 190.
        if (a.type == 103 || a.type == 104) {
            EXPECT_TRUE(exists("select id from ck where id=" + std::to_string(a.tid))) << what;
        }
        if (a.type == 120) {
            EXPECT_TRUE(exists("select id from fight_npc where camp=0 and id=" + std::to_string(a.tid))) << what;
        }
        if (a.type == 190) {
            EXPECT_TRUE(exists("select id from fight_npc where camp=1 and id=" + std::to_string(a.tid))) << what;
        }
    }
    for (const GAME_FX_INFO& f : gameFenXiangList) check(f.btype, f.bnum, "share " + std::to_string(f.id));
}

TEST_F(ContentTest, TutorialsFollowTheirSaveRules) {
    Game_Unpack::unpackHelpInfo();
    std::map<int, std::vector<const HELP_INFO*>> tutorials;
    // The groups hold pointers into helpInfoList in list order, so the list must not be reloaded
    // while they are in use.
    for (const HELP_INFO& h : helpInfoList) tutorials[h.type].push_back(&h);
    for (int type : {0, 1, 2, 3, 4, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}) {
        ASSERT_EQ(tutorials.count(type), 1u) << type;
        int counting = 0;
        // Stays true once the counting step has been seen. Steps with ned_save 0, 1, 2 pass in
        // that order; with 2 before 1 the check fails.
        bool afterCounting = false;
        for (const HELP_INFO* h : tutorials[type]) {
            if (h->ned_save == 1) {
                ++counting;
                EXPECT_GE(h->ts_num, 1) << h->id;
                afterCounting = true;
            } else if (h->ned_save == 2) {
                EXPECT_TRUE(afterCounting) << "first-showing-only step before the counting step: " << h->id;
            }
            EXPECT_FALSE(h->cont.empty()) << h->id;
            EXPECT_GT(h->scale, 0.0f) << h->id;
        }
        // ts_max is taken from the counting step, so a tutorial needs exactly one to have a clear
        // number of showings.
        EXPECT_EQ(counting, 1) << type;
    }
}

TEST_F(ContentTest, FreshPlayerGetsEveryTutorialOpen) {
    // The tutorial steps come first because the user rows are derived from them, one for each
    // distinct type.
    Game_Unpack::unpackHelpInfo();
    Game_Unpack::unpackUserHelpInfo();
    std::set<int> types;
    for (const HELP_INFO& h : helpInfoList) types.insert(h.type);
    ASSERT_EQ(userHelpInfoList.size(), types.size());
    for (const USER_HELP_INFO& u : userHelpInfoList) {
        EXPECT_EQ(u.state, 0);
        EXPECT_GE(u.ts_max, 1) << u.id;
        // A lookup from cursor 1 must find a step, or an open tutorial would have nothing to show.
        EXPECT_NE(Game_Unpack::getHelpInfo(u.id, 1), nullptr);
    }
}

TEST_F(ContentTest, InternationalEditionHasEnglishTexts) {
    // The file is copied into the test's writable folder, where initDB finds it by its bare name.
    testsupport::writeFile(dir_.file("GAME_en.db"),
                           testsupport::readFile(testsupport::assetsDir() + "/GAME_en.db"));
    DBTool en;
    en.initDB("GAME_en.db");
    auto ascii = [](const std::string& t) {
        // The bytes are read as unsigned because plain char may be signed; a byte from 0x80 up
        // would then be negative and pass the comparison.
        for (unsigned char c : t) {
            if (c >= 0x80) return false;
        }
        // An empty text fails as well, so a missing translation is caught along with an
        // untranslated one.
        return !t.empty();
    };
    std::vector<Game_Result_Data> texts = rows(&en, "select name from ach union all select descr from ach "
                                                    "union all select cont from help_info");
    ASSERT_FALSE(texts.empty());
    for (const Game_Result_Data& row : texts) EXPECT_TRUE(ascii(row.value(0))) << row.value(0);
    en.closeDB();
}

TEST_F(ContentTest, GameDataLoadFillsEveryEconomyList) {
    Game_Unpack::unpackGameData();
    EXPECT_EQ(gamePayList.size(), 21u);
    EXPECT_FALSE(achInfoList.empty());
    EXPECT_EQ(userAchInfoList.size(), achInfoList.size());
    EXPECT_FALSE(helpInfoList.empty());
    EXPECT_FALSE(userHelpInfoList.empty());
    EXPECT_FALSE(gameFenXiangList.empty());
    EXPECT_FALSE(npcLUPConfList.empty());
    // With nothing claimed yet, this is the first achievement of the hero-count chain.
    USER_ACH_INFO* heroes = Game_Unpack::getUserAchInfo(102);
    ASSERT_NE(heroes, nullptr);
    EXPECT_GE(Game_Unpack::getUserAchNum(heroes), 1);  // the first hero of a new player
    EXPECT_FALSE(Game_Unpack::getUserData().empty());
}

} // namespace
} // namespace economytest
