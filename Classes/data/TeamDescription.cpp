#include "data/TeamDescription.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "data/ToolSeam.h"

namespace {

// A stored formation's entries as (hero id, site), in order; entries with
// fewer than two fields are left out.
std::vector<std::pair<int, int>> formationEntries(const std::string& formation) {
    std::vector<std::string> places;
    Tool::split(formation, "|", &places);
    std::vector<std::pair<int, int>> out;
    for (const std::string& place : places) {
        std::vector<std::string> parts;
        Tool::split(place, ",", &parts);
        if (parts.size() < 2) continue;
        out.emplace_back(static_cast<int>(Tool::a2ll(parts[0].c_str())),
                         static_cast<int>(Tool::a2ll(parts[1].c_str())));
    }
    return out;
}

void append(std::string& text, const std::string& segment) {
    if (!text.empty()) text += "|";
    text += segment;
}

std::string itemBlock(const USER_GOODS_INFO* item) {
    if (!item) return ",0,0,0,0,0,0";
    char block[128];
    std::snprintf(block, sizeof(block), ",%i,%i,%i,%i,%i,%.3f", item->gid, item->lvl, item->ahp, item->aap,
                  item->adef, item->atx);
    return block;
}

// The pieces of text between one-character separators, the last included.
std::vector<std::string> pieces(const std::string& text, char separator) {
    std::vector<std::string> out;
    size_t begin = 0;
    for (;;) {
        const size_t end = text.find(separator, begin);
        out.push_back(text.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
        if (end == std::string::npos) return out;
        begin = end + 1;
    }
}

// A whole field as a decimal integer in int range.
bool readInt(const std::string& field, int* out) {
    if (field.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(field.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < INT32_MIN || value > INT32_MAX) return false;
    *out = static_cast<int>(value);
    return true;
}

// A whole field as a plain decimal number (digits, one point, a sign).
bool readDecimal(const std::string& field, float* out) {
    size_t digits = 0;
    size_t points = 0;
    for (size_t i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (c >= '0' && c <= '9') ++digits;
        else if (c == '.') ++points;
        else if (c != '-' || i != 0) return false;
    }
    if (digits == 0 || points > 1) return false;
    *out = std::strtof(field.c_str(), nullptr);
    return true;
}

bool readSegment(const std::string& segment, TeamDescription::Hero* hero) {
    const std::vector<std::string> f = pieces(segment, ',');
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
    std::string text;
    for (const std::pair<int, int>& entry : formationEntries(formation)) {
        for (const FIGHT_NPC_INFO& hero : heroes) {
            if (hero.id != entry.first || !hero.owned) continue;
            append(text, segment(hero, entry.second));
            break;
        }
    }
    return text;
}

std::string TeamDescription::ofRunFormation(const std::string& formation, const std::vector<FIGHT_NPC_INFO>& heroes,
                                            const std::function<bool(int site)>& onField) {
    std::string text;
    for (const std::pair<int, int>& entry : formationEntries(formation)) {
        if (!onField || !onField(entry.second)) continue;
        for (const FIGHT_NPC_INFO& hero : heroes)
            if (hero.id == entry.first) append(text, segment(hero, entry.second));
    }
    return text;
}

bool TeamDescription::read(const std::string& text, std::vector<Hero>* out) {
    std::vector<Hero> heroes;
    if (!text.empty()) {
        for (const std::string& segment : pieces(text, '|')) {
            Hero hero;
            if (!readSegment(segment, &hero)) return false;
            heroes.push_back(hero);
        }
    }
    if (out) *out = std::move(heroes);
    return true;
}
