/*
 * Forwards the UI kit's calls to functions that other subsystems put into one shared Hooks object.
 * Each slot is tested at call time, because calling an empty std::function throws; an empty one
 * gives null, false, zero or no action.
 */
#include "tool/UiKitSeams.h"

#include "tool/Tool.h"

#include "globals/GlobalReset.h"

UiKitSeams::Hooks& UiKitSeams::hooks() {
    // Built on the first call, so even code running during static initialisation can install into
    // it.
    static Hooks installed;
    return installed;
}

ZAMO_RESET_KEEP(installed, "the owners install it when the game library loads");

engine::Scene* UiKitSeams::shopScene(int page, int backId) {
    return hooks().shopScene ? hooks().shopScene(page, backId) : nullptr;
}

engine::Node* UiKitSeams::partnerHall() { return hooks().partnerHall ? hooks().partnerHall() : nullptr; }

bool UiKitSeams::giveRatingHero() { return hooks().giveRatingHero ? hooks().giveRatingHero() : false; }

engine::Layer* UiKitSeams::itemDescription(engine::Layer* layer, NPC_GOODS_INFO* goods) {
    // Without the hook the layer goes back as it came, its old content not cleared.
    if (hooks().itemDescription) hooks().itemDescription(layer, goods);
    return layer;
}

float UiKitSeams::gateBeastBonus(int kind, int grade) {
    return hooks().gateBeastBonus ? hooks().gateBeastBonus(kind, grade) : 0.0f;
}

engine::Armature* UiKitSeams::gateBeastFigure(int kind, int grade) {
    return hooks().gateBeastFigure ? hooks().gateBeastFigure(kind, grade) : nullptr;
}

engine::Node* UiKitSeams::evolutionTip() { return hooks().evolutionTip ? hooks().evolutionTip() : nullptr; }

void Tool::userTouchPJ() {
    if (UiKitSeams::hooks().userTouchPJ) UiKitSeams::hooks().userTouchPJ();
}
