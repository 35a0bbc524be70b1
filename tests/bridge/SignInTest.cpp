// Sign-in through the share service, quick start, and the account switch
// that re-keys the user database.
#include "BridgeFixture.h"

#include "data/DBTool.h"
#include "dbcodec/DbCodec.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerCustom.h"
#include "data/GameGlobal.h"
#include "data/GameSettings.h"
#include "engine/Label.h"
#include "engine/NodeDump.h"
#include "log/PlatformLog.h"
#include "engine/Scene.h"
#include "net/ShareHandlers.h"
#include "sdk/ShareRecorder.h"
#include "tool/Tool.h"
#include "net/ToolBridge.h"
#include "engine/UserDefault.h"

namespace {

using bridgetest::BridgeTest;

// Opens the file with a key outside the game; true when the user table reads.
bool opensWith(const std::string& path, const std::string& key) {
    sqlite3* db = nullptr;
    // Read-only, so that the probe neither creates a missing file nor changes the one the game may
    // have open.
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_key(db, key.data(), static_cast<int>(key.size()));
    // Setting a key does not tell whether it fits; a wrong one shows up only when a page is read,
    // which this query forces.
    const int rc = sqlite3_exec(db, "SELECT count(*) FROM user", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return rc == SQLITE_OK;
}

// The database key is the account code, a plus sign and the game's key piece, so "fb-100" gives
// "fb-100+" followed by the piece.
std::string accountKey(const std::string& code) { return code + "+" + GameSettings::getInstance()->keyPiece(); }

std::string stored(const char* key) { return engine::UserDefault::getInstance()->getStringForKey(key); }

class SignIn : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        writeTexts({{"GAME_LOGIN_WELCOME_TIP", "Welcome "}, {"GAME_LOGIN_WELCOME_DEFAULT_NAME", "Hero"}});
        addFrame("w_tccd_bg.png");
        // Counts the close events of the login dialog. The event is the only sign of closing these
        // tests look at, so no real dialog is needed.
        engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            "close_LoginUI_Callback", [this](engine::EventCustom*) { ++closes; });
    }
    // Takes the text of every label in the running scene, so an exact comparison also fails on a
    // label nobody expected.
    std::vector<std::string> toasts() const {
        std::vector<std::string> out;
        for (engine::Label* l :
             engine::NodeDump::findAll<engine::Label>(engine::Director::getInstance()->getRunningScene()))
            out.push_back(l->getString());
        return out;
    }
    // Runs the delayed close of the login dialog.
    void passOneSecond() { step(70); }

    int closes = 0;
};

TEST_F(SignIn, AccountSwitchReKeysOnlyForANewCode) {
    struct Case {
        const char* storedCode;
        const char* code;
        bool switches;
    };
    // A switch needs a code that is not empty, not "0" and not the stored one. A stored "" or
    // "NULL" does not stand in the way of a new code.
    const Case cases[] = {{"", "fb-100", true}, {"NULL", "g-7", true}, {"fb-100", "fb-100", false}, {"", "0", false},
                          {"fb-100", "", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.storedCode) + " -> " + c.code);
        bridgetest::resetBridgeState();
        engine::UserDefault::getInstance()->deleteValueForKey("uniKey");
        // The file has to go before the database is opened again, or it would still carry the key
        // of the row before.
        std::remove(writable(DB_USER).c_str());
        openUserDatabase();
        game_pc.uniqueno = c.storedCode;
        game_pc.uniquetype = 0;

        Tool::checkUniqueCode(1, c.code);

        const std::string expectedCode = c.switches ? c.code : c.storedCode;
        EXPECT_EQ(game_pc.uniqueno, expectedCode);
        EXPECT_EQ(game_pc.uniquetype, c.switches ? 1 : 0);
        EXPECT_EQ(stored("uniKey"), c.switches ? c.code : "");
        // Tries the key on the file itself. In the rows without a switch the offered code must not
        // open it, which shows that no re-keying took place.
        EXPECT_EQ(opensWith(writable(DB_USER), accountKey(c.code)), c.switches);
        // After a switch the account must also be in the user table, readable through the
        // connection the game still holds.
        if (c.switches) {
            std::vector<Game_Result_Data> rows;
            userDB->getDataInfo("select uniquetype, uniqueno from user", rows);
            ASSERT_EQ(rows.size(), 1u);
            EXPECT_EQ(rows[0].value(0), "1");
            EXPECT_EQ(rows[0].value(1), c.code);
        }
    }
}

// A code with a NUL byte would cut the key short and drop the key piece: it
// is refused, the account and the database key stay as they were.
TEST_F(SignIn, ACodeWithANulByteIsRefused) {
    openUserDatabase();
    game_pc.uniqueno = "fb-100";
    game_pc.uniquetype = 1;
    // The length 8 is given because the text alone would end at the NUL: three characters, the NUL
    // and "tail".
    const std::string code("g-7\0tail", 8);
    Tool::checkUniqueCode(2, code);
    EXPECT_EQ(game_pc.uniqueno, "fb-100");
    EXPECT_EQ(game_pc.uniquetype, 1);
    EXPECT_EQ(stored("uniKey"), "");
    // "g-7" is what would be left of the code if it were cut at the NUL.
    EXPECT_FALSE(opensWith(writable(DB_USER), accountKey("g-7")));
    // Asks the database layer directly, so the refusal does not rest on checkUniqueCode alone.
    EXPECT_FALSE(userDB->setDataBaseRekey(code, true));
    EXPECT_EQ(stored("uniKey"), "");
    std::vector<Game_Result_Data> rows;
    userDB->getDataInfo("select uniqueno from user", rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NE(rows[0].value(0), "g-7");
}

TEST_F(SignIn, LoginDialogClosesWithWelcomeOneSecondLaterInEveryCase) {
    game_pc.uniqueno = "fb-100";
    game_pc.uniquetype = 1;
    engine::UserDefault::getInstance()->setStringForKey("USERNAME", "Ann");
    // No switch happens for the stored code, but the dialog still has to close and greet the
    // player.
    Tool::checkUniqueCode(1, "fb-100");  // the same account again
    // Too early for the delayed close. The further step(70) makes 100 in all, and the close falls
    // in between.
    step(30);
    EXPECT_EQ(closes, 0);
    passOneSecond();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(toasts(), std::vector<std::string>{"Welcome Ann (Facebook)"});
}

TEST_F(SignIn, QuickStartUsesTheDeviceIdAndClearsTheName) {
    openUserDatabase();
    engine::UserDefault::getInstance()->setStringForKey("USERNAME", "Old name");
    Tool::thirdPartybind(0);
    EXPECT_EQ(stored("USERNAME"), "");
    EXPECT_EQ(game_pc.uniqueno, Tool::getUDID());
    EXPECT_EQ(game_pc.uniquetype, 0);
    // Quick start closes the dialog at once and again through the delayed close, hence 1 here and
    // 2 after the wait.
    EXPECT_EQ(closes, 1);  // closed at once
    passOneSecond();
    EXPECT_EQ(closes, 2);
    // The stored name was cleared, so the default name is used; type 0 adds no service name in
    // brackets.
    EXPECT_EQ(toasts(), std::vector<std::string>{"Welcome Hero"});
}

TEST_F(SignIn, FacebookAnswerFromTheServiceThreadSwitchesTheAccount) {
    openUserDatabase();
    // Has to be set up before thirdPartybind, which starts the request that this answer belongs
    // to.
    sdk::ShareRecorder::standIn().configureSignIn(sdk::kShareFacebook,
                                                  sdk::ShareAnswer::signedIn(sdk::kShareFacebook, "fb-555", "Ann"));
    platform::LogCapture log;
    Tool::thirdPartybind(1);
    sdk::ShareRecorder::standIn().waitForAnswers();
    EXPECT_EQ(game_pc.uniqueno, "");  // nothing before the game thread runs it
    step();
    EXPECT_EQ(stored("USERNAME"), "Ann");
    EXPECT_EQ(game_pc.uniquetype, 1);
    EXPECT_EQ(game_pc.uniqueno, "fb-555");
    EXPECT_TRUE(log.contains("name:Ann"));
    // The name may appear in the log, the account id may not.
    EXPECT_FALSE(log.contains("fb-555"));
    passOneSecond();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(toasts(), std::vector<std::string>{"Welcome Ann (Facebook)"});
}

TEST_F(SignIn, GoogleNameComesFromDisplayName) {
    // Both names are present, so the result shows which one wins for this platform.
    applySignInAnswer(sdk::kShareSuccess, sdk::kShareGooglePlus,
                      {{"DisplayName", std::string("Cy")}, {"name", std::string("Wrong")}, {"id", std::string("g-1")}});
    EXPECT_EQ(stored("USERNAME"), "Cy");
    EXPECT_EQ(game_pc.uniquetype, 2);
    EXPECT_EQ(game_pc.uniqueno, "g-1");
}

TEST_F(SignIn, AnswerWithoutIdStoresTheNameOnly) {
    applySignInAnswer(sdk::kShareSuccess, sdk::kShareFacebook, {{"name", std::string("Bob")}});
    EXPECT_EQ(stored("USERNAME"), "Bob");
    EXPECT_EQ(game_pc.uniqueno, "");
    // Without an id there is no account to switch to, so even after the wait neither close nor
    // greeting may come.
    passOneSecond();
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(toasts().empty());
}

TEST_F(SignIn, FailureCancelAndOddAnswersChangeNothing) {
    struct Case {
        int state;
        sdk::ShareDict info;
        const char* logged;
    };
    // The two odd success rows have a number as name and a fraction as id. "Dee" alone would be
    // usable but is not stored either, so both fields must be checked before anything is written.
    // State 7 is unknown and has no log text to look for.
    const Case cases[] = {
        {sdk::kShareFailure, {{"token", std::string("secret-token")}, {"error_code", 3}}, "Fail"},
        {sdk::kShareCancel, {{"id", std::string("fb-9")}}, "Cancel"},
        {sdk::kShareSuccess, {{"name", 12}, {"id", std::string("fb-9")}}, "==============error"},
        {sdk::kShareSuccess, {{"name", std::string("Dee")}, {"id", 1.5}}, "==============error"},
        {7, {{"id", std::string("fb-9")}}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        platform::LogCapture log;
        applySignInAnswer(c.state, sdk::kShareFacebook, c.info);
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged));
        }
        EXPECT_FALSE(log.contains("secret-token"));
        EXPECT_FALSE(log.contains("fb-9"));
        EXPECT_EQ(game_pc.uniqueno, "");
        EXPECT_EQ(stored("USERNAME"), "");
    }
    // One wait after all rows is enough: a close scheduled by any of them would be counted here.
    passOneSecond();
    EXPECT_EQ(closes, 0);
}

TEST_F(SignIn, NumericIdIsTakenAsText) {
    // A whole number is accepted as an id and turned into text, unlike the 1.5 in the odd answers
    // above.
    applySignInAnswer(sdk::kShareSuccess, sdk::kShareFacebook, {{"name", std::string("Eve")}, {"id", 4711}});
    EXPECT_EQ(game_pc.uniqueno, "4711");
}

} // namespace
