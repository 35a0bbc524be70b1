#pragma once
// The endless ready screen's writes of the run record (userWuJinInfo) and of
// the extra hero slot: each is written first and changes memory only once
// it is saved, so a failed write changes nothing.
#include "data/Game_Unpack.h"

namespace EndlessRun {

// A new run: its score back to 0 and one of the day's runs spent. False,
// with nothing changed, when no run is left or the row is not written.
bool spendRun();
// The run in progress is given up: no fight number, score or phases. No
// run is given back.
bool abandonRun();
// The fifth hero slot for UNLOCK_IN_FIGHT_NPC_NUM_GOLD premium currency: the
// charge and the setting u_in_f_n in one grant (Short when the premium
// currency is too little; nothing is charged then).
Game_Unpack::GrantOutcome buyExtraSlot();

} // namespace EndlessRun
