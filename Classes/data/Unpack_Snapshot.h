#pragma once
// The user-data snapshot sent to the server once per launch: the player's
// rows read straight from the user database as one compact JSON text. Also
// the economy part of the host's state report.
#include <string>

namespace Game_Unpack {
    // The JSON text; the empty text when the user database is not open.
    std::string getUserData();
    // JSON object text with the coins, premium currency, stamina and its cap,
    // and the numbers of products and achievements.
    std::string getEconomyReport();
} // namespace Game_Unpack
