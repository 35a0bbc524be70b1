#pragma once
// The PVP battle screen's column of the shared skill pause
// (fight/FightSkillPause.h): every caster grows to its skill scale, a
// caster that waits for another keeps its skill animation running, and
// there is no slow motion.
struct PvpSkillColumn {
    static bool scalesCaster(int) { return true; }
    static constexpr bool kPausesSkillAnimation = false;
    static constexpr bool kSlowMotion = false;
};
