// A long zig-zag drag over a lottery scratch card: N moves of about 80 px
// each (N = 500, 1000 and 2000). Each move stamps the way from the last
// stamp, and the stamps drawn are capped, so the cost per move stays flat
// however long the drag ("per_move"; the complexity fit shows the growth).
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TouchInput.h"
#include "shop/UI_GuaGuaLe.h"

#include <benchmark/benchmark.h>

namespace {

using namespace engine;

void BM_ScratchCardDrag(benchmark::State& state) {
    const int moves = static_cast<int>(state.range(0));
    Director* d = Director::getInstance();
    size_t stamps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        d->reset();
        FileUtils::getInstance()->setSearchPaths({ZAMO_ASSETS_DIR});
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("DUV_QOV_RPG/PNG/lotteryPlist.plist");
        Scene* scene = Scene::create();
        d->runWithScene(scene);
        UI_GuaGuaLe* card = UI_GuaGuaLe::create();
        card->setPosition(480, 320);
        scene->addChild(card);
        d->mainLoop(0.0f);
        const Vec2 origin = card->coverOrigin();
        const Size size = card->getCover()->getContentSize();
        auto window = [&](float fx, float fy) {
            return TouchInput::windowPoint(origin + Vec2(size.width * fx, size.height * fy));
        };
        state.ResumeTiming();
        const Vec2 start = window(0.1f, 0.5f);
        TouchInput::began(0, start.x, start.y);
        for (int i = 0; i < moves; ++i) {
            const Vec2 at = window(i % 2 ? 0.1f : 0.6f, i % 4 < 2 ? 0.1f : 0.9f);
            TouchInput::moved(0, at.x, at.y);
        }
        TouchInput::ended(0, start.x, start.y);
        stamps = card->getStampCount();
    }
    state.counters["stamps"] = static_cast<double>(stamps);
    state.SetComplexityN(moves);
    state.counters["per_move"] = benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kIsIterationInvariantRate |
                                                                                benchmark::Counter::kInvert);
    d->reset();
}

BENCHMARK(BM_ScratchCardDrag)->Arg(500)->Arg(1000)->Arg(2000)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
