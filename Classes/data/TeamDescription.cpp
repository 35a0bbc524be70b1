/*
 * Writes a team as text for the game server and parses such a text back. The two formation writers
 * let TeamList::readStored choose the seats, log what was left out, and look each seated hero up
 * again to build its segment; ofPlaced takes its heroes as given. Writing and reading depend on
 * the same field order, so segment, itemBlock and readSegment must change together.
 */
#include "data/TeamDescription.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "data/TeamList.h"
#include "log/PlatformLog.h"

namespace {

const char* const kTag = "TeamDescription";

// The player's half of the PVP grid: lane x 3 + column.
bool onGrid(int site) { return site >= 0 && site < 9; }

// The first match wins when an id occurs more than once. The pointer leads into the caller's
// vector and is good only while that vector is unchanged.
const FIGHT_NPC_INFO* firstHero(const std::vector<FIGHT_NPC_INFO>& heroes, int id, bool ownedOnly) {
    for (const FIGHT_NPC_INFO& hero : heroes)
        if (hero.id == id && (!ownedOnly || hero.owned)) return &hero;
    return nullptr;
}

void logSkipped(const char* team, const std::vector<std::string>& skipped) {
    const std::string text = TeamList::skippedText(skipped);
    // The text is empty when just empty entries or "0" were skipped, so those cause no log line.
    if (!text.empty()) PLOG_W(kTag, "%s: left out (bad, no hero, no site, taken or over the team) %s", team, text.c_str());
}

void append(std::string& text, const std::string& segment) {
    if (!text.empty()) text += "|";
    text += segment;
}

std::string itemBlock(const USER_GOODS_INFO* item) {
    // An empty slot still fills six fields; otherwise the later items would shift and the segment
    // would not reach 32 numbers.
    if (!item) return ",0,0,0,0,0,0";
    char block[128];
    // The block starts with its own comma because the text before it ends without one. Five ints
    // with their commas take at most 60 characters, which leaves 67 for atx and its comma.
    std::snprintf(block, sizeof(block), ",%i,%i,%i,%i,%i,%.3f", item->gid, item->lvl, item->ahp, item->aap,
                  item->adef, item->atx);
    return block;
}

// A whole field as a decimal integer in int range.
bool readInt(const std::string& field, int* out) {
    if (field.empty()) return false;
    // strtoll reports overflow through errno but never clears it, so an old error would otherwise
    // reject a good number.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(field.c_str(), &end, 10);
    // The end test refuses trailing text such as "12a".
    if (errno != 0 || *end != '\0' || value < INT32_MIN || value > INT32_MAX) return false;
    *out = static_cast<int>(value);
    return true;
}

// A whole field as a plain decimal number (digits, one point, a sign).
bool readDecimal(const std::string& field, float* out) {
    // The characters are checked by hand because strtof alone would also take "nan", "inf" or
    // "1e5".
    size_t digits = 0;
    size_t points = 0;
    for (size_t i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (c >= '0' && c <= '9') ++digits;
        else if (c == '.') ++points;
        else if (c != '-' || i != 0) return false;
    }
    // "-.5" and "5." pass; "-", "." and "1.2.3" don't.
    if (digits == 0 || points > 1) return false;
    *out = std::strtof(field.c_str(), nullptr);
    return true;
}

bool readSegment(const std::string& segment, TeamDescription::Hero* hero) {
    const std::vector<std::string> f = TeamList::split(segment, ',');
    // 7 head numbers + 4 blocks of 6 + the fifth item = 32. This exact count keeps each f[at]
    // below in range, the last one being f[31].
    if (f.size() != static_cast<size_t>(TeamDescription::kFields)) return false;
    int* const head[] = {&hero->id, &hero->site, &hero->star, &hero->hpLvl, &hero->atkLvl, &hero->defLvl,
                         &hero->txLvl};
    size_t at = 0;
    for (int* value : head)
        if (!readInt(f[at++], value)) return false;
    for (TeamDescription::Item& item : hero->items) {
        for (int* value : {&item.gid, &item.lvl, &item.ahp, &item.aap, &item.adef})
            if (!readInt(f[at++], value)) return false;
        if (!readDecimal(f[at++], &item.atx)) return false;
    }
    return readInt(f[at], &hero->xid);
}

} // namespace

std::string TeamDescription::segment(const FIGHT_NPC_INFO& hero, int site) {
    char head[160];
    std::snprintf(head, sizeof(head), "%i,%i,%i,%i,%i,%i,%i", hero.id, site, hero.star, hero.hp_lvl, hero.atk_lvl,
                  hero.def_lvl, hero.tx_lvl);
    std::string text = head;
    // The text doesn't name the slots: position alone tells them apart, so this order must match
    // Hero::items.
    for (const USER_GOODS_INFO* item : {hero.atk_goods, hero.def_goods, hero.jz_goods, hero.hs_goods})
        text += itemBlock(item);
    char fifth[24];
    std::snprintf(fifth, sizeof(fifth), ",%i", hero.xf_goods ? hero.xf_goods->id : 0);
    return text + fifth;
}

std::string TeamDescription::ofPlaced(const std::vector<Placed>& team) {
    std::string text;
    for (const Placed& p : team)
        if (p.hero) append(text, segment(*p.hero, p.site));
    return text;
}

std::string TeamDescription::ofStoredFormation(const std::string& formation,
                                               const std::vector<FIGHT_NPC_INFO>& heroes) {
    const TeamList::Stored team = TeamList::readStored(
        formation, TeamList::entriesRead(), TeamList::pvpTeamSize(),
        [&](int id) { return firstHero(heroes, id, true) != nullptr; }, onGrid);
    logSkipped("the PVP defence team", team.skipped);
    std::string text;
    // The lookup can be dereferenced untested because readStored seats only ids for which this
    // same search, with the same ownedOnly value, found a hero.
    for (const TeamList::Seat& seat : team.seats) append(text, segment(*firstHero(heroes, seat.npcId, true), seat.siteId));
    return text;
}

std::string TeamDescription::ofRunFormation(const std::string& formation, const std::vector<FIGHT_NPC_INFO>& heroes,
                                            const std::function<bool(int site)>& onField) {
    // Ownership isn't checked here, unlike in ofStoredFormation. With an empty onField every site
    // is refused and the result is the empty text.
    const TeamList::Stored team = TeamList::readStored(
        formation, TeamList::entriesRead(), TeamList::endlessTeamSize(),
        [&](int id) { return firstHero(heroes, id, false) != nullptr; },
        [&](int site) { return onField && onField(site); });
    logSkipped("the endless team", team.skipped);
    std::string text;
    for (const TeamList::Seat& seat : team.seats) append(text, segment(*firstHero(heroes, seat.npcId, false), seat.siteId));
    return text;
}

bool TeamDescription::read(const std::string& text, std::vector<Hero>* out) {
    std::vector<Hero> heroes;
    // An empty text is a team without heroes and succeeds. A trailing "|" leaves an empty last
    // segment, which fails the field count.
    if (!text.empty()) {
        for (const std::string& segment : TeamList::split(text, '|')) {
            Hero hero;
            if (!readSegment(segment, &hero)) return false;
            heroes.push_back(hero);
        }
    }
    // Written only after every segment has parsed, so a failure leaves the caller's list as it
    // was. A null out makes this a mere check of the text.
    if (out) *out = std::move(heroes);
    return true;
}
