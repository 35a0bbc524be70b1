/*
 * Instantiates the battle engine's core templates for TestFighter and supplies the steps those
 * cores leave to the fighter and its furniture. The .ipp bodies are included here so that users of
 * the header can rely on its extern template lines. Steps that only need to be noticed add a line
 * with the unit's id to the field's `calls`, so a test can read what happened and in which order.
 * The field makes itself current when built and clears its units and goods when destroyed.
 */
#include "TestFighter.h"

#include <cmath>

#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/AutoreleasePool.h"

#include "TestField.h"
#include "data/Game_Unpack.h"
#include "endless/EndlessFighterRules.h"

#include "fight/AtkCloudCore.ipp"
#include "fight/BuffCore.ipp"
#include "fight/FightBSCore.ipp"
#include "fight/FightDoorCore.ipp"
#include "fight/FightLineCore.ipp"
#include "fight/FightOnceDHCore.ipp"
#include "fight/FightSXCore.ipp"
#include "fight/FightSXGoodsCore.ipp"
#include "fight/FightSiteCore.ipp"
#include "fight/FightTouchTSCore.ipp"
#include "fight/FighterCore.ipp"
#include "fight/LongRangeCore.ipp"
#include "fight/WaveFighter.ipp"

// Every core of the engine over the test fighter: none names a campaign type.
template class FighterCore<testsupport::TestFighter>;
template class WaveFighter<testsupport::TestFighter>;
template class BuffCore<testsupport::TestBuff, testsupport::TestFighter>;
template class LongRangeCore<testsupport::TestLongRange, testsupport::TestFighter>;
template class FightOnceDHCore<testsupport::TestOnceDH, testsupport::TestFighter>;
template class AtkCloudCore<testsupport::TestCloud, testsupport::TestFighter>;
template class FightSiteCore<testsupport::TestSite, testsupport::TestFighter>;
template class FightLineCore<testsupport::TestLine, testsupport::TestFighter>;
template class FightTouchTSCore<testsupport::TestTouchTS, testsupport::TestFighter>;
template class FightDoorCore<testsupport::TestDoor, testsupport::TestFighter>;
template class FightSXGoodsCore<testsupport::TestGoods, testsupport::TestFighter>;
template class FightSXCore<testsupport::TestImmortal, testsupport::TestFighter>;
template class FightBSCore<testsupport::TestButton, testsupport::TestFighter>;

namespace testsupport {

// ---- rules

float TestFighterRules::critBase(int kind, int rtype) { return EndlessFighterRules::critBase(kind, rtype); }

// ---- the fighter

TestFighter::~TestFighter() = default;

TestField* TestFighter::currentField() { return TestField::current(); }

void TestFighter::dropGoods() {
    if (TestField* field = fightField()) field->calls.push_back("dropGoods " + std::to_string(npcInfo.id));
}

// The levels are set between the two Game_Unpack calls, so the unpacking gets a record that
// already has them. A fallen unit with tx_lvl 20 gives a form with 20 in all four levels.
FIGHT_NPC_INFO TestFighter::bianShenRecord(NPC_INFO* form) const {
    FIGHT_NPC_INFO record;
    record.npc = form;
    Game_Unpack::initFightNPCInfoPro(record);
    record.hp_lvl = record.atk_lvl = record.def_lvl = record.tx_lvl = npcInfo.tx_lvl;
    Game_Unpack::unpackFightNPCPro(record, 0);
    return record;
}

void TestFighter::bossDefeated() {
    if (TestField* field = fightField()) field->calls.push_back("bossDefeated " + std::to_string(npcInfo.id));
}

// Kind 1 refills health; any other kind fills the rage bar, which fits boonKind, as that gives
// just 1 or 2.
void TestFighter::applyBoon(int kind) {
    if (kind == 1) restoreFullHP();
    else nq = ATK_NPC_NQ_MAX_NUM;
}

void TestFighter::assistArrived() {
    if (TestField* field = fightField()) field->calls.push_back("assistArrived " + std::to_string(npcInfo.id));
}

// ---- the furniture

TestDoor* TestDoor::createDoor(int lane, const engine::Rect& rect, const engine::Vec2& outPoint) {
    return engine::createWith<TestDoor>([&](TestDoor& d) { return d.initDoorCore(lane, 1, rect, outPoint); });
}

// The lane is ignored: goods of all lanes land on the bottom edge of the fight rect, or at 0 with
// no field.
float TestGoods::groundOfLane(int) const {
    TestField* field = fightField();
    return field ? field->getFightRect().getMinY() : 0.0f;
}

// The immortal must stand on a field when this is called, and the reference lasts no longer than
// that field.
std::vector<engine::RefPtr<TestGoods>>& TestImmortal::goodsOnField() { return fightField()->goods; }

void TestButton::skillReadyLit() {
    TestFighter* hero = bsNPC.get();
    if (TestField* field = hero ? hero->fightField() : nullptr)
        field->calls.push_back("skillReady " + std::to_string(hero->npcInfo.id));
}

// ---- the field

TestField::TestField() { setCurrent(this); }

// Units go first, then the goods leave the field while `goods` still holds its references to them.
TestField::~TestField() {
    tearDownUnits();
    for (const auto& g : goods) g->leaveField();
    goods.clear();
}

} // namespace testsupport
