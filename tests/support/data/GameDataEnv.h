#pragma once
// Set-up shared by the suites and programs that run the data layer: globals
// back at their process-start values, the writable and package folders, and
// small statement helpers.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/Game_Result_Data.h"

class DBTool;

namespace testsupport {

class GameDataEnv {
public:
    GameDataEnv() = delete;

    // testsupport::resetGlobals(): every global back to its start value (the
    // scenes leave, the connections close, caches and test seams empty).
    static void resetGlobals();
    // Writable folder and package assets, with the settings file read anew.
    static void useFolders(const std::string& writable, const std::string& assets);

    // Copies a built package asset into a folder.
    static ::testing::AssertionResult copyPackageAsset(const std::string& name, const std::string& folder);
    // Copies the package's USER.db and GAME.db into a folder and opens them as
    // userDB and gameDB.
    static ::testing::AssertionResult openPackageDatabases(const std::string& folder);
    // Closes and deletes a connection, leaving the pointer null.
    static void closeDatabase(DBTool*& db);

    static std::vector<Game_Result_Data> rows(DBTool* db, const std::string& sql);
    // Runs a statement; fails with the statement and the database's message.
    static ::testing::AssertionResult exec(DBTool* db, const std::string& sql);
};

} // namespace testsupport
