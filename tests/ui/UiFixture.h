#pragma once
// A running scene stepped frame by frame over the built assets, with the
// game's globals and the engine reset around every test, and helpers that
// put sprite sheets into the frame cache and touch the window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "data/GameGlobal.h"
#include "engine/Rect.h"
#include "engine/Scene.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "TestSupport.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "tool/Tool.h"
#include "engine/TouchInput.h"
#include "engine/UserDefault.h"

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetState();
        engine::FileUtils::getInstance()->setSearchPaths({testsupport::assetsDir()});
        engine::FileUtils::getInstance()->setWritablePath(dir_.path() + "/");
        engine::UserDefault::getInstance()->reload();
        Tool::seedRandom(7);
        scene_ = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene_);
        step(0.0f);
    }
    void TearDown() override { resetState(); }

    static void resetState() { testsupport::resetGlobals(); }

    static void step(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) engine::Director::getInstance()->mainLoop(dt);
    }

    // Frames of one size on the picture of a sheet under DUV_QOV_RPG/PNG/.
    static void addSheet(const std::string& sheet, const std::vector<std::string>& frames, float w, float h) {
        engine::Texture2D* texture = engine::TextureCache::getInstance()->addImageWithSize(
            "DUV_QOV_RPG/PNG/" + sheet + ".png", engine::Size(1024, 1024));
        for (const std::string& name : frames) addFrame(texture, name, w, h);
    }
    static void addFrame(engine::Texture2D* texture, const std::string& name, float w, float h) {
        engine::SpriteFrame* frame = engine::SpriteFrame::createWithTexture(texture, engine::Rect(0, 0, w, h));
        engine::SpriteFrameCache::getInstance()->addSpriteFrame(frame, name);
    }
    // A frame on a texture of its own.
    static void addLooseFrame(const std::string& name, float w, float h) {
        engine::Texture2D* texture = engine::Texture2D::create();
        texture->initWithSize(engine::Size(w, h));
        addFrame(texture, name, w, h);
    }

    // Touches in design coordinates (origin bottom-left).
    static engine::Vec2 window(engine::Vec2 p) { return engine::TouchInput::windowPoint(p); }
    static bool press(engine::Vec2 p, int id = 0) {
        const engine::Vec2 w = window(p);
        return engine::TouchInput::began(id, w.x, w.y);
    }
    static void moveTo(engine::Vec2 p, int id = 0) {
        const engine::Vec2 w = window(p);
        engine::TouchInput::moved(id, w.x, w.y);
    }
    static void release(engine::Vec2 p, int id = 0) {
        const engine::Vec2 w = window(p);
        engine::TouchInput::ended(id, w.x, w.y);
    }
    // The system takes the touch back (an incoming call, a gesture).
    static void cancel(engine::Vec2 p, int id = 0) {
        const engine::Vec2 w = window(p);
        engine::TouchInput::cancelled(id, w.x, w.y);
    }
    static void tap(engine::Vec2 p, int id = 0) {
        press(p, id);
        release(p, id);
    }

    testsupport::TempDir dir_;
    engine::Scene* scene_ = nullptr;
};
