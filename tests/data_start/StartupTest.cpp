// The two halves of the start-up on the built package assets: first and
// later starts, editions, package copies and the returning-player event.
#include <csignal>
#include <cstdio>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "CodecFiles.h"
#include "data/DBTool.h"
#include "data/GameSettings.h"
#include "dbcodec/DbCodec.h"
#include "engine/Director.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "log/PlatformLog.h"
#include "engine/Scene.h"
#include "scene/Scene_Logo.h"
#include "data/StartPlatform.h"
#include "StartTestEnv.h"
#include "TestSupport.h"
#include "tool/Tool.h"

namespace {

using startenv::kNowMs;
using startenv::query;
using startenv::scalar;
using testsupport::readFile;
using testsupport::writeFile;
using Rows = std::vector<std::vector<std::string>>;

class Startup : public startenv::StartEnv {
protected:
    // Runs the halves in the order the program needs: checkUserData puts the files in place and
    // opens the databases, then unpackGameData fills the globals from them.
    void startFully() {
        Game_Unpack::checkUserData();
        Game_Unpack::unpackGameData();
    }
    std::string asset(const std::string& name) { return testsupport::assetsDir() + "/" + name; }
    int count(const std::string& table) {
        return std::stoi(scalar(userDB, "select count(*) from " + table));
    }
};

// A user database that no known key opens is kept aside and the start goes
// on from the package copy, as a first start does.
TEST_F(Startup, AnUnreadableUserDatabaseIsKeptAsideAndThePackageCopyTakesOver) {
    // 40960 bytes are ten blocks of 4096, so the file has a plausible database size while its
    // content is no database under any key.
    const std::string damaged(40960, '\x5a');
    ASSERT_TRUE(writeFile(writable("USER.db"), damaged));
    startFully();
    EXPECT_TRUE(isNewUser);
    EXPECT_EQ(readFile(writable("USER.db.unreadable.1")), damaged);
    ASSERT_NE(userDB, nullptr);
    EXPECT_TRUE(userDB->tableIsExist("user"));
    // Saving a value and reading it back from the table shows that the replacement can be written
    // to, not merely opened.
    game_pc.money = 55;
    Game_Unpack::tbUserData();
    EXPECT_EQ(scalar(userDB, "select money from user"), "55");
}

// The plain bytes of a keyed database file, through an online backup.
std::string plainBytesOf(const std::string& file, const std::string& key, const std::string& plainPath) {
    sqlite3* keyed = nullptr;
    sqlite3* plain = nullptr;
    sqlite3_open(file.c_str(), &keyed);
    // Only the source connection gets the key. The destination has none, so the pages the backup
    // reads decrypted are written there as plain bytes.
    sqlite3_key(keyed, key.data(), static_cast<int>(key.size()));
    sqlite3_open(plainPath.c_str(), &plain);
    sqlite3_backup* backup = sqlite3_backup_init(plain, "main", keyed, "main");
    // A page count of -1 copies all remaining pages in one step, so no loop is needed.
    sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    // Both connections are closed before the file is read, so that readFile sees the finished
    // file.
    sqlite3_close(plain);
    sqlite3_close(keyed);
    return readFile(plainPath);
}

// A player's file written in the project's earlier page format (before the
// files took wxSQLite3's AES-256 format) opens with no key: it goes the way
// of any unreadable file, kept aside whole, and the start goes on from the
// package copy.
TEST_F(Startup, AUserDatabaseOfTheEarlierPageFormatIsKeptAsideAndThePackageCopyTakesOver) {
    GameSettings* settings = GameSettings::getInstance();
    // The settings are loaded by hand before the start because both the password of the packaged
    // file and the key piece used below come from them.
    ASSERT_TRUE(settings->loadFile(asset("settings.json")));
    const std::string plain = plainBytesOf(asset("USER.db"), settings->dbPassword(), writable("plain.db"));
    // plainBytesOf checks no result codes, so a size above 4096 bytes is the sign that the backup
    // did copy a database.
    ASSERT_GT(plain.size(), 4096u);
    // The key text starts with the device id that installSeams sets, so this is a file the same
    // device would have written.
    const std::string earlier =
        testsupport::CodecFiles::inEarlierFormat(plain, "device-0001+" + settings->keyPiece());
    ASSERT_TRUE(writeFile(writable("USER.db"), earlier));
    platform::LogCapture log;
    startFully();
    EXPECT_TRUE(log.contains("no known key opens USER.db; kept as"));
    EXPECT_TRUE(isNewUser);
    EXPECT_EQ(readFile(writable("USER.db.unreadable.1")), earlier);
    ASSERT_NE(userDB, nullptr);
    EXPECT_TRUE(userDB->tableIsExist("user"));
}

TEST_F(Startup, FirstStartCreatesANewPlayer) {
    startFully();
    EXPECT_TRUE(isNewUser);
    EXPECT_EQ(readFile(writable("GAME.db")), readFile(asset("GAME.db")));

    EXPECT_EQ(game_pc.uid, 0);
    EXPECT_EQ(game_pc.tlz, 60);
    EXPECT_EQ(game_pc.areaId, 0);
    EXPECT_EQ(userSetting.m_tlz, 60);
    EXPECT_EQ(userSetting.op_s, 1);
    EXPECT_EQ(userSetting.f_n_list, "0");
    EXPECT_EQ(userSetting.s_h_gn, 1);
    EXPECT_EQ(userSetting.tlz_time, kNowMs);
    // 3600000 ms is one hour: with the clock at 1710072000000 the stored time is 1710068400000.
    EXPECT_EQ(userSetting.s_kefu_time, kNowMs - 3600000);
    EXPECT_EQ(userSetting.festival_goal, 3000);

    const std::string latest = scalar(gameDB, "select max(v) from game_version");
    EXPECT_EQ(std::to_string(userVersion), latest);
    EXPECT_EQ(query(userDB, "select v from user_version"), (Rows{{latest}}));

    EXPECT_EQ(query(userDB, "select id,state from user_map"), (Rows{{"1", "1"}}));
    EXPECT_EQ(pvpSetting.num, 5);
    // The day is kept as a yyyymmdd number. The fixed clock stands at noon UTC, which falls on 10
    // March in every zone from UTC-12 to just below UTC+12.
    EXPECT_EQ(pvpSetting.time, 20240310);
    EXPECT_EQ(userWuJinInfo.time, 0);
    EXPECT_EQ(count("pvp_setting"), 1);
    EXPECT_EQ(count("user_wujin"), 1);
    EXPECT_TRUE(initGameData);
    // The row is expected only if the game data has an entry 1, so the test follows the package's
    // content.
    if (Game_Unpack::getCKInfo(1)) {
        ASSERT_EQ(game_pc.userCKList.size(), 1u);
        EXPECT_EQ(query(userDB, "select id,star,state,kstar,kstate from user_ck"),
                  (Rows{{"1", "0", "1", "0", "-1"}}));
    }
    // The expected star comes from the loaded game data, not from a fixed number, so a change of
    // init_star in the package does not break the test.
    if (NPC_INFO* hero = Game_Unpack::getNPCInfo(3)) {
        EXPECT_EQ(query(userDB, "select id,star from my_fight_npc"),
                  (Rows{{"3", std::to_string(hero->init_star)}}));
    }
}

TEST_F(Startup, LaterStartKeepsThePlayerAndCreatesNoDefaultsAgain) {
    startFully();
    game_pc.money = 1234;
    Game_Unpack::tbUserData();
    userSetting.f_n_list = "3,4";
    Game_Unpack::tbUserSetting();
    const size_t stages = game_pc.userCKList.size();
    // Garbage in the game database shows that a later start replaces it, while the user database
    // beside it must survive.
    ASSERT_TRUE(writeFile(writable("GAME.db"), "not a database"));

    restart();
    // The clock is moved on by 24 hours (86400000 ms) after restart(), because installSeams would
    // set it back to kNowMs.
    Tool::setClockForTest([] { return kNowMs + 86400000LL; });
    startFully();
    EXPECT_FALSE(isNewUser);
    EXPECT_EQ(readFile(writable("GAME.db")), readFile(asset("GAME.db")));
    EXPECT_EQ(game_pc.money, 1234);
    EXPECT_EQ(userSetting.f_n_list, "3,4");
    // Still one hour before the first start. Had the defaults been created again, the value would
    // be a day later.
    EXPECT_EQ(userSetting.s_kefu_time, kNowMs - 3600000);
    EXPECT_EQ(game_pc.userCKList.size(), stages);
    // A count of 2 in one of these tables would mean that the second start had inserted its
    // default row again.
    for (const char* table : {"user", "user_setting", "pvp_setting", "user_wujin", "user_map",
                              "user_version"})
        EXPECT_EQ(count(table), 1) << table;
}

TEST_F(Startup, InternationalEditionUsesItsGameDatabaseAndTheSecondServer) {
    // Set before the start because the start picks the game database by it. The reset in restart()
    // puts it back, so it is set again further down.
    languageType = 1;
    startFully();
    EXPECT_EQ(readFile(writable("GAME.db")), readFile(asset("GAME_en.db")));
    EXPECT_EQ(game_pc.areaId, -1);

    // A later start keeps whatever area is stored.
    game_pc.areaId = 0;
    Game_Unpack::tbUserData();
    restart();
    languageType = 1;
    startFully();
    EXPECT_EQ(game_pc.areaId, 0);
}

TEST_F(Startup, EachHalfRunsOncePerProcess) {
    startFully();
    // No start screen runs in this test, so the flag is set by hand. With it set, checkUserData
    // must return before it copies anything, which the removed GAME.db makes visible.
    initCheckData = true;  // the start screen finished loading
    ASSERT_EQ(std::remove(writable("GAME.db").c_str()), 0);
    Game_Unpack::checkUserData();
    EXPECT_NE(access(writable("GAME.db").c_str(), F_OK), 0);

    // The emptied list serves as a marker: a second real run of unpackGameData would fill it
    // again.
    mapInfoList.clear();
    Game_Unpack::unpackGameData();
    EXPECT_TRUE(mapInfoList.empty());
}

// ---------------------------------------------------------------- package copies

TEST_F(Startup, AMissingAssetWritesNoEmptyDatabase) {
    testsupport::TempDir empty;
    useAssets(empty.path());
    platform::LogCapture log;
    EXPECT_FALSE(Game_Unpack::checkDBFileExist(DB_USER, false));
    EXPECT_FALSE(isNewUser);
    // A user database that exists is kept as it is, so an empty file left behind here would pass
    // for the player's own on the next start.
    EXPECT_NE(access(writable("USER.db").c_str(), F_OK), 0);
    EXPECT_TRUE(log.contains("cannot be read"));
}

TEST_F(Startup, AFailedCopyLeavesThePreviousFileWhole) {
    ASSERT_TRUE(writeFile(writable("GAME.db"), "previous"));
    // Files may not grow past 4 KB: the copy cannot be written.
    struct rlimit before;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    struct rlimit small = before;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again afterwards.
    small.rlim_cur = 4096;
    // Going past the limit raises SIGXFSZ, which ends the process by default. When it is ignored,
    // the write fails with an error that the copy can report.
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool copied = Game_Unpack::checkDBFileExist(DB_GAME, true);
    // The limit and the handler are restored before the first expectation, so neither a failed
    // check nor a later test runs under them.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(copied);
    EXPECT_EQ(readFile(writable("GAME.db")), "previous");
}

// A link planted where the copy used to be written is never followed.
TEST_F(Startup, ACopyNeverWritesThroughAPlantedLink) {
    testsupport::TempDir outside;
    ASSERT_TRUE(writeFile(outside.file("victim"), "untouched"));
    for (const char* name : {"GAME.db.part", "GAME.db.tmp", "USER.db.part"})
        ASSERT_EQ(symlink(outside.file("victim").c_str(), writable(name).c_str()), 0);
    EXPECT_TRUE(Game_Unpack::checkDBFileExist(DB_GAME, true));
    EXPECT_TRUE(Game_Unpack::checkDBFileExist(DB_USER, false));
    EXPECT_EQ(readFile(outside.file("victim")), "untouched");
    struct stat st;
    // lstat does not follow links, so the check below fails if GAME.db itself is a link.
    ASSERT_EQ(lstat(writable("GAME.db").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(readFile(writable("GAME.db")), readFile(asset("GAME.db")));
}

// The game database that is the package's copy already is not written
// again (same file); one that only links to such a copy is replaced.
TEST_F(Startup, AGameDatabaseThatIsThePackageCopyIsLeftAsItIs) {
    ASSERT_TRUE(writeFile(writable("GAME.db"), readFile(asset("GAME.db"))));
    struct stat before, after;
    ASSERT_EQ(lstat(writable("GAME.db").c_str(), &before), 0);
    EXPECT_TRUE(Game_Unpack::checkDBFileExist(DB_GAME, true));
    ASSERT_EQ(lstat(writable("GAME.db").c_str(), &after), 0);
    // The same inode number shows that no new file took the place of the old one, which equal
    // content alone could not tell.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(readFile(writable("GAME.db")), readFile(asset("GAME.db")));

    testsupport::TempDir outside;
    ASSERT_TRUE(writeFile(outside.file("copy"), readFile(asset("GAME.db"))));
    ASSERT_EQ(std::remove(writable("GAME.db").c_str()), 0);
    ASSERT_EQ(symlink(outside.file("copy").c_str(), writable("GAME.db").c_str()), 0);
    EXPECT_TRUE(Game_Unpack::checkDBFileExist(DB_GAME, true));
    ASSERT_EQ(lstat(writable("GAME.db").c_str(), &after), 0);
    // Reading through the link would give the right content too, so only the file type proves that
    // the link was replaced.
    EXPECT_TRUE(S_ISREG(after.st_mode));
    EXPECT_EQ(readFile(writable("GAME.db")), readFile(asset("GAME.db")));
}

TEST_F(Startup, APresentUserDatabaseIsKeptAndTheGameDatabaseAlwaysReplaced) {
    ASSERT_TRUE(writeFile(writable("USER.db"), "mine"));
    ASSERT_TRUE(writeFile(writable("GAME.db"), "old"));
    // "mine" is no database, yet the call succeeds: with false as the second argument a present
    // file is enough, and its content is left alone.
    EXPECT_TRUE(Game_Unpack::checkDBFileExist(DB_USER, false));
    EXPECT_TRUE(Game_Unpack::checkDBFileExist(DB_GAME, true));
    EXPECT_FALSE(isNewUser);
    EXPECT_EQ(readFile(writable("USER.db")), "mine");
    EXPECT_EQ(readFile(writable("GAME.db")), readFile(asset("GAME.db")));
}

// ---------------------------------------------------------------- returning player

struct ReturnCase {
    const char* name;
    // A day as a yyyymmdd number; 0 stands for a player whose login was never stamped.
    int lastLogin;
    int events;
};

class ReturningPlayer : public Startup, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(ReturningPlayer, EventOnlyAfterMoreThanTwoDays) {
    startFully();
    // The start has to come first, because it creates the user_setting row that this statement
    // changes.
    userDB->updateData("update user_setting set last_login_date = " +
                       std::to_string(GetParam().lastLogin));
    std::vector<std::string> tokens;
    // The hook is set after the start, so only events sent by dealClientUpdate are counted.
    StartPlatform::calls().recordAdjustEvent = [&](const std::string& t) { tokens.push_back(t); };
    Game_Unpack::dealClientUpdate();
    EXPECT_EQ(static_cast<int>(tokens.size()), GetParam().events);
    for (const std::string& t : tokens) EXPECT_EQ(t, "kw7tpa");
    // The stamp moves to today in every case, whether an event was sent or not.
    EXPECT_EQ(scalar(userDB, "select last_login_date from user_setting"), "20240310");
}

// Today is 20240310, so 20240308 is exactly two days back and sends nothing, while 20240307 is
// three days back and sends one event. The date in February covers a change of month, and 0 must
// not be taken for a very old login.
INSTANTIATE_TEST_SUITE_P(Dates, ReturningPlayer,
                         ::testing::Values(ReturnCase{"sameDay", 20240310, 0},
                                           ReturnCase{"oneDay", 20240309, 0},
                                           ReturnCase{"twoDays", 20240308, 0},
                                           ReturnCase{"threeDays", 20240307, 1},
                                           ReturnCase{"weeks", 20240201, 1},
                                           ReturnCase{"neverStamped", 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- start screen

TEST_F(Startup, StartScreenOpensTheDatabasesAndItsLoaderLoadsTheGameData) {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    engine::Scene* scene = Scene_Logo::scene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getTag(), 2);
    // Creating the scene already runs the first half of the start; the game data waits for the
    // loader's stages.
    EXPECT_NE(userDB, nullptr);
    EXPECT_NE(Scene_Logo::getInstance(), nullptr);
    EXPECT_FALSE(initGameData);

    director->runWithScene(scene);
    director->mainLoop(0.0f);
    director->mainLoop(0.025f);  // stage 1
    EXPECT_FALSE(initGameData);
    director->mainLoop(0.025f);  // stage 2: the game data
    EXPECT_TRUE(initGameData);
    EXPECT_FALSE(initCheckData);  // the preloading stages follow
    // The bound of 200 ticks, 5 seconds of simulated time, keeps a loader that never finishes from
    // hanging the test.
    for (int tick = 0; tick < 200 && Scene_Logo::getInstance()->loaderStage() != Scene_Logo::kStageDone; ++tick)
        director->mainLoop(0.025f);
    EXPECT_TRUE(initCheckData);
    director->reset();
    EXPECT_EQ(Scene_Logo::getInstance(), nullptr);
}

} // namespace
