/*
 * Starts a game with a chosen player, runs its screens and gives the tests ways to touch and check
 * them. The options become SQL statements that the harness takes in when it is built; language,
 * shared resources and purse are set on the loaded game after that. Tests then run a scene, tap
 * nodes through the play driver, and compare memory with what the user database really holds.
 * Everything goes through the one harness, so start comes before any other call and TearDown last.
 */
#include "HallFixture.h"

#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/NodeDump.h"
#include "engine/Scene.h"

#include "GameDataEnv.h"
#include "data/DBTool.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "hero/Scene_HuoBan.h"
#include "scene/Scene_Loading.h"
#include "tool/Tool.h"

namespace {
// What the start screen loads for the whole process (the message boxes' frames included).
const char* const kSharedSheets[] = {"aPlist", "sthPlist", "gPlist", "loadPlist", "fPlist", "hbGNPlist",
                                     "wgnPlist"};
// The start screen's animations a codex preview's figure takes from the battle.
const char* const kSharedArmatures[] = {"F_DaJi"};
}

void HallTest::start(const Options& o) {
    // With chapters = 3 the statements open chapters 1 and 2 in state 2 and chapter 3 in state 1.
    // With 1 none is added, and the game itself gives the new player the first chapter.
    testsupport::BattleHarness::Options h;
    h.world = false;
    h.gameSql = o.gameSql;
    h.userSql = o.userSql;
    // A new player gets chapter 1 only when no chapter row exists.
    for (int id = 1; o.chapters > 1 && id <= o.chapters; ++id)
        h.userSql.push_back("insert into user_map(id,state) values(" + std::to_string(id) + "," +
                            (id == o.chapters ? "1" : "2") + ")");
    for (int id : o.owned)
        h.userSql.push_back("insert into my_fight_npc(id,star) values(" + std::to_string(id) + ",1)");
    // The new harness is built before reset destroys the old one. A test that starts several games
    // therefore calls TearDown and harness.reset() between them, so that two never exist together.
    harness.reset(new testsupport::BattleHarness(h));
    // These globals outlive a test, so they are set for language 0 too; otherwise an English test
    // would pass its suffix on to the next. They come before the sheets, whose names depend on the
    // language.
    languageType = o.languageType;
    languageSuffix = o.languageType == 1 ? "_en" : "";
    for (const char* sheet : kSharedSheets) {
        std::string name = Tool::getResNameWithLanguage(sheet);
        Tool::initPlistCache(name, 1);
    }
    for (const char* armature : kSharedArmatures) {
        std::string name = Tool::getResNameWithLanguage(armature);
        Tool::initXMLCache(name, 1);
    }
    // Needs the loaded game, as the amounts go to the user row as well as to game_pc.
    setPurse(o.money, o.gold);
}

void HallTest::TearDown() {
    // No harness means that the test never started a game or has already ended it itself, as the
    // looping tests do; the call made by the test framework then has nothing to check.
    if (!harness) return;
    EXPECT_TRUE(harness->tearDown());
}

bool HallTest::runScene(engine::Scene* scene) {
    EXPECT_NE(scene, nullptr);
    if (!scene) return false;
    engine::Director* director = engine::Director::getInstance();
    // The director takes its first scene by runWithScene; after that a scene can only be replaced.
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
    frames(1);
    return true;
}

Scene_HuoBan* HallTest::openHall(int heroId, int adviceFlag) {
    // The instance is asked for after runScene has run its frame, when the new hall is the running
    // one.
    return runScene(Scene_HuoBan::scene(heroId, adviceFlag)) ? Scene_HuoBan::getInstance() : nullptr;
}

void HallTest::setPurse(int money, int gold) {
    game_pc.money = money;
    game_pc.gold = gold;
    Game_Unpack::tbUserData();
}

void HallTest::saveSettings() { Game_Unpack::tbUserSetting(); }

std::vector<Game_Result_Data> HallTest::rows(const std::string& sql) {
    return testsupport::GameDataEnv::rows(userDB, sql);
}

int HallTest::ownedInDatabase(int heroId) {
    return static_cast<int>(rows("select id from my_fight_npc where id=" + std::to_string(heroId)).size());
}

int HallTest::savedMoney() {
    const std::vector<Game_Result_Data> r = rows("select money from user");
    // -1 stands for no account row, which a test can tell from an empty purse of 0.
    return r.empty() ? -1 : std::stoi(r[0].value(0));
}

int HallTest::savedGold() {
    const std::vector<Game_Result_Data> r = rows("select gold from user");
    return r.empty() ? -1 : std::stoi(r[0].value(0));
}

void HallTest::refuseWrites(const std::string& table, const std::string& event) {
    // The abort undoes only the refused statement and leaves an open transaction with its earlier
    // writes, so the game has to roll back by itself. The trigger is named after the table alone,
    // so one database takes one refused event per table.
    EXPECT_TRUE(testsupport::GameDataEnv::exec(userDB, "create trigger refuse_" + table + " before " + event +
                                                           " on " + table +
                                                           " begin select raise(abort, 'refused'); end"));
}

engine::Vec2 HallTest::centreOf(const engine::Node* node) {
    // The middle is taken in the node's own space and then converted, so the positions and scales
    // of its parents are counted in.
    const engine::Size& s = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(s.width * 0.5f, s.height * 0.5f));
}

::testing::AssertionResult HallTest::tapNode(const engine::Node* node) {
    // A node that was not found fails the test with a message instead of being dereferenced in
    // centreOf.
    if (!node) return ::testing::AssertionFailure() << "no node to tap";
    return play.tap(centreOf(node));
}

engine::Node* HallTest::named(engine::Node* root, const std::string& name) {
    return root ? engine::NodeDump::findByName(root, name) : nullptr;
}

int HallTest::nextSceneId(int* a, int* b) {
    Scene_Loading* loading = Scene_Loading::fromScene(engine::Director::getInstance()->getRunningScene());
    // Only a running transition scene knows its target. On -1 both arguments keep the values the
    // caller gave them.
    if (!loading) return -1;
    if (a) *a = loading->getArgA();
    if (b) *b = loading->getArgB();
    return loading->getTargetId();
}

FIGHT_NPC_INFO* HallTest::heroOf(Scene_HuoBan* hall, int id) {
    if (!hall) return nullptr;
    // Taken by reference, because the address returned must be that of the hall's own record; it
    // lasts no longer than the hall's list.
    for (FIGHT_NPC_INFO& hero : hall->getHeroList())
        if (hero.id == id) return &hero;
    return nullptr;
}
