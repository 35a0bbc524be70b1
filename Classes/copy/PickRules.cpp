/*
 * Pure functions over formation text, grid sites, stage records and wave rules; none keeps state
 * between calls. The grid is three by three and a site is lane * 3 + column, a numbering the text
 * reader and the two site searches share. siteForRole builds on freeSiteInColumn, trying one
 * column after another.
 */
#include "copy/PickRules.h"

#include <algorithm>
#include <set>

namespace PickRules {

std::vector<Seat> readFormation(const std::string& text, int cap) {
    std::vector<Seat> seats;
    bool taken[9] = {};
    const std::vector<std::string> entries = TeamList::split(text, '|');
    for (size_t i = 0; i < entries.size() && static_cast<int>(i) < cap; ++i) {
        const std::vector<std::string> parts = TeamList::split(entries[i], ',');
        if (parts.size() < 2) continue;
        Seat seat{TeamList::number(parts[0]), TeamList::number(parts[1])};
        const bool onGrid = seat.siteId >= 0 && seat.siteId < 9;
        if (onGrid && taken[seat.siteId]) {
            // The text "11,4|12,4" seats hero 11 on site 4 and moves hero 12 to site 0, the lowest
            // free one.
            for (int s = 0; s < 9; ++s) {
                if (!taken[s]) {
                    seat.siteId = s;
                    break;
                }
            }
        }
        // A site outside 0..8 is kept as it was read and marks nothing, which also keeps the index
        // inside taken.
        if (seat.siteId >= 0 && seat.siteId < 9) taken[seat.siteId] = true;
        seats.push_back(seat);
    }
    return seats;
}

std::string writeFormation(const std::vector<Seat>& seats) {
    std::string text;
    for (const Seat& seat : seats) {
        if (!text.empty()) text += "|";
        text += std::to_string(seat.npcId) + "," + std::to_string(seat.siteId);
    }
    return text;
}

int freeSiteInColumn(const std::vector<int>& occupied, int column) {
    for (int lane = 0; lane < 3; ++lane) {
        const int site = lane * 3 + column;
        if (std::find(occupied.begin(), occupied.end(), site) == occupied.end()) return site;
    }
    return -1;
}

int siteForRole(const std::vector<int>& occupied, int rtype) {
    static const int kFront[] = {2, 1, 0};
    static const int kRanged[] = {0, 1, 2};
    static const int kSupport[] = {1, 2, 0};
    const int* columns = rtype == 0 ? kFront : rtype == 1 ? kRanged : kSupport;
    // With sites 2, 5 and 8 occupied, rtype 0 finds column 2 full and gets site 1, lane 0 of
    // column 1.
    for (int i = 0; i < 3; ++i) {
        const int site = freeSiteInColumn(occupied, columns[i]);
        if (site != -1) return site;
    }
    return -1;
}

bool assistComes(int code, const USER_CK_INFO* record, int maxStar, bool hard) {
    const int state = record ? (hard ? record->kstate : record->state) : 0;
    const int stars = record ? (hard ? record->kstar : record->star) : 0;
    switch (code) {
    case 0: return state == 1;
    case 1: return state == 2;
    case 2: return stars == maxStar;
    default: return true;
    }
}

std::vector<int> activeBonds(const std::vector<NPC_FETTERS_INFO>& bonds, const std::vector<int>& fielded) {
    std::vector<int> active;
    std::set<int> tids;
    for (const NPC_FETTERS_INFO& bond : bonds) {
        if (tids.count(bond.tid)) continue;
        bool all = true;
        for (int member : {bond.nid_1, bond.nid_2, bond.nid_3, bond.nid_4, bond.nid_5, bond.nid_6}) {
            // A member id of 0 is an empty slot and asks for nobody.
            if (member != 0 && std::find(fielded.begin(), fielded.end(), member) == fielded.end()) all = false;
        }
        if (!all) continue;
        active.push_back(bond.id);
        // The tid is noted only once a bond is active, so when a higher level lacks a member, a
        // lower level of the same tid still gets its turn.
        tids.insert(bond.tid);
    }
    return active;
}

std::vector<PreviewEntry> previewList(const std::vector<CK_P_INFO>& waves,
                                      const std::function<const NPC_INFO*(int)>& typeOf) {
    std::vector<PreviewEntry> listed;
    std::set<int> seen;
    std::set<int> strong;
    for (const CK_P_INFO& wave : waves) {
        for (const CK_P_NPC& rule : wave.rules) {
            if (rule.npcid == 0 || rule.type == 3) continue;
            // The id counts as seen before its type is looked up, so a later rule with the same id
            // can't change the boss or elite flags taken from the first.
            if (!seen.insert(rule.npcid).second) continue;
            const NPC_INFO* type = typeOf ? typeOf(rule.npcid) : nullptr;
            if (!type || type->camp == 3) continue;
            PreviewEntry entry{rule.npcid, rule.isBoss != 0, rule.isElite != 0};
            listed.push_back(entry);
            // A boss with id 205 and base_id 105 puts 105 in strong, which drops a plain 105 from
            // the list. The removal waits until all waves are read, because the strong form may
            // come after the plain one.
            if (entry.boss || entry.elite) strong.insert(type->base_id != 0 ? type->base_id : type->id);
        }
    }
    listed.erase(std::remove_if(listed.begin(), listed.end(),
                                [&](const PreviewEntry& e) { return !e.boss && !e.elite && strong.count(e.npcid); }),
                 listed.end());
    return listed;
}

std::string starNeedKey(int gtype, int k) {
    // A gtype of 3 with k 2 gives "STR_QOV_STAR_NEED_0_2".
    const int kind = gtype == 1 || gtype == 2 ? gtype : 0;
    return "STR_QOV_STAR_NEED_" + std::to_string(kind) + "_" + std::to_string(k);
}

} // namespace PickRules
