// The pick's bonds: which are active for the fielded heroes, their short
// show at the start, and the bonuses added at the hand-over.
#include "copy/UI_Fight_Cho.h"

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ActionTint.h"
#include "engine/ActionTransform.h"
#include "engine/Armature.h"
#include "engine/Label.h"
#include "engine/MenuItemSprite.h"
#include "engine/Sequence.h"
#include "engine/Spawn.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

#include "copy/PickRules.h"
#include "copy/UI_Copy.h"
#include "copy/UI_Fight_Pause.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "fight/FightNPC.h"

namespace {

// Hands back all six slots as they stand, including any that hold zero or less. Callers need not
// filter them: fettersNPCState and addFettersPro both return at once for an id that is not
// positive.
std::vector<int> membersOf(const NPC_FETTERS_INFO& bond) {
    return {bond.nid_1, bond.nid_2, bond.nid_3, bond.nid_4, bond.nid_5, bond.nid_6};
}

// Linear search of the player's units on the field. The result is null for a hero who is not
// fielded, and otherwise a pointer borrowed from the unit list, so callers use it at once and do
// not store it.
FightNPC* unitOf(int npcId) {
    for (const auto& u : UI_Copy::getMyNPC()) {
        if (u->npcInfo.id == npcId) return u.get();
    }
    return nullptr;
}

} // namespace

// Replaces fettersList with the bonds that the fielded heroes complete; units of another kind do
// not count. It has to run before fettersBegin and addFettersPro, which both work from that list,
// and again if the team changes in between.
void UI_Fight_Cho::npcFetters() {
    std::vector<int> fielded;
    for (const auto& u : UI_Copy::getMyNPC()) {
        if (u->npcType == FighterKind::kHero) fielded.push_back(u->npcInfo.id);
    }
    fettersList = PickRules::activeBonds(npcFetterList, fielded);
}

void UI_Fight_Cho::fettersBegin() {
    if (UI_Copy* s = copy()) s->skillPause.setBlack(true, CampaignField::Units());
    const float x = fettersTitle->getPositionX();
    const float h = fettersTitle->getContentSize().height;
    fettersTitle->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.5f), engine::MoveTo::create(0.2f, engine::Vec2(x, winSize.height - h / 2 - 15)),
        engine::DelayTime::create(0.5f), engine::CallFunc::create([this] { playFetters(); }),
        engine::CallFunc::create([this] { showSkipMenuItem(); }), nullptr));
}

void UI_Fight_Cho::pauseUnits(bool pause) {
    const CampaignField::Units units = UI_Copy::getMyNPC();
    for (const auto& u : units) {
        if (pause) {
            UI_Fight_Pause::pause(u.get(), true);
        } else {
            UI_Fight_Pause::resume(u.get(), true);
        }
    }
}

// State 0 lights the bond's members up, state 1 darkens them again. The white fallback has no
// visible effect, because fettersNPCState does nothing without a battle screen.
void UI_Fight_Cho::dimMembers(NPC_FETTERS_INFO* bond, int state) {
    UI_Copy* s = copy();
    const engine::Color3B colour = s ? s->skillPause.blackColor() : engine::Color3B(255, 255, 255);
    for (int id : membersOf(*bond)) fettersNPCState(id, state, colour);
}

// One step of a loop that runs through callbacks: showFettersTB ends in showFettersTBOver, which
// raises fettersIdx and calls this again. Once the index reaches the size of fettersList, which is
// at once for an empty list, the closing part below runs instead.
void UI_Fight_Cho::playFetters() {
    if (fettersIdx < static_cast<int>(fettersList.size())) {
        pauseUnits(true);
        NPC_FETTERS_INFO* bond = Game_Unpack::getNPCFetter(fettersList[fettersIdx]);
        if (!bond) {
            ++fettersIdx;
            playFetters();
            return;
        }
        // Must follow pauseUnits(true): everyone is frozen first, then state 0 resumes just this
        // bond's members, so they alone move while the bond is shown.
        dimMembers(bond, 0);
        showFettersTB(bond);
        return;
    }
    if (UI_Copy* s = copy()) s->skillPause.setBlack(false, CampaignField::Units());
    // With no active bonds this is reached from the title's own drop sequence, so that is stopped
    // before the title is sent back above the screen.
    fettersTitle->stopAllActions();
    fettersTitle->runAction(engine::MoveTo::create(
        0.2f, engine::Vec2(fettersTitle->getPositionX(), winSize.height + fettersTitle->getContentSize().height / 2)));
    skipItem->setVisible(false);
    skipItem->setEnabled(false);
    // The half second leaves time for the title's 0.2 second exit before callFunRemove runs. The
    // check keeps a second arrival here from scheduling it again.
    if (!isScheduled("callFunRemove")) scheduleOnce([this](float dt) { callFunRemove(dt); }, 0.5f, "callFunRemove");
}

void UI_Fight_Cho::fettersNPCState(int npcId, int state, const engine::Color3B& colour) {
    if (npcId <= 0) return;
    FightNPC* unit = unitOf(npcId);
    UI_Copy* s = copy();
    if (!unit || !s) return;
    // The unit was paused with the rest of the team, so it is resumed before its animation is
    // started. State 1 needs no resume, since showFettersTBOver has already resumed everyone.
    if (state == 0) {
        UI_Fight_Pause::resume(unit, true);
        s->skillPause.removeColor3BAndClearArray(unit, colour, true);
        if (unit->npcArmature) unit->npcArmature->getAnimation()->play(ARMATURE_GONGJI_JN_XL);
    } else if (state == 1) {
        s->skillPause.addColor3B(unit, colour, true);
        if (unit->npcArmature) unit->npcArmature->getAnimation()->play(ARMATURE_DAIJI);
    }
}

void UI_Fight_Cho::showFettersTB(NPC_FETTERS_INFO* bond) {
    char frame[48];
    std::snprintf(frame, sizeof(frame), "jbItem_tb_%i.png", bond->pid);
    // If the frame is not loaded, the sprite keeps the picture it had.
    if (engine::SpriteFrame* f = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame))
        fettersPic->setSpriteFrame(f);
    fettersPic->setOpacity(0);
    fettersPic->setScale(3.0f);
    fettersPic->setVisible(true);
    // The picture stays invisible for 1.2 seconds, then shrinks from triple to normal size while
    // fading in, and the screen shakes as it lands at 1.4 seconds. The text starts to fade in at
    // 1.7, is full at 2.2, and the bond ends at 3.2 seconds. The text's sequence is the one that
    // drives the show onward.
    fettersPic->runAction(engine::Sequence::create(
        engine::DelayTime::create(1.2f),
        engine::Spawn::create(engine::FadeTo::create(0.2f, 255), engine::ScaleTo::create(0.2f, 1.0f), nullptr),
        engine::CallFunc::create([this] {
            if (UI_Copy* s = copy()) s->windowShock(1, false);
        }),
        nullptr));
    fettersLabel->setString(bond->descr);
    fettersLabel->setOpacity(0);
    fettersLabel->setVisible(true);
    // The callback keeps the id instead of the pointer and looks the record up again when the text
    // has been shown.
    const int id = bond->id;
    fettersLabel->runAction(engine::Sequence::create(
        engine::DelayTime::create(1.7f), engine::FadeTo::create(0.5f, 255), engine::DelayTime::create(1.0f),
        engine::CallFunc::create([this, id] { showFettersTBOver(fettersLabel, Game_Unpack::getNPCFetter(id)); }),
        nullptr));
}

// Resumes the whole team before darkening the members, then moves on. A null bond skips just the
// darkening, so the show still advances.
void UI_Fight_Cho::showFettersTBOver(engine::Node*, NPC_FETTERS_INFO* bond) {
    pauseUnits(false);
    if (bond) dimMembers(bond, 1);
    fettersPic->setVisible(false);
    fettersLabel->setVisible(false);
    ++fettersIdx;
    playFetters();
}

void UI_Fight_Cho::showSkipMenuItem() {
    if (fettersIdx >= static_cast<int>(fettersList.size())) return;  // the show has ended already
    skipItem->setVisible(true);
    skipItem->setEnabled(true);
}

// Ends the show early by bringing each unit back to its idle, running and undarkened state, then
// jumping to the closing part of playFetters.
void UI_Fight_Cho::touchSkip(engine::Ref*) {
    UI_Copy* s = copy();
    if (!s) return;
    const engine::Color3B colour = s->skillPause.blackColor();
    const CampaignField::Units units = s->myNPCList;
    for (const auto& u : units) {
        if (u->npcArmature) u->npcArmature->getAnimation()->play(ARMATURE_DAIJI);
        UI_Fight_Pause::resume(u.get(), true);
        // Only units still listed as darkened are restored; a member that the current bond has lit
        // up may already be off that list.
        const bool dark = std::any_of(s->skillPause.colorNodeList.begin(), s->skillPause.colorNodeList.end(),
                                      [&](const engine::RefPtr<engine::Node>& n) { return n.get() == u.get(); });
        if (dark) s->skillPause.removeColor3BAndClearArray(u.get(), colour, true);
    }
    fettersPic->stopAllActions();
    fettersPic->setVisible(false);
    // Needed for more than the look: the label's pending sequence would otherwise still call
    // showFettersTBOver and run the closing part a second time.
    fettersLabel->stopAllActions();
    fettersLabel->setVisible(false);
    fettersIdx = static_cast<int>(fettersList.size());
    playFetters();
}

// Bonuses add up, so a hero who belongs to two active bonds receives both. Nothing here marks a
// bond as applied, so a second call would add everything again.
void UI_Fight_Cho::addFettersPro() {
    for (int id : fettersList) {
        NPC_FETTERS_INFO* bond = Game_Unpack::getNPCFetter(id);
        if (!bond) continue;
        for (int member : membersOf(*bond)) addFettersPro(member, bond);
    }
}

void UI_Fight_Cho::addFettersPro(int npcId, NPC_FETTERS_INFO* bond) {
    if (npcId <= 0 || !bond) return;
    FightNPC* unit = unitOf(npcId);
    if (!unit) return;
    unit->hpRateB += bond->b_hp;
    unit->apRateB += bond->b_ap;
    unit->defRateB += bond->b_def;
    unit->gsRateB += bond->b_gs;
    unit->txRateB += bond->b_tx;
    unit->spRateB += bond->b_sp;
    // Health is taken from getMaxHP after the rates have been raised, and the shown value follows
    // it, so the unit enters the fight with full health.
    unit->npcInfo.hp = unit->getMaxHP();
    unit->showHP = unit->npcInfo.hp;
}
