#pragma once
// A team text as the game sends it (acts 1033, 1039, 1051) turned into the
// heroes of an act-1041 opponent, the way the game reads them back. The text
// is hero segments joined by "|", each 32 numbers joined by ",":
//   id, site, star, hp, attack, defence and skill levels,
//   four item blocks (slots atk, def, jz, hs): template id, forge level,
//     rolled hp, attack, defence and skill bonus (the last a decimal),
//   the fifth item's template id.
// A hero becomes {"npcId","siteId","star","hpLvl","atkLvl","defLvl","txLvl",
// then per slot "<id>","<lvl>","<id>_ahp","<id>_aap","<id>_adef","<id>_atx"
// with the slot keys aid/alvl, did/dlvl, jid/jlvl, bid/blvl, then "xid"};
// an empty slot (template 0) keeps its zeros.
#include <string>

namespace gameserver {

class TeamOpponent {
public:
    TeamOpponent() = delete;

    // The "cList" array of the text's heroes, in order, as JSON text, and
    // their number; false (outputs untouched) when a segment does not hold
    // 32 whole numbers in int range (decimals only in the skill bonuses,
    // each a finite double).
    // The empty text is the empty team.
    static bool heroList(const std::string& text, std::string* json, int* heroes = nullptr);
};

} // namespace gameserver
