#pragma once
// A running scene, the packaged databases open in a fresh writable folder,
// the game's records at their start values, the wall clock under the test's
// control and a local game server that the request layers talk to.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "sdk/AnalyticsRecorder.h"
#include "sdk/AnalyticsService.h"
#include "net/BridgeSeams.h"
#include "net/CurlHttp.h"
#include "data/DBTool.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "data/GameGlobal.h"
#include "GameServer.h"
#include "data/GameSettings.h"
#include "data/Game_Unpack.h"
#include "engine/HttpClient.h"
#include "engine/JsonDocument.h"
#include "net/NetListenerRegistry.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "GameDataEnv.h"
#include "TestSupport.h"
#include "tool/Tool.h"
#include "tool/UI_MsgBox.h"
#include "net/UI_Net_Main_Thread.h"
#include "engine/UserDefault.h"

namespace nettest {

constexpr float kFrame = 1.0f / 60.0f;

// Every global at its start value, with the run-time values a request test
// starts from.
inline void resetRecords() {
    testsupport::resetGlobals();
    userSetting.festival_goal = 3000;
    gameSDKLogin = false;
}

class NetFixture : public ::testing::Test {
protected:
    void SetUp() override {
        resetRecords();
        engine::FileUtils::getInstance()->setSearchPaths({testsupport::assetsDir()});
        engine::FileUtils::getInstance()->setWritablePath(dir_.path());
        engine::UserDefault::getInstance()->reload();
        Tool::seedRandom(7);
        setNow(1700000000000LL);
        sdk::AnalyticsService::setCurrent(&sdk::AnalyticsRecorder::standIn());
        Game_Unpack::initSystemData();
        if (withDatabases()) openDatabases();
        Game_Unpack::unpackPayInfo();

        salt_ = GameSettings::getInstance()->getString("signSalt");
        ASSERT_FALSE(salt_.empty());
        server_ = std::make_unique<gameserver::GameServer>(salt_);
        ASSERT_TRUE(server_->start());
        CurlHttp::setServerBaseURL(server_->baseUrl());

        scene_ = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene_);
        step();
    }

    void TearDown() override {
        // The client goes with the director's reset, before its server stops.
        testsupport::resetGlobals();
        if (server_) server_->stop();
    }

    virtual bool withDatabases() const { return true; }

    void openDatabases() {
        ASSERT_TRUE(testsupport::GameDataEnv::openPackageDatabases(dir_.path()));
        Game_Unpack::unpackUser();
        Game_Unpack::unpackUserSetting();
        Game_Unpack::unpackPVPSetting();
        Game_Unpack::unpackUserWuJin();
    }

    // The unit and item tables of the content.
    void loadHeroTables() {
        Game_Unpack::unpackNPCGoodsInfo();
        Game_Unpack::unpackNPCInfo();
        Game_Unpack::unpackFightAtks();
        Game_Unpack::unpackFightBSs();
        Game_Unpack::unpackFightRaid();
        Game_Unpack::unpackFightTX();
        Game_Unpack::unpackFightSE();
        Game_Unpack::unpackNPCLvlUpConfig();  // the highest level an opponent's hero may have
    }

    // The sheet of the notice plates.
    void loadPlateSheet() {
        std::string name = "netPlist";
        Tool::initPlistCache(name, 1);
    }

    static void step(float dt = kFrame, int frames = 1) {
        for (int i = 0; i < frames; ++i) engine::Director::getInstance()->mainLoop(dt);
    }

    // Runs frames until done() holds (replies take wall time to arrive).
    static bool pumpUntil(const std::function<bool()>& done, int maxFrames = 2000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            step();
            if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }

    // Runs frames until every request sent has been answered.
    static bool pumpIdle(int maxFrames = 2000) {
        return pumpUntil([] { return engine::HttpClient::getInstance()->pendingCount() == 0; }, maxFrames);
    }

    // Waits (in wall time) until the server has seen n requests.
    bool waitForRequests(size_t n, int maxMs = 5000) {
        for (int i = 0; i < maxMs / 2; ++i) {
            if (server_->requestCount() >= n) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return server_->requestCount() >= n;
    }

    CurlHttp* addLayer(engine::Node* parent = nullptr) {
        CurlHttp* layer = CurlHttp::createCurlHttp();
        (parent ? parent : scene_)->addChild(layer, CurlHttp::kLayerZ);
        return layer;
    }

    // Parses a reply text the way a completed transfer does.
    static void parse(CurlHttp* layer, int act, const std::string& json) {
        engine::JsonDocument doc;
        const bool ok = doc.parse(json);
        layer->parseJson(act, ok ? &doc.root() : nullptr);
    }

    void setNow(int64_t ms) {
        now_ = ms;
        Tool::setClockForTest([this] { return now_; });
    }
    // The device's clock at noon of that day (yyyymmdd, local time).
    void setToday(int yyyymmdd) {
        std::tm t{};
        t.tm_year = yyyymmdd / 10000 - 1900;
        t.tm_mon = yyyymmdd / 100 % 100 - 1;
        t.tm_mday = yyyymmdd % 100;
        t.tm_hour = 12;
        t.tm_isdst = -1;
        setNow(static_cast<int64_t>(std::mktime(&t)) * 1000);
    }
    // The device's day `days` from today (yyyymmdd, local time).
    int dayFromToday(int days) const {
        const std::time_t at = static_cast<std::time_t>(now_ / 1000) + static_cast<std::time_t>(days) * 86400;
        std::tm t{};
        localtime_r(&at, &t);
        return (t.tm_year + 1900) * 10000 + (t.tm_mon + 1) * 100 + t.tm_mday;
    }

    // The message boxes that are children of node.
    static std::vector<UI_MsgBox*> boxesOf(engine::Node* node) {
        std::vector<UI_MsgBox*> out;
        for (engine::Node* child : node->getChildren()) {
            if (auto* box = dynamic_cast<UI_MsgBox*>(child)) out.push_back(box);
        }
        return out;
    }

    std::vector<Game_Result_Data> rows(const std::string& sql) {
        std::vector<Game_Result_Data> out;
        userDB->getDataInfo(sql, out);
        return out;
    }

    int firstInt(const std::string& sql) {
        std::vector<Game_Result_Data> out = rows(sql);
        return out.empty() ? -9999 : std::atoi(out.front().value(0).c_str());
    }

    std::vector<std::string> analytics() const { return sdk::AnalyticsRecorder::standIn().texts(); }

    testsupport::TempDir dir_;
    std::unique_ptr<gameserver::GameServer> server_;
    std::string salt_;
    engine::Scene* scene_ = nullptr;
    int64_t now_ = 0;
};

} // namespace nettest
