// Adding a leaf at the bottom of a chain of N nodes, off the running tree
// and in it, for N = 1000, 8000 and 64000: the cost of an add does not grow
// with the depth of the tree (the complexity fit should read O(1)).
// Removing a list of N rows that each hold a touch listener (a long log
// closed), for N = 1000, 8000 and 32000: the cost grows with N, not N * N
// (the fit should read O(N)).
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Scene.h"

#include <benchmark/benchmark.h>

namespace {

using namespace engine;

Node* chain(Node* top, int depth) {
    Node* last = top;
    for (int i = 0; i < depth; ++i) {
        Node* n = Node::create();
        last->addChild(n);
        last = n;
    }
    return last;
}

void BM_AddLeafAtDepth(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    const bool running = state.range(1) != 0;
    Director* d = Director::getInstance();
    d->reset();
    Scene* scene = Scene::create();
    d->runWithScene(scene);
    d->mainLoop(0.0f);
    Node* top = Node::create();
    top->retain();
    if (running) scene->addChild(top);
    Node* bottom = chain(top, depth);
    Node* leaf = Node::create();
    leaf->retain();
    for (auto _ : state) {
        bottom->addChild(leaf);
        bottom->removeChild(leaf, true);
    }
    state.SetComplexityN(depth);
    leaf->release();
    top->removeFromParent();
    top->release();
    d->reset();
}

BENCHMARK(BM_AddLeafAtDepth)
    ->ArgsProduct({{1000, 8000, 64000}, {0, 1}})
    ->Complexity()
    ->Unit(benchmark::kNanosecond);

void BM_RemoveRowsWithListeners(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    Director* d = Director::getInstance();
    d->reset();
    Scene* scene = Scene::create();
    d->runWithScene(scene);
    d->mainLoop(0.0f);
    for (auto _ : state) {
        state.PauseTiming();
        Node* list = Node::create();
        scene->addChild(list);
        for (int i = 0; i < rows; ++i) {
            Node* row = Node::create();
            list->addChild(row);
            auto* l = EventListenerTouchOneByOne::create();
            l->onTouchBegan = [](Touch*, Event*) { return false; };
            d->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, row);
        }
        d->mainLoop(0.0f);
        state.ResumeTiming();
        list->removeFromParent();
        d->mainLoop(0.0f);
    }
    state.SetComplexityN(rows);
    d->reset();
}

BENCHMARK(BM_RemoveRowsWithListeners)
    ->Arg(1000)
    ->Arg(8000)
    ->Arg(32000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
