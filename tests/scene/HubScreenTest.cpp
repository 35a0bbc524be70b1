// The world hub screen: what the build lays out and sends, the reply
// listeners (null payloads, the mailbox, share, video, festival and merchant
// replies), the worker's events, the touch blocker, the tutorial hook and the
// binding prompt.
#include "HubFixture.h"

#include "engine/EventDispatcher.h"
#include "engine/Sprite.h"
#include "data/GameSettings.h"
#include "net/CurlHttp.h"
#include "net/NetActTable.h"
#include "net/UI_Net_Main_Thread.h"
#include "scene/UI_Login.h"
#include "scene/UI_Map.h"
#include "shop/UI_FX.h"
#include "shop/UI_FestivalActivity.h"
#include "shop/UI_MysteryShop.h"
#include "shop/UI_VideoAD.h"
#include "shop/UI_YJ.h"
#include "tool/UI_Help.h"

namespace {

using scenetest::HubTest;

// The tests enter the hub with a chosen save and chosen server replies, then check what the hub
// builds, sends or opens. Replies reach it by a tap on an entry, by a status poll made due, by a
// direct call of a listener, or through the helper below, which sends a request with no tap behind
// it. That last way matters for replies that may open a window only when the player asked.
class HubScreenTest : public HubTest {
protected:
    // A modal request of the hub's, as its entry sends it once open.
    void sendFromHub(int act) {
        // The request goes out on the hub's own request layer, so the answer comes back to the
        // hub's listeners. The helper then waits until the traffic is over and runs two more
        // frames for whatever the reply sets off. Its assertion leaves just the helper, so callers
        // wrap it in ASSERT_NO_FATAL_FAILURE.
        hub()->getRequestLayer()->sendData(act, NetMode::kModal);
        ASSERT_TRUE(pumpIdle());
        step(2);
    }

};

TEST_F(HubScreenTest, TheBuildLaysOutTheTopBarAndTheLayersOfTheHub) {
    ASSERT_NO_FATAL_FAILURE(enterHub([] {
        // The values are set in memory and saved with tbUserData, so the two agree before the hub
        // is built.
        game_pc.money = 1234;
        game_pc.gold = 56;
        game_pc.tlz = 30;
        ASSERT_TRUE(Game_Unpack::tbUserData());
        sql("update user_ck set star=2 where id=1");
    }));
    UI_World* w = hub();
    EXPECT_EQ(w->getParent(), Scene_World::getInstance());
    EXPECT_EQ(w->getLocalZOrder(), Scene_World::kWorldZ);
    EXPECT_EQ(w->getRequestLayer()->getLocalZOrder(), CurlHttp::kLayerZ);
    EXPECT_EQ(w->getNetWorker()->getLocalZOrder(), UI_Net_Main_Thread::kWorkerZ);
    EXPECT_EQ(w->getMap()->getLocalZOrder(), 1);
    EXPECT_EQ(w->getTopMenu()->getLocalZOrder(), 10);
    EXPECT_EQ(w->getClipNode()->getLocalZOrder(), 8);
    // Right to left: coins, premium, stamina, stars, 40 apart, at 0.95 of the height.
    const float topY = 640 * 0.95f;
    float x = 1136;
    float previousHalf = 0;
    const float widths[] = {170, 150, 150, 150};
    for (int tag = 0; tag < 4; ++tag) {
        SCOPED_TRACE(tag);
        const float half = widths[tag] / 2;
        // x is the middle of a field. Coins: 1136 - 85 - 10 = 1041. Premium: 1041 - 85 - 75 - 40 =
        // 841. Stamina and stars follow at 651 and 461, 190 apart because their widths are equal.
        x = tag == 0 ? 1136 - half - 10 : x - previousHalf - half - 40;
        previousHalf = half;
        engine::Node* icon = w->getChildByTag(tag);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->getLocalZOrder(), 3);
        // The icon is centred on the left edge of its field, for the coins at 1041 - 85 = 956.
        EXPECT_FLOAT_EQ(icon->getPositionX(), x - half);
        EXPECT_FLOAT_EQ(icon->getPositionY(), topY);
        // Icons carry the tags 0 to 3 and their labels 8 to 11, so tag + 8 leads from one to the
        // other.
        engine::Node* label = w->getChildByTag(8 + tag);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getLocalZOrder(), 4);
        EXPECT_FLOAT_EQ(label->getPositionX(), x + (tag == 3 ? 7 : -3));
        EXPECT_FLOAT_EQ(label->getPositionY(), topY - 2);
        // The stars cannot be bought, so the fourth field has no plus. For the coins it sits at
        // 1041 + 85 - 18 = 1108.
        if (tag < 3) {
            engine::Node* plus = w->getEntry(tag == 0 ? "menu_pay_money" : tag == 1 ? "menu_pay_gold" : "menu_pay_tlz");
            ASSERT_NE(plus, nullptr);
            EXPECT_FLOAT_EQ(plus->getPositionX(), x + half - 18);
        }
    }
    EXPECT_EQ(labelText(8), "1234");
    EXPECT_EQ(labelText(9), "56");
    EXPECT_EQ(labelText(10), "30/60");
    // The 2 comes from the star row set above. The total is asked of the game data, so the check
    // holds when stages are added.
    EXPECT_EQ(labelText(11), "2/" + std::to_string(Game_Unpack::getMapStar()));
    EXPECT_TRUE(w->isInitOver);
    EXPECT_TRUE(engine::AudioEngine::getInstance()->isBackgroundMusicPlaying());
    // The map's chapter pictures are released with the hub.
    EXPECT_EQ(w->getSysPicMarks().count("map_1"), 1u);
    // One mark for each chapter: with map_1 among them and the sizes equal, no other picture is
    // marked.
    EXPECT_EQ(w->getSysPicMarks().size(), mapInfoList.size());
}

// p2 is "1" just when the tenth stage has a record and its state is 0. With 3 records there is no
// tenth stage, with 11 it is in state 0, and with 12 it is in state 2, which gives "0", "1" and
// "0". p3 is the number of the last record.
TEST_F(HubScreenTest, TheProgressReportNamesTheFightsTheTenthStageAndTheLastRecord) {
    struct Case {
        int records;
        int tenthState;
        const char* flag;
        const char* last;
    } cases[] = {{3, 0, "0", "3"}, {11, 0, "1", "11"}, {12, 2, "0", "12"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.records);
        ASSERT_NO_FATAL_FAILURE(enterHub([&] {
            std::vector<std::pair<int, int>> stages = cleared(c.records);
            // Index 9 is the tenth stage. The guard keeps the case with three records from writing
            // past the end of the vector.
            if (c.records >= 10) stages[9].second = c.tenthState;
            setProgress(stages, 1);
        }));
        ASSERT_TRUE(pumpIdle());
        const std::vector<gameserver::ServerRequest> reports = server_->requestsOf(NetAct::kFightReport);
        // Asserted before back(), which must not be called on an empty vector.
        ASSERT_FALSE(reports.empty());
        const gameserver::ServerRequest& r = reports.back();
        EXPECT_EQ(r.field("p1"), std::to_string(t_fight_num));
        EXPECT_EQ(r.field("p2"), c.flag);
        EXPECT_EQ(r.field("p3"), c.last);
        // Drops this case's reports, so the next one cannot pass on a report left from here.
        server_->clearRecords();
    }
}

// An empty object gives the listeners a null payload. For each act the hub must stay the running
// scene, open nothing and leave the stored counts as they were.
TEST_F(HubScreenTest, RepliesWithoutTheirChildChangeNothing) {
    ASSERT_NO_FATAL_FAILURE(enterHub([] { setProgress(cleared(12), 3); }));
    // Both festivals are switched on, so a listener that ignored the missing payload would have a
    // window to open.
    userSetting.egg_on = true;
    userSetting.lottery_on = true;
    const int acts[] = {NetAct::kPvpPage, NetAct::kShareInfo, NetAct::kEndlessCard, NetAct::kVideoStatus,
                        NetAct::kEggInfo, NetAct::kLotteryInfo, NetAct::kMerchantList};
    const int fxNum = userSetting.fx_num;
    const int runs = userWuJinInfo.num;
    for (int act : acts) {
        SCOPED_TRACE(act);
        server_->setReply(act, "{}");
        ASSERT_NO_FATAL_FAILURE(sendFromHub(act));
        // Some windows are scenes of their own; the tag shows that no reply led away from the
        // world.
        EXPECT_EQ(running()->getTag(), Scene_World::kSceneTag);
        EXPECT_EQ(popupChild(), nullptr);
        EXPECT_EQ(first<UI_FestivalActivity>(), nullptr);
    }
    EXPECT_EQ(userSetting.fx_num, fxNum);
    EXPECT_EQ(userWuJinInfo.num, runs);
}

// Closing hides the mailbox and keeps the object, so later replies show the same one again. Code
// that looks for an open popup must therefore test visibility and not mere presence.
TEST_F(HubScreenTest, TheMailboxIsMadeOnceAndShownAgainAfterItClosed) {
    reply(NetAct::kMailList, "32.json");
    ASSERT_NO_FATAL_FAILURE(enterHub());
    EXPECT_FALSE(hub()->getRedDot(2));
    ASSERT_TRUE(play_.tap("name=menu_yj_t"));
    ASSERT_TRUE(pumpUntil([] { return popupOf<UI_YJ>() != nullptr; }));
    auto* mailbox = popupOf<UI_YJ>();
    // The mailbox has a z-order constant of its own, apart from the one the other popups use.
    EXPECT_EQ(mailbox->getLocalZOrder(), UI_World::kMailZ);
    EXPECT_TRUE(mailbox->isVisible());
    EXPECT_TRUE(hub()->isPopupOpen());
    EXPECT_EQ(userYJInfoMap.size(), 1u);  // the parser stored the list first
    // While it is open, a second reply shows the same mailbox.
    hub()->toNetYJCallBack(NetPayload());
    EXPECT_EQ(all<UI_YJ>().size(), 1u);
    // Closed, it stays on the hub hidden; the mail icon lights for the unread mail.
    mailbox->closeUI(nullptr);
    // These frames let the closing movement end; the mailbox is hidden after it.
    step(30);
    EXPECT_FALSE(mailbox->isVisible());
    EXPECT_FALSE(hub()->isPopupOpen());  // a hidden mailbox covers nothing
    EXPECT_TRUE(hub()->getRedDot(2));
    EXPECT_EQ(movementOf("TB_YJ"), "e");
    hub()->toNetYJCallBack(NetPayload());
    EXPECT_EQ(all<UI_YJ>().size(), 1u);
    // The same pointer as before: the mailbox was shown again, not made anew.
    EXPECT_EQ(popupOf<UI_YJ>(), mailbox);
    EXPECT_TRUE(mailbox->isVisible());
}

// The second reply has values of the wrong type. The texts then come out empty and the dialog
// still opens, while the count of invited players remains 3.
TEST_F(HubScreenTest, TheShareReplyFillsTheConfigurationAndOpensTheDialog) {
    struct Case {
        const char* fixture;
        const char* title;
        const char* code;
        int invited;  // a count that is no number is refused: the stored one stays
    } cases[] = {{"1045.json", "Travel west with me", "QX7K2", 3}, {"1045_mistyped.json", "", "", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        reply(NetAct::kShareInfo, c.fixture);
        ASSERT_NO_FATAL_FAILURE(enterHub([] { setProgress(cleared(6), 2); }));
        ASSERT_TRUE(shown("menu_fx_t"));
        ASSERT_TRUE(play_.tap("name=menu_fx_t"));
        ASSERT_TRUE(pumpUntil([] { return popupOf<UI_FX>() != nullptr; }));
        auto* dialog = popupOf<UI_FX>();
        EXPECT_EQ(dialog->getLocalZOrder(), UI_World::kPopupZ);
        EXPECT_EQ(dialog->getCode(), c.code);
        EXPECT_EQ(fenxiangConfigInfo.title, c.title);
        EXPECT_EQ(userSetting.fx_num, c.invited);
        // The count must reach the table as well as memory, and a refused one must change neither.
        EXPECT_EQ(firstInt("select fx_num from user_setting"), c.invited);
    }
}

// The same act is sent at the start, by the tap and by the helper. The reply updates the count
// whichever sent it, but the dialog opens just for the tap.
TEST_F(HubScreenTest, TheVideoReplyOpensTheDialogOnlyForTheTap) {
    reply(NetAct::kVideoStatus, "110.json");
    ASSERT_NO_FATAL_FAILURE(enterHub([] { setProgress(cleared(5), 1); }));
    // The start screen's own request stored the count; nothing opened.
    EXPECT_EQ(adViewNum, 1);
    EXPECT_EQ(first<UI_VideoAD>(), nullptr);
    ASSERT_TRUE(shown("menu_cz_t_mrfl"));
    ASSERT_TRUE(play_.tap("name=menu_cz_t_mrfl"));
    ASSERT_TRUE(pumpIdle());
    step(2);
    auto* dialog = popupOf<UI_VideoAD>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getLocalZOrder(), UI_World::kPopupZ);
    EXPECT_EQ(dialog->getViewsLeft(), 1);
    EXPECT_EQ(dialog->getWaitMinutes(), 5);
    EXPECT_EQ(dialog->getNetworkId(), 2);
    EXPECT_EQ(scapMin, 5);
    dialog->closeUI(nullptr);
    // Unlike the mailbox, this dialog is removed when it closes, so the test waits for it to be
    // gone from the tree.
    ASSERT_TRUE(pumpUntil([] { return first<UI_VideoAD>() == nullptr; }, 120));
    EXPECT_EQ(movementOf("TB_MRFL"), "b");
    EXPECT_FALSE(hub()->getIsDailyGlow());
    // A later reply of the act by itself opens nothing.
    ASSERT_NO_FATAL_FAILURE(sendFromHub(NetAct::kVideoStatus));
    EXPECT_EQ(first<UI_VideoAD>(), nullptr);
}

TEST_F(HubScreenTest, FestivalRepliesOpenOneWindowWithTheRunningTabsAndFeedIt) {
    reply(NetAct::kEggInfo, "122.json");
    reply(NetAct::kLotteryInfo, "121.json");
    ASSERT_NO_FATAL_FAILURE(enterHub());
    // The flags change after the hub was built, so the entry stays hidden until the next pass
    // looks at them.
    userSetting.egg_on = true;
    userSetting.lottery_on = true;
    EXPECT_FALSE(shown("lib_menu_fhj_bg"));
    passes(1);
    ASSERT_TRUE(shown("lib_menu_fhj_bg"));
    ASSERT_TRUE(play_.tap("name=lib_menu_fhj_bg"));
    ASSERT_TRUE(pumpUntil([] { return first<UI_FestivalActivity>() != nullptr; }));
    // With both festivals running the tap sends one request, for the eggs; the lottery gets its
    // tab without having been asked for yet.
    EXPECT_EQ(server_->requestsOf(NetAct::kLotteryInfo).size(), 0u);  // the eggs come first
    auto* window = first<UI_FestivalActivity>();
    EXPECT_EQ(window->getParent(), hub());
    EXPECT_EQ(window->getLocalZOrder(), UI_World::kPopupZ);
    EXPECT_NE(window->getEggTab(), nullptr);
    EXPECT_NE(window->getLotteryTab(), nullptr);  // the lottery runs too
    // The lottery's reply goes to the open window.
    ASSERT_NO_FATAL_FAILURE(sendFromHub(NetAct::kLotteryInfo));
    EXPECT_EQ(all<UI_FestivalActivity>().size(), 1u);
    EXPECT_EQ(first<UI_FestivalActivity>(), window);
}

TEST_F(HubScreenTest, TheMerchantListOpensOneShopAndOnlyWhenAskedFor) {
    reply(NetAct::kMerchantList, "131.json");
    ASSERT_NO_FATAL_FAILURE(enterHub());
    // A list that comes with the reply of another act opens nothing.
    server_->setReply(NetAct::kMailList, fixture("131.json"));
    ASSERT_NO_FATAL_FAILURE(sendFromHub(NetAct::kMailList));
    EXPECT_EQ(first<UI_MysteryShop>(), nullptr);
    ASSERT_NE(first<UI_YJ>(), nullptr);
    // The mailbox is put away first, so the shop is the popup found below.
    first<UI_YJ>()->closeUI(nullptr);
    step(30);
    hub()->menuCallBack_To_SMShop(nullptr);
    ASSERT_TRUE(pumpUntil([] { return popupOf<UI_MysteryShop>() != nullptr; }));
    auto* shop = popupOf<UI_MysteryShop>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getLocalZOrder(), UI_World::kPopupZ);
    // The asked-for list reached the new shop's shelf.
    ASSERT_EQ(shop->getGoods().size(), 9u);
    EXPECT_EQ(shop->getGoods()[0].productid, 68);
    EXPECT_EQ(shop->getGoods()[1].productnum, 5000);
    // Two more replies while it is open: no second shop.
    for (int i = 0; i < 2; ++i) {
        // The count from before the call lets the wait see the new request go out. Waiting for
        // idle alone could return before it was sent, and the check would prove nothing.
        const size_t asked = server_->requestsOf(NetAct::kMerchantList).size();
        hub()->menuCallBack_To_SMShop(nullptr);
        ASSERT_TRUE(pumpUntil([&] { return server_->requestsOf(NetAct::kMerchantList).size() > asked; }));
        ASSERT_TRUE(pumpIdle());
        step(3);
    }
    EXPECT_EQ(all<UI_MysteryShop>().size(), 1u);
    // Once the shop is gone a further request opens a new one, so the rule of one shop lasts just
    // as long as that shop.
    shop->removeAction();
    ASSERT_TRUE(pumpUntil([] { return first<UI_MysteryShop>() == nullptr; }, 120));
    hub()->menuCallBack_To_SMShop(nullptr);
    ASSERT_TRUE(pumpUntil([] { return popupOf<UI_MysteryShop>() != nullptr; }));
    EXPECT_EQ(all<UI_MysteryShop>().size(), 1u);
}

// Two conditions must hold together: seven stages, not six or eight, and a login code equal to the
// device id. The last case has the right stages but keeps its account code, so no prompt comes.
TEST_F(HubScreenTest, TheBindingPromptShowsWithExactlySevenStagesAndTheDeviceIdAsCode) {
    struct Case {
        int records;
        bool deviceCode;
        bool prompt;
    } cases[] = {{7, true, true}, {6, true, false}, {8, true, false}, {7, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.records) + (c.deviceCode ? " device id" : " account"));
        ASSERT_NO_FATAL_FAILURE(enterHub([&] {
            setProgress(cleared(c.records), 2);
            if (c.deviceCode) {
                // Makes the code equal to the device id and saves it before the hub is built,
                // since the prompt is decided on entry.
                game_pc.uniqueno = Tool::getUDID();
                ASSERT_TRUE(Game_Unpack::tbUserData());
            }
        }));
        std::vector<UI_Login*> prompts = all<UI_Login>();
        // Asserts the number first, because prompts[0] below needs an element to be there.
        ASSERT_EQ(prompts.size(), c.prompt ? 1u : 0u);
        if (c.prompt) {
            EXPECT_EQ(prompts[0]->getParent(), hub());
            EXPECT_EQ(prompts[0]->getLocalZOrder(), UI_World::kIconZ);
            EXPECT_EQ(prompts[0]->getLoginType(), UI_Login::kKindBind);
        }
    }
}

// A world entered with kind 2 asks for the share information by itself. A tutorial step on the
// screen comes first, and then the request is not sent at all.
TEST_F(HubScreenTest, AShareEntryWorldAsksForTheShareUnlessATutorialStepIsShown) {
    for (bool tutorial : {true, false}) {
        SCOPED_TRACE(tutorial ? "tutorial pending" : "no tutorial");
        ASSERT_NO_FATAL_FAILURE(enterHub({}, tutorial));
        ASSERT_TRUE(pumpIdle());
        // Forgets what the first world sent, so the count below belongs to the second world alone.
        server_->clearRecords();
        ASSERT_TRUE(reenterWorld(2, 0));
        ASSERT_TRUE(pumpIdle());
        EXPECT_EQ(hub()->worldKind, 2);
        EXPECT_EQ(hub()->getIsHelpShown(), tutorial);
        EXPECT_EQ(server_->requestsOf(NetAct::kShareInfo).size(), tutorial ? 0u : 1u);
    }
}

// The pending step puts its layer on the hub and holds the map for as long as it shows, so the
// player cannot scroll away the place the step points at.
TEST_F(HubScreenTest, APendingMapStepShowsTheTutorialAndHoldsTheMap) {
    ASSERT_NO_FATAL_FAILURE(enterHub({}, true));
    EXPECT_TRUE(hub()->getIsHelpShown());
    UI_Help* help = hub()->getHelpLayer();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->getParent(), hub());
    EXPECT_EQ(help->getLocalZOrder(), UI_Help::LAYER_Z);
    EXPECT_TRUE(help->getIsShowing());
    ASSERT_NE(help->getShowInfo(), nullptr);
    EXPECT_EQ(help->getShowInfo()->help->type, 0);
    EXPECT_TRUE(hub()->getMap()->isHeldByHelp());
    EXPECT_FALSE(hub()->getMap()->getScrollView()->isTouchEnabled());
}

// Two stages open after a battle; the first one's step is ended by a tap the
// map answers with the stamina box: once the box is gone, the second opening
// runs on the same hub.
TEST_F(HubScreenTest, TheMapPresentsAgainOnceTheTutorialStepIsGone) {
    ASSERT_NO_FATAL_FAILURE(enterHub([this] {
        // Stage 1 is in state 2 and the next two wait in state 0, so the map has two openings to
        // present, one after the other.
        setProgress({{1, 2}, {2, 0}, {3, 0}}, 1);
        Game_Unpack::updateUserHelpInfo(0, 0, 0);
        // No stamina makes the map answer the tap with the stamina box, and the 100 gold are there
        // to pay for it.
        game_pc.gold = 100;
        game_pc.tlz = 0;
        ASSERT_TRUE(Game_Unpack::tbUserData());
        userSetting.tlz_time = now_;
        ASSERT_TRUE(Game_Unpack::tbUserSetting());
    }));
    // A missing row gives -9, which is none of the states used here, so it cannot pass for a
    // closed or an open stage.
    const auto stateOf = [](int id) {
        const USER_CK_INFO* row = Game_Unpack::getUserCKInfo(id);
        return row ? row->state : -9;
    };
    // The layer can be null before a step has been shown, so the pointer is tested first.
    const auto stepShown = [] { return hub()->getHelpLayer() && hub()->getHelpLayer()->getIsShowing(); };
    ASSERT_TRUE(pumpUntil([&] { return stateOf(2) == 1 && stepShown(); }, 600));
    EXPECT_TRUE(hub()->getIsHelpShown());
    // Gives the map time in which it would open stage 3 if the step did not hold it.
    passes(30);
    EXPECT_EQ(stateOf(3), 0);  // held while the step shows

    UI_Help* help = hub()->getHelpLayer();
    // The place is copied before the tap, as the tap ends the step it belongs to.
    const engine::Rect box = help->getTouchRect();
    ASSERT_TRUE(play_.tap(engine::Vec2(box.getMidX(), box.getMidY())));
    // The step, the hub's flag and the hold on the map must go together; a hold left behind would
    // keep the second opening from running.
    EXPECT_FALSE(help->getIsShowing());
    EXPECT_FALSE(hub()->getIsHelpShown());
    EXPECT_FALSE(hub()->getMap()->isHeldByHelp());
    ASSERT_TRUE(tapBoxOK());  // buys stamina
    ASSERT_TRUE(pumpUntil([&] { return stateOf(3) == 1; }, 600)) << "the second opening never ran";
    EXPECT_TRUE(stepShown());  // the map's step again, and the flag with it
    EXPECT_TRUE(hub()->getIsHelpShown());
}

// The blocker is a switch and not a counter: after two calls with true, one call with false takes
// it down, and a further false does nothing. Callers therefore cannot nest it.
TEST_F(HubScreenTest, TheBlockerGoesUpOnceAndDownOnce) {
    ASSERT_NO_FATAL_FAILURE(enterHub());
    hub()->updateNoTouchLayer(true);
    hub()->updateNoTouchLayer(true);
    EXPECT_TRUE(hub()->isNoTouchLayerOn());
    ASSERT_TRUE(play_.tap("name=menu_tccd_tc"));
    EXPECT_TRUE(play_.lastPressClaimed());  // by the blocker
    step(10);
    EXPECT_EQ(userSetting.menu_open, 0);
    hub()->updateNoTouchLayer(false);
    EXPECT_FALSE(hub()->isNoTouchLayerOn());
    hub()->updateNoTouchLayer(false);
    // The same tap that was swallowed above now opens the menu, which shows that no second blocker
    // was left behind.
    ASSERT_TRUE(play_.tap("name=menu_tccd_tc"));
    step(10);
    EXPECT_EQ(userSetting.menu_open, 1);
}

// The dots are looked at again when a status reply arrives, not just when the mailbox closes. The
// mail list travels in the poll's reply here, so no mailbox opens and the dot must come from that
// check.
TEST_F(HubScreenTest, TheStatusReplyRechecksTheMailAndShareDots) {
    ASSERT_NO_FATAL_FAILURE(enterHub());
    EXPECT_FALSE(hub()->getRedDot(2));
    // A status reply that carries a mail list.
    server_->setReply(NetAct::kStatusPoll, fixture("32.json"));
    // Makes the poll due, so the next frames send it; the two steps after the wait let the hub act
    // on the reply.
    netTimeConfigInfo.pollElapsed = netTimeConfigInfo.pollInterval;
    step(2);
    ASSERT_TRUE(pumpIdle());
    step(2);
    EXPECT_TRUE(hub()->getRedDot(2));
    EXPECT_EQ(movementOf("TB_YJ"), "e");
}

} // namespace
