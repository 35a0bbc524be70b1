/*
 * Prepares the data layer for tests by handing global resets and folder choice to shared helpers,
 * copying package databases into a folder and opening them as the global connections. Those
 * connections stay open until closeDatabase is called on them or the globals are reset.
 */
#include "GameDataEnv.h"

#include "data/DBTool.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "StageSession.h"
#include "TestSupport.h"

namespace testsupport {

void GameDataEnv::resetGlobals() { testsupport::resetGlobals(); }

void GameDataEnv::useFolders(const std::string& writable, const std::string& assets) {
    StageSession::useFolders(writable, assets);
}

::testing::AssertionResult GameDataEnv::copyPackageAsset(const std::string& name, const std::string& folder) {
    const std::string data = readFile(assetsDir() + "/" + name);
    // An empty asset counts as missing.
    if (data.empty()) return ::testing::AssertionFailure() << "no package asset " << name;
    if (!writeFile(folder + "/" + name, data)) return ::testing::AssertionFailure() << "cannot write " << name;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult GameDataEnv::openPackageDatabases(const std::string& folder) {
    // Both files are in place before either connection opens, and the first failed copy ends the
    // set-up.
    for (const char* name : {DB_USER, DB_GAME}) {
        ::testing::AssertionResult copied = copyPackageAsset(name, folder);
        if (!copied) return copied;
    }
    userDB = new DBTool();
    userDB->initDB(DB_USER);
    gameDB = new DBTool();
    gameDB->initDB(DB_GAME);
    if (!userDB->tableIsExist("user")) return ::testing::AssertionFailure() << "USER.db has no user table";
    return ::testing::AssertionSuccess();
}

// Takes the pointer by reference so the caller's own variable becomes null, which makes a second
// call harmless.
void GameDataEnv::closeDatabase(DBTool*& db) {
    if (!db) return;
    db->closeDB();
    delete db;
    db = nullptr;
}

std::vector<Game_Result_Data> GameDataEnv::rows(DBTool* db, const std::string& sql) {
    std::vector<Game_Result_Data> out;
    db->getDataInfo(sql, out);
    return out;
}

::testing::AssertionResult GameDataEnv::exec(DBTool* db, const std::string& sql) {
    // insertData carries whatever statement is given; its outcome is read back from the
    // connection, where 0 is SQLite's OK.
    db->insertData(sql);
    if (db->resultCode() == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << sql << ": " << db->errorMessage();
}

} // namespace testsupport
