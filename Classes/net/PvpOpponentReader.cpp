/*
 * Builds opponent records from a server reply while keeping its numbers within the game's own
 * limits. readOpponent() reads the user fields, then filters the hero list by site and team size
 * and passes each hero it keeps to readHero(). That one resolves the hero's type, reads star, worn
 * items and levels through the clamping helpers, and has Game_Unpack finish the record. The limits
 * come from the global template and roll tables and from Game_Unpack, so those must be loaded
 * before a reply is read.
 */
#include "net/PvpOpponentReader.h"

#include <algorithm>
#include <set>
#include <string>

#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "engine/JsonReader.h"
#include "log/PlatformLog.h"

using engine::JsonReader;
using engine::JsonValue;

namespace {

const char* const kTag = "net";

// A number of the entry clamped to [lo, hi] (a fraction truncated); the
// fallback when it is missing, 0 when it is no number.
int clampedInt(const JsonValue& entry, const std::string& key, int lo, int hi, int fallback = 0) {
    const JsonValue* v = JsonReader::getMember(entry, key.c_str());
    const double n = !v ? fallback : v->IsNumber() ? v->GetDouble() : 0.0;
    // Clamps as a double before the cast, because casting an out-of-range double to int is
    // undefined: with a range of 0 to 5, 1e12 gives 5 and 4.9 gives 4. The fallback is clamped
    // too.
    return static_cast<int>(std::clamp(n, static_cast<double>(lo), static_cast<double>(hi)));
}

// One worn item of an opponent's hero: template id key, forge level key and
// the prefix of its rolled bonuses.
struct WornSlot {
    const char* idKey;
    const char* lvlKey;
    int FIGHT_NPC_INFO::*armField;
    USER_GOODS_INFO FIGHT_NPC_INFO::*copyField;
};

const WornSlot kWornSlots[] = {
    {"aid", "alvl", &FIGHT_NPC_INFO::atk_arm, &FIGHT_NPC_INFO::atk_goods_copy},
    {"did", "dlvl", &FIGHT_NPC_INFO::def_arm, &FIGHT_NPC_INFO::def_goods_copy},
    {"jid", "jlvl", &FIGHT_NPC_INFO::jz_arm, &FIGHT_NPC_INFO::jz_goods_copy},
    {"bid", "blvl", &FIGHT_NPC_INFO::hs_arm, &FIGHT_NPC_INFO::hs_goods_copy},
};

// A rolled bonus lies between 0 (no roll) and its range's ends.
int rolled(const JsonValue& entry, const std::string& key, int lo, int hi) {
    // Stretching the range to include 0 admits a missing roll: 5 to 12 becomes 0 to 12, and -8 to
    // -2 becomes -8 to 0. It also guarantees lo <= hi, which std::clamp requires, even if a table
    // row has its ends swapped.
    return clampedInt(entry, key, std::min(0, lo), std::max(0, hi));
}

void readWornItem(const JsonValue& entry, const WornSlot& slot, PVP_FIGHT_NPC_INFO& hero) {
    const int gid = JsonReader::getInt(entry, slot.idKey, 0);
    // Set before the template lookup, so an unknown id still stands in the arm field while the
    // item copy stays untouched.
    hero.*slot.armField = gid;
    auto templ = npcGoodsInfoMap.find(gid);
    if (templ == npcGoodsInfoMap.end()) return;
    NPC_GOODS_RND_INFO range;
    auto ranges = npcGoodsRndMap.find(templ->second.rnd_id);
    if (ranges != npcGoodsRndMap.end()) range = ranges->second;
    // The id key doubles as the prefix of the bonus keys: "aid" leads to "aid_ahp", "aid_aap" and
    // so on.
    const std::string bonus = slot.idKey;
    USER_GOODS_INFO& item = hero.*slot.copyField;
    item.state = 1;
    item.gid = gid;
    item.exp = 0;
    item.lvl = clampedInt(entry, slot.lvlKey, 0, PvpOpponentReader::kMaxForgeLevel);
    item.ahp = rolled(entry, bonus + "_ahp", range.hp, range.m_hp);
    item.aap = rolled(entry, bonus + "_aap", range.ap, range.m_ap);
    item.adef = rolled(entry, bonus + "_adef", range.def, range.m_def);
    item.atx = static_cast<float>(std::clamp(JsonReader::getDouble(entry, (bonus + "_atx").c_str(), 0.0), 0.0, 1.0));
    // Points into npcGoodsInfoMap rather than at a copy, so that entry must stay in place for as
    // long as the item is used.
    item.goods_info = &templ->second;
}

// Takes the larger of the two, so a type whose initial star exceeds its maximum isn't cut below
// its start. Without a type the star is held at 0.
int maxStarOf(const NPC_INFO* type) { return type ? std::max(type->max_star, type->init_star) : 0; }

} // namespace

int PvpOpponentReader::beastGrade(const JsonValue& entry, const char* key, int fallback) {
    return clampedInt(entry, key, 0, kMaxBeastGrade, fallback);
}

PVP_USER_INFO PvpOpponentReader::readOpponent(const JsonValue& entry) {
    PVP_USER_INFO user;
    user.uid = JsonReader::getInt(entry, "uid", 0);
    user.name = JsonReader::getString(entry, "name", "Player");
    user.head = JsonReader::getInt(entry, "head", 0);
    user.pm = JsonReader::getInt(entry, "pm", 0);
    user.exc = JsonReader::getInt(entry, "exc", 0);
    user.exc_pz = beastGrade(entry, "exc_pz", 0);
    const JsonValue* list = JsonReader::getArray(entry, "cList");
    if (!list) return user;
    size_t beyond = 0;
    const std::vector<const JsonValue*> heroes = JsonReader::elements(*list, kMaxHeroEntries, &beyond);
    // The floor of 0 matters because a negative sum would turn into a huge size_t and lift the
    // limit.
    const size_t teamSize = static_cast<size_t>(std::max(0, MAX_IN_FIGHT_NPC_NUM + 1));
    std::set<int> taken;
    size_t dropped = beyond;
    for (const JsonValue* hero : heroes) {
        const int site = JsonReader::getInt(*hero, "siteId", 0);
        // The insert stands last so that only a hero passing the other tests claims a site. In a
        // team with room, sites 2, 2, 9, 4 keep the first 2 and the 4 and drop the other two.
        if (user.cList.size() >= teamSize || site < 0 || site > 8 || !taken.insert(site).second) {
            ++dropped;
            continue;
        }
        user.cList.push_back(readHero(*hero));
    }
    if (dropped > 0)
        PLOG_W(kTag, "opponent %d: %zu heroes dropped (more than %zu, or not on a free site 0-8)", user.uid, dropped,
               teamSize);
    return user;
}

PVP_FIGHT_NPC_INFO PvpOpponentReader::readHero(const JsonValue& entry) {
    PVP_FIGHT_NPC_INFO hero;
    hero.siteId = JsonReader::getInt(entry, "siteId", 0);
    // A missing npcId reads as 3, while an id without a type falls back to type 1; type can still
    // be null after both.
    NPC_INFO* type = Game_Unpack::getNPCInfo(JsonReader::getInt(entry, "npcId", 3));
    if (!type) type = Game_Unpack::getNPCInfo(1);
    hero.npc = type;
    if (!type) hero.id = 1;
    Game_Unpack::initFightNPCInfoPro(hero);
    hero.star = clampedInt(entry, "star", 0, maxStarOf(type));
    for (const WornSlot& slot : kWornSlots) readWornItem(entry, slot, hero);
    hero.xf_arm = JsonReader::getInt(entry, "xid", 0);
    const int top = Game_Unpack::getMaxProLvl();
    hero.hp_lvl = clampedInt(entry, "hpLvl", 0, top);
    hero.atk_lvl = clampedInt(entry, "atkLvl", 0, top);
    hero.def_lvl = clampedInt(entry, "defLvl", 0, top);
    hero.tx_lvl = clampedInt(entry, "txLvl", 0, top);
    // Comes last because it works on the finished record: star, items and levels have to be in
    // place first.
    Game_Unpack::unpackPVPFightNPCPro(hero);
    return hero;
}
