// The world hub's menus: the gates (chapters opened, stage 8) with their lock
// sound and hint, where the open ones lead and what their replies do (the
// PVP button sends the defence team's text), the red-dot rules, the drawer
// with its slide, dots and two editions, and the floating hints.
#include "HubFixture.h"

#include "engine/ClippingNode.h"
#include "log/PlatformLog.h"
#include "engine/Sprite.h"
#include "net/NetActTable.h"
#include "scene/SceneIds.h"
#include "scene/UI_Loading.h"
#include "tool/UI_Help.h"
#include "tool/UI_Show_Help.h"

namespace {

using scenetest::HubTest;

// Helpers shared by the menu, red-dot and drawer tests. They judge a tap by what it leaves behind
// (recorded sounds, hint labels on the hub, userSetting.menu_open), so each one compares the state
// before and after the tap. hub() is asked afresh on every call, because the tests rebuild the hub
// and an old pointer would then be stale.
class HubMenuTest : public HubTest {
protected:
    // The hint texts on the hub, in their z order.
    std::vector<std::string> hintTexts() const {
        // Hints have no names, so they are told apart from the hub's other labels by z order
        // alone: the hundred layers just above kHintZ, with kHintZ itself left out.
        std::vector<std::string> out;
        for (engine::Node* child : hub()->getChildren()) {
            auto* label = dynamic_cast<engine::Label*>(child);
            if (label && child->getLocalZOrder() > UI_World::kHintZ && child->getLocalZOrder() <= UI_World::kHintZ + 100)
                out.push_back(label->getString());
        }
        return out;
    }

    ::testing::AssertionResult openDrawer() {
        // An open drawer hides the open button, so a tap on it would fail. Returning early lets
        // callers ask for an open drawer whatever its state, also after a rebuild that kept it
        // open.
        if (userSetting.menu_open != 0) return ::testing::AssertionSuccess();
        ::testing::AssertionResult tapped = play_.tap("name=menu_tccd_tc");
        if (!tapped) return tapped;
        // Ten passes at 1/60 s are about 0.17 s, longer than the 0.12 s slide, so menu_open has
        // settled when it is read.
        step(10);
        return userSetting.menu_open == 1 ? ::testing::AssertionSuccess()
                                          : ::testing::AssertionFailure() << "the drawer did not open";
    }

    // Taps an entry; true when it played the lock sound and floated the key.
    ::testing::AssertionResult tapLocked(const std::string& entry, const std::string& key) {
        // Without this, a sound from an earlier tap could pass for this one's, or a previous
        // a_TouchButton could fail it.
        engine::AudioEngine::getInstance()->clearRecords();
        // Earlier hints may still be floating, since several locked entries are tapped in a row.
        // The tap is therefore judged by one label more than before, not by a fixed number.
        const size_t hints = hintTexts().size();
        ::testing::AssertionResult tapped = play_.tap("name=" + entry);
        if (!tapped) return tapped;
        // Both halves matter: a locked entry must play the lock sound and must not also play the
        // ordinary button sound.
        if (!played("a_Lock") || played("a_TouchButton"))
            return ::testing::AssertionFailure() << entry << " did not play the lock sound alone";
        const std::vector<std::string> texts = hintTexts();
        // The size test comes first, so back() is reached only with at least one hint in the list.
        // The newest hint is expected to be the last.
        if (texts.size() != hints + 1 || texts.back() != Tool::getString(key.c_str()))
            return ::testing::AssertionFailure() << entry << " floated no hint of " << key;
        return ::testing::AssertionSuccess();
    }

    // Also false when the entry does not exist, so a false result alone does not prove that the
    // entry was built without a dot.
    static bool hasDot(const std::string& entry) {
        engine::Node* e = hub()->getEntry(entry);
        return e && e->getChildByTag(UI_World::kRedDotTag);
    }

    // Builds the text expected for one defender in the arena request: id, site, the star the hub
    // holds for that hero, four zeros, four groups of six zeros and a closing zero, 32 fields in
    // all. Hero 3 on site 1 gives "3,1,<star>,0,0,0,0,...,0".
    static std::string ownedDefenceEntry(int id, int site) {
        for (const FIGHT_NPC_INFO& h : hub()->getNPCList()) {
            if (h.id != id) continue;
            std::string text = std::to_string(id) + "," + std::to_string(site) + "," + std::to_string(h.star) + ",0,0,0,0";
            for (int slot = 0; slot < 4; ++slot) text += ",0,0,0,0,0,0";
            return text + ",0";
        }
        // A text no request would hold, so a hero missing from the hub's list shows up as a
        // readable mismatch.
        return "(not a hero)";
    }
};

// Each row enters a new hub and tries every gate, open or locked. The rows bracket the thresholds:
// the forge is shut at one chapter and open at two, the endless gate opens between two and three,
// hard mode between three and five. The arena depends on stage 8's record instead: with value 0 it
// is shut as the hub is built and open once the presentation is over. The forge goes last because
// an open one leaves the hub.
TEST_F(HubMenuTest, GatesFollowTheChaptersOpenedAndStageEight) {
    // pvpBuilt: the gate as the hub is built; pvp: once the map presented
    // what there was (a just opened stage 8 becomes current and opens it).
    struct Case {
        int chapters;
        int stage8;  // -1: no record
        bool forge, endless, pvpBuilt, pvp, hard;
    } cases[] = {
        {1, -1, false, false, false, false, false},
        {2, 0, true, false, false, true, false},
        {3, 1, true, true, true, true, false},
        {5, 2, true, true, true, true, true},
    };
    server_->setReply(NetAct::kPvpPage, "{}");
    server_->setReply(NetAct::kEndlessCard, "{}");
    for (const Case& c : cases) {
        SCOPED_TRACE("chapters " + std::to_string(c.chapters) + ", stage 8 " + std::to_string(c.stage8));
        ASSERT_NO_FATAL_FAILURE(enterHub([&] {
            std::vector<std::pair<int, int>> stages = cleared(c.stage8 < 0 ? 3 : 8);
            // Index 7 is stage 8; its second value is overwritten with the row's state. Without a
            // record only three stages are cleared, so the index is never used then.
            if (c.stage8 >= 0) stages[7].second = c.stage8;
            setProgress(stages, c.chapters);
            // Two defenders as id,site pairs. Only hero 3 is expected in the request below, so
            // this also covers the dropping of a hero the account does not own.
            pvpSetting.pvp_def_f_n_list = "3,1|5,4";
            ASSERT_TRUE(Game_Unpack::tbPVPSetting());
        }));
        EXPECT_EQ(hub()->getMaxProLvl(), c.chapters);
        EXPECT_EQ(hub()->getIsPVPUnlock(), c.pvpBuilt);
        // While the blocker is on, the hub is still presenting and the arena gate may yet change.
        // Reading the final gate or tapping earlier would test the wrong moment.
        ASSERT_TRUE(pumpUntil([] { return !hub()->isNoTouchLayerOn(); }, 300));
        EXPECT_EQ(hub()->getIsPVPUnlock(), c.pvp);
        ASSERT_TRUE(openDrawer());
        // Cleared after the hub has settled, so the request counts below belong to this row's taps
        // and not to the row before.
        server_->clearRecords();

        if (c.pvp) {
            ASSERT_TRUE(play_.tap("name=menu_pvp"));
            ASSERT_TRUE(pumpIdle());
            // Must be an ASSERT: the next line indexes the first request and would read past the
            // end of an empty list.
            ASSERT_EQ(server_->requestsOf(NetAct::kPvpPage).size(), 1u);
            const gameserver::ServerRequest r = server_->requestsOf(NetAct::kPvpPage)[0];
            EXPECT_EQ(r.field("p1"), std::to_string(c.chapters));
            EXPECT_EQ(r.field("p_str1"), ownedDefenceEntry(3, 1));  // hero 5 is not owned
            // An empty reply: no scene, and the music plays on.
            step(2);
            EXPECT_TRUE(engine::AudioEngine::getInstance()->isBackgroundMusicPlaying());
        } else {
            EXPECT_TRUE(tapLocked("menu_pvp", "WORLD_MENU_TS_4_0"));
        }
        if (c.endless) {
            ASSERT_TRUE(play_.tap("name=menu_wujin"));
            ASSERT_TRUE(pumpIdle());
            ASSERT_EQ(server_->requestsOf(NetAct::kEndlessCard).size(), 1u);
            EXPECT_EQ(server_->requestsOf(NetAct::kEndlessCard)[0].field("p1"), std::to_string(c.chapters));
        } else {
            EXPECT_TRUE(tapLocked("menu_wujin", "WORLD_MENU_TS_5_0"));
        }
        // Proves that a locked gate sends nothing. In the second row the arena is open and the
        // endless gate shut, so the sum must be 1 + 0.
        EXPECT_EQ(server_->requestsOf(NetAct::kPvpPage).size() + server_->requestsOf(NetAct::kEndlessCard).size(),
                  static_cast<size_t>(c.pvp) + static_cast<size_t>(c.endless));
        if (c.hard) {
            // A new hub: a freed hub's address may come back for it.
            uint64_t before = hub()->getObjectSerial();
            ASSERT_TRUE(play_.tap("name=w_menu_ptms"));
            EXPECT_EQ(userSetting.touch_k, 1);
            EXPECT_EQ(firstInt("select touch_k from user_setting"), 1);
            // The curtain belongs to the world scene, not to the hub, so this pointer stays usable
            // while the hub behind it is replaced.
            UI_Loading* curtain = Scene_World::getInstance()->getLoading();
            EXPECT_EQ(curtain->target, 1);
            // Waits for both halves of the switch: the curtain's target back at 0 and a hub with
            // another serial. hub() is tested before its serial is read, as there may be no hub in
            // between.
            ASSERT_TRUE(pumpUntil(
                [&] { return curtain->target == 0 && hub() && hub()->getObjectSerial() != before; }, 600));
            EXPECT_TRUE(shown("w_menu_knms"));
            EXPECT_FALSE(shown("w_menu_ptms"));
            // The way back is always open.
            before = hub()->getObjectSerial();
            // The serial was taken again just before this tap; compared with the first one, the
            // wait could end at once on the hub that is about to go.
            ASSERT_TRUE(play_.tap("name=w_menu_knms"));
            EXPECT_EQ(userSetting.touch_k, 0);
            ASSERT_TRUE(pumpUntil(
                [&] { return curtain->target == 0 && hub() && hub()->getObjectSerial() != before; }, 600));
            step(31);
            ASSERT_TRUE(openDrawer());
        } else {
            EXPECT_TRUE(tapLocked("w_menu_ptms", "WORLD_MENU_TS_2_0"));
            EXPECT_EQ(userSetting.touch_k, 0);
        }
        // Last of the gates, because the tap replaces the running scene with the loading
        // transition and no hub entry could be tapped after it.
        if (c.forge) {
            ASSERT_TRUE(play_.tap("name=menu_dz"));
            step(1);
            auto* transition = Scene_Loading::fromScene(running());
            ASSERT_NE(transition, nullptr);
            EXPECT_EQ(transition->getTargetId(), SceneId::kForge);
        } else {
            EXPECT_TRUE(tapLocked("menu_dz", "WORLD_MENU_TS_1_0"));
        }
    }
}

// The counterpart to the empty replies of the gate test: with a real reply each entry starts a
// transition to its scene and the music stops. Nine cleared stages and three chapters satisfy both
// the arena and the endless gate.
TEST_F(HubMenuTest, TheRepliesOfTheOpenGatesLeadOn) {
    struct Case {
        const char* entry;
        int act;
        const char* fixture;
        int scene;
    } cases[] = {
        {"menu_pvp", NetAct::kPvpPage, "1033.json", 21},
        {"menu_wujin", NetAct::kEndlessCard, "1052.json", 22},
        {"menu_lb_t", NetAct::kLoginBonus, "1072.json", 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        reply(c.act, c.fixture);
        ASSERT_NO_FATAL_FAILURE(enterHub([] {
            std::vector<std::pair<int, int>> stages = cleared(9);
            setProgress(stages, 3);
        }));
        // The login bonus entry sits on the hub itself, so it is tapped with the drawer closed;
        // the other two lie inside the drawer.
        if (c.act != NetAct::kLoginBonus) {
            ASSERT_TRUE(openDrawer());
        }
        ASSERT_TRUE(play_.tap("name=" + std::string(c.entry)));
        // The transition starts only once the reply has been handled, so the test pumps until it
        // appears instead of counting passes.
        ASSERT_TRUE(pumpUntil([] { return Scene_Loading::fromScene(running()) != nullptr; }));
        EXPECT_EQ(Scene_Loading::fromScene(running())->getTargetId(), c.scene);
        EXPECT_FALSE(engine::AudioEngine::getInstance()->isBackgroundMusicPlaying());
    }
}

// The card's day is taken as the server day only when it is a real date
// within a few days of the device's (as the server time's): a far one is
// logged and leaves the day's runs and best alone.
TEST_F(HubMenuTest, TheEndlessDayCheckResetsTheRunsOnANewDayOnly) {
    // The first row is a true new day: 20231114 becomes 20231115, the runs go from 1 to 2 and the
    // best falls to 0. The second is the same day and changes nothing. The rest are ignored: 1970
    // is too far back, 20231131 does not exist as November has 30 days, and 20240115 is two months
    // ahead. They keep the stored day, 1 run and a best of 50.
    struct Case {
        const char* cardDay;
        int storedDay;
        bool ignored;
        int day, runs, best;
    } cases[] = {{"20231115", 20231114, false, 20231115, 2, 0}, {"20231115", 20231115, false, 20231115, 1, 50},
                 {"19700101", 20231115, true, 20231115, 1, 50},  {"20231131", 20231114, true, 20231114, 1, 50},
                 {"20240115", 20231114, true, 20231114, 1, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cardDay) + " after " + std::to_string(c.storedDay));
        server_->setReply(NetAct::kEndlessCard,
                          std::string("{\"zev1052\": {\"uid\": 7001, \"pm\": 88, \"time\": \"") + c.cardDay + "\"}}");
        ASSERT_NO_FATAL_FAILURE(enterHub([&] {
            setProgress(cleared(9), 3);
            // The seed of one run and a best of 50 differs from the new-day result of 2 and 0, so
            // a reset and an untouched record cannot be confused.
            sql("update user_wujin set time=" + std::to_string(c.storedDay) + ", num=1, dmax_fen=50");
        }));
        ASSERT_TRUE(openDrawer());
        // Capture starts only after the hub is built, so the count covers the handling of the card
        // and not the start.
        platform::LogCapture log;
        ASSERT_TRUE(play_.tap("name=menu_wujin"));
        ASSERT_TRUE(pumpUntil([] { return Scene_Loading::fromScene(running()) != nullptr; }));
        // Holds for every row: an ignored day does not keep the player out of the endless scene.
        EXPECT_EQ(Scene_Loading::fromScene(running())->getTargetId(), SceneId::kEndless);
        EXPECT_EQ(log.count("endless card's day ignored"), c.ignored ? 1u : 0u);
        EXPECT_EQ(userWuJinInfo.time, c.day);
        EXPECT_EQ(userWuJinInfo.num, c.runs);
        EXPECT_EQ(userWuJinInfo.dmax_fen, c.best);
        // The structure in memory and the stored row are checked separately, because a reset that
        // reached only one of them would come undone or show late.
        EXPECT_EQ(firstInt("select num from user_wujin"), c.runs);
        EXPECT_EQ(firstInt("select dmax_fen from user_wujin"), c.best);
    }
}

// One red-dot rule: the data written before the start, the dot and the
// movement of its icon (none for the achievements, which show in the drawer).
struct RedDotCase {
    const char* name;
    int dot;  // 0 hall, 1 achievements, 2 mail, 3 share, 4 login bonus
    const char* icon;
    // Run in order after the common setup, so a statement here overrides what the setup wrote.
    std::vector<std::string> sql;
    bool on;
};

// GoogleTest uses this to print the parameter; without it a failing case would show up as raw
// bytes.
std::ostream& operator<<(std::ostream& out, const RedDotCase& c) { return out << c.name; }

// Adds the parameter through WithParamInterface and not TestWithParam, which would bring in a
// second ::testing::Test base beside the one the fixture already has.
class HubRedDotTest : public HubMenuTest, public ::testing::WithParamInterface<RedDotCase> {};

// Changes every achievement but number 1, so that one alone decides the dot and the star sums in
// the table can be read directly.
const char* const kOnlyStarAch = "update user_ach set state=1 where id<>1";
// Removes the stages the common setup cleared; the inserted rows then meet no existing ids and
// their stars are the whole sum.
const char* const kNoStages = "delete from user_ck";

// Cases come mostly in pairs on either side of a rule. Stars 3+3+3 make 9 and light the
// achievements, 3+3+2 make 8 and do not. Both summon cases hold 168 gold, so the roster decides:
// hero 3 alone lights the hall, while 3, 4 and 6 together do not. For the login bonus one draw
// used puts the dot out, but with monkey_num at 3 two used still leave one, and three used leave
// none.
const RedDotCase kRedDotCases[] = {
    {"HallCoinHeroAffordable", 0, "TB_RW", {"update user set money=30000, gold=0"}, true},
    {"HallNothingAffordable", 0, "TB_RW", {"update user set money=0, gold=0"}, false},
    {"HallSummonForASmallRoster", 0, "TB_RW", {"update user set money=0, gold=168", "delete from my_fight_npc where id<>3"},
     true},
    {"HallNoSummonForThree", 0, "TB_RW",
     {"update user set money=0, gold=168", "insert or ignore into my_fight_npc(id,star) values(4,1)",
      "insert or ignore into my_fight_npc(id,star) values(6,1)"},
     false},
    {"AchNineStars", 1, nullptr,
     {kOnlyStarAch, kNoStages, "insert into user_ck(id,star,state) values(1,3,2),(2,3,2),(3,3,1)"}, true},
    {"AchEightStars", 1, nullptr,
     {kOnlyStarAch, kNoStages, "insert into user_ck(id,star,state) values(1,3,2),(2,3,2),(3,2,1)"}, false},
    {"MailUnread", 2, "TB_YJ", {"insert into user_yj(id,type,state,btype,bnum,stime,bstr,tstr) values(5,0,0,0,0,0,'a','b')"},
     true},
    {"MailRead", 2, "TB_YJ", {"insert into user_yj(id,type,state,btype,bnum,stime,bstr,tstr) values(5,0,1,0,0,0,'a','b')"},
     false},
    {"ShareFirstRewardReached", 3, "W_FenXiang", {"update user_setting set fx_num=1, fx_state=0"}, true},
    {"ShareFirstRewardClaimed", 3, "W_FenXiang", {"update user_setting set fx_num=1, fx_state=1"}, false},
    {"LoginBonusDrawLeft", 4, "TB_DL", {"update user_setting set lb_num=0"}, true},
    {"LoginBonusDrawUsed", 4, "TB_DL", {"update user_setting set lb_num=1"}, false},
    // The screen's free shots decide: three once unlocked.
    {"LoginBonusThirdShotLeft", 4, "TB_DL", {"update user_setting set lb_num=2, monkey_num=3"}, true},
    {"LoginBonusAllThreeUsed", 4, "TB_DL", {"update user_setting set lb_num=3, monkey_num=3"}, false},
};

TEST_P(HubRedDotTest, FollowsItsRule) {
    const RedDotCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(enterHub([&] {
        // Every case starts from the same progress and an empty mailbox. The order matters: the
        // case's own statements come last and may delete or change these rows.
        setProgress(cleared(6), 2);
        sql("delete from user_yj");
        for (const std::string& text : c.sql) sql(text);
    }));
    EXPECT_EQ(hub()->getRedDot(c.dot), c.on);
    if (c.icon) {
        // The icon's movement must agree with the dot: "e" while it is lit, "b" while it is not.
        EXPECT_EQ(movementOf(c.icon), c.on ? "e" : "b");
    }
}

// The generated names become part of the test names, so each case name must be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Rules, HubRedDotTest, ::testing::ValuesIn(kRedDotCases),
                         [](const ::testing::TestParamInfo<RedDotCase>& info) { return std::string(info.param.name); });

TEST_F(HubMenuTest, TheSevenDayBonusLightsTheLoginBonusWhenTheServerDayComes) {
    reply(NetAct::kServerTime, "10.json");  // day 20231115
    // The day's draw is already used, so the ordinary login bonus rule keeps the dot off. The
    // seven-day record is one day behind the coming server day, which leaves it as the only reason
    // for the dot to light.
    ASSERT_NO_FATAL_FAILURE(enterHub([] {
        sql("update user_setting set lb_num=1, lb_time=20231115, d7_num=3, d7_time=20231114");
    }));
    EXPECT_FALSE(hub()->getRedDot(4));
    netTimeConfigInfo.returnTime = 0;
    // Putting the elapsed time at the interval makes the server time check due now, so the test
    // need not wait a whole interval.
    netTimeConfigInfo.timeCheckElapsed = netTimeConfigInfo.timeCheckInterval;
    ASSERT_TRUE(pumpUntil([] { return netTimeConfigInfo.serverDay == 20231115; }));
    // The hub gets two more passes to notice the new day; the dot is not expected in the very pass
    // that stores it.
    step(2);
    EXPECT_TRUE(hub()->getRedDot(4));
    EXPECT_EQ(movementOf("TB_DL"), "e");
}

TEST_F(HubMenuTest, DrawerDotsShowOnTheEntriesWhenOpenAndOnTheButtonWhenClosed) {
    struct Case {
        const char* name;
        bool ach, pvp, endless;
    } cases[] = {
        {"none", false, false, false},
        {"achievements", true, false, false},
        {"pvp", false, true, false},
        {"endless", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(enterHub([&] {
            // The endless gate needs a third chapter, so only that row gets one. The other rows
            // stay at two, enough for the arena with stage 8 passed.
            setProgress(cleared(9), c.endless ? 3 : 2);  // stage 8 passed: the arena is open
            sql("update user_ach set state=1 where id<>1");
            // One value for all the cleared stages: 3 each takes the sum well over the nine stars
            // the first achievement needs, 0 leaves it at nothing.
            sql(std::string("update user_ck set star=") + (c.ach ? "3" : "0"));
            sql(std::string("update pvp_setting set num=") + (c.pvp ? "3" : "0"));
            sql(std::string("update user_wujin set num=") + (c.endless ? "2" : "0"));
        }));
        const bool any = c.ach || c.pvp || c.endless;
        // Closed, the open button stands in for everything inside and carries a dot if at least
        // one entry would.
        EXPECT_EQ(hasDot("menu_tccd_tc"), any);
        // The dot's position can be read only when there is one; getChildByTag gives null
        // otherwise.
        if (any) {
            engine::Node* open = hub()->getEntry("menu_tccd_tc");
            const engine::Vec2 p = open->getChildByTag(UI_World::kRedDotTag)->getPosition();
            EXPECT_FLOAT_EQ(p.x, open->getContentSize().width / 2 + 26);
            EXPECT_FLOAT_EQ(p.y, open->getContentSize().height / 2 + 26);
        }
        EXPECT_FALSE(hasDot("menu_ach"));
        ASSERT_TRUE(openDrawer());
        // Opening hands the dots over: the button loses its own and the entries show theirs.
        EXPECT_FALSE(hasDot("menu_tccd_tc"));
        EXPECT_EQ(hasDot("menu_ach"), c.ach);
        EXPECT_EQ(hasDot("menu_pvp"), c.pvp);
        EXPECT_EQ(hasDot("menu_wujin"), c.endless);
        if (c.ach) {
            engine::Node* ach = hub()->getEntry("menu_ach");
            const engine::Vec2 p = ach->getChildByTag(UI_World::kRedDotTag)->getPosition();
            EXPECT_FLOAT_EQ(p.x, ach->getContentSize().width / 2 + 26);
            EXPECT_FLOAT_EQ(p.y, ach->getContentSize().height / 2 + 16);
        }
        ASSERT_TRUE(play_.tap("name=menu_tccd_sh"));
        step(10);
        EXPECT_EQ(userSetting.menu_open, 0);
        EXPECT_EQ(hasDot("menu_tccd_tc"), any);
        EXPECT_EQ(hasDot("menu_ach"), c.ach);  // the entries keep theirs
    }
}

TEST_F(HubMenuTest, TheDrawerSlidesOnceAtATimeAndStaysOpenThroughARebuild) {
    ASSERT_NO_FATAL_FAILURE(enterHub());
    UI_World* w = hub();
    // The first child of the sliding layer is its background. Closed, the layer is shifted right
    // by exactly that width; open, it stands at 0.
    const float width = w->getClipLayer()->getChildren().front()->getContentSize().width;
    EXPECT_FLOAT_EQ(w->getClipLayer()->getPositionX(), width);
    EXPECT_TRUE(shown("menu_tccd_tc"));
    EXPECT_FALSE(shown("menu_tccd_sh"));
    engine::AudioEngine::getInstance()->clearRecords();
    ASSERT_TRUE(play_.tap("name=menu_tccd_tc"));
    EXPECT_TRUE(played("a_UiTC"));
    EXPECT_TRUE(w->getIsSliding());
    // Called directly, since what is tested is the callback's own guard and not whether the button
    // can be tapped during the slide.
    w->menuCallBack_To_TCMenu(nullptr);  // ignored while it slides
    // At 1/60 s a pass, seven passes make only 0.117 s; the eighth completes the slide.
    step(8);  // 0.12 s
    EXPECT_FALSE(w->getIsSliding());
    EXPECT_FLOAT_EQ(w->getClipLayer()->getPositionX(), 0);
    EXPECT_EQ(userSetting.menu_open, 1);
    EXPECT_FALSE(shown("menu_tccd_tc"));
    EXPECT_TRUE(shown("menu_tccd_sh"));
    // Closing, and an opening asked for during the slide is ignored.
    ASSERT_TRUE(play_.tap("name=menu_tccd_sh"));
    // Two passes are about 0.03 s, so the call below falls in the middle of the closing slide.
    step(2);
    w->menuCallBack_To_TCMenu(nullptr);
    step(20);
    // Had the call during the slide been taken, the drawer would have ended open with menu_open at
    // 1.
    EXPECT_EQ(userSetting.menu_open, 0);
    EXPECT_FLOAT_EQ(w->getClipLayer()->getPositionX(), width);
    // Open, then a new hub: still open.
    ASSERT_TRUE(openDrawer());
    ASSERT_TRUE(reenterWorld(0, 0));
    // From here hub() is used and not w, which still points to the hub from before the rebuild.
    EXPECT_FLOAT_EQ(hub()->getClipLayer()->getPositionX(), 0);
    EXPECT_FALSE(shown("menu_tccd_tc"));
    EXPECT_TRUE(shown("menu_tccd_sh"));
}

// Closed, the drawer's entries lie outside its clip; the first one still
// shows a sliver of itself above the open button. No entry takes a tap
// until the drawer opens again.
TEST_F(HubMenuTest, TheClosedDrawerTakesNoTaps) {
    // Looks for a spot of each entry that is still on the screen while the drawer is closed and
    // taps it, expecting no sound, no picture and no opening. Then it does the same to an entry
    // that is sliding away.
    ASSERT_NO_FATAL_FAILURE(enterHub());
    const engine::Node* opener = hub()->getEntry("menu_tccd_tc");  // it takes its own taps
    // A point of the entry on the screen and off the open button, if any.
    auto bareSpot = [&](const engine::Node* item, engine::Vec2* spot) {
        const engine::Size size = item->getContentSize();
        // Samples the entry every two units from 1, just inside its edge, and takes the first
        // point that qualifies. The output is written only on success.
        for (float y = 1; y < size.height; y += 2) {
            for (float x = 1; x < size.width; x += 2) {
                const engine::Vec2 p = item->convertToWorldSpace(engine::Vec2(x, y));
                if (p.x < 0 || p.x >= 1136 || p.y < 0 || p.y >= 640) continue;
                // getBoundingBox is in the coordinates of the button's parent, so the screen point
                // is converted to that space before the test.
                if (opener->getBoundingBox().containsPoint(opener->getParent()->convertToNodeSpace(p))) continue;
                *spot = p;
                return true;
            }
        }
        return false;
    };
    // Entries with no usable spot are skipped, so without this count the test could pass having
    // tapped nothing.
    int reachable = 0;
    const char* const entries[] = {"menu_shangren", "menu_ttt", "menu_wujin", "menu_pvp",
                                   "menu_shj",      "menu_ach", "menu_dz"};
    for (const char* name : entries) {
        SCOPED_TRACE(name);
        engine::Vec2 spot;
        ASSERT_NE(hub()->getEntry(name), nullptr);
        if (!bareSpot(hub()->getEntry(name), &spot)) continue;
        ++reachable;
        engine::AudioEngine::getInstance()->clearRecords();
        ASSERT_TRUE(play_.tap(spot));
        step(2);
        EXPECT_FALSE(played("a_TouchButton"));
        EXPECT_FALSE(played("a_Lock"));
        EXPECT_TRUE(all<UI_Show_Help>().empty());
        EXPECT_EQ(userSetting.menu_open, 0);
    }
    EXPECT_GT(reachable, 0) << "no entry of the closed drawer lies on the screen";
    // Closing: from the tap on, the entries sliding away take none.
    ASSERT_TRUE(openDrawer());
    engine::Vec2 spot;
    // Found while the drawer is still open, when the entry stands at its full place. menu_ttt is
    // used because a tap it took would leave a help picture to see.
    ASSERT_TRUE(bareSpot(hub()->getEntry("menu_ttt"), &spot));
    ASSERT_TRUE(play_.tap("name=menu_tccd_sh"));
    // Cleared after the closing tap, so that only the tap on the entry can account for a sound.
    engine::AudioEngine::getInstance()->clearRecords();
    ASSERT_TRUE(play_.tap(spot));
    EXPECT_FALSE(played("a_TouchButton"));
    EXPECT_TRUE(all<UI_Show_Help>().empty());
}

TEST_F(HubMenuTest, TheDrawerHoldsSevenEntriesOrFiveInTheInternationalEdition) {
    ASSERT_NO_FATAL_FAILURE(enterHub());
    struct Edition {
        int type;
        std::vector<std::pair<const char*, float>> entries;  // name, x in the drawer
        // The expected x of the drawer's background, which is the first child of the sliding
        // layer.
        float bgX;
    } editions[] = {
        {0, {{"menu_shangren", 40}, {"menu_ttt", 135}, {"menu_wujin", 215}, {"menu_pvp", 310}, {"menu_shj", 405},
             {"menu_ach", 500}, {"menu_dz", 595}}, 350},
        {1, {{"menu_wujin", 240}, {"menu_pvp", 335}, {"menu_shj", 430}, {"menu_ach", 525}, {"menu_dz", 620}}, 550},
    };
    for (const Edition& e : editions) {
        SCOPED_TRACE(e.type);
        // Set before the new hub is built, because the drawer's entries are laid out during the
        // build; the hub already standing would not change.
        languageType = e.type;
        languageSuffix = e.type ? "_en" : "";
        ASSERT_TRUE(reenterWorld(0, 0));
        engine::Layer* inner = hub()->getClipLayer();
        EXPECT_FLOAT_EQ(inner->getChildren().front()->getPositionX(), e.bgX);
        EXPECT_EQ(hub()->getEntry("menu_shangren") != nullptr, e.type == 0);
        EXPECT_EQ(hub()->getEntry("menu_ttt") != nullptr, e.type == 0);
        for (const auto& entry : e.entries) {
            engine::Node* item = hub()->getEntry(entry.first);
            ASSERT_NE(item, nullptr) << entry.first;
            EXPECT_FLOAT_EQ(item->getPositionX(), entry.second) << entry.first;
            // The entries are placed by their centres, so adding half the height lines up their
            // lower edges at -2 however tall each picture is.
            EXPECT_FLOAT_EQ(item->getPositionY(), -2 + item->getContentSize().height / 2) << entry.first;
        }
        engine::ClippingNode* clip = hub()->getClipNode();
        engine::Node* open = hub()->getEntry("menu_tccd_tc");
        // The same 722 is the stencil's width, so a changed clip width has to go together with
        // this offset.
        EXPECT_FLOAT_EQ(clip->getPositionX(), open->getPositionX() - 722);
        EXPECT_FLOAT_EQ(clip->getPositionY(), open->getPositionY() - open->getContentSize().height / 2 + 16);
        EXPECT_FLOAT_EQ(clip->getStencil()->getContentSize().width, 722);
        EXPECT_FLOAT_EQ(clip->getStencil()->getContentSize().height, 88);
    }
    // Both are globals and would otherwise carry the last edition into whatever runs next.
    languageType = 0;
    languageSuffix = "";
}

TEST_F(HubMenuTest, TheHelpEntriesShowTheirPictures) {
    ASSERT_NO_FATAL_FAILURE(enterHub());
    ASSERT_TRUE(openDrawer());
    ASSERT_TRUE(play_.tap("name=menu_ttt"));
    std::vector<UI_Show_Help*> pictures = all<UI_Show_Help>();
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0]->getParent(), hub());
    EXPECT_EQ(pictures[0]->getLocalZOrder(), UI_World::kHelpPictureZ);
    // Read before any pass has run, to show that the picture starts from nothing; three passes,
    // 0.05 s, then take it beyond the delay.
    EXPECT_FLOAT_EQ(pictures[0]->getPicture()->getScale(), 0.0f);
    step(3);
    EXPECT_GT(pictures[0]->getPicture()->getScale(), 0.0f);  // popping in after 0.01 s
    EXPECT_FLOAT_EQ(pictures[0]->getPicture()->getContentSize().width, 900);
}

TEST_F(HubMenuTest, HintsRiseAboveEachOtherAndGoAfterTwoSeconds) {
    ASSERT_NO_FATAL_FAILURE(enterHub());
    UI_World* w = hub();
    // The arguments appear in the key in reverse: (1, 5) floats WORLD_MENU_TS_5_1. The locked
    // gates use keys that end in 0.
    w->addWorldMenuTS(1, 5);
    EXPECT_EQ(w->getTSCounter(), 1);
    w->addWorldNextGNTS(3);
    EXPECT_EQ(w->getTSCounter(), 1);  // the next-feature hint does not count
    const std::vector<std::string> texts = hintTexts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], Tool::getString("WORLD_MENU_TS_5_1"));
    EXPECT_EQ(texts[1], Tool::getString("WORLD_TS_NEXT_GN_3"));
    for (engine::Node* child : w->getChildren()) {
        if (child->getLocalZOrder() == UI_World::kHintZ + 1 + 1) {
            // No pass has run yet, so the hint is still transparent and at its starting height.
            EXPECT_EQ(child->getOpacity(), 0);
            EXPECT_FLOAT_EQ(child->getPositionY(), 320);
        }
    }
    step(12);  // 0.2 s: up 20 and fully shown
    for (engine::Node* child : w->getChildren()) {
        if (child->getLocalZOrder() == UI_World::kHintZ + 2) {
            EXPECT_EQ(child->getOpacity(), 255);
        }
    }
    step(120);  // 2.0 s in all
    EXPECT_TRUE(hintTexts().empty());
    // The counter runs to 99 and starts again at 0.
    for (int i = 0; i < 98; ++i) w->addWorldMenuTS(0, 1);
    // It stood at 1 after the first hint, and 98 more make 99.
    EXPECT_EQ(w->getTSCounter(), 99);
    w->addWorldMenuTS(0, 1);
    // The counter therefore takes a hundred values, as many as the z layers hintTexts looks
    // through.
    EXPECT_EQ(w->getTSCounter(), 0);
}

} // namespace

namespace {

// The claim tutorial: its first step's hand on the drawer button, its second
// on the achievements entry once the drawer is open; tapping each hand does
// what the step asks.
TEST_F(HubMenuTest, TheClaimTutorialFollowsTheHandThroughTheDrawer) {
    ASSERT_NO_FATAL_FAILURE(enterHub([] {
        Game_Unpack::updateUserHelpInfo(1, 0, 0);
        sql("update user_ck set star=3 where id=1");  // a claimable achievement
    }));
    UI_Help* help = hub()->getHelpLayer();
    ASSERT_NE(help, nullptr);
    // Gives 0 when nothing is showing, so the step's data is read only while a step is on display.
    const auto shownStep = [help] { return help->getIsShowing() ? help->getShowInfo()->help->id : 0; };
    // A node's position is relative to its parent, so the parent does the conversion to the
    // screen.
    const auto centreOf = [](engine::Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); };
    // Reads the touch area at the moment of the call, so the same helper follows the hand from the
    // first step to the second. Tapping there and not on the entry by name shows that the tutorial
    // lets the tap through.
    const auto tapHand = [&] {
        const engine::Rect box = help->getTouchRect();
        return play_.tap(engine::Vec2(box.getMidX(), box.getMidY()));
    };
    ASSERT_EQ(shownStep(), 101);
    EXPECT_EQ(help->getHand()->getPosition(), centreOf(hub()->getEntry("menu_tccd_tc")));
    step(30);  // the panel has slid in

    ASSERT_TRUE(tapHand());
    // An open flag is not enough: the hand is compared with the entry's centre, which is final
    // only when the slide has ended.
    ASSERT_TRUE(pumpUntil([] { return userSetting.menu_open == 1 && !hub()->getIsSliding(); }, 60));
    step(1);
    ASSERT_EQ(shownStep(), 102);
    engine::Node* ach = hub()->getEntry("menu_ach");
    EXPECT_EQ(help->getHand()->getPosition(), centreOf(ach));
    // If the area missed the entry's centre, tapping the hand would not reach the achievements.
    EXPECT_TRUE(help->getTouchRect().containsPoint(centreOf(ach)));
    step(30);

    ASSERT_TRUE(tapHand());
    EXPECT_FALSE(help->getIsShowing() && shownStep() == 102);
    // Leaving the world scene is the proof that the entry took the tap. running() may be null
    // between two scenes, hence the check before its tag is read.
    EXPECT_TRUE(pumpUntil([] { return running() && running()->getTag() != Scene_World::kSceneTag; }, 120))
        << "the achievements entry was not taken";
}

}  // namespace
