// Start-up load of the content databases through the data layer
// (checkUserData + unpackGameData) against a raw sqlite3_exec scan of the same
// tables on the same keyed files, in one run. Both start from a clean process
// state (every global reset, so no key is known yet): the raw scan opens and
// keys both databases itself, with the keys the start-up gave them, and reads
// every row. The counter "ratio" of the data-layer run is its time over the
// raw scan's.
//
// BM_StartupSplit runs the same start-up step by step and reports where the
// time goes (ms per start): the package copy, opening and keying both
// databases, the column checks and upgrade scripts, the account rows and the
// table loads; the first start of an installation (a new player) is reported
// on its own, since it also creates the player's rows. raw_open_key_ms is the
// part of the raw scan that opens and keys the two databases.
//
// --before=FILE adds the figures of an earlier run (BenchBefore.h).
#include <benchmark/benchmark.h>

#include <chrono>
#include <iterator>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "AccountFiles.h"
#include "BenchBefore.h"
#include "data/DBTool.h"
#include "dbcodec/DbCodec.h"
#include "GameDataEnv.h"
#include "data/GameGlobal.h"
#include "data/GameSettings.h"
#include "data/Game_Unpack.h"
#include "log/PlatformLog.h"
#include "TestSupport.h"

namespace {

const char* kGameTables[] = {"npc_goods", "npc_goods_rnd", "fight_npc", "ach", "fight_npc_atk",
                             "fight_npc_bs", "fight_npc_raid", "fight_npc_tx", "fight_npc_se",
                             "npc_lvl_up_config", "map", "ck", "map_npc_armature", "ck_armature",
                             "fight_npc_fetters", "help_info", "game_fx", "game_version"};
const char* kUserTables[] = {"user", "user_setting", "user_version", "user_ck", "user_map",
                             "my_fight_npc", "my_atk_npc_logs", "user_goods", "user_ach",
                             "user_help", "user_yj", "user_net_pay", "user_client_plog",
                             "pvp_setting", "user_wujin", "user_cxp"};

struct Workspace {
    testsupport::TempDir folder;
    std::string dir = folder.path();
    Workspace() { resetGlobals(); }
    // Every global back to its start value, then the workspace's folders
    // again (the reset forgets them) and the log at errors only.
    void resetGlobals() const {
        testsupport::GameDataEnv::resetGlobals();
        testsupport::GameDataEnv::useFolders(dir, testsupport::assetsDir());
        platform::PlatformLog::setMinLevel(platform::LogLevel::Error);
    }
};

double dataLayerSeconds(const Workspace& ws) {
    ws.resetGlobals();
    auto t0 = std::chrono::steady_clock::now();
    Game_Unpack::checkUserData();
    Game_Unpack::unpackGameData();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

int countRow(void* rows, int, char**, char**) {
    ++*static_cast<long*>(rows);
    return 0;
}

long scanTables(sqlite3* db, const char* const* tables, size_t n) {
    long rows = 0;
    for (size_t i = 0; i < n; ++i) {
        const std::string sql = std::string("select * from ") + tables[i];
        sqlite3_exec(db, sql.c_str(), countRow, &rows, nullptr);
    }
    return rows;
}

// Opens and keys one database and scans the tables; the time up to the first
// read goes to *openKey.
long scanDatabase(const std::string& path, const std::string& key, const char* const* tables, size_t n,
                  double* openKey) {
    const auto t0 = std::chrono::steady_clock::now();
    long rows = 0;
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) == SQLITE_OK) {
        sqlite3_key(db, key.data(), static_cast<int>(key.size()));
        if (openKey) *openKey += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        rows = scanTables(db, tables, n);
    }
    sqlite3_close(db);
    return rows;
}

// The raw scan of both databases from a clean process state, as a start
// meets them; the time of the opens and keys goes to *openKey.
double rawScanSeconds(const Workspace& ws, double* openKey = nullptr, long* rowsRead = nullptr) {
    ws.resetGlobals();
    const std::string gameKey = GameSettings::getInstance()->dbPassword();
    const std::string userKey = testsupport::AccountFiles::keyOf(ws.dir);
    const auto t0 = std::chrono::steady_clock::now();
    long rows = scanDatabase(ws.dir + "/GAME.db", gameKey, kGameTables, std::size(kGameTables), openKey);
    rows += scanDatabase(ws.dir + "/USER.db", userKey, kUserTables, std::size(kUserTables), openKey);
    benchmark::DoNotOptimize(rows);
    if (rowsRead) *rowsRead = rows;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_StartupLoad(benchmark::State& state) {
    Workspace ws;
    double layer = 0, raw = 0;
    long rows = 0;
    for (auto _ : state) {
        double a = dataLayerSeconds(ws);
        double b = rawScanSeconds(ws, nullptr, &rows);
        layer += a;
        raw += b;
        state.SetIterationTime(a);
    }
    state.counters["raw_ms"] = benchmark::Counter(raw * 1000.0 / state.iterations());
    state.counters["ratio"] = raw > 0 ? layer / raw : 0.0;
    state.counters["raw_rows"] = static_cast<double>(rows);
    testsupport::GameDataEnv::resetGlobals();
}
BENCHMARK(BM_StartupLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point& mark) {
    const Clock::time_point now = Clock::now();
    const double ms = std::chrono::duration<double, std::milli>(now - mark).count();
    mark = now;
    return ms;
}

// The steps of checkUserData and unpackGameData in their order, timed in
// five groups; returns the whole start in ms.
double timedStart(const Workspace& ws, double split[5]) {
    ws.resetGlobals();
    Clock::time_point mark = Clock::now();
    Game_Unpack::checkDBFileExist(DB_USER, false);
    Game_Unpack::checkDBFileExist(DB_GAME, true);
    split[0] += msSince(mark);
    Game_Unpack::openDB();
    split[1] += msSince(mark);
    Game_Unpack::dealClientUpdate();
    Game_Unpack::initSystemData();
    Game_Unpack::checkVersion();
    split[2] += msSince(mark);
    Game_Unpack::unpackGamePayInfoType();
    Game_Unpack::checkYJTimeOut();
    Game_Unpack::unpackUser();
    Game_Unpack::unpackUserSetting();
    split[3] += msSince(mark);
    initCheckData = true;
    Game_Unpack::unpackGameData();
    split[4] += msSince(mark);
    return split[0] + split[1] + split[2] + split[3] + split[4];
}

void BM_StartupSplit(benchmark::State& state) {
    static const char* const kParts[5] = {"copy_ms", "open_key_ms", "upgrade_ms", "account_ms", "tables_ms"};
    Workspace ws;
    double first[5] = {0, 0, 0, 0, 0};
    timedStart(ws, first);
    double later[5] = {0, 0, 0, 0, 0};
    double raw = 0, rawOpenKey = 0;
    for (auto _ : state) {
        double one[5] = {0, 0, 0, 0, 0};
        state.SetIterationTime(timedStart(ws, one) / 1000.0);
        for (int i = 0; i < 5; ++i) later[i] += one[i];
        raw += rawScanSeconds(ws, &rawOpenKey);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["raw_ms"] = benchmark::Counter(raw * 1000.0 / n);
    state.counters["raw_open_key_ms"] = benchmark::Counter(rawOpenKey * 1000.0 / n);
    for (int i = 0; i < 5; ++i) {
        state.counters[kParts[i]] = benchmark::Counter(later[i] / n);
        state.counters[std::string("first_") + kParts[i]] = benchmark::Counter(first[i]);
    }
    testsupport::GameDataEnv::resetGlobals();
}
BENCHMARK(BM_StartupSplit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv) {
    benchbefore::Reporter reporter({{"real_time", false}, {"ratio", false}, {"raw_ms", false}});
    return benchbefore::runBenchmarks(argc, argv, reporter);
}
