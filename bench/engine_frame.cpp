// One frame of the engine's loop over a scene of N nodes with N/2 running
// actions and N/10 timers. Runs N = 2000, 4000 and 8000: "per_node" is the
// cost per node of one frame, and the complexity fit shows how the frame
// grows with the scene (linear: doubling the scene doubles the cost).
#include "engine/ActionTransform.h"
#include "engine/Director.h"
#include "engine/Repeat.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"

#include <benchmark/benchmark.h>

namespace {

using namespace engine;

Scene* buildScene(int nodes) {
    Scene* scene = Scene::create();
    Node* group = nullptr;
    for (int i = 0; i < nodes; ++i) {
        if (i % 50 == 0) {
            group = Node::create();
            scene->addChild(group, i % 7);
        }
        Node* n = Node::create();
        n->setContentSize(Size(10, 10));
        n->setPosition(Vec2(static_cast<float>(i % 960), static_cast<float>(i % 640)));
        group->addChild(n, i % 3, i);
        if (i % 2 == 0) {
            auto* go = MoveBy::create(0.5f, Vec2(10, 0));
            n->runAction(RepeatForever::create(Sequence::create(go, go->reverse(), nullptr)));
        }
        if (i % 10 == 0) n->schedule([n](float) { n->setRotation(n->getRotation() + 1.0f); }, 0.05f, "spin");
    }
    return scene;
}

void BM_EngineFrame(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    Director* d = Director::getInstance();
    d->reset();
    d->runWithScene(buildScene(nodes));
    d->mainLoop(0.0f);
    for (auto _ : state) d->mainLoop(1.0f / 60.0f);
    state.SetComplexityN(nodes);
    state.counters["per_node"] =
        benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
    d->reset();
}

BENCHMARK(BM_EngineFrame)->Arg(2000)->Arg(4000)->Arg(8000)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
