#pragma once
// The prize slots of the daily login-bonus draw (table login_bonus).
#include <vector>

#include "data/GameRecords.h"

namespace Game_Unpack {
    // Every slot in ascending id with its rewards; empty when the table is.
    std::vector<LOGIN_BONUS_INFO> getLoginBonusList();
} // namespace Game_Unpack
