/*
 * Gives each test a known starting state: the globals are reset first, then the folders, device id
 * and fixed clock are installed. A restart repeats the same two steps, so only the files in the
 * folder carry over from one start to the next.
 */
#include "StartTestEnv.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "GameDataEnv.h"
#include "data/Game_Unpack.h"
#include "data/StartPlatform.h"
#include "tool/Tool.h"
#include "engine/UserDefault.h"

namespace startenv {

void resetGlobals() { testsupport::GameDataEnv::resetGlobals(); }

std::vector<std::vector<std::string>> query(DBTool* db, const std::string& sql) {
    std::vector<std::vector<std::string>> out;
    for (const auto& r : testsupport::GameDataEnv::rows(db, sql)) out.push_back(r.columnValues);
    return out;
}

std::string scalar(DBTool* db, const std::string& sql) {
    auto rows = query(db, sql);
    return rows.empty() || rows[0].empty() ? std::string("<none>") : rows[0][0];
}

void StartEnv::SetUp() {
    resetGlobals();
    installSeams();
}

void StartEnv::TearDown() { resetGlobals(); }

void StartEnv::installSeams() {
    testsupport::GameDataEnv::useFolders(dir_.path(), assets_);
    DBTool::setDeviceIdSource([] { return std::string("device-0001"); });
    Tool::setClockForTest([] { return kNowMs; });
}

void StartEnv::useAssets(const std::string& folder) {
    assets_ = folder;
    engine::FileUtils::getInstance()->setSearchPaths({folder});
}

void StartEnv::restart() {
    resetGlobals();
    installSeams();
}

} // namespace startenv
