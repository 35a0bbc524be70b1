// Bulk insert and full scan of a 20,000-row table, keyed and unkeyed, and the
// keyed/unkeyed time ratio of each. The scan uses a small page cache so that
// pages are read (and decrypted) from the file on every pass.
#include "dbcodec/DbCodec.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <unistd.h>

namespace {

constexpr int kRows = 20000;
// The key is 32 characters long and is passed with its explicit length, so nothing depends on a
// terminating zero.
const std::string kKey = "Bench0123456789abcdefABCDEF01234";

// The static is filled by a lambda that runs once, so both benchmarks and the rmdir in main get
// the same folder. mkdtemp writes the final name into its argument, which is why the pattern is a
// local array and not a string literal.
std::string benchFolder() {
    static std::string folder = [] {
        char pattern[] = "/tmp/zamo-bench-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        return std::string(made ? made : "/tmp");
    }();
    return folder;
}

// The key has to be set straight after the open, before any statement touches the file. The caller
// owns the handle and closes it.
sqlite3* openDb(const std::string& path, bool keyed) {
    dbcodec_install();
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    if (keyed)
        sqlite3_key(db, kKey.data(), static_cast<int>(kKey.size()));
    return db;
}

// Needs a database without a table t. The BEGIN puts all 20,000 inserts into one transaction;
// without it each insert would commit on its own, and the commits would swamp the codec's share of
// the time.
void fill(sqlite3* db) {
    sqlite3_exec(db, "CREATE TABLE t(id INTEGER PRIMARY KEY, v TEXT, n INTEGER); BEGIN",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO t(v, n) VALUES(?, ?)", -1, &insert, nullptr);
    for (int i = 0; i < kRows; ++i) {
        const std::string text = "row-" + std::to_string(i) + "-payload-of-some-length";
        // SQLITE_TRANSIENT makes SQLite copy the text, because the string dies at the end of each
        // pass.
        sqlite3_bind_text(insert, 1, text.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 2, i);
        sqlite3_step(insert);
        // A stepped statement must be reset before new values can be bound to it.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

void removeDb(const std::string& path) {
    for (const char* suffix : {"", "-journal", "-wal"})
        std::remove((path + suffix).c_str());
}

// Each pass starts from a deleted file, since fill creates the table. Only fill is timed, and its
// COMMIT is part of that; deleting, opening, keying and closing are not.
void BM_BulkInsert(benchmark::State& state) {
    const bool keyed = state.range(0) != 0;
    const std::string path = benchFolder() + "/insert.db";
    for (auto _ : state) {
        state.PauseTiming();
        removeDb(path);
        sqlite3* db = openDb(path, keyed);
        state.ResumeTiming();
        fill(db);
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
    removeDb(path);
}
BENCHMARK(BM_BulkInsert)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FullScan(benchmark::State& state) {
    const bool keyed = state.range(0) != 0;
    const std::string path = benchFolder() + (keyed ? "/scan-keyed.db" : "/scan-plain.db");
    removeDb(path);
    sqlite3* db = openDb(path, keyed);
    fill(db);
    // A positive cache_size counts pages, so at most about four stay cached. It is set after fill
    // so that the insert runs with the default cache.
    sqlite3_exec(db, "PRAGMA cache_size=4", nullptr, nullptr, nullptr);
    sqlite3_stmt* scan = nullptr;
    // The sums yield a single row, so one step walks the whole table.
    sqlite3_prepare_v2(db, "SELECT sum(length(v)) + sum(n) FROM t", -1, &scan, nullptr);
    for (auto _ : state) {
        sqlite3_step(scan);
        benchmark::DoNotOptimize(sqlite3_column_int64(scan, 0));
        sqlite3_reset(scan);
    }
    sqlite3_finalize(scan);
    sqlite3_close(db);
    removeDb(path);
}
BENCHMARK(BM_FullScan)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Prints the runs, then the keyed/unkeyed ratio of each benchmark.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Stores the time under names such as "BM_FullScan/1", where the suffix is the Arg value: 0
    // unkeyed, 1 keyed.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const char* name : {"BM_BulkInsert", "BM_FullScan"}) {
            // A benchmark that did not run has no entry and reads as 0, so the check below
            // prevents a division by zero. With 40 ms plain and 50 ms keyed the line shows 1.25.
            const double plain = times_[std::string(name) + "/0"];
            const double keyed = times_[std::string(name) + "/1"];
            if (plain > 0)
                std::printf("%s keyed/unkeyed: %.2f\n", name, keyed / plain);
        }
    }

private:
    std::map<std::string, double> times_;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    ::rmdir(benchFolder().c_str());
    return 0;
}
