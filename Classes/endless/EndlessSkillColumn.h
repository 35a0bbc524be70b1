#pragma once
// The endless screen's column of the battle screens' shared skill pause
// (FightSkillPause): heroes and rescued allies grow while they cast (a cast
// of any other kind drops the player's drag), a waiting caster's running
// skill animation stops with it, and a boss's death slows the game.
#include "fight/FighterCodes.h"

struct EndlessSkillColumn {
    static bool scalesCaster(int kind) { return kind == FighterKind::kHero || kind == FighterKind::kAssist; }
    static constexpr bool kPausesSkillAnimation = true;
    static constexpr bool kSlowMotion = true;
};
