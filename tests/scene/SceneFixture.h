#pragma once
// The game launched in-process from an empty writable folder over the built
// assets, a seeded random generator, a local game server the request layers
// talk to, and the touch driver; every global is reset around each test.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/Director.h"
#include "GameDataEnv.h"
#include "GameServer.h"
#include "engine/HttpClient.h"
#include "engine/NodeDump.h"
#include "PlayDriver.h"
#include "engine/Scene.h"
#include "TestSupport.h"
#include "data/GameGlobal.h"
#include "data/GameSettings.h"
#include "data/Game_App.h"
#include "data/Game_Unpack.h"
#include "net/CurlHttp.h"
#include "scene/Scene_Logo.h"
#include "tool/Tool.h"

namespace scenetest {

constexpr float kFrame = 1.0f / 60.0f;

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::resetGlobals();
        useFolder(dir_.path() + "/");
        Tool::seedRandom(7);
        server_ = std::make_unique<gameserver::GameServer>(GameSettings::getInstance()->getString("signSalt"));
        ASSERT_TRUE(server_->start());
        CurlHttp::setServerBaseURL(server_->baseUrl());
    }

    void TearDown() override {
        testsupport::resetGlobals();
        engine::HttpClient::destroyInstance();
        server_->stop();
    }

    static void useFolder(const std::string& writable) {
        testsupport::GameDataEnv::useFolders(writable, testsupport::assetsDir());
    }

    // The activity starts the game: the start screen runs.
    void launch() {
        app_ = std::make_unique<Game_App>();
        ASSERT_TRUE(app_->launch());
        step();
        ASSERT_NE(Scene_Logo::getInstance(), nullptr);
    }

    // The process ends and a new one starts over the same folder.
    void relaunch() {
        testsupport::resetGlobals();
        engine::HttpClient::destroyInstance();
        app_.reset();
        useFolder(dir_.path() + "/");
        CurlHttp::setServerBaseURL(server_->baseUrl());
        beforeRelaunch();
        launch();
    }

    // What a fixture sets again in the new process before the game starts.
    virtual void beforeRelaunch() {}

    static void step(int frames = 1, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) engine::Director::getInstance()->mainLoop(dt);
    }

    // Frames until done() holds; replies take wall time to arrive.
    static bool pumpUntil(const std::function<bool()>& done, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            step();
            if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    // The start screen's loader runs to its end.
    static bool finishLoader() { return pumpUntil([] { return initCheckData; }, 600); }

    // Frames until the server has answered everything sent.
    static bool pumpIdle() {
        return pumpUntil([] { return engine::HttpClient::getInstance()->pendingCount() == 0; });
    }

    static engine::Scene* running() { return engine::Director::getInstance()->getRunningScene(); }

    template <typename T>
    static std::vector<T*> all() {
        engine::Scene* scene = running();
        return scene ? engine::NodeDump::findAll<T>(scene) : std::vector<T*>();
    }

    template <typename T>
    static T* first() {
        std::vector<T*> found = all<T>();
        return found.empty() ? nullptr : found.front();
    }

    static engine::Node* named(const std::string& name) {
        engine::Scene* scene = running();
        return scene ? engine::NodeDump::findByName(scene, name) : nullptr;
    }

    // The acts the server received, in order, keeping only those listed.
    std::vector<int> actsOf(const std::vector<int>& wanted) const {
        std::vector<int> out;
        for (const gameserver::ServerRequest& r : server_->requests())
            for (int act : wanted)
                if (r.act == act) out.push_back(act);
        return out;
    }

    testsupport::TempDir dir_;
    std::unique_ptr<gameserver::GameServer> server_;
    std::unique_ptr<Game_App> app_;
    testsupport::PlayDriver play_;
};

} // namespace scenetest
