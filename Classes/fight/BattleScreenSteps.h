#pragma once
// Steps that every battle screen takes the same way over its BattleField:
// its four layers, and in its frame the units of a list, the projectiles in
// flight, the floating fight numbers, the goods of the flying immortal, an
// ambusher's spawn, a unit walking in from its cave and a captive walking in
// and out of the field, and the units and projectiles let go when the field
// is cleared.
#include <algorithm>
#include <vector>

#include "engine/Rect.h"
#include "engine/RefPtr.h"

#include "data/GameGlobal.h"
#include "fight/BattleField.h"
#include "fight/FightStageRules.h"

namespace engine {
class Layer;
class Node;
class SpriteBatchNode;
}

namespace BattleScreenSteps {

// The four layers made and added to the screen in this order: the map (z 0),
// the fighters (1), the effects above them (2) and the UI (3).
void addLayers(engine::Node* screen, engine::Layer*& map, engine::Layer*& fight, engine::Layer*& other,
               engine::Layer*& ui);

template <class List, class Item>
void eraseFrom(List& list, const Item& item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// The units of a list act in the order they came, each then given to
// after(unit); one whose frame says it is gone leaves the list. What a
// unit's frame does to the list (a kill, a summon) is seen next frame.
template <class Fighter, class After>
void runUnits(std::vector<engine::RefPtr<Fighter>>& list, float dt, After after) {
    const std::vector<engine::RefPtr<Fighter>> units = list;
    for (const auto& unit : units) {
        if (!unit->doAct(dt)) {
            eraseFrom(list, unit);
            continue;
        }
        after(unit.get());
    }
}

// Projectiles move in the order they were fired; one that is done leaves
// the list.
template <class Fighter>
void runShots(BattleField<Fighter>& field, float dt) {
    auto& list = field.getLongRangeList();
    const auto flying = list;
    for (const auto& shot : flying) {
        if (shot->isRemove) eraseFrom(list, shot);
        else shot->doAct(dt);
    }
}

// Every floating number in the batch rises and fades one frame.
void runFightNumbers(engine::SpriteBatchNode* batch, float dt);

// The flying immortal and the goods he dropped; goods used or gone leave
// the list.
template <class Immortal, class Goods>
void runGoods(Immortal* immortal, std::vector<engine::RefPtr<Goods>>& goods, float dt) {
    if (immortal) immortal->checkGoods(dt);
    const std::vector<engine::RefPtr<Goods>> lying = goods;
    for (const auto& item : lying) {
        if (!item->checkGoods(dt)) eraseFrom(goods, item);
    }
}

// An ambusher of a spawn rule (type 5) on its lane: in the field at once, it
// jumps from high above the cave's point out, em_interval to the right of
// the window's edge, down onto the field's middle; null when it cannot be
// made.
template <class Fighter>
Fighter* makeAmbusher(BattleField<Fighter>& field, const CK_P_NPC& rule, int lane, const engine::Vec2& out) {
    const engine::Size& win = field.getWinSize();
    const float x = static_cast<float>(static_cast<int>(win.width + static_cast<float>(rule.em_interval)));
    Fighter* unit = Fighter::createFightNPC(rule.info, lane, engine::Vec2(x, out.y + 240.0f), FighterKind::kAmbusher);
    if (!unit) return nullptr;
    unit->isInFight = true;
    unit->movePoint = engine::Vec2(win.width / 2 + static_cast<float>(rule.em_interval), out.y);
    unit->orderId = 0;
    unit->isJump = true;
    unit->nq = rule.init_nq;
    unit->bsAtkMultiple = rule.bs_rate;
    unit->checkChangeDirection(unit->movePoint);
    unit->setNPCArmatureID(FighterMove::kCrouchBegin, 0);
    return unit;
}

// A unit not yet in the field walking in from its cave fades in, and at the
// field's right edge it is in the field; true in the frame it enters.
template <class Fighter>
bool walkIn(BattleField<Fighter>& field, Fighter* unit) {
    const float x = unit->getPositionX();
    const float maxX = field.getFightRect().getMaxX();
    if (x > maxX) {
        unit->setOpa(FightStageRules::enteringOpacity(x, maxX, field.getWinSize().width / 2 + fNPCPosx));
        return false;
    }
    unit->setOpa(255);
    unit->isInFight = true;
    return true;
}

// A captive walks in (entered() when it enters the field) and fades out past
// the field's left edge, where it is rescued: rescued(unit), then nobody
// keeps it as a target and it leaves the field and its list.
template <class Fighter, class Entered, class Rescued>
void fadeCaptive(BattleField<Fighter>& field, Fighter* unit, Entered entered, Rescued rescued) {
    if (!unit->isInFight) {
        if (walkIn(field, unit)) entered();
        return;
    }
    const float x = unit->getPositionX();
    const engine::Rect& rect = field.getFightRect();
    if (x >= rect.getMinX()) return;
    const int opacity = FightStageRules::leavingOpacity(x, rect.getMinX());
    if (opacity > 0) {
        unit->setOpa(opacity);
        return;
    }
    engine::RefPtr<Fighter> keep(unit);
    rescued(unit);
    unit->removeNPCInfo(true, false);
    unit->leaveField();
    eraseFrom(field.myUnits(), keep);
}

// The field is cleared: projectiles end without a hit, every unit lets go
// of what it holds and leaves the field, the lists empty.
template <class Fighter>
void tearDownUnits(BattleField<Fighter>& field) {
    auto& shots = field.getLongRangeList();
    for (const auto& shot : shots) shot->endQuietly();
    shots.clear();
    for (auto* list : {&field.myUnits(), &field.enemyUnits()}) {
        const auto units = *list;
        for (const auto& unit : units) unit->removeNPCInfo(true, true);
    }
    for (auto* list : {&field.myUnits(), &field.enemyUnits()}) {
        for (const auto& unit : *list) unit->leaveField();
        list->clear();
    }
}

} // namespace BattleScreenSteps
