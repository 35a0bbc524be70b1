#pragma once
// The text that describes a team and its items to the game server, sent as
// p_str1 of the PVP page (1033, the world hub), the PVP defence team (1039,
// the PVP lobby) and the endless fight result (1051). One segment per hero,
// segments joined by "|" (none before the first or after the last; an empty
// team is the empty text). A segment is 32 numbers joined by ",":
//   id, site, star, hp_lvl, atk_lvl, def_lvl, tx_lvl,
//   four item blocks (slots atk, def, jz, hs): gid, lvl, ahp, aap, adef, atx
//     ("%i" each, atx "%.3f"), or ",0,0,0,0,0,0" for an empty slot,
//   the fifth item's template id (0 for none).
// The writers differ only in where heroes and sites come from. The reader
// parses a text back into its numbers (tests, the local game server).
#include <functional>
#include <string>
#include <vector>

#include "data/GameRecords.h"

class TeamDescription {
public:
    static constexpr int kFields = 32;
    static constexpr int kItemSlots = 4;

    // A hero standing on a site.
    struct Placed {
        const FIGHT_NPC_INFO* hero = nullptr;
        int site = 0;
    };

    // One item block read back; gid 0 is an empty slot.
    struct Item {
        int gid = 0;
        int lvl = 0;
        int ahp = 0;
        int aap = 0;
        int adef = 0;
        float atx = 0.0f;
    };

    // One segment read back.
    struct Hero {
        int id = 0;
        int site = 0;
        int star = 0;
        int hpLvl = 0;
        int atkLvl = 0;
        int defLvl = 0;
        int txLvl = 0;
        Item items[kItemSlots];  // atk, def, jz, hs
        int xid = 0;             // fifth item template, 0 none
    };

    TeamDescription() = delete;

    // The segment of one hero on a site.
    static std::string segment(const FIGHT_NPC_INFO& hero, int site);

    // The heroes in the order given, each on its own site; null heroes add
    // nothing. The PVP lobby's writer (the fighters on its grid).
    static std::string ofPlaced(const std::vector<Placed>& team);

    // A stored formation ("id,site" entries joined by "|") read against a
    // hero list as the PVP lobby puts it back on its grid (TeamList::
    // readStored): of the first entries, per entry the first owned hero with
    // that id on the entry's site 0-8, each hero and each site once, at most
    // the PVP team; what is left out is named in one short log line. The
    // world hub's writer (the stored PVP defence formation).
    static std::string ofStoredFormation(const std::string& formation, const std::vector<FIGHT_NPC_INFO>& heroes);

    // The same read of a formation for the endless team: the first hero of
    // the list with the entry's id (the list holds owned heroes), on sites
    // onField accepts, at most the endless team. The endless screen's writer
    // (the run's formation on its field).
    static std::string ofRunFormation(const std::string& formation, const std::vector<FIGHT_NPC_INFO>& heroes,
                                      const std::function<bool(int site)>& onField);

    // The heroes of a text, in order; false (out untouched) when a segment
    // does not hold 32 numbers (decimals only in the skill bonuses).
    static bool read(const std::string& text, std::vector<Hero>* out);
};
