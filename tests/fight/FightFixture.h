#pragma once
// A campaign battle screen on a plain fixture stage (one rule of type 0 that
// never falls due, so waves neither spawn nor end the battle; no
// bonus, boss or warning), built through the world scene's curtain, where a
// test makes fighters of any type and kind; the tear-down check runs after
// every test.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ArmatureDataManager.h"

#include "AnimationEdits.h"
#include "BattleHarness.h"

#include "copy/UI_Copy.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "fight/FightGeometry.h"
#include "fight/FightNPC.h"
#include "fight/FightSite.h"
#include "fight/FighterRules.h"
#include "tool/Tool.h"

namespace fighttest {

class FightTest : public ::testing::Test {
protected:
    static constexpr int kStage = testsupport::StageSession::kPlainStage;

    void TearDown() override {
        for (const std::string& name : animations_)
            engine::ArmatureDataManager::getInstance()->removeArmatureData(name);
        if (!harness) return;
        screen = nullptr;
        EXPECT_TRUE(harness->tearDown());
    }

    static testsupport::BattleHarness::Options plainStage(std::vector<std::string> extraGameSql = {}) {
        testsupport::BattleHarness::Options o = testsupport::StageSession::plainStage();
        for (std::string& s : extraGameSql) o.gameSql.push_back(s);
        return o;
    }

    void start(const testsupport::BattleHarness::Options& options = plainStage()) {
        harness.reset(new testsupport::BattleHarness(options));
        // The tutorial is not what these tests watch: its steps are done.
        testsupport::StageSession::skipTutorial();
        ASSERT_TRUE(harness->enterStage(kStage, true));
        screen = harness->battle();
        ASSERT_NE(screen, nullptr);
    }

    static FIGHT_NPC_INFO record(int typeId, bool boss = false, bool elite = false, int level = 1) {
        FIGHT_NPC_INFO f = testsupport::StageSession::record(typeId, boss, elite, level);
        EXPECT_NE(f.npc, nullptr) << "no unit type " << typeId;
        return f;
    }

    // Preloads the record's resources for the screen, makes the fighter,
    // puts it on the fight layer and in its side's list.
    void preload(const FIGHT_NPC_INFO& info) { harness->session().preload(info); }
    FightNPC* make(const FIGHT_NPC_INFO& info, int kind, engine::Vec2 pos = engine::Vec2(500, 250), int site = -1) {
        return harness->session().field(info, kind, pos, site);
    }
    FightNPC* make(int typeId, int kind, engine::Vec2 pos = engine::Vec2(500, 250), int site = -1) {
        return make(record(typeId), kind, pos, site);
    }

    void frames(int n) { harness->frames(n); }

    engine::Vec2 standPoint(int site) const { return screen->getFightSite(site)->standPoint; }
    engine::Vec2 outPoint(int lane) const { return FightGeometry::Field(screen->winSize).outPoint(lane); }
    // A hero of that type standing on its site.
    FightNPC* hero(int typeId, int site) { return make(record(typeId), 1, standPoint(site), site); }

    // A stunned hero far left of the window that never enters the field: a
    // player side for tests of enemies alone, so the battle is not lost.
    FightNPC* bystander() {
        FightNPC* f = make(record(3), 1, engine::Vec2(-400, standPoint(0).y));
        if (f) f->buffState |= 0x1;
        return f;
    }
    // The team is confirmed: waits for the start animation and the fight.
    ::testing::AssertionResult startFight() {
        if (harness->session().startFight()) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "waited 300 frames for the fight to begin";
    }
    // Still in its side's list of the screen.
    bool listed(const FightNPC* f) const {
        for (const auto* list : {&screen->myNPCList, &screen->enNPCList}) {
            for (const auto& u : *list) {
                if (u.get() == f) return true;
            }
        }
        return false;
    }

    // ---- changed animations
    // A copy of the package's animation `source` under a new name, its text
    // changed by edit, loaded for this test.
    void withAnimation(const std::string& source, const std::string& name,
                       const std::function<std::string(const std::string&)>& edit) {
        EXPECT_TRUE(testsupport::addEditedAnimation(source, harness->folder(), name, edit)) << source;
        animations_.push_back(name);
    }
    // A copy of a unit's body under a new name; the record's type points at it.
    FIGHT_NPC_INFO withBody(int typeId, const std::string& name,
                            const std::function<std::string(const std::string&)>& edit) {
        withAnimation("NPC_" + std::to_string(typeId), name, edit);
        FIGHT_NPC_INFO info = record(typeId);
        types_.push_back(std::make_unique<NPC_INFO>(*info.npc));
        types_.back()->pic = name;
        info.npc = types_.back().get();
        preload(record(typeId));
        return info;
    }
    // The edit that drops one movement.
    static testsupport::AnimationEdit without(const std::string& movement) {
        return testsupport::withoutMovement(movement);
    }
    // The edit that makes one movement loop.
    static testsupport::AnimationEdit looping(const std::string& movement) {
        return testsupport::loopingMovement(movement);
    }

    std::unique_ptr<testsupport::BattleHarness> harness;
    UI_Copy* screen = nullptr;

private:
    std::vector<std::string> animations_;
    std::vector<std::unique_ptr<NPC_INFO>> types_;
};

} // namespace fighttest
