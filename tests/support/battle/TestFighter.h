#pragma once
// A second fighter for tests of the battle engine, built on the same core,
// effects and furniture as the campaign's FightNPC with no campaign type: a
// fighter of the wave battles whose steps are the endless battle's (no
// cave to hit: a strike in state 11 lands on units; boons give full HP or
// full rage, never premium currency; no bonus time) and whose every rule
// differs from the campaign's (TestFighterRules: the PVP battle's with the
// endless crit bases and a form of its own). Its field is TestField, a
// FakeField of its own.
#include <string>
#include <vector>

#include "fight/AtkCloudCore.h"
#include "fight/BuffCore.h"
#include "fight/FightDamageRules.h"
#include "fight/FighterRules.h"
#include "fight/FightBSCore.h"
#include "fight/FightDoorCore.h"
#include "fight/FightLineCore.h"
#include "fight/FightOnceDHCore.h"
#include "fight/FightSXCore.h"
#include "fight/FightSXGoodsCore.h"
#include "fight/FightSiteCore.h"
#include "fight/FightTouchTSCore.h"
#include "fight/FighterTypes.h"
#include "fight/LongRangeCore.h"
#include "fight/WaveFighter.h"
#include "pvp/PvpFighterRules.h"

namespace engine {
class FactoryAccess;
}

namespace testsupport {

class TestFighter;
class TestField;
class TestBuff;
class TestLongRange;
class TestOnceDH;
class TestCloud;
class TestSite;
class TestDoor;
class TestGoods;
class TestImmortal;
class TestButton;

// The PVP battle's rules (none is the campaign's) with the endless crit
// bases and a form of its type's camp, so that a rule of its own reaches
// every step.
struct TestFighterRules : PvpFighterRules {
    // The endless bases: 0.03 melee; 0.05 and 0.08 for kind 0, 0.08 and
    // 0.05 for any other kind.
    static float critBase(int kind, int rtype);
    static int formKind(int, int) { return -1; }
};

} // namespace testsupport

template <>
struct FighterTypes<testsupport::TestFighter> {
    using Field = testsupport::TestField;
    using Buff = testsupport::TestBuff;
    using LongRange = testsupport::TestLongRange;
    using OnceDH = testsupport::TestOnceDH;
    using Cloud = testsupport::TestCloud;
    using Site = testsupport::TestSite;
    using Goods = testsupport::TestGoods;
    using Rules = testsupport::TestFighterRules;
};

namespace testsupport {

class TestFighter final : public WaveFighter<TestFighter> {
public:
    ~TestFighter() override;
    const char* typeName() const override { return "TestFighter"; }

    static TestField* currentField();

    // ---- the core's steps
    // Nothing to hit: the strike lands on units.
    bool strikeStructure() { return false; }
    // Written to the field's calls: "dropGoods <id>".
    void dropGoods();
    // The form takes the fallen unit's own skill level in all four levels.
    FIGHT_NPC_INFO bianShenRecord(NPC_INFO* form) const;
    // Written to the field's calls: "bossDefeated <id>".
    void bossDefeated();
    // ---- WaveFighter's steps: no caves, boons without premium currency
    bool cavesOpen() const { return false; }
    bool actOnCave(float, int&) { return true; }
    void applyBoon(int kind);
    void assistArrived();

private:
    friend class engine::FactoryAccess;
    TestFighter() = default;
};

// The effects and the furniture of the test fighter: thin classes over the
// engine's cores.
class TestBuff : public BuffCore<TestBuff, TestFighter> {
    friend class engine::FactoryAccess;
    TestBuff() = default;
};
class TestLongRange : public LongRangeCore<TestLongRange, TestFighter> {
    friend class engine::FactoryAccess;
    TestLongRange() = default;
};
class TestOnceDH : public FightOnceDHCore<TestOnceDH, TestFighter> {
    friend class engine::FactoryAccess;
    TestOnceDH() = default;
};
class TestCloud : public AtkCloudCore<TestCloud, TestFighter> {
    friend class engine::FactoryAccess;
    TestCloud() = default;
};
class TestSite : public FightSiteCore<TestSite, TestFighter> {
    friend class engine::FactoryAccess;
    TestSite() = default;
};
class TestLine : public FightLineCore<TestLine, TestFighter> {
    friend class engine::FactoryAccess;
    TestLine() = default;
};
class TestTouchTS : public FightTouchTSCore<TestTouchTS, TestFighter> {
    friend class engine::FactoryAccess;
    TestTouchTS() = default;
};
// A cave without hit points.
class TestDoor : public FightDoorCore<TestDoor, TestFighter> {
public:
    static TestDoor* createDoor(int lane, const engine::Rect& rect, const engine::Vec2& outPoint);

private:
    friend class engine::FactoryAccess;
    TestDoor() = default;
};
class TestGoods : public FightSXGoodsCore<TestGoods, TestFighter> {
public:
    float groundOfLane(int lane) const;
    void landed() {}

private:
    friend class engine::FactoryAccess;
    TestGoods() = default;
};
class TestImmortal : public FightSXCore<TestImmortal, TestFighter> {
public:
    std::vector<engine::RefPtr<TestGoods>>& goodsOnField();
    // Types 11 and 12 drop a rage boon, the others an HP boon; no chance.
    int boonKind(int type) { return type == 11 || type == 12 ? 2 : 1; }

private:
    friend class engine::FactoryAccess;
    TestImmortal() = default;
};
class TestButton : public FightBSCore<TestButton, TestFighter> {
public:
    // No tutorial: written to the field's calls as "skillReady <id>".
    void skillReadyLit();

private:
    friend class engine::FactoryAccess;
    TestButton() = default;
};

} // namespace testsupport

extern template class FighterCore<testsupport::TestFighter>;
extern template class WaveFighter<testsupport::TestFighter>;
