#pragma once
// One fight of the endless or PVP mode as the test player played it: a row
// of the table the run prints after the campaign's.
#include <string>
#include <vector>

namespace testsupport {

struct ModeFight {
    std::string mode;     // "endless" or "pvp"
    int run = 0;          // endless: the run of the day (1, 2...); PVP: 0
    int fight = 0;        // endless: the fight of the run, as its panel shows it; PVP: the fight of the day
    std::string against;  // PVP: the opponent's name, "(mirror)" for the player's own defence team
    bool won = false;
    bool frozen = false;  // ran past the frame limit without an outcome
    long frames = 0;      // from the fight's start to its end
    long score = 0;       // endless: the fight's score; PVP: the rank gain the result shows
    long coins = 0;       // granted by the fight and its result
    long premium = 0;
    bool operator==(const ModeFight& o) const;
};

std::string formatModeTable(const std::vector<ModeFight>& rows);

} // namespace testsupport
