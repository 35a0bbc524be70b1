// Unlocking heroes in the codex: paying coins or premium currency (one
// grant of the user database each), the random summon through the summon
// dialog, and the reload of the hero list when purchased goods arrive.
#include "hero/Scene_NPC.h"

#include "engine/Director.h"
#include "log/PlatformLog.h"

#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "hero/DemoNPC.h"
#include "hero/HeroActions.h"
#include "hero/HeroGrant.h"
#include "hero/UI_Unlock_NPC.h"
#include "net/QuickPayTool.h"
#include "scene/SceneIds.h"
#include "tool/Tool.h"
#include "tool/UI_TV.h"

namespace {

const char* kTag = "Scene_NPC";

// A fighter without a type record yields an empty name, which releaseHallPose takes as nothing to
// release.
std::string hallPose(const FIGHT_NPC_INFO& hero) { return hero.npc ? hero.npc->pic + "_HB" : std::string(); }

int ownedCount(const std::vector<FIGHT_NPC_INFO>& list) {
    int n = 0;
    for (const FIGHT_NPC_INFO& h : list) n += h.owned ? 1 : 0;
    return n;
}

} // namespace

// Branches on the type's un_t. The paid cases grant the hero first and open the dialog afterwards,
// so unlockNPCCallBack only refreshes the screen. An owned hero returns at once and cannot be paid
// for twice.
void Scene_NPC::unlockNPC(engine::Ref*) {
    Tool::playSoundEffect("a_TouchButton");
    if (!shownFighter || !shownFighter->npc || shownFighter->owned) return;
    const NPC_INFO& type = *shownFighter->npc;
    switch (type.un_t) {
    case 4:
        if (!summonDialog) return;
        // Cleared so that closing the dialog without a summon leaves randomUnlockNPCCallBack
        // nothing to show.
        lastSummoned = nullptr;
        summonDialog->setSummonCallBack([this] { return randomUnlockNPC(); });
        summonDialog->setCanSummonCallBack([this] { return checkCanRandomNPC(); });
        summonDialog->setBackSceneId(SceneId::kCodex);
        summonDialog->showUnlockNPC(0, [this] { randomUnlockNPCCallBack(); });
        return;
    case 6:
        HeroActions::travel(SceneId::kWorld, 2, 0);
        return;
    case 2:
    case 3: {
        const bool coins = type.un_t == 2;
        const int purse = coins ? Game_Unpack::getMoney() : Game_Unpack::getGold();
        // A purse equal to the price is enough: with un_d at 500, 500 goes on to the grant while
        // 499 opens the quick-pay window and grants nothing.
        if (purse < type.un_d) {
            Tool::showQuickPayUI(this, coins ? 0 : 1, SceneId::kCodex, -1, -1);
            return;
        }
        if (!HeroGrant::grant(*shownFighter, coins ? HeroGrant::COINS : HeroGrant::PREMIUM, type.un_d)) {
            PLOG_E(kTag, "hero %i was not unlocked; nothing changed", shownFighter->id);
            return;
        }
        std::string pose = hallPose(*shownFighter);
        // Loaded for the unlock dialog and released again by unlockNPCCallBack.
        Tool::initXMLCache(pose, -1);
        if (summonDialog) summonDialog->showUnlockNPC(shownFighter->id, [this] { unlockNPCCallBack(); });
        return;
    }
    default:
        return;
    }
}

void Scene_NPC::releaseHallPose(const FIGHT_NPC_INFO* hero) {
    if (!hero) return;
    std::string pose = hallPose(*hero);
    if (!pose.empty()) Tool::removeXMLCache(pose, 0);
}

// Shared ending of the paid unlock and the random summon. shownFighter and selectedIdx must
// already name the same hero, since one feeds the new preview and the other picks the grid cell to
// refresh.
void Scene_NPC::unlockNPCCallBack() {
    if (!shownFighter) return;
    releaseHallPose(shownFighter);
    updateSNPCState(selectedIdx);
    // The old preview is sent off before the new figure is added under the same kPreviewTag.
    if (getPreview()) lastNPCJumpBack();
    Tool::initFightNPCResCache(shownFighter, ledger->names(), soundNames, true, 1, false, -1);
    if (DemoNPC* figure = DemoNPC::createDemoNPC(shownFighter, heroDummy, ledger)) {
        figure->setPosition(winSize.width / 2 - 158, winSize.height / 2 + demoNPCPosy);
        figure->jump(0);
        addChild(figure, kPreviewZ, kPreviewTag);
    }
    updateDataUI(0, true);
    updateDataUI(1, false);
    updateDataUI(2, false);
    updateDataUI(3, false);
    showNPCPro();
}

bool Scene_NPC::checkCanRandomNPC() { return UI_Unlock_NPC::hasSummonable(heroes); }

// Returns the id of the hero granted, or 0 when none was drawn or the grant failed; lastSummoned
// then keeps the earlier hero.
int Scene_NPC::randomUnlockNPC() {
    FIGHT_NPC_INFO* hero = summonDialog ? summonDialog->getRandomUnlockNPC(heroes) : nullptr;
    if (!hero) return 0;
    if (!HeroGrant::grant(*hero, HeroGrant::PREMIUM, randomUnlockGold)) {
        PLOG_E(kTag, "summon of hero %i was not saved; nothing changed", hero->id);
        return 0;
    }
    // Each summon tidies up after the one before it. If 5 and then 9 are drawn, the second call
    // refreshes the cell of 5 and releases its pose, and 9 is left to randomUnlockNPCCallBack.
    if (lastSummoned) {
        updateSNPCState(getIdxByNPCInfo(lastSummoned));
        releaseHallPose(lastSummoned);
    }
    lastSummoned = hero;
    std::string pose = hallPose(*hero);
    Tool::initXMLCache(pose, -1);
    return hero->id;
}

void Scene_NPC::randomUnlockNPCCallBack() {
    if (!lastSummoned) return;
    shownFighter = lastSummoned;
    shownId = shownFighter->id;
    selectedIdx = getIdxByNPCInfo(lastSummoned);
    unlockNPCCallBack();
}

// Matches by id, not by address. The fallback 0 is also the first entry's index, so a caller
// cannot tell a miss from a hit there.
int Scene_NPC::getIdxByNPCInfo(const FIGHT_NPC_INFO* fighter) const {
    if (!fighter) return 0;
    for (size_t i = 0; i < heroes.size(); ++i)
        if (heroes[i].id == fighter->id) return static_cast<int>(i);
    return 0;
}

void Scene_NPC::updateSNPCState(int index) {
    UI_TV* grid = activeGrid();
    if (index < 0 || !grid) return;
    grid->updateSNPCLock(index, 0);
    grid->updateSNPCRtb(index, 1);
    grid->updateSNPCBlack(index, 0);
}

// ---------------------------------------------------------------- purchases delivered

void Scene_NPC::repoint(int shownFighterId, int shownCamp, int summonedId) {
    // Cleared first, so an id absent from the reloaded list ends as null rather than a stale
    // pointer.
    shownFighter = nullptr;
    lastSummoned = nullptr;
    for (FIGHT_NPC_INFO& hero : heroes) {
        // The camp decides which list is searched, so an enemy with the same id as a hero is not
        // mistaken for it.
        if (shownCamp == 1 && hero.id == shownFighterId) shownFighter = &hero;
        if (hero.id == summonedId) lastSummoned = &hero;
    }
    if (shownCamp != 1) {
        for (FIGHT_NPC_INFO& enemy : enemies)
            if (enemy.id == shownFighterId) shownFighter = &enemy;
    }
}

void Scene_NPC::autoNetThreadCallBack(int event, const NetPayload&) {
    if (event != 1) return;
    std::vector<FIGHT_NPC_INFO> reloaded = Game_Unpack::unpackFightNPCInfoList(1, 0);
    // Only a changed number of owned heroes triggers the refresh; 3 before and 3 after leaves list
    // and pointers alone.
    if (ownedCount(reloaded) == ownedCount(heroes)) return;
    // The shown fighter and the last summoned hero point into the list:
    // they are pointed again at the entries with their ids.
    const int shownFighterId = shownFighter ? shownFighter->id : 0;
    // Ids and camp are read before the list changes, because afterwards an old pointer may see
    // another hero in its slot.
    const int shownCamp = shownFighter && shownFighter->npc ? shownFighter->npc->camp : 0;
    const int summonedId = lastSummoned ? lastSummoned->id : 0;
    // Assigning in place keeps the entries' addresses; the swap brings new storage, and the old
    // entries die with the local vector on return.
    if (reloaded.size() == heroes.size()) {
        for (size_t i = 0; i < heroes.size(); ++i) heroes[i] = reloaded[i];
    } else {
        heroes.swap(reloaded);
    }
    repoint(shownFighterId, shownCamp, summonedId);
    resertTV(0);
    // With the enemy tab active, the hero grid must neither show nor take touches after the reset.
    if (activeList == kEnemyList && heroGrid) {
        heroGrid->setVisible(false);
        heroGrid->pauseTouch();
    }
}
