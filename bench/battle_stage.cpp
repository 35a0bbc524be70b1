// Campaign battles run headless, as the host runs them (1/60 s frames).
//
// BM_StageRun plays the first shipped stage (four waves) with a team of five
// from the start of the fight to its outcome, the set-up untimed:
// "game_s_per_wall_s" is the frames' game time (frames x 1/60 s) over the
// wall time they took. (Stages whose ranged enemies stop out of the heroes'
// reach wait for the player's orders; this one ends without them.)
//
// BM_BattleFrame/N times one frame of a fight with N units on the field, half
// heroes on the left, half enemies on the right, all fighting: the plain
// fixture stage (its waves never fall due), HP too high for anyone to fall,
// rage held at zero so no skill pause changes what a frame does. The time is
// the thread's CPU time per frame (other programs on the machine do not
// count); "wall_us" is the wall time, "per_unit_us" the cost per unit. After
// the runs the program prints the cost of 2N units over the cost of N for
// every N and 2N it ran (linear: 2).
//
// --before=FILE adds the figures of an earlier run (BenchBefore.h), also to
// the table of ratios.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "BenchBefore.h"
#include "StageSession.h"
#include "TestSupport.h"

#include "copy/UI_Copy.h"
#include "copy/UI_Copy_DownLayer.h"
#include "fight/FightGeometry.h"
#include "fight/FightNPC.h"
#include "fight/FightSite.h"

namespace {

using testsupport::StageSession;
using Clock = std::chrono::steady_clock;

constexpr int kShippedStage = 1;
// Ten game seconds of fighting per measured unit count.
constexpr int kMeasuredFrames = 600;
constexpr int kWarmUpFrames = 120;
// Melee heroes first: they take the front column.
constexpr int kHeroTypes[] = {3, 6, 13, 4, 5, 19, 12, 16, 22, 7};
constexpr int kEnemyTypes[] = {573, 577, 584, 620, 597, 603};

// A failed set-up step or a missing animation ends the benchmark with the
// first of them.
struct Problems {
    std::string first;
    StageSession::Report report() {
        return [this](const std::string& p) {
            if (first.empty()) first = p;
        };
    }
};

engine::Vec2 standPoint(UI_Copy* screen, int site) { return screen->getFightSite(site)->standPoint; }

// The team on the screen: heroes of the types in turn, the front column of
// every lane first (an enemy alone in an empty lane would wait there for
// the player's order); more than nine stand near a site without one.
void fieldHeroes(StageSession& s, int count, int level) {
    static constexpr int kSiteOrder[FightGeometry::kSites] = {2, 5, 8, 1, 4, 7, 0, 3, 6};
    UI_Copy* screen = s.battle();
    for (int i = 0; i < count; ++i) {
        const int type = kHeroTypes[i % std::size(kHeroTypes)];
        const int site = kSiteOrder[i % FightGeometry::kSites];
        const engine::Vec2 at = standPoint(screen, site) + engine::Vec2(-20.0f * (i / FightGeometry::kSites), 0);
        s.field(StageSession::record(type, false, false, level), 1, at, i < FightGeometry::kSites ? site : -1);
    }
    screen->downLayer->initPlayer();
}

// Enters the stage and starts the fight; empty when it is running.
std::string enter(StageSession& s, int stage, Problems& problems) {
    if (!problems.first.empty()) return problems.first;
    std::string why = s.enterStage(stage, true);
    if (!why.empty()) return why;
    StageSession::skipTutorial();
    return problems.first;
}

void BM_StageRun(benchmark::State& state) {
    double gameSeconds = 0, wallSeconds = 0;
    long seed = 1;
    for (auto _ : state) {
        testsupport::TempDir dir;
        Problems problems;
        StageSession::Options options;
        options.seed = seed++;
        options.errorsOnly = true;
        StageSession s(dir.path(), options, problems.report());
        std::string why = enter(s, kShippedStage, problems);
        if (why.empty()) fieldHeroes(s, 5, 10);
        if (why.empty() && !s.startFight()) why = "the fight did not begin";
        if (!why.empty()) {
            state.SkipWithError(why.c_str());
            break;
        }
        UI_Copy* screen = s.battle();
        const int before = s.framesRun();
        const Clock::time_point t0 = Clock::now();
        const bool ended = s.waitFor([screen] { return screen->gameState == BattleState::kOver; }, 60 * 600);
        const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
        if (!ended) {
            state.SkipWithError("the stage did not end within ten game minutes");
            break;
        }
        if (!problems.first.empty()) {
            state.SkipWithError(problems.first.c_str());
            break;
        }
        state.SetIterationTime(wall);
        gameSeconds += (s.framesRun() - before) * StageSession::kFrame;
        wallSeconds += wall;
        state.counters["won"] = screen->isWin ? 1 : 0;
        s.tearDown();
    }
    state.counters["game_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
    state.counters["game_s_per_wall_s"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0.0;
}
BENCHMARK(BM_StageRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Seconds of CPU time this thread has used: the frame cost, unaffected by
// other programs sharing the machine.
double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Microseconds of one frame by unit count (the least of the repetitions), for
// the ratios printed at the end.
std::map<int, double> frameCost;

// Nobody falls and nobody casts: the field keeps its N units fighting.
void holdTheField(UI_Copy* screen) {
    for (auto* list : {&screen->myNPCList, &screen->enNPCList}) {
        for (auto& u : *list) {
            u->npcInfo.hp = u->npcInfo.hp_max = 100000000;
            u->nq = 0;
        }
    }
}

void fieldEnemies(StageSession& s, int count) {
    UI_Copy* screen = s.battle();
    const engine::Rect field = screen->getFightRect();
    for (int i = 0; i < count; ++i) {
        const int type = kEnemyTypes[i % std::size(kEnemyTypes)];
        const int lane = i % FightGeometry::kLanes;
        const engine::Vec2 at(field.getMaxX() - 40.0f - 30.0f * (i / 3), standPoint(screen, lane * 3).y);
        if (FightNPC* f = s.field(StageSession::record(type), 0, at)) f->isInFight = true;
    }
}

void BM_BattleFrame(benchmark::State& state) {
    const int units = static_cast<int>(state.range(0));
    testsupport::TempDir dir;
    Problems problems;
    StageSession::Options options = StageSession::plainStage();
    options.errorsOnly = true;
    StageSession s(dir.path(), options, problems.report());
    std::string why = enter(s, StageSession::kPlainStage, problems);
    if (why.empty()) {
        fieldHeroes(s, units / 2, 10);
        fieldEnemies(s, units - units / 2);
        holdTheField(s.battle());
        if (!s.startFight()) why = "the fight did not begin";
    }
    UI_Copy* screen = s.battle();
    for (int i = 0; why.empty() && i < kWarmUpFrames; ++i) {
        holdTheField(screen);
        s.frames(1);
    }
    if (why.empty() && screen->gameState != BattleState::kFighting) why = "the fight ended in the warm-up";
    if (!why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    double total = 0, wall = 0;
    for (auto _ : state) {
        holdTheField(screen);
        const Clock::time_point w0 = Clock::now();
        const double t0 = threadSeconds();
        s.frames(1);
        const double seconds = threadSeconds() - t0;
        wall += std::chrono::duration<double>(Clock::now() - w0).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    if (screen->gameState != BattleState::kFighting) why = "the fight ended while it was measured";
    if (why.empty()) why = problems.first;
    if (!why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    const double us = total * 1e6 / static_cast<double>(state.iterations());
    // With --benchmark_repetitions the least disturbed run counts.
    auto known = frameCost.find(units);
    if (known == frameCost.end() || us < known->second) frameCost[units] = us;
    state.counters["units"] = units;
    state.counters["per_unit_us"] = us / units;
    state.counters["wall_us"] = wall * 1e6 / static_cast<double>(state.iterations());
    state.SetComplexityN(units);
    s.tearDown();
}
BENCHMARK(BM_BattleFrame)
    ->Arg(8)
    ->Arg(16)
    ->Arg(32)
    ->Arg(64)
    ->Arg(128)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kMeasuredFrames)
    ->Complexity(benchmark::oN);

std::string frameBenchmark(int units) {
    return "BM_BattleFrame/" + std::to_string(units) + "/iterations:" + std::to_string(kMeasuredFrames) +
           "/manual_time";
}

void printRatios(const benchbefore::Reporter& reporter) {
    if (frameCost.empty()) return;
    std::printf("\nOne battle frame, N against 2N units:\n");
    for (const auto& [n, us] : frameCost) {
        auto twice = frameCost.find(2 * n);
        if (twice == frameCost.end()) continue;
        std::printf("  N %3d: %9.1f us   2N %3d: %9.1f us   ratio %.2f", n, us, 2 * n, twice->second,
                    twice->second / us);
        double before = 0, beforeTwice = 0;
        if (reporter.before(frameBenchmark(n), "real_time", before) &&
            reporter.before(frameBenchmark(2 * n), "real_time", beforeTwice) && before > 0)
            std::printf("   before: %9.1f us %9.1f us ratio %.2f", before, beforeTwice, beforeTwice / before);
        std::printf("\n");
    }
}

} // namespace

int main(int argc, char** argv) {
    platform::PlatformLog::setMinLevel(platform::LogLevel::Error);
    benchbefore::Reporter reporter({{"real_time", false}, {"game_s_per_wall_s", true}});
    const int rc = benchbefore::runBenchmarks(argc, argv, reporter);
    if (rc == 0) printRatios(reporter);
    return rc;
}
