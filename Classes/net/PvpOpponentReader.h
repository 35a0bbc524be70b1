#pragma once
// An offered PVP opponent of act 1041 read into its record. The server's
// numbers are not trusted: every hero level is clamped to the highest the
// price table allows, the star to its type's maximum, an item's forge level
// to 0-5, its rolled hit-point, attack and defence bonuses to its
// template's roll range and its skill bonus (a number with decimals) to
// [0, 1]; a gate beast's grade to 0-5. At most a team's size of heroes is
// kept, on distinct sites 0-8; the rest are dropped with one log line.
#include "data/GameRecords.h"
#include "engine/JsonDocument.h"

class PvpOpponentReader {
public:
    // Hero entries looked at per opponent (the rest are not read).
    static constexpr size_t kMaxHeroEntries = 10;
    static constexpr int kMaxForgeLevel = 5;
    static constexpr int kMaxBeastGrade = 5;

    PvpOpponentReader() = delete;

    // One opponent of "userList": uid, name ("Player"), head, pm, exc,
    // exc_pz and its heroes "cList" with their computed values.
    static PVP_USER_INFO readOpponent(const engine::JsonValue& entry);
    // One hero of "cList" (its site not checked).
    static PVP_FIGHT_NPC_INFO readHero(const engine::JsonValue& entry);
    // A beast grade as the server sends it, clamped to 0-5.
    static int beastGrade(const engine::JsonValue& entry, const char* key, int fallback);
};
