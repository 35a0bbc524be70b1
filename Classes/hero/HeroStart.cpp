/*
 * Fills the UI kit's hooks and registers three scene factories with the loading scene, so both
 * reach the hero screens through function pointers and scene ids.
 */
#include "hero/HeroStart.h"

#include "hero/HeroActions.h"
#include "hero/Scene_DZ.h"
#include "hero/Scene_HuoBan.h"
#include "hero/Scene_NPC.h"
#include "hero/UI_Hunter_Evo.h"
#include "hero/UI_HuoBan_XF.h"
#include "scene/SceneIds.h"
#include "scene/Scene_Loading.h"
#include "tool/UiKitSeams.h"

namespace {

engine::Node* partnerHall() { return Scene_HuoBan::getRunningInstance(); }

bool giveRatingHero() {
    // The hall is looked up at each call, not at install time; with no hall running the answer is
    // false.
    Scene_HuoBan* hall = Scene_HuoBan::getRunningInstance();
    return hall && hall->grantRatingReward();
}

} // namespace

void HeroStart::install() {
    UiKitSeams::Hooks& kit = UiKitSeams::hooks();
    kit.partnerHall = &partnerHall;
    kit.giveRatingHero = &giveRatingHero;
    kit.itemDescription = &UI_HuoBan_XF::inputPro;
    kit.evolutionTip = []() -> engine::Node* { return UI_Hunter_Evo::createUI(); };
    Scene_Loading::registerTarget(SceneId::kPartnerHall, [](int heroId, int adviceFlag) {
        return Scene_HuoBan::scene(heroId, adviceFlag);
    });
    // Targets share one signature of two numbers; this scene needs just the hero id, so the second
    // is dropped.
    Scene_Loading::registerTarget(SceneId::kCodex, [](int heroId, int) { return Scene_NPC::scene(heroId); });
    Scene_Loading::registerTarget(SceneId::kForge, [](int heroId, int goodsId) {
        return Scene_DZ::scene(heroId, goodsId);
    });
}

// Runs when the game library is loaded; the link keeps this file (the
// subsystem's START in Classes/CMakeLists.txt).
extern "C" {
bool zamo_start_hero = (HeroStart::install(), true);
}
