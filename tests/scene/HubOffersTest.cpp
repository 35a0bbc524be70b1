// The world hub's offers: the floating row (which entries show, where, the
// pack countdown), the gift packs opened by the player or offered by the
// map, the month card, the promotion's intro, countdown and end, and the
// merchant's visit from the server's status reply.
#include "HubFixture.h"

#include "sdk/AdvertRecorder.h"
#include "engine/Sprite.h"
#include "net/NetActTable.h"
#include "shop/UI_LiBao.h"
#include "shop/UI_Vip.h"
#include "shop/UI_YJ.h"
#include "tool/Countdown_Label.h"

namespace {

using scenetest::HubTest;

// The fixture reads the floating row from the live hub and builds the row a test expects from
// entry names alone, so one comparison covers which entries show, their order and their place. A
// test prepares the save and the server's replies, enters the hub, then moves the clock or runs
// passes and looks at the entries, icons and labels again. Replies are set before enterHub,
// because the hub is laid out from what the start has already stored. The clock now_ is in
// milliseconds, and ten passes make one second of play.
class HubOffersTest : public HubTest {
protected:
    // The recharge entry is the row's origin. Its x is read from the hub, so the expected
    // positions follow if that entry is moved.
    static float rechargeX() { return hub()->getEntry("menu_cz_t")->getPositionX(); }
    static float xOf(const std::string& entry) { return hub()->getEntry(entry)->getPositionX(); }

    // Entries of the floating row that show, in the row's order, with their x.
    static std::vector<std::pair<std::string, float>> row() {
        std::vector<std::pair<std::string, float>> out;
        // The order is by nearness to the recharge entry, nearest first, because expectedRow
        // counts slots in that direction. An entry missing from this list would go unseen by the
        // row comparisons even while it shows.
        for (const char* name : {"menu_fx_t", "lib_menu_cz_bg_zg", "lib_menu_hh_bg", "lib_menu_cz_bg", "menu_cz_t_mrfl",
                                 "menu_cz_t_yk"})
            if (shown(name)) out.emplace_back(name, xOf(name));
        return out;
    }

    // Builds slots 95 apart to the left of the recharge entry: the first name is at its x - 95,
    // the third at x - 285. A hidden entry must be left out of the names, since each name given
    // takes a slot. The result is compared with row() by exact equality, floats included.
    static std::vector<std::pair<std::string, float>> expectedRow(const std::vector<std::string>& names) {
        std::vector<std::pair<std::string, float>> out;
        float x = rechargeX();
        for (const std::string& name : names) {
            x -= 95;
            out.emplace_back(name, x);
        }
        return out;
    }

    // "or ignore" skips a row the table refuses as a duplicate, so a hero already there does not
    // make the setup fail.
    static void ownHeroes(const std::vector<int>& ids) {
        for (int id : ids) sql("insert or ignore into my_fight_npc(id,star) values(" + std::to_string(id) + ",1)");
    }

    // The hub has no label for a pack whose time was used up before entry. The null becomes
    // "(none)", so a failed comparison prints text instead of crashing the test.
    static std::string packText(int index) {
        engine::Label* label = hub()->getPackLabel(index);
        return label ? label->getString() : "(none)";
    }
};

TEST_F(HubOffersTest, OneChapterAndAHundredSecondsPlayedShowBothStarterPacksInTheSharePlace) {
    // enterHub makes its own assertions, and a fatal one leaves just the function it is in. The
    // macro carries the stop up to the test, which would otherwise go on with a hub that was never
    // built.
    ASSERT_NO_FATAL_FAILURE(enterHub([] {
        setProgress(cleared(2), 1);
        sql("update user_setting set u_p_time=100");
    }));
    EXPECT_FALSE(shown("menu_fx_t"));
    EXPECT_EQ(row(), expectedRow({"lib_menu_hh_bg", "lib_menu_cz_bg"}));
    // The packs last two hours of play: 7200 - 100 = 7100 s, which is 1 h 58 min 20 s. Both packs
    // count from the same played time, so their texts agree.
    EXPECT_EQ(packText(0), "01:58:20");
    EXPECT_EQ(packText(1), "01:58:20");
    // The labels are the packs' own children: the first at 10 up, the second at their middle.
    engine::Node* first = hub()->getEntry("lib_menu_cz_bg");
    EXPECT_EQ(hub()->getPackLabel(0)->getParent(), first);
    EXPECT_FLOAT_EQ(hub()->getPackLabel(0)->getPositionX(), first->getContentSize().width / 2);
    EXPECT_FLOAT_EQ(hub()->getPackLabel(0)->getPositionY(), 10);
    EXPECT_EQ(hub()->getPackLabel(1)->getParent(), hub()->getEntry("lib_menu_hh_bg"));
    EXPECT_FLOAT_EQ(hub()->getPackLabel(1)->getPositionY(), 0);
    // The row sits 11 above the login bonus; its icons follow their entries.
    EXPECT_FLOAT_EQ(first->getPositionY(), hub()->getEntry("menu_lb_t")->getPositionY() + 11);
    EXPECT_FLOAT_EQ(first->getScale(), 0.8f);
    EXPECT_EQ(hub()->getIcon("TB_CZLB")->getPosition(), first->getPosition());
    // Ten passes of a tenth of a second take one second off, from 20 to 19.
    passes(10);
    EXPECT_EQ(packText(0), "01:58:19");
}

// Heroes 5 and 16 are the starters and 30 is the ultimate one. Owning either starter brings the
// pack, 30 takes it away again even beside a starter, and 30 alone does not bring it.
TEST_F(HubOffersTest, TheUltimatePackShowsForTheOwnerOfAStarterHeroWithoutTheUltimateOne) {
    struct Case {
        std::vector<int> owned;
        bool shown;
    } cases[] = {{{}, false}, {{5}, true}, {{16}, true}, {{5, 16}, true}, {{5, 30}, false}, {{30}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.owned.size() ? std::to_string(c.owned[0]) + "+" + std::to_string(c.owned.size()) : "none");
        ASSERT_NO_FATAL_FAILURE(enterHub([&] {
            setProgress(cleared(2), 1);
            // Clears the three heroes first, so a case owns exactly the ones it lists, whatever
            // the save held before.
            sql("delete from my_fight_npc where id in (5,16,30)");
            ownHeroes(c.owned);
        }));
        EXPECT_EQ(shown("lib_menu_cz_bg_zg"), c.shown);
        if (c.shown) {
            // The ultimate pack takes the slot nearest the recharge entry, so the two starter
            // packs move out to 190 and 285.
            EXPECT_EQ(row(), expectedRow({"lib_menu_cz_bg_zg", "lib_menu_hh_bg", "lib_menu_cz_bg"}));
            // Unlike the first starter pack's icon, which sits exactly on its entry, this one
            // hangs 11 lower.
            EXPECT_EQ(hub()->getIcon("TB_ZGLB")->getPosition(),
                      hub()->getEntry("lib_menu_cz_bg_zg")->getPosition() + engine::Vec2(0, -11));
        }
    }
}

TEST_F(HubOffersTest, TheDailyGiftsWantAVideoLeftAndFiveStages) {
    reply(NetAct::kVideoStatus, "110.json");  // one video left
    // Four and five are the two sides of the limit. The video count is 1 in both rounds, so the
    // number of stages alone decides.
    for (int records : {4, 5}) {
        SCOPED_TRACE(records);
        ASSERT_NO_FATAL_FAILURE(enterHub([&] { setProgress(cleared(records), 1); }));
        EXPECT_EQ(adViewNum, 1);
        EXPECT_EQ(shown("menu_cz_t_mrfl"), records > 4);
        if (records > 4) {
            // With the share entry and the ultimate pack hidden, the daily gifts come third, 285
            // left of the recharge entry.
            EXPECT_EQ(row(), expectedRow({"lib_menu_hh_bg", "lib_menu_cz_bg", "menu_cz_t_mrfl"}));
            EXPECT_EQ(hub()->getIcon("TB_MRFL")->getPosition(),
                      hub()->getEntry("menu_cz_t_mrfl")->getPosition() + engine::Vec2(0, -15));
            EXPECT_FLOAT_EQ(hub()->getIcon("TB_MRFL")->getScale(), 0.7f);
            EXPECT_FALSE(hub()->getIsDailyGlow());  // no network has a video
        }
    }
}

TEST_F(HubOffersTest, TheDailyGiftsGlowOnceTheWaitIsOverAndAVideoIsReady) {
    reply(NetAct::kVideoStatus, "110.json");
    ASSERT_NO_FATAL_FAILURE(enterHub([] { setProgress(cleared(5), 1); }));
    // The time of the last video is kept in seconds while now_ is in milliseconds, hence the
    // division.
    lastAdViewTime = now_ / 1000;  // a video just watched; five minutes between two
    // The network is made ready before the first look, so the missing glow below can come from the
    // wait alone.
    sdk::AdvertRecorder::standIn().configureAvailability(sdk::AdNetwork::UnityAds, true);
    // 31 s is enough for the hub to look at its offers again, yet far inside the five minutes.
    now_ += 31 * 1000;
    passes(1);
    EXPECT_FALSE(hub()->getIsDailyGlow());
    // Now 31 + 300 = 331 s have passed since the video, more than the 300 s of the wait.
    now_ += 5 * 60 * 1000;
    passes(1);
    EXPECT_TRUE(hub()->getIsDailyGlow());
    EXPECT_EQ(movementOf("TB_MRFL"), "e");
    // The recorder is shared, so the ready network would otherwise carry over into later tests.
    // The checks after it was configured do not leave the test on failure, so this line is still
    // reached.
    sdk::AdvertRecorder::standIn().reset();
}

TEST_F(HubOffersTest, EveryEntryShownMovesTheNextOneLeftAndAHiddenOneLeavesNoGap) {
    reply(NetAct::kVideoStatus, "110.json");
    reply(NetAct::kVipConfig, "50001.json");
    ASSERT_NO_FATAL_FAILURE(enterHub([] {
        setProgress(cleared(6), 2);
        // Hero 5 without hero 30 is what the ultimate pack needs; the delete keeps an older row
        // from spoiling that.
        sql("delete from my_fight_npc where id in (5,16,30)");
        sql("insert into my_fight_npc(id,star) values(5,1)");
    }));
    // The month card entry depends on this configuration. Asserting it first tells a reply that
    // was not read from a mistake in the layout.
    ASSERT_TRUE(Game_Unpack::isHasVip());
    // Six entries fill the slots from 95 to 570 left of the recharge entry.
    EXPECT_EQ(row(), expectedRow({"menu_fx_t", "lib_menu_cz_bg_zg", "lib_menu_hh_bg", "lib_menu_cz_bg", "menu_cz_t_mrfl",
                                  "menu_cz_t_yk"}));
    // The share entry keeps the height of the mail entry, while the packs are placed by the login
    // bonus.
    EXPECT_FLOAT_EQ(hub()->getEntry("menu_fx_t")->getPositionY(), hub()->getEntry("menu_yj_t")->getPositionY());
    EXPECT_EQ(hub()->getIcon("TB_YK")->getPosition(),
              hub()->getEntry("menu_cz_t_yk")->getPosition() + engine::Vec2(0, -11));
    // Bought the second pack: the entries behind it close up at the next look (31 s).
    userSetting.pay_b_lb = 1;
    now_ += 31 * 1000;
    passes(1);
    // The first starter pack moves from the fourth slot to the third, 380 to 285, and its icon has
    // to move with it.
    EXPECT_EQ(row(), expectedRow({"menu_fx_t", "lib_menu_cz_bg_zg", "lib_menu_cz_bg", "menu_cz_t_mrfl", "menu_cz_t_yk"}));
    EXPECT_EQ(hub()->getIcon("TB_CZLB")->getPosition(), hub()->getEntry("lib_menu_cz_bg")->getPosition());
    // The ultimate pack's hero came with a purchase: its pack goes.
    sql("insert into my_fight_npc(id,star) values(30,1)");
    // The hero was written straight to the table, so the next look has to ask the table again for
    // the pack to go.
    now_ += 31 * 1000;
    passes(1);
    EXPECT_EQ(row(), expectedRow({"menu_fx_t", "lib_menu_cz_bg", "menu_cz_t_mrfl", "menu_cz_t_yk"}));
    // Both packs bought: the daily gifts and the month card move up.
    userSetting.pay_s_lb = 1;
    now_ += 31 * 1000;
    passes(1);
    // The daily gifts go from 285 to 190 and the month card from 380 to 285.
    EXPECT_EQ(row(), expectedRow({"menu_fx_t", "menu_cz_t_mrfl", "menu_cz_t_yk"}));
    EXPECT_FALSE(shown("lib_menu_cz_bg"));
    // The icon is a node with its own visibility, so hiding the entry is not enough to hide it.
    EXPECT_FALSE(hub()->getIcon("TB_CZLB")->isVisible());
}

// The first case has 7200 - 7190 = 10 s left. The second has time left but one chapter too many.
// The last two stand exactly on the limit and beyond it, where the remaining time would be zero or
// negative.
TEST_F(HubOffersTest, TheStarterPacksGoWithTheThirdChapterOrWhenTheTwoHoursArePlayed) {
    struct Case {
        int chapters;
        int played;
        bool packs;
    } cases[] = {{2, 7190, true}, {3, 100, false}, {1, 7200, false}, {1, 9000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.chapters) + " chapters, " + std::to_string(c.played) + " s");
        ASSERT_NO_FATAL_FAILURE(enterHub([&] {
            setProgress(cleared(3), c.chapters);
            sql("update user_setting set u_p_time=" + std::to_string(c.played));
        }));
        EXPECT_EQ(shown("lib_menu_cz_bg"), c.packs);
        EXPECT_EQ(shown("lib_menu_hh_bg"), c.packs);
        if (c.played >= 7200) {
            // With the time already used up at entry no countdown label is made, so code that
            // reads one must allow for null.
            EXPECT_EQ(hub()->getPackLabel(0), nullptr);
        }
        // Just the 7190 s case goes on from here, as it alone has a countdown to run out.
        if (!c.packs || c.played >= 7200) continue;
        // Ten seconds left: the next pass at zero hides both.
        EXPECT_EQ(packText(0), "00:00:10");
        // A hundred passes are the ten seconds that are left. The text reaches zero before the
        // packs are taken away.
        passes(100);
        EXPECT_EQ(packText(0), "00:00:00");
        passes(2);
        EXPECT_FALSE(shown("lib_menu_cz_bg"));
        EXPECT_FALSE(shown("lib_menu_hh_bg"));
    }
}

// A pack opened by a tap and one offered by the map use the same popup but differ in
// getOpenedByPlayer, 1 against 0. While a pack is open, an offer from the map is dropped, so the
// count stays at one.
TEST_F(HubOffersTest, APackTheMapOffersOverAnOpenPopupIsSkipped) {
    ASSERT_NO_FATAL_FAILURE(enterHub([] { setProgress(cleared(2), 1); }));
    engine::AudioEngine::getInstance()->clearRecords();
    ASSERT_TRUE(play_.tap("name=lib_menu_hh_bg"));
    EXPECT_TRUE(played("a_UiTC"));
    auto* pack = popupOf<UI_LiBao>();
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->getPayId(), 80);
    EXPECT_EQ(pack->getBgFrame(), "lib_hh_bg.png");
    EXPECT_EQ(pack->getOpenedByPlayer(), 1);
    EXPECT_EQ(pack->getLocalZOrder(), UI_World::kPopupZ);
    hub()->menuPaySLB(nullptr);  // as the map offers it
    EXPECT_EQ(all<UI_LiBao>().size(), 1u);
    pack->closeUI(nullptr);
    // Closing takes a while and the pack stays on the hub until it is done. The next offer has to
    // wait for that, since an open pack would make the hub skip it.
    ASSERT_TRUE(pumpUntil([] { return all<UI_LiBao>().empty(); }, 120));
    hub()->menuPaySLB(nullptr);
    pack = popupOf<UI_LiBao>();
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->getPayId(), 70);
    EXPECT_EQ(pack->getOpenedByPlayer(), 0);
    pack->closeUI(nullptr);
    ASSERT_TRUE(pumpUntil([] { return all<UI_LiBao>().empty(); }, 120));
    hub()->menuPayDLB(nullptr);
    ASSERT_NE(popupOf<UI_LiBao>(), nullptr);
    // The three packs are told apart by their pay id: 80 and 70 for the starter packs, 82 for the
    // ultimate one.
    EXPECT_EQ(popupOf<UI_LiBao>()->getPayId(), 82);
    EXPECT_EQ(popupOf<UI_LiBao>()->getBgFrame(), "lib_ultimate_bg.png");
}

TEST_F(HubOffersTest, TheMonthCardEntryOpensItsOffer) {
    reply(NetAct::kVipConfig, "50001.json");
    ASSERT_NO_FATAL_FAILURE(enterHub());
    ASSERT_TRUE(shown("menu_cz_t_yk"));
    ASSERT_TRUE(play_.tap("name=menu_cz_t_yk"));
    ASSERT_NE(popupOf<UI_Vip>(), nullptr);
    EXPECT_EQ(popupOf<UI_Vip>()->getLocalZOrder(), UI_World::kPopupZ);
    // The offer takes the next touch on the entry.
    ASSERT_TRUE(play_.tap("name=menu_cz_t_yk"));
    // The second tap lands on the open offer above the entry, so no second offer is stacked on the
    // first.
    EXPECT_EQ(all<UI_Vip>().size(), 1u);
}

// An offer's state goes from 0 (waiting) to 1 (running) when its intro has ended, and to 2 when
// its time is over. The second offer is there to show what follows: its intro starts by itself,
// but not while a popup is open. The covered round proves that the running offer still ends on
// time underneath.
TEST_F(HubOffersTest, APromotionPlaysItsIntroThenRunsAndEndsAlsoUnderAPopup) {
    for (bool covered : {false, true}) {
        SCOPED_TRACE(covered ? "under a popup" : "uncovered");
        ASSERT_NO_FATAL_FAILURE(enterHub([] {
            // Replaces the stored offers with two of known length, 60 s and 30 s, so that no other
            // offer can come first.
            sql("delete from user_cxp");
            sql("insert into user_cxp(id,state,pidx,mtime,time,pdesc) values(1,0,1,60,0,''),(2,0,2,30,0,'')");
        }));
        // The first pass started the intro: touches held, the icon in the middle.
        EXPECT_TRUE(hub()->isNoTouchLayerOn());
        engine::Armature* icon = hub()->getIcon("W_CuXiao");
        EXPECT_EQ(icon->getPosition(), engine::Vec2(568, 320));
        EXPECT_TRUE(icon->isVisible());
        EXPECT_EQ(movementOf("W_CuXiao"), "b");
        EXPECT_TRUE(shown("menu_cz_t"));
        // Playing the intro does not yet count as running: the state changes after "c", not when
        // "b" starts.
        EXPECT_EQ(userCxpInfoList[0].state, 0);
        // The tap is aimed at a real entry. The claimed press and the unchanged menu_open together
        // show that the blocker took it.
        ASSERT_TRUE(play_.tap("name=menu_tccd_tc"));
        EXPECT_TRUE(play_.lastPressClaimed());
        step(10);
        EXPECT_EQ(userSetting.menu_open, 0);  // the tap went nowhere
        // "b" ends (1 s): "c" at the entry, the recharge entry gone; then "c" ends.
        step(55);
        EXPECT_EQ(movementOf("W_CuXiao"), "c");
        EXPECT_EQ(icon->getPosition(), hub()->getEntry("menu_cx_t")->getPosition());
        EXPECT_FALSE(shown("menu_cz_t"));
        step(31);
        EXPECT_EQ(userCxpInfoList[0].state, 1);
        // The run is timed from the end of the intro, so the intro takes nothing from the 60 s.
        EXPECT_EQ(userCxpInfoList[0].time, now_);
        // The list in memory and the table are checked apart, because a change to one does not by
        // itself reach the other.
        EXPECT_EQ(firstInt("select state from user_cxp where id=1"), 1);
        EXPECT_FALSE(hub()->isNoTouchLayerOn());
        EXPECT_TRUE(shown("menu_cx_t"));
        EXPECT_EQ(movementOf("W_CuXiao"), "e");
        EXPECT_EQ(hub()->getCXTimeLabel()->getString(), "00:00:57");
        EXPECT_TRUE(hub()->getCXTimeLabel()->isVisible());
        EXPECT_TRUE(hub()->getCXTimeBg()->isVisible());
        // Only the clock jumps here, with a single pass after it. The text falls by the whole 20
        // s, from 57 to 37, so it is worked out from the clock and not counted by passes.
        now_ += 20 * 1000;
        passes(1);
        EXPECT_EQ(hub()->getCXTimeLabel()->getString(), "00:00:37");
        if (covered) {
            // An empty payload is enough to open the mailbox, which serves as the covering popup
            // without a request to the server.
            hub()->toNetYJCallBack(NetPayload());
            ASSERT_NE(popupOf<UI_YJ>(), nullptr);
            ASSERT_TRUE(hub()->isPopupOpen());
        }
        // 20 + 40 = 60 s since the start, exactly the first offer's length, which is enough to end
        // it.
        now_ += 40 * 1000;
        passes(1);
        EXPECT_EQ(userCxpInfoList[0].state, 2);
        EXPECT_EQ(firstInt("select state from user_cxp where id=1"), 2);
        EXPECT_TRUE(shown("menu_cz_t"));
        EXPECT_FALSE(shown("menu_cx_t"));
        EXPECT_FALSE(hub()->getCXTimeLabel()->isVisible());
        EXPECT_EQ(movementOf("TB_PAYW"), "b");
        // The next offer's intro waits for the popup to close.
        passes(3);
        // Uncovered, the second intro has raised the blocker within these passes; covered, it must
        // not have.
        EXPECT_EQ(hub()->isNoTouchLayerOn(), !covered);
        if (covered) {
            popupOf<UI_YJ>()->closeUI(nullptr);
            step(30);  // it pops out
            passes(1);
            EXPECT_TRUE(hub()->isNoTouchLayerOn());
        }
        EXPECT_EQ(movementOf("W_CuXiao"), "b");
    }
}

TEST_F(HubOffersTest, TheMerchantComesWithTheStatusReplyAndLeavesWithHisTime) {
    reply(NetAct::kStatusPoll, "1.json");  // eggs, lottery, and the merchant for 300 s
    ASSERT_NO_FATAL_FAILURE(enterHub());
    // The reply is prepared, but no poll has fetched it yet, so entering the hub alone shows no
    // merchant.
    EXPECT_FALSE(shown("lib_menu_fhj_bg_sr"));
    EXPECT_FALSE(hub()->getIcon("Sr")->isVisible());
    t_fight_num = 3;  // campaign fights since the last merchant
    passes(1);
    EXPECT_EQ(t_fight_num, 3) << "no visit yet";
    // Makes the poll due at once instead of waiting out its interval.
    netTimeConfigInfo.pollElapsed = netTimeConfigInfo.pollInterval;
    ASSERT_TRUE(pumpUntil([] { return merchant_state == 1; }));
    // Another poll with the same reply would give him a fresh 300 s, and he would never leave
    // within this test.
    server_->clearReply(NetAct::kStatusPoll);  // later polls leave him be
    // The tolerance covers the frames that run between the reply and this check.
    EXPECT_NEAR(merchant_time, 300.0, 0.2);
    passes(1);
    EXPECT_EQ(t_fight_num, 0) << "his visit counts the fights from 0 again";
    EXPECT_TRUE(shown("lib_menu_fhj_bg_sr"));
    EXPECT_TRUE(shown("lib_menu_fhj_bg"));  // the festival entry with him
    EXPECT_EQ(movementOf("Sr"), "b");
    Countdown_Label* countdown = hub()->getSMShopCountdown();
    EXPECT_FALSE(countdown->isVisible());
    step(50);  // "b" ends: the countdown shows and he waits
    EXPECT_TRUE(countdown->isVisible());
    EXPECT_EQ(movementOf("Sr"), "e");
    EXPECT_GT(countdown->getRemaining(), 290.0);
    EXPECT_LT(countdown->getRemaining(), 300.0);
    engine::Node* entry = hub()->getEntry("lib_menu_fhj_bg_sr");
    EXPECT_EQ(countdown->getPosition(), entry->getPosition() + engine::Vec2(59, -17));
    EXPECT_EQ(hub()->getIcon("Sr")->getPosition(), entry->getPosition() + engine::Vec2(0, -20));
    // The countdown reaches zero first (whole seconds): he goes, and the
    // rest of the visit does not bring his arrival back at 00:00:00.
    int replayFrames = 0;
    // 3100 steps of 0.1 s are 310 s, longer than the whole visit, so both the countdown and
    // merchant_time run out inside the loop.
    for (int frame = 0; frame < 3100; ++frame) {
        step(1, 0.1f);
        // Looks at the movement after each step, since an arrival that started again for a moment
        // would not show in the final state.
        if (movementOf("Sr") == "b") ++replayFrames;
    }
    EXPECT_EQ(replayFrames, 0);
    EXPECT_FALSE(shown("lib_menu_fhj_bg_sr"));
    EXPECT_FALSE(hub()->getIcon("Sr")->isVisible());
    EXPECT_FALSE(countdown->isVisible());
    // The time stops at exactly zero and does not run on below it, though the loop goes past the
    // end.
    EXPECT_DOUBLE_EQ(merchant_time, 0.0);
}

TEST_F(HubOffersTest, AVisitWithNoTimeLeftShowsNoMerchant) {
    // The end time equals the current time, so the visit is announced as on with 0 s left.
    server_->setReply(NetAct::kStatusPoll,
                      "{\"zev120\":{\"infos\":[{\"id\":4000,\"status\":1,\"currtime\":\"1700000000000\","
                      "\"endtime\":\"1700000000000\"}]}}");
    ASSERT_NO_FATAL_FAILURE(enterHub());
    netTimeConfigInfo.pollElapsed = netTimeConfigInfo.pollInterval;
    t_fight_num = 3;
    // The state alone does not bring him: it becomes 1 here, and the time left must be above zero
    // as well.
    ASSERT_TRUE(pumpUntil([] { return merchant_state == 1; }));
    passes(2);
    EXPECT_FALSE(shown("lib_menu_fhj_bg_sr"));
    EXPECT_DOUBLE_EQ(merchant_time, 0.0);
    EXPECT_EQ(t_fight_num, 3) << "no visit, no new count";
}

} // namespace
