#pragma once
// A running scene stepped frame by frame, with the game's tool state reset
// around every test.
#include <gtest/gtest.h>

#include <string>

#include "engine/AudioEngine.h"
#include "tool/ColorTintMap.h"
#include "engine/Director.h"
#include "data/GameGlobal.h"
#include "engine/Rect.h"
#include "engine/Scene.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"

#include "TestSupport.h"

class ToolEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetState();
        scene_ = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene_);
        step(0.0f);
    }
    void TearDown() override { resetState(); }

    static void resetState() { testsupport::resetGlobals(); }

    static void step(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) engine::Director::getInstance()->mainLoop(dt);
    }

    // A frame of the given size in the sprite-frame cache.
    static void addFrame(const std::string& name, float w, float h) {
        engine::Texture2D* texture = engine::Texture2D::create();
        texture->initWithSize(engine::Size(w, h));
        engine::SpriteFrame* frame = engine::SpriteFrame::createWithTexture(texture, engine::Rect(0, 0, w, h));
        engine::SpriteFrameCache::getInstance()->addSpriteFrame(frame, name);
    }

    engine::Scene* scene_ = nullptr;
};
