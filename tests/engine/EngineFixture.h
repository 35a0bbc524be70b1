#pragma once
// A clean director for each test, a running scene on demand, and a check
// that every engine object made by the test is gone at the end.
#include "engine/Director.h"
#include "engine/Ref.h"
#include "engine/Scene.h"

#include <gtest/gtest.h>

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::getInstance()->reset();
        baseline_ = engine::Ref::liveCount();
    }

    void TearDown() override {
        engine::Director::getInstance()->reset();
        EXPECT_EQ(engine::Ref::liveCount(), baseline_) << "engine objects leaked";
    }

    engine::Director* director() { return engine::Director::getInstance(); }

    // A scene that is running after this call.
    engine::Scene* runScene() {
        engine::Scene* scene = engine::Scene::create();
        director()->runWithScene(scene);
        director()->mainLoop(0.0f);
        return scene;
    }

    void frame(float dt) { director()->mainLoop(dt); }
    void frames(int n, float dt) {
        for (int i = 0; i < n; ++i) frame(dt);
    }

private:
    long baseline_ = 0;
};
