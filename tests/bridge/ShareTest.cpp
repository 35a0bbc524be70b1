// The share service: its configuration at launch, the share menu and what
// the game does with the menu's result.
#include "BridgeFixture.h"

#include <algorithm>

#include "sdk/AnalyticsRecorder.h"
#include "net/BridgeSeams.h"
#include "data/GameGlobal.h"
#include "android/GameJ2C.h"
#include "log/PlatformLog.h"
#include "sdk/ShareRecorder.h"
#include "net/ShareSetup.h"
#include "tool/Tool.h"
#include "net/ToolBridge.h"

namespace {

using bridgetest::BridgeTest;

class Share : public BridgeTest {
protected:
    // Gives the arguments of the first recorded call with this name, or an empty list if there was
    // none. Tests therefore assert the size before they index into the result.
    static std::vector<std::string> argsOf(const std::string& op) {
        for (const sdk::SdkCall& call : sdk::ShareRecorder::standIn().calls())
            if (call.op == op) return call.args;
        return {};
    }
    static bool has(const std::vector<std::string>& args, const std::string& arg) {
        return std::find(args.begin(), args.end(), arg) != args.end();
    }
};

TEST_F(Share, LaunchRegistersTheAppWithEditionZeroPlatforms) {
    // Set before the launch because initSDK hands it to the analytics service, where it turns up
    // as setAccount(9).
    game_pc.uid = 9;
    Tool::initSDK();
    const std::vector<std::string> args = argsOf("registerAppAndSetPlatformConfig");
    ASSERT_GE(args.size(), 2u);
    EXPECT_EQ(args[0], "5e2b9f71d4c3");
    EXPECT_EQ(args[1], "e6d17a3f90b2c5481f7e0a6d3c9b24af");
    // The platform settings are recorded as flat "platform.key=value" texts. They are searched for
    // one by one, so their order in the list does not matter.
    for (const char* expected :
         {"10.ConsumerKey=431096257381604", "10.ConsumerSecret=7e999d5727bdad00785282ddb993bd51",
          "10.display_name=Sorvane", "14.client_id=zamo-signin-local", "14.redirect_uri=http://127.0.0.1",
          "1.app_key=5172936048", "997.app_id=wx4e07f1d9b35c8a62", "998.app_id=2036958147",
          "998.app_key=Rm3tNw1JoKr5EuRu"})
        EXPECT_TRUE(has(args, expected)) << expected;
    // then the analytics account
    EXPECT_EQ(sdk::AnalyticsRecorder::standIn().texts().front(), "setAccount(9)");
}

TEST_F(Share, LaunchInstallsTheJavaHandlers) {
    Tool::initSDK();
    // The fixture installs no handlers itself, so these posts can only take effect if initSDK did.
    android::GameJ2C::postUpdateGameSound(0);
    android::GameJ2C::postVideoAdReward();
    step();
    EXPECT_EQ(applictionEditSound, 0);
    EXPECT_TRUE(isComplateViewAD);
}

TEST_F(Share, OtherEditionConfiguresFacebookAndGoogleOnly) {
    const sdk::SharePlatformConfig config = ShareSetup::platformConfig(1);
    // The exact size matters here: a platform left over from edition 0 would make it larger than
    // 2.
    ASSERT_EQ(config.size(), 2u);
    EXPECT_EQ(config.at("10").at("ConsumerKey"), "640913758302917");
    EXPECT_EQ(config.at("10").at("display_name"), "Varnekh");
    EXPECT_EQ(config.at("14").at("client_id"), "zamo-signin-intl-local");
    // Compared as lists, so the order of the platforms in the menu counts as well as the choice.
    EXPECT_EQ(ShareSetup::menuPlatforms(1), (std::vector<int>{10, 14}));
    EXPECT_EQ(ShareSetup::menuPlatforms(0), (std::vector<int>{10, 14, 22, 23, 1, 24, 6, 37}));
}

TEST_F(Share, MenuContentComesFromTheShareConfiguration) {
    gameNetURL = "http://game.example";
    // The values are title, description, image and page, in this order; image and page are
    // relative and get joined to gameNetURL.
    fenxiangConfigInfo = {"Title T", "Descr D", "share.jpg", "share.html"};
    game_pc.uid = 31;
    // The blank and the ampersand need escaping in the link. A bare "&" would end cln_id after
    // "chan 1" and start another parameter, so "chan%201%26x" is expected.
    userGameConfigInfo.cln_id = "chan 1&x";
    Tool::tcGameFXSDK();
    const std::vector<std::string> args = argsOf("showShareMenu");
    ASSERT_FALSE(args.empty());
    EXPECT_EQ(args[0], "10 14 22 23 1 24 6 37");
    // The configured description travels as "content", while the "description" entry repeats the
    // title.
    for (const char* expected :
         {"content=Descr D", "image=http://game.example/share.jpg", "title=Title T", "description=Title T",
          "url=http://game.example/share.html?uid=31&cln_id=chan%201%26x", "type=4",
          "siteUrl=http://game.example", "site=Duvarine", "musicUrl=", "extInfo=extInfo"})
        EXPECT_TRUE(has(args, expected)) << expected;
    // Counted from the end, so the check holds however many content entries stand in between.
    EXPECT_EQ(std::vector<std::string>(args.end() - 3, args.end()), (std::vector<std::string>{"100", "100", "true"}));
}

TEST_F(Share, BaseAddressWithTrailingSlashIsNotDoubled) {
    // Both forms of the base have to give exactly one slash between host and file name.
    EXPECT_EQ(ShareSetup::joinUrl("http://h:1/", "a.jpg"), "http://h:1/a.jpg");
    EXPECT_EQ(ShareSetup::joinUrl("http://h:1", "a.jpg"), "http://h:1/a.jpg");
}

TEST_F(Share, ResultShowsANoticeForSuccessAndFailureOnly) {
    std::vector<bool> notices;
    BridgeSeams::hooks().showShareResultNotice = [&](bool ok) {
        notices.push_back(ok);
        return true;
    };
    // Each answer is paired with the notices it should cause; a cancelled share leaves the list
    // empty.
    const std::pair<sdk::ShareAnswer, std::vector<bool>> cases[] = {
        {sdk::ShareAnswer::succeeded(), {true}},
        {sdk::ShareAnswer::failed("x"), {false}},
        {sdk::ShareAnswer::cancelled(), {}},
    };
    for (const auto& c : cases) {
        notices.clear();
        // A new capture for each case, so that a line logged by an earlier one cannot satisfy the
        // check.
        platform::LogCapture log;
        sdk::ShareRecorder::standIn().configureShareResult(c.first);
        Tool::tcGameFXSDK();
        // The answer comes in on another thread. Waiting for it first gives the next check its
        // meaning: the answer is there, yet no notice is shown before step().
        sdk::ShareRecorder::standIn().waitForAnswers();
        EXPECT_TRUE(notices.empty());  // only on the game thread
        step();
        EXPECT_EQ(notices, c.second);
        // The state is logged for all three answers, also for the cancelled one that shows
        // nothing.
        EXPECT_TRUE(log.contains("=======" + std::to_string(c.first.state)));
    }
}

TEST_F(Share, ScreenshotIsSavedInTheWritableFolder) {
    Tool::screenShoot();
    // Checks that the file has content, not what the picture shows.
    EXPECT_FALSE(testsupport::readFile(writable("screenshoot.jpg")).empty());
}

} // namespace
