#pragma once
// The prize slots of the daily login-bonus draw (table login_bonus).
#include <vector>

#include "data/GameRecords.h"

class Unpack_LoginBonus {
public:
    // Every slot in ascending id with its rewards; empty when the table is.
    static std::vector<LOGIN_BONUS_INFO> getLoginBonusList();
};
