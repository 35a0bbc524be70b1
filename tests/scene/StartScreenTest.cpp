// The start screen: the staged loader's ticks and requests, the way in
// (enter, film, account, download), the sound switch, the platform sign-in
// and the return to the title.
#include "SceneFixture.h"

#include "engine/AudioEngine.h"
#include "engine/JsonDocument.h"
#include "engine/JsonReader.h"
#include "log/PlatformLog.h"
#include "engine/Label.h"
#include "engine/MenuItemSprite.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "data/DBTool.h"
#include "net/NetPayload.h"
#include "net/UI_Net_Main_Thread.h"
#include "scene/SceneIds.h"
#include "scene/Scene_Loading.h"
#include "scene/Scene_PianTou.h"
#include "scene/Scene_World.h"
#include "scene/UI_Login.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

using scenetest::SceneTest;

// Runs the whole game in-process against the fixture's local server and checks the start screen
// through its state, its buttons and the requests it sends. Most tests launch, let the loader
// finish and step some frames for the animations before they touch anything. Tests that need a
// stored account or setting write it in one run and start a second one over the same folder. Tests
// that count requests first wait until none is pending, then clear the server's records. The acts
// below are in sending order, which one test compares exactly.
constexpr int kFirstRequests[] = {1000, 50001, 110, 130};

// Returns a fresh copy on each call, so a test can sort its own without changing the order the
// others compare with.
std::vector<int> firstRequestActs() { return std::vector<int>(std::begin(kFirstRequests), std::end(kFirstRequests)); }

// Places are separated by "|", and the id is the part before the comma. A place without a comma is
// dropped, so "3,1|13|19,2" gives 3 and 19, while "0" and "3|13" give nothing.
TEST(StartScreenRules, FormationIdsAreTheFirstPartOfEachPlaceWithASite) {
    struct Case {
        const char* text;
        std::vector<int> ids;
    } cases[] = {
        {"3,1|13,4|19,7", {3, 13, 19}}, {"0", {}}, {"", {}}, {"3|13", {}}, {"3,1|13|19,2", {3, 19}},
        {"22,5", {22}},
    };
    for (const Case& c : cases) EXPECT_EQ(Scene_Logo::formationIdsOf(c.text), c.ids) << c.text;
}

TEST(StartScreenRules, TheProgressReportFlagsAnOpenTenthStageAndNamesTheLastRecord) {
    auto records = [](int count, int tenthState) {
        std::deque<USER_CK_INFO> list;
        for (int i = 1; i <= count; ++i) {
            USER_CK_INFO r;
            r.id = i;
            // Only the tenth record takes the state under test, the others get 2. With fewer than
            // ten records tenthState has no effect.
            r.state = i == 10 ? tenthState : 2;
            list.push_back(r);
        }
        return list;
    };
    struct Case {
        int count;
        int tenthState;
        // 1 only when the tenth record exists with state 0: ten or twelve records with state 0
        // give 1, nine records or a tenth state of 1 or 2 give 0.
        int flag;
        int last;
    } cases[] = {{0, 0, 0, 0}, {1, 0, 0, 1}, {9, 0, 0, 9}, {10, 0, 1, 10}, {10, 1, 0, 10}, {12, 0, 1, 12}, {12, 2, 0, 12}};
    for (const Case& c : cases) {
        const std::deque<USER_CK_INFO> list = records(c.count, c.tenthState);
        EXPECT_EQ(Scene_Logo::reportFlagOf(list), c.flag) << c.count << " " << c.tenthState;
        EXPECT_EQ(Scene_Logo::reportLastStageOf(list), c.last) << c.count;
    }
}

class StartScreenTest : public SceneTest {
protected:
    // Asked for anew on each use, because a relaunch or a scene change replaces the start screen
    // and a kept pointer would go stale. Null when there is none.
    Scene_Logo* logo() const { return Scene_Logo::getInstance(); }

    // Runs the loader by hand, one tick per call; the ticks it took.
    int runLoaderByHand(std::vector<int>* stages = nullptr) {
        // Takes the loader off the scheduler, so that only the calls below move it and the count
        // is exact.
        logo()->unschedule("initResThread");
        int ticks = 0;
        // The limit of 500 turns a loader that never ends into a failed count instead of a hanging
        // test.
        while (logo()->loaderStage() != Scene_Logo::kStageDone && ticks < 500) {
            logo()->initResThread(Scene_Logo::kLoaderInterval);
            ++ticks;
            if (stages) stages->push_back(logo()->loaderStage());
        }
        return ticks;
    }

    // A first start, then the settings and the account as the test wants
    // them, then a new process over the same folder.
    void prepareAndRelaunch(const std::function<void()>& change) {
        // The first run lets the game set up its own data, and change() then edits the loaded
        // values. Globals are reset before the second run, so a change has to be written out, as
        // setAccount does with tbUserData. On return the new loader is still unfinished, and the
        // caller runs it.
        relaunch();
        ASSERT_TRUE(finishLoader());
        change();
        relaunch();
    }

    void setAccount(int type, const std::string& code) {
        game_pc.uniquetype = type;
        game_pc.uniqueno = code;
        Game_Unpack::tbUserData();
    }

    // filmSeen goes into s_pt: with 0 the enter button leads to the film, with 1 through the
    // transition to the world.
    void signedInAndReady(int filmSeen) {
        prepareAndRelaunch([&] {
            setAccount(1, "fb-100");
            userSetting.s_pt = filmSeen;
            Game_Unpack::tbUserSetting();
        });
        ASSERT_TRUE(finishLoader());
        // 45 frames at 1/60 second are 0.75 seconds. A tap before that could miss a button still
        // on its way.
        step(45);  // the enter button pops in, the side menu slides in
    }

    size_t loginDialogs() const { return all<UI_Login>().size(); }

    static bool musicPlaying() { return engine::AudioEngine::getInstance()->isBackgroundMusicPlaying(); }
};

TEST_F(StartScreenTest, EveryStageEndsInTheTickOfItsLastItemAndAnEmptyStageCostsOneTick) {
    launch();
    std::vector<int> stages;
    // The sum of the stages below: 1 + 1 + 12 + 1 + 53 + 1 + 1 + 29.
    EXPECT_EQ(runLoaderByHand(&stages), 99);
    // The stage after each tick: 1 tick, 1 tick, 12 sheets, 1 (no extra
    // sheet), 53 animations, 1 (no formation), 1 (no extra animation), 29 sounds.
    ASSERT_EQ(stages.size(), 99u);
    EXPECT_EQ(stages[0], 2);
    EXPECT_EQ(stages[1], 3);
    // stages[i] holds the stage after tick i + 1. The twelve sheets take indices 2 to 13: the
    // eleventh leaves stage 3 in place, and the twelfth moves on within its own tick.
    EXPECT_EQ(stages[12], 3);
    EXPECT_EQ(stages[13], 4);
    EXPECT_EQ(stages[14], 5);
    // The 53 animations take indices 15 to 67, so the step to stage 6 shows at 67.
    EXPECT_EQ(stages[66], 5);
    EXPECT_EQ(stages[67], 6);
    EXPECT_EQ(stages[68], 7);
    EXPECT_EQ(stages[69], 8);
    // The 29 sounds take indices 70 to 98, and the last of them ends the loader.
    EXPECT_EQ(stages[97], 8);
    EXPECT_EQ(stages[98], 9);
    // Counts items, not ticks: 12 sheets + 53 animations + 29 sounds. The empty stages cost a tick
    // each but add nothing here.
    EXPECT_EQ(logo()->loaderProgress(), 94);
    EXPECT_FLOAT_EQ(logo()->getProgressBar()->getPercentage(), 100.0f);
    EXPECT_TRUE(initCheckData);
    EXPECT_TRUE(initGameData);
    EXPECT_FALSE(logo()->getProgressBar()->isVisible());
    EXPECT_FALSE(logo()->getStatusLabel()->isVisible());
    EXPECT_EQ(logo()->getStatusLabel()->getString(), Tool::getString("LOGO_TS_3"));
    EXPECT_NE(logo()->getNetWorker(), nullptr);
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("isShowPt"));
}

TEST_F(StartScreenTest, FormationHeroesCostOneTickEachAndTheBarStaysFull) {
    prepareAndRelaunch([] {
        userSetting.f_n_list = "3,1|13,4|19,7";
        Game_Unpack::tbUserSetting();
    });
    ASSERT_EQ(logo()->formationIds(), (std::vector<int>{3, 13, 19}));
    // Three heroes take three ticks where the empty stage took one: 99 - 1 + 3. The progress gains
    // the full three, from 94 to 97.
    EXPECT_EQ(runLoaderByHand(), 101);
    EXPECT_EQ(logo()->loaderProgress(), 97);
    EXPECT_FLOAT_EQ(logo()->getProgressBar()->getPercentage(), 100.0f);
    for (const FIGHT_NPC_INFO& hero : logo()->ownedHeroes()) EXPECT_EQ(hero.owned, 1);
}

TEST_F(StartScreenTest, TheLoaderRunsEveryFortiethOfASecond) {
    launch();
    int frames = 0;
    while (!initCheckData && frames < 300) {
        // A frame as long as the loader's interval gives one tick per frame, so the frame count
        // has to equal the tick count of the run by hand.
        step(1, Scene_Logo::kLoaderInterval);
        ++frames;
    }
    EXPECT_TRUE(initCheckData);
    EXPECT_EQ(frames, 99);
}

TEST_F(StartScreenTest, StageTwoSendsTheFirstFourRequestsSignedAndInOrder) {
    // Opened before the launch so that it holds the loader's sends. Sending order can only be read
    // on this side, since arrival order at the server is not fixed.
    platform::LogCapture log;
    launch();
    ASSERT_TRUE(finishLoader());
    ASSERT_TRUE(pumpIdle());
    std::vector<int> sent;
    for (const platform::LogLine& line : log.lines()) {
        int act = 0, mode = 0;
        // Lines of another form don't yield both numbers and are passed over. Sends of other acts
        // are dropped further down.
        if (std::sscanf(line.text.c_str(), "net=sent act %d mode %d", &act, &mode) != 2) continue;
        const std::vector<int> wanted = firstRequestActs();
        if (std::find(wanted.begin(), wanted.end(), act) != wanted.end()) sent.push_back(act);
    }
    EXPECT_EQ(sent, firstRequestActs());
    // They travel side by side: the server may see them in any order, each once.
    std::vector<int> received = actsOf(firstRequestActs());
    std::vector<int> expected = firstRequestActs();
    std::sort(received.begin(), received.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(received, expected);
    // Covers whatever the server received, not just the four first requests.
    for (const gameserver::ServerRequest& r : server_->requests()) {
        EXPECT_TRUE(r.signatureOk) << r.act;
        EXPECT_TRUE(r.fieldOrderOk) << r.act;
    }
    // at(0) throws when the request never came, which fails the test cleanly instead of reading
    // past the end.
    const gameserver::ServerRequest snapshot = server_->requestsOf(1000).at(0);
    engine::JsonDocument doc;
    EXPECT_TRUE(doc.parse(snapshot.field("p_str1"))) << snapshot.field("p_str1");
    EXPECT_EQ(snapshot.field("p_str2"), std::to_string(userSetting.u_p_time));
    EXPECT_EQ(snapshot.field("p1"), "0");
    const gameserver::ServerRequest report = server_->requestsOf(130).at(0);
    EXPECT_EQ(report.field("p1"), std::to_string(t_fight_num));
    // Uses the two functions that the rule test above checks against fixed numbers, so here only
    // their place in the request is at stake.
    EXPECT_EQ(report.field("p2"), std::to_string(Scene_Logo::reportFlagOf(game_pc.userCKList)));
    EXPECT_EQ(report.field("p3"), std::to_string(Scene_Logo::reportLastStageOf(game_pc.userCKList)));
    EXPECT_EQ(server_->requestsOf(110).at(0).field("p1"), "0");
}

TEST_F(StartScreenTest, TheVideoReplySetsTheAdvertsLeft) {
    launch();
    ASSERT_TRUE(finishLoader());
    server_->setReply(110, "{\"zev110\":{\"remain\":4}}");
    logo()->getRequestLayer()->sendData(110, 4);
    ASSERT_TRUE(pumpUntil([] { return adViewNum == 4; }));
    // A reply without "remain" must set the number to 0. The 4 from the first reply makes that
    // visible, as the wait could otherwise hold from the start.
    server_->setReply(110, "{\"zev110\":{}}");
    logo()->getRequestLayer()->sendData(110, 4);
    ASSERT_TRUE(pumpUntil([] { return adViewNum == 0; }));
}

TEST_F(StartScreenTest, BackToTheTitleRunsNoStageAndSendsNothing) {
    launch();
    ASSERT_TRUE(finishLoader());
    ASSERT_TRUE(pumpIdle());
    // Only after pumpIdle, or a late request of the first load would be counted against the return
    // to the title.
    server_->clearRecords();
    engine::Director::getInstance()->replaceScene(Scene_Loading::scene(SceneId::kStart, 0, 0));
    step(4);
    ASSERT_NE(logo(), nullptr);
    EXPECT_EQ(logo()->loaderStage(), Scene_Logo::kStageDone);
    // No item was loaded on this way in. The stage is at its end from the start and not because
    // the loader ran through again.
    EXPECT_EQ(logo()->loaderProgress(), 0);
    step(60);
    ASSERT_TRUE(pumpIdle());
    EXPECT_TRUE(actsOf(firstRequestActs()).empty());
    EXPECT_TRUE(logo()->getEnterButton()->isVisible());
    EXPECT_EQ(loginDialogs(), 1u);  // still no account code
}

TEST_F(StartScreenTest, ANewPlayerGetsOneSignInDialogHoweverOftenTheWayInIsAsked) {
    launch();
    ASSERT_TRUE(finishLoader());
    step(30);
    EXPECT_EQ(loginDialogs(), 1u);
    EXPECT_EQ(all<UI_Login>()[0]->getLocalZOrder(), Scene_Logo::kDialogZ);
    // The handlers are called directly, without a tap, while the first dialog is open. None of the
    // four may add a second one or count as entering.
    logo()->touchInGame(nullptr);
    logo()->touchPianTou(nullptr);
    logo()->touchDownload(nullptr);
    logo()->thirdLoginClicked(nullptr);
    step(2);
    EXPECT_EQ(loginDialogs(), 1u);
    EXPECT_FALSE(logo()->hasEntered());
    EXPECT_EQ(running()->getTag(), Scene_Logo::kSceneTag);
}

TEST_F(StartScreenTest, TheCodeNullOpensNoDialogByItselfButTheButtonsTreatItAsNone) {
    // The code is the four-letter text, not a null pointer. It is enough to keep the dialog from
    // opening by itself, but a tap on the enter button still asks for a sign-in.
    prepareAndRelaunch([&] { setAccount(0, "NULL"); });
    ASSERT_TRUE(finishLoader());
    step(30);
    EXPECT_EQ(loginDialogs(), 0u);
    EXPECT_TRUE(logo()->getEnterButton()->isEnabled());
    ASSERT_TRUE(play_.tap("name=l_menu_in"));
    step(20);
    EXPECT_EQ(loginDialogs(), 1u);
    EXPECT_FALSE(logo()->hasEntered());
}

TEST_F(StartScreenTest, EnterGoesToTheFilmTheFirstTimeAndASecondTapDoesNothing) {
    signedInAndReady(0);
    EXPECT_EQ(loginDialogs(), 0u);
    ASSERT_TRUE(play_.tap("name=l_menu_in"));
    EXPECT_TRUE(logo()->hasEntered());
    // Calls the handler again before the scene has changed. The checks below show that the film
    // still runs and that no transition took its place.
    logo()->touchInGame(nullptr);
    step(2);
    EXPECT_NE(first<Scene_PianTou>(), nullptr);
    EXPECT_EQ(first<Scene_Loading>(), nullptr);
}

TEST_F(StartScreenTest, EnterGoesThroughTheTransitionToTheWorldOnceTheFilmWasSeen) {
    signedInAndReady(1);
    ASSERT_TRUE(play_.tap("name=l_menu_in"));
    // The transition is the running scene after a single frame. Four more bring the world, and by
    // then the start screen's instance is gone.
    step(1);
    EXPECT_EQ(running()->getTag(), Scene_Loading::kSceneTag);
    step(4);
    EXPECT_EQ(running()->getTag(), Scene_World::kSceneTag);
    EXPECT_EQ(Scene_Logo::getInstance(), nullptr);
}

TEST_F(StartScreenTest, TheFilmButtonPlaysTheFilmForAnAccount) {
    // The film counts as seen here, so the button has to play it regardless of that setting.
    signedInAndReady(1);
    ASSERT_TRUE(play_.tap("name=l_menu_pt"));
    step(2);
    EXPECT_NE(first<Scene_PianTou>(), nullptr);
}

TEST_F(StartScreenTest, TheDownloadButtonAsksForTheBackupOfARealAccountOnly) {
    // The code "0" is the odd case: it passes as signed in, so no dialog opens, yet no backup is
    // asked for either.
    struct Case {
        const char* code;
        size_t requests;
        size_t dialogs;
    } cases[] = {{"fb-100", 1, 0}, {"0", 0, 0}};
    for (const Case& c : cases) {
        prepareAndRelaunch([&] { setAccount(1, c.code); });
        ASSERT_TRUE(finishLoader());
        step(45);
        ASSERT_TRUE(pumpIdle());
        server_->clearRecords();
        ASSERT_TRUE(play_.tap("name=l_menu_download"));
        step(2);
        ASSERT_TRUE(pumpIdle());
        // ASSERT, because the lines below read the first request by index.
        ASSERT_EQ(server_->requestsOf(101).size(), c.requests) << c.code;
        if (c.requests) {
            EXPECT_EQ(server_->requestsOf(101)[0].field("p1"), "1");
            EXPECT_EQ(server_->requestsOf(101)[0].field("p_str1"), c.code);
        }
        EXPECT_EQ(loginDialogs(), c.dialogs) << c.code;
    }
}

TEST_F(StartScreenTest, TheSoundIconFlipsTheSoundOnlyOnceTheSideMenuIsIn) {
    launch();
    ASSERT_TRUE(finishLoader());
    // The icon's place once the menu is in, tapped while it is still out.
    engine::Sprite* on = logo()->getSoundOnIcon();
    // The side menu is still 280 to the right of its final place, so this is where the icon will
    // be, not where it is.
    const engine::Vec2 inPlace(logo()->getSlideLayer()->getPositionX() - 280 + on->getPositionX(), on->getPositionY());
    // Keeps the menu out while the tap runs its frames. Otherwise it could slide under the finger.
    logo()->getSlideLayer()->stopAllActions();
    ASSERT_TRUE(play_.tap(inPlace));
    EXPECT_EQ(userSetting.op_s, 1);

    Tool::stopBackGroundMusic();  // as the world menu does before it leaves
    engine::Director::getInstance()->replaceScene(Scene_Loading::scene(SceneId::kStart, 0, 0));
    step(40);
    // A new start screen whose menu slid in; its dialog closed.
    for (UI_Login* dialog : all<UI_Login>()) dialog->closeUI(nullptr);
    step(30);
    ASSERT_TRUE(musicPlaying());
    // The menu is in by now, so the layer's real position plus the icon's is the point to tap. The
    // second tap uses the same point, as the two icons take turns there.
    const engine::Vec2 icon = logo()->getSlideLayer()->getPosition() + logo()->getSoundOnIcon()->getPosition();
    ASSERT_TRUE(play_.tap(icon));
    EXPECT_EQ(userSetting.op_s, 0);
    EXPECT_FALSE(musicPlaying());
    EXPECT_FALSE(logo()->getSoundOnIcon()->isVisible());
    EXPECT_TRUE(logo()->getSoundOffIcon()->isVisible());
    ASSERT_TRUE(play_.tap(icon));
    EXPECT_EQ(userSetting.op_s, 1);
    EXPECT_TRUE(musicPlaying());
    // Read from the database and not from the global, to show that the second flip was stored as
    // well.
    EXPECT_EQ(testsupport::GameDataEnv::rows(userDB, "select op_s from user_setting").at(0).value(0), "1");
}

TEST_F(StartScreenTest, APlatformSignInRevealsTheEnterButtonOfTheStartScreenOfTheMoment) {
    launch();
    // Set after the launch but before the loader ends, so the loader finishes with the platform
    // sign-in still open and shows that button in place of the enter button.
    gameSDKLogin = false;
    ASSERT_TRUE(finishLoader());
    step(20);
    EXPECT_TRUE(logo()->getSDKButton()->isVisible());
    EXPECT_FALSE(logo()->getEnterButton()->isVisible());
    engine::JsonDocument reply;
    ASSERT_TRUE(reply.parse("{\"status\":1}"));
    // Hands the reply straight to the network layer's callback, without a request to the server.
    // The callback has to find the current start screen by itself.
    UI_Net_Main_Thread::getInstance()->toNetLoginCallBack(NetPayload::json(1080, reply.root()));
    step(30);
    EXPECT_TRUE(gameSDKLogin);
    EXPECT_FALSE(logo()->getSDKButton()->isVisible());
    EXPECT_TRUE(logo()->getEnterButton()->isVisible());
    EXPECT_TRUE(logo()->getEnterButton()->isEnabled());
}

TEST_F(StartScreenTest, ThePlatformSoundSettingIsTakenOnce) {
    // Has to be set before the launch, since the start screen takes it over while it is being
    // built.
    applictionEditSound = 0;
    launch();
    EXPECT_EQ(userSetting.op_s, 0);
    // Back at -1, the value is used up, and a later start screen leaves the player's own setting
    // alone.
    EXPECT_EQ(applictionEditSound, -1);
    EXPECT_FALSE(logo()->getSoundOnIcon()->isVisible());
    EXPECT_FALSE(musicPlaying());
}

} // namespace
