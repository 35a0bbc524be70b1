#include "hero/HeroStart.h"

#include "hero/Scene_HuoBan.h"
#include "hero/UI_HuoBan_XF.h"
#include "scene/Scene_Loading.h"
#include "tool/UiKitSeams.h"

namespace {

engine::Node* partnerHall() { return Scene_HuoBan::getInstance(); }

void giveRatingHero() {
    if (Scene_HuoBan* hall = Scene_HuoBan::getInstance()) hall->insertIntoPJGChangE();
}

} // namespace

void HeroStart::install() {
    UiKitSeams::Hooks& kit = UiKitSeams::hooks();
    kit.partnerHall = &partnerHall;
    kit.giveRatingHero = &giveRatingHero;
    kit.itemDescription = &UI_HuoBan_XF::inputPro;
    Scene_Loading::registerTarget(11, [](int, int) { return Scene_HuoBan::scene(); });
}

// Runs when the game library is loaded; the link keeps this file (the
// subsystem's START in Classes/CMakeLists.txt).
extern "C" {
bool zamo_start_hero = (HeroStart::install(), true);
}
