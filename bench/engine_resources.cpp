// Loading a 500-frame sprite sheet and a 50-movement skeletal animation,
// and one frame of N playing skeletal animations (N and 2N show the growth).
#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/ArmatureDataManager.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "log/PlatformLog.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace engine;

namespace {

// A folder of generated inputs, removed at exit.
struct Inputs {
    std::string dir;
    Inputs() {
        char tmpl[] = "/tmp/zamo-bench-XXXXXX";
        dir = mkdtemp(tmpl) ? tmpl : "/tmp";
        std::string sheet = "<plist><dict><key>textureWidth</key><integer>2048</integer>"
                            "<key>textureHeight</key><integer>2048</integer><key>frames</key><dict>";
        // Frames sit 40 to a row at a 50 px pitch, each 48 px square. Frame 499 lands at x = 19 *
        // 50 = 950 and y = 12 * 50 = 600, and the rightmost column ends at 1998, inside the 2048
        // px texture.
        for (int i = 0; i < 500; ++i) {
            sheet += "<key>f_" + std::to_string(i) + ".png</key><dict><key>x</key><integer>" +
                     std::to_string(i % 40 * 50) + "</integer><key>y</key><integer>" + std::to_string(i / 40 * 50) +
                     "</integer><key>w</key><integer>48</integer><key>h</key><integer>48</integer>"
                     "<key>offsetX</key><real>0.5</real><key>rotated</key><false/></dict>";
        }
        sheet += "</dict></dict></plist>";
        FileUtils::getInstance()->writeStringToFile(sheet, dir + "/big.plist");

        std::string arm = "<skeleton width=\"100\" height=\"150\" originX=\"50\" originY=\"0\">";
        // b0 is the root and the other eleven bones hang directly from it. They show f_0 to f_11,
        // which the generated sheet defines, so the sheet has to be loaded before these armatures
        // are drawn.
        for (int b = 0; b < 12; ++b) {
            arm += "<bone name=\"b" + std::to_string(b) + "\"" + (b ? " parent=\"b0\"" : "") +
                   "><display frame=\"f_" + std::to_string(b) + ".png\"/></bone>";
        }
        // Durations run from 0.5 to 0.99 s. Odd movements carry loop 1 and even ones loop 0, so m0
        // is a 0.5 s movement that does not loop.
        for (int m = 0; m < 50; ++m) {
            arm += "<movement name=\"m" + std::to_string(m) + "\" duration=\"" + std::to_string(0.5 + m * 0.01) +
                   "\" loop=\"" + std::to_string(m % 2) + "\"/>";
        }
        arm += "</skeleton>";
        // The benchmarks look the armature up as "F_Bench", the file's name without its extension,
        // so the two must change together.
        FileUtils::getInstance()->writeStringToFile(arm, dir + "/F_Bench.xml");
        platform::PlatformLog::setMinLevel(platform::LogLevel::Warn);
    }
    ~Inputs() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// Built on the first call, by whichever benchmark runs first, and then shared by the others.
Inputs& inputs() {
    static Inputs in;
    return in;
}

// The sheet is removed in every pass so that the next add starts without it; the measured time
// therefore covers load, lookup and removal. f_499 is the last frame written to the sheet.
void BM_LoadSheet500Frames(benchmark::State& state) {
    std::string sheet = inputs().dir + "/big.plist";
    auto* cache = SpriteFrameCache::getInstance();
    for (auto _ : state) {
        cache->addSpriteFramesWithFile(sheet);
        benchmark::DoNotOptimize(cache->getSpriteFrameByName("f_499.png"));
        cache->removeSpriteFramesFromFile(sheet);
    }
}
BENCHMARK(BM_LoadSheet500Frames);

// Same add, look up and remove cycle as for the sheet, so the removal is timed here too.
void BM_LoadArmature50Movements(benchmark::State& state) {
    std::string file = inputs().dir + "/F_Bench.xml";
    auto* manager = ArmatureDataManager::getInstance();
    for (auto _ : state) {
        manager->addArmatureFileInfo(file);
        benchmark::DoNotOptimize(manager->getArmatureData("F_Bench"));
        manager->removeArmatureFileInfo(file);
    }
}
BENCHMARK(BM_LoadArmature50Movements);

void BM_FrameWithPlayingArmatures(benchmark::State& state) {
    Director* director = Director::getInstance();
    director->reset();
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(inputs().dir + "/big.plist");
    ArmatureDataManager::getInstance()->addArmatureFileInfo(inputs().dir + "/F_Bench.xml");
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    director->mainLoop(0.0f);
    const int n = static_cast<int>(state.range(0));
    int restarts = 0;
    for (int i = 0; i < n; ++i) {
        Armature* a = Armature::create("F_Bench");
        // The callback refers to the local counter, so it must not fire once this function has
        // returned.
        a->getAnimation()->setMovementEventCallFunc(
            [&restarts](Armature* arm, MovementEventType t, const std::string&) {
                if (t == MovementEventType::COMPLETE) {
                    ++restarts;
                    // Playing m0 again keeps a finished armature busy, so the load does not fade
                    // over a long run. As m0 does not loop either, it comes back here after about
                    // 30 frames of 1/60 s.
                    arm->getAnimation()->play("m0");
                }
            });
        // Start indices are spread evenly: with 300 armatures each of the 50 movements is started
        // by 6, with 600 by 12.
        a->getAnimation()->playWithIndex(i % 50);
        scene->addChild(a);
    }
    for (auto _ : state) director->mainLoop(1.0f / 60.0f);
    state.SetComplexityN(n);
    // This is the total over all timed frames, not a figure per frame, so it grows with the
    // iteration count.
    state.counters["restarts"] = restarts;
    director->reset();
}
BENCHMARK(BM_FrameWithPlayingArmatures)->Arg(300)->Arg(600)->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
