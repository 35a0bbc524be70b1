// Achievement chains and progress, tutorial states and share rewards.
#include "EconomyFixture.h"

namespace economytest {
namespace {

// Exercises the player's achievement rows, progress counts, tutorial states and share rewards
// through the global lists that Game_Unpack fills. A test either loads the packaged definitions or
// assigns a few handmade ones to achInfoList or helpInfoList, and then runs the matching user
// loader, which creates rows for definitions the player has none for. The definitions therefore
// have to be in place before the user loader runs. Several tests check a change twice, in the
// loaded record and by reading the table back from userDB.
class AchTest : public EconomyFixture {
protected:
    ACH_INFO def(int id, int type, int lvl, int num, int tid = 0) {
        ACH_INFO a;
        a.id = id;
        a.type = type;
        a.lvl = lvl;
        a.num = num;
        a.tid = tid;
        return a;
    }

    // The defaults describe a plain step. A nedSave of 1 marks the counting step, whose tsNum
    // becomes the tutorial's ts_max.
    HELP_INFO step(int id, int type, int lvl, int nedSave = 0, int tsNum = 0) {
        HELP_INFO h;
        h.id = id;
        h.type = type;
        h.lvl = lvl;
        h.ned_save = nedSave;
        h.ts_num = tsNum;
        return h;
    }
};

TEST_F(AchTest, FirstLoadAddsOneOpenRowPerAchievement) {
    Game_Unpack::unpackAchInfo();
    ASSERT_FALSE(achInfoList.empty());
    Game_Unpack::unpackUserAchInfo();
    ASSERT_EQ(userAchInfoList.size(), achInfoList.size());
    EXPECT_EQ(firstInt(userDB, "select count(*) from user_ach"), static_cast<int>(achInfoList.size()));
    for (size_t i = 0; i < achInfoList.size(); ++i) {
        // The user list keeps the order of achInfoList and points into it, so replacing or growing
        // achInfoList after the load would leave these pointers dangling.
        EXPECT_EQ(userAchInfoList[i].ach, &achInfoList[i]);
        EXPECT_EQ(userAchInfoList[i].state, 0);
    }
}

TEST_F(AchTest, ANewPlayersRowsAreWrittenInOneTransaction) {
    Game_Unpack::unpackAchInfo();
    ASSERT_GT(achInfoList.size(), 1u);
    std::vector<std::string> writes;
    // The observer is set after the definitions are loaded and removed before the count query, so
    // the list holds just the statements of the user load. It also refers to a local vector, which
    // must not outlive its use.
    userDB->setStatementObserver([&writes](const std::string& sql) { writes.push_back(sql); });
    Game_Unpack::unpackUserAchInfo();
    userDB->setStatementObserver({});
    // One insert per achievement plus BEGIN and COMMIT: 40 definitions would give 42 statements.
    ASSERT_EQ(writes.size(), achInfoList.size() + 2);
    // rfind with position 0 is a prefix test, so a variant such as BEGIN IMMEDIATE passes too.
    EXPECT_EQ(writes.front().rfind("BEGIN", 0), 0u) << writes.front();
    EXPECT_EQ(writes.back(), "COMMIT");
    EXPECT_EQ(firstInt(userDB, "select count(*) from user_ach"), static_cast<int>(achInfoList.size()));
}

TEST_F(AchTest, MissingRowsAreFoundByIdNotByCount) {
    achInfoList = {def(1, 100, 1, 10), def(2, 100, 2, 20)};
    // With the row for 999 the table holds two rows for two definitions, so comparing counts would
    // find nothing missing although id 1 has no row.
    exec(userDB, "insert into user_ach(id,state,num) values(2,1,0)");
    exec(userDB, "insert into user_ach(id,state,num) values(999,0,0)");  // a retired achievement
    Game_Unpack::unpackUserAchInfo();
    ASSERT_EQ(userAchInfoList.size(), 2u);
    EXPECT_EQ(userAchInfoList[0].id, 1);
    EXPECT_EQ(userAchInfoList[0].state, 0);
    EXPECT_EQ(userAchInfoList[1].id, 2);
    EXPECT_EQ(userAchInfoList[1].state, 1);
}

TEST_F(AchTest, TableThatRefusesRowsLoadsOnce) {
    exec(userDB, "drop table user_ach");
    // One definition is needed so that the loader has a row to insert; the insert then fails
    // because the table is gone.
    achInfoList = {def(1, 100, 1, 10)};
    Game_Unpack::unpackUserAchInfo();  // returns: no endless reload
    EXPECT_TRUE(userAchInfoList.empty());
}

TEST_F(AchTest, ChainGivesTheCurrentAchievementUntilAllAreClaimed) {
    achInfoList = {def(1, 100, 1, 10), def(2, 100, 2, 20), def(3, 102, 1, 3)};
    Game_Unpack::unpackUserAchInfo();
    EXPECT_EQ(Game_Unpack::getUserAchInfo(100)->id, 1);
    // State 1 means claimed. The lookup skips claimed rows, so the next call for type 100 moves on
    // from id 1 to id 2.
    Game_Unpack::updateUserAchInfo(Game_Unpack::getUserAchInfo(100), 1);
    EXPECT_EQ(firstInt(userDB, "select state from user_ach where id=1"), 1);
    EXPECT_EQ(Game_Unpack::getUserAchInfo(100)->id, 2);
    Game_Unpack::updateUserAchInfo(Game_Unpack::getUserAchInfo(100), 1);
    // A fully claimed chain gives null, which callers have to check before they use the record.
    // The chain of type 102 is not affected.
    EXPECT_EQ(Game_Unpack::getUserAchInfo(100), nullptr);
    EXPECT_EQ(Game_Unpack::getUserAchInfo(102)->id, 3);
}

TEST_F(AchTest, ClaimReportsWhetherItWasStored) {
    achInfoList = {def(1, 100, 1, 10)};
    Game_Unpack::unpackUserAchInfo();
    USER_ACH_INFO* r = Game_Unpack::getUserAchInfo(100);
    // An UPDATE that matches no row is not an SQL error, so the claim can report false only by
    // noticing that nothing was changed.
    exec(userDB, "delete from user_ach where id=1");
    EXPECT_FALSE(Game_Unpack::updateUserAchInfo(r, 1));  // no reward for an unsaved claim
    exec(userDB, "insert into user_ach(id,state,num) values(1,0,0)");
    // The same record can be claimed again after a failed attempt.
    EXPECT_TRUE(Game_Unpack::updateUserAchInfo(r, 1));
}

TEST_F(AchTest, CountedProgressIsClippedAtTheTarget) {
    achInfoList = {def(1, 120, 1, 100, 573)};
    Game_Unpack::unpackUserAchInfo();
    USER_ACH_INFO* r = Game_Unpack::getUserAchInfo(120);
    Game_Unpack::updateUserAchNum(r, 95);
    EXPECT_FALSE(Game_Unpack::checkUserAch(r, Game_Unpack::getUserAchNum(r)));
    // The second argument is an increment, not a new total: 95 + 10 = 105 is cut to the target of
    // 100 in memory and in the table.
    Game_Unpack::updateUserAchNum(r, 10);
    EXPECT_EQ(r->num, 100);
    EXPECT_EQ(firstInt(userDB, "select num from user_ach where id=1"), 100);
    EXPECT_TRUE(Game_Unpack::checkUserAch(r, Game_Unpack::getUserAchNum(r)));
}

// One achievement definition and the results expected for it. expectProgress is the raw count,
// which may stay below num; -1 stands for a type that has no counting rule.
struct ProgressCase {
    int type;
    int num;
    int tid;
    int expectProgress;
    bool expectReached;
    bool expectShown;
};

TEST_F(AchTest, ProgressOfTypesWithoutHeroes) {
    // Stage 5 has three stars and is cleared (state 2), stage 6 has one star and is open (state
    // 1). Type 100 adds up stars whatever the state, while type 103 looks at the one stage named
    // by tid and accepts state 2.
    USER_CK_INFO ck;
    ck.id = 5;
    ck.star = 3;
    ck.state = 2;
    game_pc.userCKList.push_back(ck);
    ck.id = 6;
    ck.star = 1;
    ck.state = 1;
    game_pc.userCKList.push_back(ck);
    userSetting.u_in_f_n = 1;
    const ProgressCase cases[] = {
        {100, 4, 0, 4, true, true},     // stars: 3 + 1
        {100, 5, 0, 4, false, true},
        {101, 1, 0, 1, true, false},
        {103, 1, 5, 1, true, false},
        {103, 1, 6, 0, false, false},   // open, not cleared
        {103, 1, 7, 0, false, false},   // no record
        {104, 3, 5, 3, true, false},
        {104, 3, 9, 0, false, false},   // no record
        {190, 1, 987, 0, false, false}, // a hero the player does not own
        {999, 1, 0, -1, false, false},  // no rule
    };
    for (const ProgressCase& c : cases) {
        // The record is wired by hand to a local definition, so no loader runs and achInfoList
        // plays no part.
        ACH_INFO a = def(1, c.type, 1, c.num, c.tid);
        USER_ACH_INFO r;
        r.id = 1;
        r.ach = &a;
        const int progress = Game_Unpack::getUserAchNum(&r);
        EXPECT_EQ(progress, c.expectProgress) << c.type << "/" << c.tid;
        EXPECT_EQ(Game_Unpack::checkUserAch(&r, progress), c.expectReached) << c.type << "/" << c.tid;
        EXPECT_EQ(Game_Unpack::checkShowUserAchNum(&r), c.expectShown) << c.type;
    }
}

TEST_F(AchTest, ProgressOfHeroTypes) {
    loadHeroTables();
    // The packaged database already holds a first hero, which would raise the counts below.
    exec(userDB, "delete from my_fight_npc");
    exec(userDB, "insert into my_fight_npc(id,star,hp_lvl,atk_lvl,def_lvl,tx_lvl) values(3,1,20,20,29,20)");
    exec(userDB, "insert into my_fight_npc(id,star,hp_lvl,atk_lvl,def_lvl,tx_lvl) values(4,1,10,0,30,50)");
    // A property's tier is its level divided by 10 with the remainder dropped, so 29 is tier 2 and
    // 0 is tier 0. Type 160 adds up the tiers of all heroes: 8 + 9 = 17. For types 170 and 190 num
    // is the tier to reach and the progress is a flag, 1 or 0.
    const ProgressCase cases[] = {
        {102, 2, 0, 2, true, true},
        {102, 3, 0, 2, false, true},
        {160, 17, 0, 17, true, true},   // 2+2+2+2 and 1+0+3+5
        {170, 2, 0, 1, true, false},    // hero 3 has every property at tier 2
        {170, 3, 0, 0, false, false},
        {190, 2, 3, 1, true, false},
        {190, 1, 4, 0, false, false},   // attack still at tier 0
    };
    for (const ProgressCase& c : cases) {
        ACH_INFO a = def(1, c.type, 1, c.num, c.tid);
        USER_ACH_INFO r;
        r.ach = &a;
        const int progress = Game_Unpack::getUserAchNum(&r);
        EXPECT_EQ(progress, c.expectProgress) << c.type << "/" << c.num << "/" << c.tid;
        EXPECT_EQ(Game_Unpack::checkUserAch(&r, progress), c.expectReached) << c.type << "/" << c.num;
    }
}

TEST_F(AchTest, FlagTypesNeedExactlyOne) {
    // For type 170 the 3 is a tier, not a count, so a progress of 1 meets it and a progress of 3
    // does not.
    ACH_INFO a = def(1, 170, 1, 3);
    USER_ACH_INFO r;
    r.ach = &a;
    EXPECT_TRUE(Game_Unpack::checkUserAch(&r, 1));
    EXPECT_FALSE(Game_Unpack::checkUserAch(&r, 3));
    // The record sees the new type through its pointer; type 160 compares the progress with num
    // again.
    a.type = 160;
    EXPECT_TRUE(Game_Unpack::checkUserAch(&r, 3));
    EXPECT_TRUE(Game_Unpack::checkShowUserAchNum(&r));
}

TEST_F(AchTest, TutorialShowingsComeFromTheCountingStep) {
    // Tutorial 5 takes its maximum from the ts_num of its second step, 3, and not from the one
    // showing stored in its row. Tutorial 6 has no such step.
    helpInfoList = {step(1, 5, 1), step(2, 5, 2, 1, 3), step(3, 5, 4, 2), step(4, 6, 1)};
    exec(userDB, "insert into user_help(id,state,ts_num) values(5,0,1)");
    exec(userDB, "insert into user_help(id,state,ts_num) values(6,0,2)");
    Game_Unpack::unpackUserHelpInfo();
    ASSERT_EQ(userHelpInfoList.size(), 2u);
    EXPECT_EQ(userHelpInfoList[0].id, 5);
    EXPECT_EQ(userHelpInfoList[0].ts_max, 3);
    EXPECT_EQ(userHelpInfoList[0].lvl, 1);
    EXPECT_EQ(userHelpInfoList[0].help, nullptr);
    EXPECT_EQ(userHelpInfoList[1].ts_max, 2);  // no counting step: its stored showings
}

TEST_F(AchTest, TutorialRowsAreAddedOncePerTutorial) {
    // Three steps belong to two tutorials, so two rows are expected.
    helpInfoList = {step(1, 5, 1), step(2, 5, 2), step(3, 9, 1)};
    Game_Unpack::unpackUserHelpInfo();
    EXPECT_EQ(userHelpInfoList.size(), 2u);
    EXPECT_EQ(firstInt(userDB, "select count(*) from user_help"), 2);
    Game_Unpack::updateUserHelpInfo(9, 1, 4);
    EXPECT_EQ(firstValue(userDB, "select state||','||ts_num from user_help where id=9"), "1,4");
}

TEST_F(AchTest, StepLookupTakesTheFirstAtOrAfterTheCursor) {
    helpInfoList = {step(1, 5, 1), step(2, 5, 2), step(3, 5, 4), step(4, 6, 3)};
    // Tutorial 5 has steps at 1, 2 and 4, so cursor 3 lands on the step at 4. The step at exactly
    // 3 belongs to tutorial 6 and must not be taken.
    EXPECT_EQ(Game_Unpack::getHelpInfo(5, 3)->id, 3);
    EXPECT_EQ(Game_Unpack::getHelpInfo(5, 1)->id, 1);
    EXPECT_EQ(Game_Unpack::getHelpInfo(5, 5), nullptr);
    EXPECT_EQ(Game_Unpack::getHelpInfo(7, 1), nullptr);
}

TEST_F(AchTest, ShareRewardsLoadInIdOrder) {
    Game_Unpack::unpackGameFenXiang();
    // Without this check an empty list would pass both loops unnoticed.
    ASSERT_FALSE(gameFenXiangList.empty());
    for (size_t i = 1; i < gameFenXiangList.size(); ++i) {
        EXPECT_LT(gameFenXiangList[i - 1].id, gameFenXiangList[i].id);
        // Neighbouring rewards may share the same num, whereas ids must strictly rise.
        EXPECT_LE(gameFenXiangList[i - 1].num, gameFenXiangList[i].num);
    }
    for (const GAME_FX_INFO& f : gameFenXiangList) {
        EXPECT_GE(f.btype, 0);
        EXPECT_LE(f.btype, 3);
        EXPECT_LT(f.id, 31);  // a bit of fx_state
    }
}

} // namespace
} // namespace economytest
