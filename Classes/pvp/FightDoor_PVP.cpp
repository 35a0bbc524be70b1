/*
 * Runs one side's gate in a PVP battle: its pictures, hit points, cracks and health bar, and the
 * points where fighters stand to attack it. createFightDoor builds the pictures; showDoor then
 * sets the hit points and makes the gate stand. atkDoor lowers hp at once, while updateHPThread
 * lets shownHp follow call by call. At zero hp the gate tells the field that the fight is over.
 */
#include "pvp/FightDoor_PVP.h"

#include <algorithm>
#include <cstdio>

#include "engine/ActionInstant.h"
#include "engine/ActionTransform.h"
#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/AutoreleasePool.h"
#include "engine/Sequence.h"

#include "fight/FightDoorRules.h"
#include "fight/FightLifeRules.h"
#include "fight/FighterCodes.h"
#include "pvp/FightNPC_PVP.h"
#include "pvp/PvpField.h"
#include "pvp/UI_PVP.h"
#include "tool/Tool.h"

FightDoor_PVP* FightDoor_PVP::createFightDoor(int side, const engine::Rect& hitRect, const engine::Vec2& position) {
    return engine::createWith<FightDoor_PVP>([&](FightDoor_PVP& d) {
        if (!d.init()) return false;
        d.field_ = PvpField::current();
        // Must be set before initDoor, which mirrors the pictures for a side other than 1.
        d.side = side;
        d.hitRect = hitRect;
        d.homePos = position;
        d.setPosition(position);
        d.initDoor();
        return true;
    });
}

FightDoor_PVP::~FightDoor_PVP() = default;

std::string FightDoor_PVP::describe() const {
    char text[96];
    std::snprintf(text, sizeof(text), "gate side=%d hp=%d/%d stage=%d%s", side, hp, maxHp, stage,
                  standing ? "" : " down");
    return Layer::describe() + " " + text;
}

void FightDoor_PVP::initDoor() {
    hitTint = engine::Color3B(205, 225, 198);
    tower = engine::Armature::create("P_F_Jzt");
    if (tower) {
        tower->setPosition(engine::Vec2(35.0f, 158.0f));
        addChild(tower, 5);
    }
    const float x = tower ? tower->getPositionX() : 35.0f;
    wallBack = engine::Armature::create("P_F_Jz");
    if (wallBack) {
        wallBack->setPosition(engine::Vec2(x, 264.0f));
        addChild(wallBack, 1);
    }
    wallFront = engine::Armature::create("P_F_Jz");
    if (wallFront) {
        wallFront->setPosition(engine::Vec2(x, 24.0f));
        addChild(wallFront, 10);
    }
    if (side != 1) {
        for (engine::Armature* a : {tower, wallBack, wallFront}) {
            if (a) a->setScaleX(-1.0f);
        }
    }
    beast = nullptr;
}

void FightDoor_PVP::showDoor(int hitPoints, int defence) {
    standing = true;
    maxHp = hp = hitPoints;
    def = defence;
    barTimer = 0;
    barStep = 1.0f;
    shownHp = hp;
    playDoorArm(0);
    stage = 0;
}

// Example: 100 damage against defence 50 gives 90 - 32.5 = 57.5, cut to 57; 10 against 50 comes
// out negative and counts as 0.
int FightDoor_PVP::damageOf(int damage, int defence) {
    const int d = static_cast<int>(static_cast<float>(damage) * 0.9f - static_cast<float>(defence) * 0.65f);
    return d < 0 ? 0 : d;
}

int FightDoor_PVP::stageOf(int hitPoints, int maximum) {
    // A maximum of 0 counts as nothing left, which avoids dividing by zero.
    const float left = maximum > 0 ? static_cast<float>(hitPoints) / static_cast<float>(maximum) : 0.0f;
    return FightDoorRules::crackStage(left) + 1;
}

// True means the gate took the hit and still stands; false covers both a gate that could not be
// hit and the blow that fells it.
bool FightDoor_PVP::atkDoor(int damage) {
    if (!standing || (field_ && field_->getGameState() == BattleState::kOver)) return false;
    // Stopping the shake also cancels its closing removeColor, so the tint of the last hit stays
    // on; the tinted flag keeps it from being added twice.
    stopActionByTag(kShakeTag);
    setPosition(homePos);
    if (!tinted) {
        tintChildren(true);
        tinted = true;
    }
    hp -= damageOf(damage, def);
    if (hp < 0) hp = 0;
    if (hp < shownHp && field_) field_->updateHPSprite(side, hp, maxHp);
    if (hp > 0) {
        Tool::playSoundEffect("f_AtkShanDong");
        shake();
        const int now = stageOf(hp, maxHp);
        if (now != stage) {
            playDoorArm(now);
            stage = now;
        }
        return true;
    }
    Tool::playSoundEffect("f_ShanDongPoSui");
    standing = false;
    playDoorArm(4);
    stage = 4;
    if (field_) field_->fightOver(side != 1);
    return false;
}

void FightDoor_PVP::shake() {
    engine::Action* move = engine::Sequence::create(engine::MoveTo::create(0.03f, homePos + engine::Vec2(4.0f, 0.0f)),
                                                    engine::MoveTo::create(0.03f, homePos),
                                                    engine::CallFunc::create([this] { removeColor(); }), nullptr);
    move->setTag(kShakeTag);
    runAction(move);
}

void FightDoor_PVP::tintChildren(bool on) {
    for (engine::Node* child : std::vector<engine::Node*>(getChildren())) {
        if (on) Tool::addColor3B(child, hitTint);
        else Tool::removeColor3B(child, hitTint);
    }
}

void FightDoor_PVP::removeColor() {
    tintChildren(false);
    tinted = false;
}

// Needed when a flash is cut short: the stopped shake no longer runs its callback, so the tint has
// to come off here.
void FightDoor_PVP::endHitFlash() {
    stopActionByTag(kShakeTag);
    setPosition(homePos);
    if (tinted) removeColor();
}

void FightDoor_PVP::playDoorArm(int index) {
    for (engine::Armature* a : {wallBack, wallFront, tower}) {
        if (a) a->getAnimation()->playWithIndex(index);
    }
}

// After a hit the shown value waits, then falls with barStep growing on each call; max stops it at
// hp, so with hp 400 a step that would reach 390 shows 400. The wait is cleared only once both
// values meet, so hits during the fall do not start it again. Rising has no wait.
void FightDoor_PVP::updateHPThread(int ms) {
    if (hp < shownHp) {
        if (barTimer < FightLifeRules::kTrailWaitMs) {
            barTimer += ms;
            return;
        }
        shownHp = std::max(hp, FightLifeRules::trailDown(shownHp, maxHp, barStep));
        barStep += 0.05f;
        if (field_) field_->updateHPMark(side, shownHp, maxHp);
    } else if (hp > shownHp) {
        shownHp = std::min(hp, FightLifeRules::trailUp(shownHp, maxHp, barStep));
        barStep += 0.07f;
        if (field_) field_->updateHPSprite(side, hp, maxHp);
    } else {
        barTimer = 0;
        barStep = 1.0f;
    }
}

void FightDoor_PVP::updateXCArm(int beastType, int grade) {
    if (beast) {
        beast->removeFromParentAndCleanup(true);
        beast = nullptr;
    }
    if (beastType < 0) return;
    beast = UI_PVP::getXCArmature(beastType, grade);
    if (!beast) return;
    const engine::Vec2 at = (tower ? tower->getPosition() : engine::Vec2(35.0f, 158.0f)) + engine::Vec2(-2.0f, 30.0f);
    beast->setPosition(at);
    beast->setScale(0.9f);
    // Must follow setScale, which sets both axes and would undo the mirroring.
    if (side != 1) beast->setScaleX(-0.9f);
    addChild(beast, 8);
}

engine::Vec2 FightDoor_PVP::getDefPoint(const engine::Rect& body, int id) const {
    return FightDoorRules::attackPoint(hitRect, homePos, body.size.width, id);
}

std::vector<int> FightDoor_PVP::getShortestFX(FightNPC_PVP* fighter, const std::vector<int>& ids) const {
    const engine::Rect body = fighter->getBodyRaidRect();
    std::vector<float> distances;
    for (int id : ids) distances.push_back(Tool::getToPointDistance(fighter->getPosition(), getDefPoint(body, id)));
    return FightDoorRules::byDistance(ids, distances);
}

int FightDoor_PVP::getDefPointIdx(FightNPC_PVP* fighter, int current) const {
    // With -1 the other fighters are ignored, so two can be given the same point.
    if (current == -1) return getShortestFX(fighter, {6, 8, 7, 9, 10}).front();
    std::vector<int> taken;
    if (field_) {
        for (const auto& u : field_->myUnits()) {
            // The asking fighter is left out, so its own point does not count as taken.
            if (u.get() == fighter || u->dealState != FighterLife::kAlive || u->npcState != FighterState::kOnStructure)
                continue;
            taken.push_back(u->isAtkPoint ? u->atkPointFx : u->defPointFx);
        }
    }
    // The current point competes too, and is kept if it is free and comes first. With current 7
    // and points 6 and 7 taken, the choice is among 8, 9 and 10; with all of them taken, current
    // is returned.
    for (int id : getShortestFX(fighter, {current, 6, 8, 7, 9, 10})) {
        if (std::find(taken.begin(), taken.end(), id) == taken.end()) return id;
    }
    return current;
}
