// Launch, background and foreground sequences of the application object.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/AudioEngine.h"
#include "net/BridgeSeams.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/GLView.h"
#include "data/GameGlobal.h"
#include "android/GameJ2C.h"
#include "data/Game_Unpack.h"
#include "data/Game_App.h"
#include "engine/Scene.h"
#include "sdk/ShareRecorder.h"
#include "data/StartPlatform.h"
#include "StartTestEnv.h"
#include "TestSupport.h"

namespace {

struct DesignCase {
    float frameWidth;
    float frameHeight;
    int designWidth;
};

class DesignResolution : public ::testing::TestWithParam<DesignCase> {};

// The design height is 640 and the width follows the frame: 800 by 480 gives 640 * 800 / 480 =
// 1066.67, cut to 1066. 1024 by 768 gives 853, which is raised to 960.
TEST_P(DesignResolution, WidthIsScaledTruncatedAndAtLeast960) {
    const DesignCase c = GetParam();
    EXPECT_EQ(Game_App::designWidthFor(c.frameWidth, c.frameHeight), c.designWidth);
}

INSTANTIATE_TEST_SUITE_P(Screens, DesignResolution,
                         ::testing::Values(DesignCase{800, 480, 1066}, DesignCase{1920, 1080, 1137},
                                           DesignCase{2340, 1080, 1386}, DesignCase{1024, 768, 960},
                                           DesignCase{1136, 640, 1136}));

TEST(Edition, ZeroIsPlainAnyOtherIsEnglish) {
    // The last case returns to 0 after an English edition, so a suffix that was set once has to be
    // cleared again.
    struct {
        int version;
        const char* suffix;
        int type;
    } cases[] = {{0, "", 0}, {1, "_en", 1}, {7, "_en", 1}, {0, "", 0}};
    for (const auto& c : cases) {
        Game_App::applyEdition(c.version);
        EXPECT_EQ(languageSuffix, c.suffix) << c.version;
        EXPECT_EQ(languageType, c.type) << c.version;
    }
}

// Records the platform calls with the engine state seen at each of them.
class Lifecycle : public startenv::StartEnv {
protected:
    // Director and audio engine are singletons that outlive a test, so their scene, view and
    // records are dropped before the handlers are set.
    void SetUp() override {
        StartEnv::SetUp();
        engine::Director::getInstance()->reset();
        engine::AudioEngine::getInstance()->reset();
        // Builds a handler that notes its name together with state(), evaluated when the handler
        // runs and not when it is made. The name is captured by copy because the parameter is gone
        // by then. The handlers hold this, so they may run only while the fixture lives.
        auto note = [this](const std::string& name) {
            return [this, name] { events.push_back(name + state()); };
        };
        StartPlatform::Calls& c = StartPlatform::calls();
        c.initSDK = note("initSDK");
        c.pushClnData = note("pushClnData");
        c.gamePauseInEnterBackground = note("gamePause");
        c.uploadUserDB = note("upload");
        c.checkTCAutoPJCallBackMsgBox = note("checkTCAutoPJ");
        c.setTalkingDataAccount = note("setTalkingDataAccount");
    }
    void TearDown() override {
        engine::Director::getInstance()->reset();
        engine::AudioEngine::getInstance()->reset();
        StartEnv::TearDown();
    }

    // Paused, animating, music state, scene pending or running, databases open.
    std::string state() const {
        engine::Director* d = engine::Director::getInstance();
        std::string music = "-";
        // The records are read from oldest to newest, so the last pause or resume decides; "-"
        // means that neither was called.
        for (const auto& r : engine::AudioEngine::getInstance()->records()) {
            if (r.call == "pauseBackgroundMusic") music = "paused";
            if (r.call == "resumeBackgroundMusic") music = "resumed";
        }
        // After a launch the start scene may still be waiting to be run, so a pending scene counts
        // too.
        bool scene = d->getNextScene() || d->getRunningScene();
        // A capital letter means yes: "[pA music=- scene db]" is not paused, animating, no music
        // call yet, a scene present and the user database open.
        return std::string("[") + (d->isPaused() ? "P" : "p") + (d->isAnimating() ? "A" : "a") +
               " music=" + music + (scene ? " scene" : "") + (userDB ? " db" : "") + "]";
    }

    std::vector<std::string> events;
};

TEST_F(Lifecycle, LaunchBuildsTheStartSceneBeforeTheServices) {
    Game_App app;
    ASSERT_TRUE(app.launch());
    // Both services already see the scene and the open database, so neither step may move behind
    // them in the launch.
    EXPECT_EQ(events, (std::vector<std::string>{"initSDK[pA music=- scene db]",
                                                "pushClnData[pA music=- scene db]"}));
    engine::Director* d = engine::Director::getInstance();
    ASSERT_NE(d->getOpenGLView(), nullptr);
    EXPECT_EQ(d->getOpenGLView()->getViewName(), "ZAMO HD");
    EXPECT_FLOAT_EQ(d->getOpenGLView()->getDesignResolutionSize().width, 1136.0f);
    EXPECT_FLOAT_EQ(d->getOpenGLView()->getDesignResolutionSize().height, 640.0f);
    EXPECT_DOUBLE_EQ(d->getAnimationInterval(), 1.0 / 60.0);
    EXPECT_EQ(d->getProjection(), engine::Director::Projection::_2D);
    EXPECT_EQ(languageType, 0);
    EXPECT_EQ(d->getNextScene()->getTag(), 2);
}

// A kill in the middle of a write leaves its new file beside the old one:
// the next start removes it before anything is read or written. The folder
// is shared with the platform's other code: its files stay, hidden or not.
TEST_F(Lifecycle, LaunchRemovesTheLeftoversOfWritesCutShort) {
    // The names share one shape: a dot, the name of a game file, a dot and six characters, with an
    // optional journal or wal ending from SQLite.
    const char* const game[] = {".USER.db.k1LLed",         ".USER.bak.k1LLed-journal", ".UserDefault.json.k1LLed",
                                ".GAME.db.k1LLed-wal",     ".USER.dl.k1LLed",          ".DeviceId.txt.k1LLed"};
    // Near misses that must survive: ".cache.AbCdEf" has the right shape but no game file's name,
    // and ".USER.db.k1LLed.x" has one part too many.
    const char* const others[] = {"notes.txt", ".sdk.config", ".analytics.backup", ".cache.AbCdEf", ".USER.db.k1LLed.x"};
    for (const char* name : game) testsupport::writeFile(writable(name), "half");
    for (const char* name : others) testsupport::writeFile(writable(name), "mine");
    Game_App app;
    ASSERT_TRUE(app.launch());
    for (const char* name : game) EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(writable(name))) << name;
    // The content is compared, so a file that was removed and made anew would fail too.
    for (const char* name : others) EXPECT_EQ(testsupport::readFile(writable(name)), "mine") << name;
}

TEST_F(Lifecycle, LaunchKeepsAnExistingViewAndFitsItsFrame) {
    // The view is handed over before the launch, which must use it and not create its own. Its 800
    // by 480 frame gives the design width 1066.
    engine::GLView* view = engine::GLView::create("device");
    view->setFrameSize(800, 480);
    engine::Director::getInstance()->setOpenGLView(view);
    Game_App app;
    ASSERT_TRUE(app.launch());
    engine::GLView* used = engine::Director::getInstance()->getOpenGLView();
    EXPECT_EQ(used->getViewName(), "device");
    EXPECT_FLOAT_EQ(used->getDesignResolutionSize().width, 1066.0f);
    EXPECT_FLOAT_EQ(used->getDesignResolutionSize().height, 640.0f);
}

TEST_F(Lifecycle, BackgroundPausesEverythingBeforeTheUploadAndForegroundUndoesIt) {
    Game_App app;
    ASSERT_TRUE(app.launch());
    // Drops the notes of the launch, so that the list below holds the background calls alone.
    events.clear();
    app.enterBackground();
    // Both calls find the director paused, the animation stopped and the music paused, so all of
    // this has to come before them. The upload comes last, when the game state no longer moves.
    EXPECT_EQ(events, (std::vector<std::string>{"gamePause[Pa music=paused scene db]",
                                                "upload[Pa music=paused scene db]"}));
    events.clear();
    app.enterForeground();
    // The reverse holds on return: director and music run again before the first platform call.
    EXPECT_EQ(events,
              (std::vector<std::string>{"checkTCAutoPJ[pA music=resumed scene db]",
                                        "setTalkingDataAccount[pA music=resumed scene db]"}));
}

// Launch with the real bridge behind the start-up calls (no Java VM here).
class LaunchBridge : public startenv::StartEnv {
protected:
    void SetUp() override {
        StartEnv::SetUp();
        engine::Director::getInstance()->reset();
        sdk::ShareRecorder::standIn().reset();
    }
    // Handlers, bridge seams and the store query are static and would reach into the next test, so
    // they are dropped before the base class takes down its environment.
    void TearDown() override {
        android::GameJ2C::clearHandlers();
        BridgeSeams::reset();
        Game_Unpack::setStoreQuery(nullptr);
        sdk::ShareRecorder::standIn().reset();
        engine::Director::getInstance()->reset();
        StartEnv::TearDown();
    }
};

TEST_F(LaunchBridge, ConfiguresTheShareServiceAndSetsTheRequestHeader) {
    // A wrong value and an empty one are planted, so the checks below show that the launch
    // overwrites the first and fills the second.
    userGameConfigInfo.cln_id = "stale";
    userGameConfigInfo.udid.clear();
    Game_App app;
    ASSERT_TRUE(app.launch());
    const std::vector<std::string> calls = sdk::ShareRecorder::standIn().texts();
    ASSERT_FALSE(calls.empty());
    // rfind with position 0 looks at the start of the text only, which makes this a test for a
    // prefix; the arguments behind the bracket are left open.
    EXPECT_EQ(calls.front().rfind("registerAppAndSetPlatformConfig(", 0), 0u);
    EXPECT_EQ(userGameConfigInfo.cln_id, "channel_C_Null");
    EXPECT_EQ(userGameConfigInfo.udid.size(), 32u);  // the kept device id
}

TEST_F(Lifecycle, DestructionEndsTheAudioEngine) {
    {
        Game_App app;
        // Forgets the calls made while the object was built. The closing brace then destroys it,
        // so the records read afterwards come from the destructor.
        engine::AudioEngine::getInstance()->clearRecords();
    }
    auto records = engine::AudioEngine::getInstance()->records();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back().call, "end");
}

TEST_F(Lifecycle, AskedContextAttributes) {
    Game_App app;
    // Works without a launch: the attributes are kept statically and read back through
    // engine::Application.
    app.initGLContextAttrs();
    engine::GLContextAttrs a = engine::Application::getGLContextAttrs();
    // Checks the sum of the four channels, not how the 32 bits are split among them.
    EXPECT_EQ(a.redBits + a.greenBits + a.blueBits + a.alphaBits, 32);
    EXPECT_EQ(a.depthBits, 24);
    EXPECT_EQ(a.stencilBits, 8);
}

} // namespace
