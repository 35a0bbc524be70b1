/*
 * Builds a player-against-player field on the FakeField base: its own grid of sites, one gate for
 * each side and a timer for the gates. Units come in through onSite, and fightOver closes the
 * fight and records the result.
 */
#include "PvpTestField.h"

#include "pvp/PvpGeometry.h"

namespace testsupport {

// False keeps the base from placing the campaign's nine sites, since this grid fills the same
// `sites` map with its own ids.
PvpTestField::PvpTestField() : FakeField(false) {
    Tool::setArrayLanguage(plists_.data(), static_cast<int>(plists_.size()));
    for (std::string& name : xmls_) Tool::initXMLCache(name, -1);
    for (std::string& name : plists_) Tool::initPlistCache(name, -1);
    const PvpGeometry grid(winSize);
    fightRect = grid.fightRect;
    // Shots may fly over the whole window, beyond fightRect.
    shotBounds = engine::Rect(0.0f, 0.0f, winSize.width, winSize.height);
    for (int id : PvpGeometry::siteIds()) {
        FightSite_PVP* site = FightSite_PVP::createFightSite(id, grid.siteRect(id));
        if (!site) continue;
        site->setPosition(grid.siteCentre(id));
        site->standPoint = grid.standPoint(id);
        mapLayer->addChild(site, 1);
        sites[id] = site;
    }
    myDoor = FightDoor_PVP::createFightDoor(1, grid.myGateRect, grid.myGatePos);
    enDoor = FightDoor_PVP::createFightDoor(0, grid.enGateRect, grid.enGatePos);
    for (FightDoor_PVP* gate : {myDoor, enDoor}) {
        if (!gate) continue;
        mapLayer->addChild(gate, 10);
        gate->playDoorArm(0);
    }
    // The gates run on their own timer, so they keep updating while a skill pauses the units or
    // `driving` is false. A frame of 1/60 s gives 16 ms, as the fraction is cut off.
    mapLayer->schedule(
        [this](float dt) {
            for (FightDoor_PVP* gate : {myDoor, enDoor}) {
                if (gate) gate->updateHPThread(static_cast<int>(dt * 1000.0f));
            }
        },
        "gates");
}

PvpTestField::~PvpTestField() {
    tearDownUnits();
    // The callback captures this and reads the gates, so it stops before they leave.
    mapLayer->unscheduleAllCallbacks();
    for (FightDoor_PVP* gate : {myDoor, enDoor}) {
        if (gate) gate->leaveField();
    }
    for (std::string& name : xmls_) Tool::removeXMLCache(name, 0);
    for (std::string& name : plists_) Tool::removePlistCache(name, 0);
}

FightNPC_PVP* PvpTestField::onSite(const FIGHT_NPC_INFO& info, int site) {
    auto it = sites.find(site);
    if (it == sites.end()) return nullptr;
    // The site id picks the kind: 100 and above gives 0, 99 and below gives -1.
    return make(info, site >= 100 ? 0 : -1, it->second->standPoint, site);
}

void PvpTestField::fightOver(bool win) {
    // Only the first result counts; a second call finds the state at kOver and records nothing.
    if (gameState != BattleState::kFighting) return;
    gameState = BattleState::kOver;
    calls.push_back(std::string("fightOver ") + (win ? "1" : "0"));
}

} // namespace testsupport
