// The files of the user's writable folder as the start-up finds them: the
// input is, between separator lines, the two starts' clocks ("MS MS", ms
// since the epoch), then USER.db, its journal, its -rekey copy, its WAL,
// USER.bak and the settings (UserDefault.json); an empty part is no file,
// and a missing USER.db is the package copy of a first start. The start-up's
// data half runs three times, as launches of one installation: two at the
// first clock (a new player's settings row is made after that start's date
// stamp, so the second launch stamps it), one at the second.
#include "FuzzSupport.h"
#include "TestSupport.h"
#include "StageSession.h"

#include "data/DBTool.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "tool/Tool.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace {

const char* const kFiles[] = {"USER.db", "USER.db-journal", "USER.db-rekey", "USER.db-wal", "USER.bak",
                              "UserDefault.json"};

void launch(const std::string& folder, int64_t nowMs) {
    testsupport::resetGlobals();
    testsupport::StageSession::useFolders(folder + "/", fuzzsupport::assetsDir());
    DBTool::setDeviceIdSource([] { return std::string("device-0001"); });
    Tool::setClockForTest([nowMs] { return nowMs; });
    Game_Unpack::checkUserData();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> parts = fuzzsupport::parts(data, size, 1 + std::size(kFiles));
    int64_t first = 1700000000000LL, second = 1700000000000LL;
    std::istringstream clocks(parts[0]);
    clocks >> first >> second;
    // Clocks the device may show: from 1970 to the year 9999.
    const int64_t kLastMs = 253402300799000LL;
    if (first < 0 || first > kLastMs) first = 1700000000000LL;
    if (second < 0 || second > kLastMs) second = first;

    const std::string folder = fuzzsupport::scratchFolder() + "/w";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    for (size_t i = 0; i < std::size(kFiles); ++i) fuzzsupport::putFile(folder + "/" + kFiles[i], parts[i + 1]);
    launch(folder, first);
    launch(folder, first);
    launch(folder, second);
    testsupport::resetGlobals();
    return 0;
}
