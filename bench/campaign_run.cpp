// The whole campaign played headless by the test player, once: the normal
// and the hard stages (the table goes to standard error): "game_s_per_s"
// is game seconds (frames at 1/60 s) per wall second, "peak_live" the most
// engine objects alive at once. In the same run, the cost of a battle frame
// is sampled with the field full (at least two thirds of the most units ever
// on it at once) and half full (a third to two thirds): "frame_us_full" and
// "frame_us_half".
//
// --before=FILE adds the figures of an earlier run (BenchBefore.h).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/Director.h"
#include "engine/Ref.h"

#include "BenchBefore.h"
#include "CampaignRun.h"
#include "copy/UI_Copy.h"
#include "fight/FightNPC.h"

namespace {

using Clock = std::chrono::steady_clock;

int unitsOnField() {
    UI_Copy* battle = UI_Copy::getInstance();
    if (!battle || battle->gameState != BattleState::kFighting) return 0;
    int n = 0;
    for (const auto* list : {&battle->myNPCList, &battle->enNPCList})
        for (const auto& u : *list) n += u->dealState == 0 && u->isInFight ? 1 : 0;
    return n;
}

struct Samples {
    long peakLive = 0;
    int mostUnits = 0;
    // (units on the field, frames, wall seconds) of each stretch the player ran.
    struct Stretch {
        int units;
        unsigned long frames;
        double seconds;
    };
    std::vector<Stretch> stretches;
    Clock::time_point last = Clock::now();
    unsigned long lastFrame = 0;
    int lastUnits = 0;

    void take() {
        const Clock::time_point now = Clock::now();
        const unsigned long frame = engine::Director::getInstance()->getTotalFrames();
        if (lastUnits > 0 && frame > lastFrame)
            stretches.push_back({lastUnits, frame - lastFrame, std::chrono::duration<double>(now - last).count()});
        peakLive = std::max(peakLive, engine::Ref::liveCount());
        lastUnits = unitsOnField();
        mostUnits = std::max(mostUnits, lastUnits);
        last = Clock::now();
        lastFrame = frame;
    }

    // Microseconds per frame over the stretches with units in [lo, hi).
    double frameMicros(double lo, double hi) const {
        double seconds = 0;
        unsigned long frames = 0;
        for (const Stretch& s : stretches) {
            if (s.units < lo || s.units >= hi) continue;
            seconds += s.seconds;
            frames += s.frames;
        }
        return frames ? seconds * 1e6 / static_cast<double>(frames) : 0.0;
    }
};

void BM_CampaignRun(benchmark::State& state) {
    for (auto _ : state) {
        Samples samples;
        testsupport::CampaignRun::Options options;
        options.player.watch = [&samples] { samples.take(); };
        testsupport::CampaignRun::Result result;
        const Clock::time_point start = Clock::now();
        const ::testing::AssertionResult ok = testsupport::CampaignRun::play(options, result);
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        // A run that stops (a stage not won) still measured what it played.
        if (!ok) std::fprintf(stderr, "the campaign run stopped after %zu stages: %.300s\n", result.rows.size(), ok.message());
        std::fprintf(stderr, "%s", testsupport::formatTable(result.rows).c_str());
        const double most = samples.mostUnits;
        state.counters["stages"] = static_cast<double>(result.rows.size());
        state.counters["game_s"] = static_cast<double>(result.frames) / 60.0;
        state.counters["game_s_per_s"] = static_cast<double>(result.frames) / 60.0 / wall;
        state.counters["peak_live"] = static_cast<double>(samples.peakLive);
        state.counters["most_units"] = most;
        state.counters["frame_us_full"] = samples.frameMicros(most * 2 / 3, most + 1);
        state.counters["frame_us_half"] = samples.frameMicros(most / 3, most * 2 / 3);
    }
}
BENCHMARK(BM_CampaignRun)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    benchbefore::Reporter reporter(
        {{"game_s_per_s", true}, {"frame_us_full", false}, {"frame_us_half", false}, {"real_time", false}});
    return benchbefore::runBenchmarks(argc, argv, reporter);
}
