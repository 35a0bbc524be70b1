/*
 * Compares and prints the per-fight rows: a header line, then one line per row built with the same
 * column widths so both align.
 */
#include "ModeFight.h"

#include <cstdio>
#include <sstream>

namespace testsupport {

// Frames count too: the same outcome reached a frame later makes the rows unequal.
bool ModeFight::operator==(const ModeFight& o) const {
    return mode == o.mode && run == o.run && fight == o.fight && against == o.against && won == o.won &&
           frozen == o.frozen && frames == o.frames && score == o.score && coins == o.coins && premium == o.premium;
}

std::string formatModeTable(const std::vector<ModeFight>& rows) {
    std::ostringstream out;
    char line[200];
    std::snprintf(line, sizeof(line), "%-8s %3s %5s %-16s %-7s %7s %7s %7s %7s\n", "mode", "run", "fight", "against",
                  "outcome", "frames", "score", "coins", "premium");
    out << line;
    for (const ModeFight& r : rows) {
        // Frozen is tested first, since such a row also has won false and would otherwise read as
        // lost.
        const char* outcome = r.frozen ? "frozen" : r.won ? "won" : "lost";
        std::snprintf(line, sizeof(line), "%-8s %3d %5d %-16s %-7s %7ld %7ld %7ld %7ld\n", r.mode.c_str(), r.run,
                      r.fight, r.against.empty() ? "-" : r.against.c_str(), outcome, r.frames, r.score, r.coins,
                      r.premium);
        out << line;
    }
    return out.str();
}

} // namespace testsupport
