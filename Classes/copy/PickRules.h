#pragma once
// Rules of the team picks that need no node: the formation text, the site a
// hero of a role takes, the assist hero's condition, the active bonds, the
// enemy preview's list and the star texts' keys.
#include <functional>
#include <string>
#include <vector>

#include "data/GameRecords.h"
#include "data/TeamList.h"

namespace PickRules {

// One entry of the formation text: a hero id and the site it restores to.
using Seat = TeamList::Seat;

// The seats of f_n_list for a team cap: entries split at "|" and ",", at most
// cap of them read (a malformed entry counts toward the cap), numbers read
// as decimal (0 when no number), a site already taken moved to the lowest
// free one of 0..8. Every read entry takes its site, placed or not.
std::vector<Seat> readFormation(const std::string& text, int cap);

// The formation text of the fielded heroes in order: "id,site" entries
// joined by "|" (never a leading or doubled "|").
std::string writeFormation(const std::vector<Seat>& seats);

// The first free site of a column (0..2): lanes 0, 1, 2 in order; -1 when
// all three are taken.
int freeSiteInColumn(const std::vector<int>& occupied, int column);
// The first free site of the role's columns: rtype 0 (melee) tries columns
// 2, 1, 0; rtype 1 (ranged) 0, 1, 2; any other (support) 1, 2, 0. -1 when
// all nine are taken.
int siteForRole(const std::vector<int>& occupied, int rtype);

// Whether the stage's assist comes by its condition code: 0 the stage is
// open and not cleared, 1 cleared, 2 all its stars, any other always. A
// stage without a record counts as state 0 with no stars; hard mode reads
// the hard-mode state and stars.
bool assistComes(int code, const USER_CK_INFO* record, int maxStar, bool hard);

// The ids of the bonds whose members are all fielded, in the bonds' order
// (level descending), at most one of each tid.
std::vector<int> activeBonds(const std::vector<NPC_FETTERS_INFO>& bonds, const std::vector<int>& fielded);

// One column of the enemy preview.
struct PreviewEntry {
    int npcid = 0;
    bool boss = false;
    bool elite = false;
};
// The enemy types the stage's waves send, first rule of each id deciding;
// captives, assist rules and unknown types left out, and the plain form of a
// type that also comes as boss or elite dropped.
std::vector<PreviewEntry> previewList(const std::vector<CK_P_INFO>& waves,
                                      const std::function<const NPC_INFO*(int)>& typeOf);

// The text key of star k's condition: stages of gtype 1 and 2 have their own,
// every other gtype reads the plain stages' (gtype 0).
std::string starNeedKey(int gtype, int k);

} // namespace PickRules
