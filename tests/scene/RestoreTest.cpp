// The restore of a server backup from the start screen (the prompt, the
// swap of the user database, the exit and the next launch, the cancel and a
// failed swap) and the upload prompt, against the local game server.
#include "SceneFixture.h"

#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/MenuItemSprite.h"
#include "engine/TouchInput.h"
#include "engine/UserDefault.h"
#include "data/DBTool.h"
#include "net/BackupDBhttp.h"
#include "tool/UI_MsgBox.h"
#include "tool/UI_MsgBoxConfirm.h"

#include <cstdio>

namespace {

using scenetest::SceneTest;

// Drives the start screen's buttons and boxes against scripted replies, and tells the two accounts
// apart by their balances: the local one holds gold 5 and money 100, the one in the backup 50 and
// 900. The fixture saves the first and puts the second on the server, then each test sets a reply,
// triggers the query and reads the box that opens. Whether a swap took place is judged by the open
// database, the stored key and, in most restore tests, the balances after a relaunch. A reply has
// to be set before the query that fetches it.
const char* const kCode = "fb-100";
// The reply carries this as the password; after a swap it must be the stored uniKey.
const char* const kBackupKey = "backup-key-77";

class RestoreTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        launch();
        ASSERT_TRUE(finishLoader());
        game_pc.uniquetype = 1;
        game_pc.uniqueno = kCode;
        game_pc.gold = 5;
        game_pc.money = 100;
        // Saves the local balances, so that a relaunch without a swap reads 5 and 100 back.
        ASSERT_TRUE(Game_Unpack::tbUserData());
        step(45);
        ASSERT_TRUE(pumpIdle());
        server_->setBackupFile("b1", backupFile(50, 900));
    }

    // A user database keyed as uploads are, holding an account with these balances.
    std::string backupFile(int jade, int coins) {
        const std::string name = "backup_fixture.db";
        const std::string path = dir_.file(name);
        // EXPECT rather than ASSERT here, because a fatal assertion can't be used in a function
        // that returns a value.
        EXPECT_TRUE(testsupport::writeFile(path, testsupport::readFile(testsupport::assetsDir() + "/USER.db")));
        DBTool db;
        db.initDB(name);
        // Jade goes into the gold column and coins into money, so backupFile(50, 900) reads back
        // as getGold() 50 and getMoney() 900.
        EXPECT_TRUE(db.insertData(
            "insert into user(uid,money,gold,tlz,uniquetype,uniqueno) values(9," + std::to_string(coins) + "," +
            std::to_string(jade) + ",60,1,'" + kCode + "')"));
        // Closed before the bytes are read, so that they are taken from a finished file and the
        // removal below doesn't hit an open one.
        db.closeDB();
        const std::string bytes = testsupport::readFile(path);
        std::remove(path.c_str());
        return bytes;
    }

    void replyToTheQuery(int exist, const std::string& date) {
        // Jade and coin repeat the balances of the file stored as b1, so the prompt's figures and
        // those after the restore can be compared with the same numbers. They are sent even when
        // exist is 0.
        server_->setReply(101, "{\"zev101\":{\"exist\":" + std::to_string(exist) + ",\"userfile\":\"" +
                                   server_->baseUrl() + "/backup/b1\",\"password\":\"" + kBackupKey +
                                   "\",\"lastdate\":\"" + date + "\",\"jade\":50,\"coin\":900}}");
    }

    // The newest box of that type, once there is one.
    template <typename Box>
    Box* waitForBox() {
        // A box that is already open satisfies the wait at once, so a test that expects a second
        // box of the same type must close the first one before. Null after a timeout; callers
        // assert on it.
        if (!pumpUntil([] { return !all<Box>().empty(); })) return nullptr;
        return all<Box>().back();
    }

    // The restore prompt after a tap on the download button.
    UI_MsgBoxConfirm* askForTheBackup(int exist, const std::string& date) {
        replyToTheQuery(exist, date);
        EXPECT_TRUE(play_.tap("name=l_menu_download"));
        return waitForBox<UI_MsgBoxConfirm>();
    }

    static std::string textOf(engine::Node* box) {
        std::string text;
        // Each label ends with a line break, so a phrase split over two labels is found only if it
        // has a break at that spot.
        for (engine::Label* label : engine::NodeDump::findAll<engine::Label>(box)) text += label->getString() + "\n";
        return text;
    }

    static void press(engine::Node* item) {
        // A fatal failure leaves only this helper; the calling test runs on.
        ASSERT_NE(item, nullptr);
        engine::TouchInput::tapNode(item);
        step(1);
    }

    std::string file(const char* name) const { return engine::FileUtils::getInstance()->getWritablePath() + name; }
    static bool exists(const std::string& path) { return engine::FileUtils::getInstance()->isFileExist(path); }
    static std::string uniKey() { return engine::UserDefault::getInstance()->getStringForKey("uniKey", ""); }
};

TEST_F(RestoreTest, OkSwapsTheBackupInEndsTheAppAndTheNextLaunchLoadsIt) {
    platform::LogCapture log;
    UI_MsgBoxConfirm* prompt = askForTheBackup(1, "2026-12-01");
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->getFrameKind(), 1);
    const std::string text = textOf(prompt);
    EXPECT_NE(text.find("50"), std::string::npos) << text;
    EXPECT_NE(text.find("900"), std::string::npos) << text;
    EXPECT_NE(text.find("(2026-12-01)"), std::string::npos) << text;
    // The file is already downloaded when the prompt opens; OK only swaps it in.
    EXPECT_TRUE(exists(BackupDBhttp::downloadPath()));

    press(prompt->getOkItem());
    // The swap is complete within the press and its single frame: database closed, network layer
    // gone, downloaded file moved away.
    EXPECT_EQ(userDB, nullptr);
    EXPECT_EQ(Scene_Logo::getInstance()->getNetWorker(), nullptr);
    EXPECT_FALSE(exists(BackupDBhttp::downloadPath()));
    EXPECT_TRUE(exists(file("USER.db")));
    EXPECT_EQ(uniKey(), kBackupKey);
    UI_MsgBox* exitBox = waitForBox<UI_MsgBox>();
    ASSERT_NE(exitBox, nullptr);
    EXPECT_NE(textOf(exitBox).find(Tool::getString("GAME_DB_RESTORE_TIP")), std::string::npos);
    // The box cannot be closed without ending the app.
    ASSERT_NE(exitBox->getCloseItem(), nullptr);
    EXPECT_FALSE(exitBox->getCloseItem()->isEnabled());
    EXPECT_FALSE(exitBox->getCloseItem()->isVisible());
    EXPECT_FALSE(engine::Director::getInstance()->isEndRequested());
    press(exitBox->getOkItem());
    EXPECT_TRUE(engine::Director::getInstance()->isEndRequested());

    // Neither the account code, the backup's key nor its address is logged.
    for (const platform::LogLine& line : log.lines()) {
        EXPECT_EQ(line.text.find(kCode), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(kBackupKey), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("/backup/b1"), std::string::npos) << line.text;
    }

    relaunch();
    // 50 and 900 instead of 5 and 100 show that the launch read the backup's account.
    EXPECT_EQ(Game_Unpack::getGold(), 50);
    EXPECT_EQ(Game_Unpack::getMoney(), 900);
    EXPECT_EQ(game_pc.uniqueno, kCode);
    ASSERT_TRUE(finishLoader());
}

TEST_F(RestoreTest, CancelChangesNothing) {
    const std::string before = uniKey();
    UI_MsgBoxConfirm* prompt = askForTheBackup(1, "2026-12-01");
    ASSERT_NE(prompt, nullptr);
    press(prompt->getCancelItem());
    step(30);
    EXPECT_NE(userDB, nullptr);
    EXPECT_NE(Scene_Logo::getInstance()->getNetWorker(), nullptr);
    // Cancelling leaves the downloaded file where it is; only the swap consumes it.
    EXPECT_TRUE(exists(BackupDBhttp::downloadPath()));
    EXPECT_EQ(uniKey(), before);
    EXPECT_TRUE(all<UI_MsgBox>().empty());
    relaunch();
    EXPECT_EQ(Game_Unpack::getGold(), 5);
    EXPECT_EQ(Game_Unpack::getMoney(), 100);
}

TEST_F(RestoreTest, AnEmptyDateShowsZeros) {
    UI_MsgBoxConfirm* prompt = askForTheBackup(1, "");
    ASSERT_NE(prompt, nullptr);
    const std::string text = textOf(prompt);
    EXPECT_NE(text.find("0000-00-00"), std::string::npos) << text;
    // Empty brackets would mean the missing date went into the text unreplaced.
    EXPECT_EQ(text.find("()"), std::string::npos) << text;
}

TEST_F(RestoreTest, NoBackupShowsTheNoBackupBox) {
    // Taps the button itself, since askForTheBackup would wait for a confirm box that must not
    // appear here.
    replyToTheQuery(0, "");
    ASSERT_TRUE(play_.tap("name=l_menu_download"));
    UI_MsgBox* box = waitForBox<UI_MsgBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_NE(textOf(box).find(Tool::getString("GAME_DB_NONEXIST_TIP")), std::string::npos);
    EXPECT_TRUE(all<UI_MsgBoxConfirm>().empty());
}

TEST_F(RestoreTest, AFailedSwapShowsTheErrorBoxAndTheOldDataStays) {
    UI_MsgBoxConfirm* prompt = askForTheBackup(1, "2026-12-01");
    ASSERT_NE(prompt, nullptr);
    const std::string before = uniKey();
    // The downloaded file is gone by the time the player says OK.
    ASSERT_EQ(std::remove(BackupDBhttp::downloadPath().c_str()), 0);
    press(prompt->getOkItem());
    UI_MsgBox* box = waitForBox<UI_MsgBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_NE(textOf(box).find(Tool::getString("GAME_DB_RESTORE_FAIL_TIP")), std::string::npos);
    press(box->getOkItem());
    // Unlike the box after a successful swap, OK here just closes it and the app goes on.
    EXPECT_FALSE(engine::Director::getInstance()->isEndRequested());
    EXPECT_EQ(uniKey(), before);
    ASSERT_NE(userDB, nullptr);
    EXPECT_NE(Scene_Logo::getInstance()->getNetWorker(), nullptr);
    // Reads the account again from the reopened database, so the 5 below doesn't come from values
    // left in memory.
    Game_Unpack::unpackUser();
    EXPECT_EQ(Game_Unpack::getGold(), 5);
    relaunch();
    EXPECT_EQ(Game_Unpack::getGold(), 5);
    EXPECT_EQ(Game_Unpack::getMoney(), 100);
}

TEST_F(RestoreTest, AnEmptyReplyOrAChildOfAnotherActOpensNothing) {
    for (const char* reply : {"{}", "{\"zev102\":{\"exist\":1,\"lastdate\":\"x\",\"jade\":1,\"coin\":2}}"}) {
        server_->setReply(101, reply);
        ASSERT_TRUE(play_.tap("name=l_menu_download"));
        step(2);
        // Absence proves something only once the reply has been handled, hence the wait for the
        // network and the extra frames before the checks.
        ASSERT_TRUE(pumpIdle());
        step(5);
        EXPECT_TRUE(all<UI_MsgBoxConfirm>().empty()) << reply;
        EXPECT_TRUE(all<UI_MsgBox>().empty()) << reply;
    }
}

TEST_F(RestoreTest, TheUploadPromptAnswersAReplyToItsOwnActWithTheDateAsReceived) {
    struct Case {
        const char* reply;
        std::string text;
    } cases[] = {
        {"{\"zev102\":{\"exist\":1,\"lastdate\":\"\",\"jade\":3,\"coin\":4}}",
         Tool::getStringFormat("GAME_DB_UPLOAD_TIP_CONFIRM_Y", {"\n", 3, "\n", 4, "\n", "", "\n"})},
        {"{\"zev102\":{\"exist\":0}}", Tool::getString("GAME_DB_UPLOAD_TIP_CONFIRM_N")},
    };
    for (const Case& c : cases) {
        server_->setReply(102, c.reply);
        Scene_Logo::getInstance()->getRequestLayer()->sendData(102, 4);
        UI_MsgBoxConfirm* prompt = waitForBox<UI_MsgBoxConfirm>();
        ASSERT_NE(prompt, nullptr) << c.reply;
        EXPECT_EQ(prompt->getFrameKind(), 2);
        EXPECT_NE(textOf(prompt).find(c.text), std::string::npos) << textOf(prompt);
        press(prompt->getCancelItem());
        // Gives the cancelled prompt time to go, or the next waitForBox would return it instead of
        // the new one.
        step(30);
    }
    // Both prompts were cancelled, so nothing may have been uploaded; the OK below must then be
    // what sends the first part.
    EXPECT_TRUE(server_->uploadParts().empty());
    server_->setReply(102, "{\"zev102\":{\"exist\":0}}");
    Scene_Logo::getInstance()->getRequestLayer()->sendData(102, 4);
    UI_MsgBoxConfirm* prompt = waitForBox<UI_MsgBoxConfirm>();
    ASSERT_NE(prompt, nullptr);
    press(prompt->getOkItem());
    EXPECT_TRUE(pumpUntil([this] { return !server_->uploadParts().empty(); }));
}

} // namespace
