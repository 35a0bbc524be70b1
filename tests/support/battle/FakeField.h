#pragma once
// A battle screen of plain vectors for tests of the battle engine: what
// every battle screen offers a fighter (BattleField; Base may add a battle's
// extras, as FakeCampaignField does), on a scene of its own with the four
// layers, the number batch, the skill flash and nine sites at the
// campaign's geometry. A driver runs its units and projectiles every frame
// (the casters alone while a skill pauses the field), and every call a
// fighter makes of the screen is written to `calls` ("touchJN 3",
// "windowShock 2 1", "setGameToJSScale 600", ...). Needs the game data and
// the engine (a StageSession without a world); the unit types it makes have
// their animations loaded by make().
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/Armature.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/SpriteBatchNode.h"

#include "data/GameGlobal.h"
#include "fight/BattleField.h"
#include "fight/BattleScreenSteps.h"
#include "fight/FightGeometry.h"
#include "fight/FighterRules.h"
#include "tool/Tool.h"

namespace testsupport {

template <class Fighter, class Base = BattleField<Fighter>>
class FakeField : public Base {
public:
    using FighterType = Fighter;
    using Units = typename BattleField<Fighter>::Units;
    using Projectiles = typename BattleField<Fighter>::Projectiles;
    using Site = typename BattleField<Fighter>::Site;

    // Without the campaign's nine sites when campaignSites is false (a
    // battle of another grid puts its own).
    explicit FakeField(bool campaignSites = true) : winSize(engine::Director::getInstance()->getWinSize()) {
        Tool::setArrayLanguage(xmls_.data(), static_cast<int>(xmls_.size()));
        Tool::setArrayLanguage(plists_.data(), static_cast<int>(plists_.size()));
        for (std::string& name : xmls_) Tool::initXMLCache(name, -1);
        for (std::string& name : plists_) Tool::initPlistCache(name, -1);
        scene_ = engine::Scene::create();
        root_ = engine::Layer::create();
        scene_->addChild(root_);
        BattleScreenSteps::addLayers(root_, mapLayer, fightLayer, otherLayer, uiLayer);
        numbers = engine::SpriteBatchNode::create("DUV_QOV_RPG/PNG/fPlist" + languageSuffix + ".png", 29);
        if (numbers) otherLayer->addChild(numbers, 100);
        const FightGeometry::Field geometry(winSize);
        fightRect = shotBounds = geometry.fightRect;
        for (int index = 0; campaignSites && index < 9; ++index) {
            Site* site = Site::createFightSite(index, geometry.siteRect(index));
            if (!site) continue;
            site->standPoint = geometry.standPoint(index);
            mapLayer->addChild(site, 1);
            sites[index] = site;
        }
        flash.reset(engine::Armature::create("ShanGuang_jn"));
        root_->schedule([this](float dt) { drive(dt); }, "drive");
        engine::Director::getInstance()->runWithScene(scene_);
    }

    ~FakeField() override {
        tearDownUnits();
        for (auto& entry : sites) entry.second->releaseWalker();
        root_->unscheduleAllCallbacks();
        root_->removeFromParentAndCleanup(true);
        flash.reset();
        for (const auto& entry : armRes_) {
            std::string name = entry.first;
            Tool::removeXMLCache(name, 0);
        }
        for (std::string& name : xmls_) Tool::removeXMLCache(name, 0);
        for (std::string& name : plists_) Tool::removePlistCache(name, 0);
        engine::Director::getInstance()->getScheduler()->setTimeScale(1.0f);
    }

    // Every unit and projectile leaves, quietly (the screen's tear-down);
    // a field of another battle calls it first from its own destructor.
    void tearDownUnits() {
        BattleScreenSteps::tearDownUnits(*this);
        casting.clear();
    }

    // Loads the record's animations, makes the fighter and puts it on the
    // fight layer and in its side's list; null when it cannot be made.
    Fighter* make(const FIGHT_NPC_INFO& info, int kind, engine::Vec2 at, int site = -1) {
        preload(info);
        Fighter* f = Fighter::createFightNPC(info, site, at, kind);
        if (!f) return nullptr;
        fightLayer->addChild(f);
        (FighterRules::onEnemySide(f->npcType) ? enemies : mine).emplace_back(f);
        return f;
    }
    void preload(const FIGHT_NPC_INFO& info) {
        FIGHT_NPC_INFO copy = info;
        Tool::initFightNPCResCache(&copy, armRes_, std::map<std::string, int>(), true, 0, true, 0);
    }
    bool listed(const Fighter* f) const {
        for (const Units* list : {&mine, &enemies}) {
            for (const auto& u : *list) {
                if (u.get() == f) return true;
            }
        }
        return false;
    }
    bool called(const std::string& call) const {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }

    // ---- BattleField
    Units& myUnits() override { return mine; }
    Units& enemyUnits() override { return enemies; }
    Projectiles& getLongRangeList() override { return shots; }
    engine::Layer* getMapLayer() const override { return mapLayer; }
    engine::Layer* getFightLayer() const override { return fightLayer; }
    engine::Layer* getOtherLayer() const override { return otherLayer; }
    engine::Layer* getUILayer() const override { return uiLayer; }
    const engine::Size& getWinSize() const override { return winSize; }
    const engine::Rect& getFightRect() const override { return fightRect; }
    engine::Rect getShotBounds() const override { return shotBounds; }
    Site* getFightSite(int index) const override {
        auto it = sites.find(index);
        return it == sites.end() ? nullptr : it->second;
    }
    int getGameState() const override { return gameState; }
    engine::SpriteBatchNode* getNumBatch() const override { return numbers; }
    int getMaxProLvl() const override { return maxProLvl; }
    void touchJN(Fighter* unit) override {
        calls.push_back("touchJN " + std::to_string(unit->npcInfo.id));
        casting.emplace_back(unit);
        unit->nq = 0;
        unit->comboIdx = 0;
        unit->isJN = true;
        unit->setNPCArmatureID(3, 0);
    }
    void touchJNEnd(Fighter* unit) override {
        if (!isInJNNPCMap(unit)) return;
        calls.push_back("touchJNEnd " + std::to_string(unit->npcInfo.id));
        casting.erase(std::remove(casting.begin(), casting.end(), engine::RefPtr<Fighter>(unit)), casting.end());
    }
    bool isInJNNPCMap(const Fighter* unit) const override {
        return std::any_of(casting.begin(), casting.end(), [unit](const auto& u) { return u.get() == unit; });
    }
    engine::Armature* getJNFlashArm() const override { return flash.get(); }
    void windowShock(int direction, bool mirror) override {
        calls.push_back("windowShock " + std::to_string(direction) + " " + std::to_string(mirror ? 1 : 0));
    }
    void setGameToJSScale(int ms) override { calls.push_back("setGameToJSScale " + std::to_string(ms)); }

    // ---- the screen's state, for the tests to set and read
    Units mine;
    Units enemies;
    Projectiles shots;
    Units casting;
    std::vector<std::string> calls;
    int gameState = BattleState::kFighting;
    int maxProLvl = 0;
    // False: nothing moves (a lobby's field before the fight).
    bool driving = true;
    engine::Size winSize;
    engine::Rect fightRect;
    engine::Rect shotBounds;
    std::map<int, Site*> sites;  // children of mapLayer
    engine::Layer* mapLayer = nullptr;
    engine::Layer* fightLayer = nullptr;
    engine::Layer* otherLayer = nullptr;
    engine::Layer* uiLayer = nullptr;
    engine::SpriteBatchNode* numbers = nullptr;
    engine::RefPtr<engine::Armature> flash;

private:
    // One frame, as a battle screen's driver: while a skill pauses the field
    // only the casters' tint and timed hits move; else every unit acts in
    // the order it came and the projectiles fly.
    void drive(float dt) {
        if (!driving) return;
        if (!casting.empty()) {
            const Units casters = casting;
            for (const auto& unit : casters) {
                unit->checkRedTime(static_cast<int>(dt * 1000.0f));
                unit->doBSAct(static_cast<int>(dt * 1000.0f));
            }
            return;
        }
        for (Units* list : {&mine, &enemies}) BattleScreenSteps::runUnits(*list, dt, [](Fighter*) {});
        BattleScreenSteps::runShots(*this, dt);
    }

    engine::Scene* scene_ = nullptr;
    engine::Layer* root_ = nullptr;  // child of scene_
    std::map<std::string, int> armRes_;
    std::vector<std::string> xmls_ = {"F_DaJi",      "Boss_Ring",     "Elit_Ring",   "F_NQ",
                                      "ShanGuang_jn", "RWXuanDing",    "FengYin",     "ShanDongPoSui",
                                      "ChuGuai_JT",   "F_TXBS_Guang", "F_ShenXian",  "F_ShenXian_G_1",
                                      "F_ShenXian_G_2", "F_ShenXian_G_4"};
    std::vector<std::string> plists_ = {"aPlist", "zsPlist", "gPlist", "sthPlist", "fPlist"};

};

} // namespace testsupport
