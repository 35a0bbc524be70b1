#include "StartTestEnv.h"

#include "Director.h"
#include "FileUtils.h"
#include "GameDataEnv.h"
#include "data/Game_Unpack.h"
#include "data/StartPlatform.h"
#include "tool/Tool.h"
#include "UserDefault.h"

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
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->reset();
    testsupport::GameDataEnv::useFolders(dir_.path(), testsupport::assetsDir());
    DBTool::setDeviceIdSource([] { return std::string("device-0001"); });
    Tool::setClockForTest([] { return kNowMs; });
    StartPlatform::resetCalls();
}

void StartEnv::TearDown() {
    resetGlobals();
    StartPlatform::resetCalls();
    Tool::setClockForTest(nullptr);
    DBTool::setDeviceIdSource(nullptr);
    engine::FileUtils::getInstance()->reset();
    engine::UserDefault::getInstance()->reload();
}

void StartEnv::useAssets(const std::string& folder) {
    engine::FileUtils::getInstance()->setSearchPaths({folder});
}

void StartEnv::restart() {
    resetGlobals();
    engine::UserDefault::getInstance()->reload();
}

} // namespace startenv
