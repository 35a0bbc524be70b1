#pragma once
// The taps on a battle screen's own buttons, the same on every screen that
// has them: a portrait button of the bottom bar fires its hero's special
// skill, and the speed button of the top bar toggles the speed-up.
#include <vector>

#include "engine/Node.h"
#include "engine/Rect.h"
#include "engine/Sprite.h"
#include "engine/Vec2.h"

#include "fight/FightStageRules.h"
#include "tool/Tool.h"

namespace BattleButtons {

// The first button of the bar whose rectangle holds the window point `at` is
// touched; true when one was.
template <class Buttons>
bool tapPortrait(engine::Node* bar, const Buttons& buttons, const engine::Vec2& at) {
    if (!bar) return false;
    const engine::Vec2 local = bar->convertToNodeSpace(at);
    const Buttons held = buttons;
    for (const auto& button : held) {
        if (!button->bsRect.containsPoint(local)) continue;
        button->touchBS();
        return true;
    }
    return false;
}

// A tap on the speed button (the normal picture's box in the bar): the
// pictures swap and the battle runs fast or at normal speed again; true
// when it was hit.
template <class Pause>
bool tapSpeed(engine::Node* bar, engine::Sprite* normal, engine::Sprite* fast, const engine::Vec2& at, Pause& pause) {
    if (!bar || !normal) return false;
    const engine::Vec2 local = bar->convertToNodeSpace(at);
    const engine::Size s = normal->getContentSize();
    const engine::Vec2 c = normal->getPosition();
    if (!engine::Rect(c.x - s.width / 2, c.y - s.height / 2, s.width, s.height).containsPoint(local)) return false;
    Tool::playSoundEffect("a_TouchButton");
    const bool toFast = normal->isVisible();
    normal->setVisible(!toFast);
    if (fast) fast->setVisible(toFast);
    pause.updateGameScaleTime(toFast ? FightStageRules::kFastOn : FightStageRules::kFastOff);
    return true;
}

} // namespace BattleButtons
