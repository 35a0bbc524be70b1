#pragma once
// The chapter map on its own: the game data with the test's progress, the
// hub's resources the map draws from, and a host double in place of the
// world hub that records what the map asks of it in order ("blocker up",
// "menuTS 1 4", "enterStage 2", ...). 1136 x 640, seeded, 1/60 s frames.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteBatchNode.h"

#include "BattleHarness.h"
#include "GameDataEnv.h"
#include "PlayDriver.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "scene/MapHost.h"
#include "scene/UI_Map.h"
#include "tool/Tool.h"

namespace scenetest {

class MapHostDouble : public MapHost {
public:
    void updateNoTouchLayer(bool on) override {
        if (on != blocker) calls.push_back(on ? "blocker up" : "blocker down");
        blocker = on;
    }
    bool isNoTouchLayerOn() const override { return blocker; }
    void addWorldMenuTS(int group, int feature) override {
        calls.push_back("menuTS " + std::to_string(group) + " " + std::to_string(feature));
    }
    void addWorldNextGNTS(int feature) override { calls.push_back("nextGN " + std::to_string(feature)); }
    void checkFDMenuPos(bool create) override { calls.push_back(std::string("checkFDMenuPos ") + (create ? "1" : "0")); }
    void menuPaySLB(engine::Ref*) override { calls.push_back("menuPaySLB"); }
    void menuPayBLB(engine::Ref*) override { calls.push_back("menuPayBLB"); }
    void showTLZNoFull() override { calls.push_back("showTLZNoFull"); }
    void tsTZCkNedLvlUp(int level) override { calls.push_back("tsTZCkNedLvlUp " + std::to_string(level)); }
    void updateTCMenuRedTS() override { calls.push_back("updateTCMenuRedTS"); }
    int getMaxProLvl() const override { return maxProLvl; }
    void setMaxProLvl(int chapters) override {
        maxProLvl = chapters;
        calls.push_back("setMaxProLvl " + std::to_string(chapters));
    }
    void setPVPUnlocked(bool unlocked) override { calls.push_back(std::string("pvp ") + (unlocked ? "1" : "0")); }
    void setWJUnlocked(bool unlocked) override { calls.push_back(std::string("endless ") + (unlocked ? "1" : "0")); }
    void addSysResCacheMark(std::string name) override {
        Tool::initXMLCache(name, -1);
        marks.push_back(name);
    }
    void addSysPlistResCacheMark(std::string name) override {
        Tool::initPlistCache(name, -1);
        marks.push_back(name);
    }
    void addSysPicResCacheMark(std::string name) override { marks.push_back(name); }
    void checkHelp() override { calls.push_back("checkHelp"); }
    UI_Help* getHelpLayer() const override { return nullptr; }
    std::vector<FIGHT_NPC_INFO>& getNPCList() override { return heroes; }
    void enterStage(CK_INFO* stage) override { calls.push_back("enterStage " + std::to_string(stage ? stage->id : 0)); }

    // The calls recorded since the last take, then forgotten.
    std::vector<std::string> take() { return std::exchange(calls, {}); }

    bool blocker = false;
    int maxProLvl = 1;
    std::vector<FIGHT_NPC_INFO> heroes;
    std::vector<std::string> calls;
    std::vector<std::string> marks;
};

class MapTest : public ::testing::Test {
protected:
    using Stage = std::pair<int, int>;  // stage id, state in the mode built

    void TearDown() override {
        if (harness) {
            EXPECT_TRUE(harness->tearDown());
        }
    }

    // Stage rows (the state goes to the normal or the hard field, the other
    // one is 0 or -1), chapter rows 1..chapters (the last active), extra
    // game rows; then the map in a running scene.
    void start(const std::vector<Stage>& stages, int chapters, bool hard = false, int ckId = 0,
               const std::vector<std::string>& gameSql = {}, long seed = 7) {
        testsupport::BattleHarness::Options o;
        o.world = false;
        o.seed = seed;
        o.gameSql = gameSql;
        o.userSql = progressSql(stages, chapters, hard);
        harness.reset(new testsupport::BattleHarness(o));
        if (!searchFirst.empty())
            engine::FileUtils::getInstance()->setSearchPaths({searchFirst, testsupport::assetsDir()});
        loadMapResources();
        host.heroes = Game_Unpack::unpackFightNPCInfoList(1, 0);
        host.maxProLvl = Game_Unpack::getUserFightMaxProLvl();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        map = nullptr;
        build(hard, ckId);
    }

    // A new map in place of the one before (the hub is rebuilt).
    void build(bool hard = false, int ckId = 0) {
        if (map) map->removeFromParent();
        map = UI_Map::createMap(&host, hard, ckId);
        ASSERT_NE(map, nullptr);
        scene->addChild(map, 1);
        frames(1);
        host.take();
    }

    static std::vector<std::string> progressSql(const std::vector<Stage>& stages, int chapters, bool hard) {
        std::vector<std::string> sql = {"delete from user_ck", "delete from user_map"};
        for (const Stage& s : stages) {
            const std::string normal = hard ? "2" : std::to_string(s.second);
            const std::string kstate = hard ? std::to_string(s.second) : "-1";
            sql.push_back("insert into user_ck(id,star,state,kstar,kstate) values(" + std::to_string(s.first) + ",0," +
                          normal + ",0," + kstate + ")");
        }
        for (int c = 1; c <= chapters; ++c)
            sql.push_back("insert into user_map(id,state) values(" + std::to_string(c) + "," +
                          (c == chapters ? "1" : "2") + ")");
        return sql;
    }

    // Stages 1..n cleared, then the given state for stage n + 1.
    static std::vector<Stage> clearedThen(int n, int next) {
        std::vector<Stage> out;
        for (int i = 1; i <= n; ++i) out.emplace_back(i, 2);
        out.emplace_back(n + 1, next);
        return out;
    }

    // What the world hub loads before it builds its map.
    static void loadMapResources() {
        std::string sheet = "wgnPlist";
        Tool::setArrayLanguage(&sheet, 1);
        Tool::initPlistCache(sheet, -1);
        for (std::string name : {"JuDian", "C_Lock_Cloud", "TS_YiDong", "JD_Boss", "FanKui", "W_ZhiShi"})
            Tool::initXMLCache(name, -1);
        std::string frames = "m_ck_na";
        Tool::initAnXMLCache(frames);
    }

    void frames(int n) { harness->frames(n); }
    // The hub's loop: one scan of the map, then 0.1 s.
    void pass() {
        map->updatePassCk(0.1f);
        frames(6);
    }
    // Scans every 0.1 s while the blocker is down, until done() holds.
    ::testing::AssertionResult passUntil(const std::function<bool()>& done, int maxPasses = 100) {
        for (int i = 0; i < maxPasses; ++i) {
            if (done()) return ::testing::AssertionSuccess();
            if (!host.blocker) map->updatePassCk(0.1f);
            frames(6);
        }
        return done() ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "not reached in time";
    }

    static int stateOf(int id, bool hard = false) {
        const USER_CK_INFO* r = Game_Unpack::getUserCKInfo(id);
        return r ? (hard ? r->kstate : r->state) : -1;
    }
    static long long stored(const std::string& sql) {
        std::vector<Game_Result_Data> rows = testsupport::GameDataEnv::rows(userDB, sql);
        return rows.empty() ? -1 : Tool::a2ll(rows[0].value(0).c_str());
    }

    engine::Sprite* icon(int id) const {
        return dynamic_cast<engine::Sprite*>(map->ckBatchNode->getChildByTag(id + UI_Map::kStageTagBase));
    }
    engine::Armature* boss(int id) const {
        return dynamic_cast<engine::Armature*>(map->getMapLayer()->getChildByTag(id + UI_Map::kStageTagBase));
    }
    static std::string frameOf(engine::Sprite* sprite) {
        return sprite && sprite->getSpriteFrame() ? sprite->getSpriteFrame()->getName() : std::string("(none)");
    }
    static std::string movementOf(engine::Armature* a) {
        return a ? a->getAnimation()->getCurrentMovementID() : std::string("(none)");
    }
    // Design point of a stage on the screen.
    engine::Vec2 onScreen(int id) const {
        return map->getMapLayer()->convertToWorldSpace(map->getCKPoint(Game_Unpack::getCKInfo(id)));
    }
    static bool played(const std::string& effect) {
        for (const auto& r : engine::AudioEngine::getInstance()->records())
            if (r.path.find("/" + effect + ".") != std::string::npos) return true;
        return false;
    }

    // A folder searched before the assets (pictures of the test's own).
    std::string searchFirst;
    MapHostDouble host;
    std::unique_ptr<testsupport::BattleHarness> harness;
    engine::Scene* scene = nullptr;  // running
    UI_Map* map = nullptr;           // in the scene
    testsupport::PlayDriver play;
};

} // namespace scenetest
