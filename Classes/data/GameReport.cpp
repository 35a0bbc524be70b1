/*
 * Writes the game's current state as JSON members that a host can join into an object of its own,
 * and keeps the latest battle result that goes with them. gameReportJsonMembers opens a root
 * object, hands one writer through the section functions in turn and cuts off the outer braces at
 * the end. Each section closes whatever it opens, so the next one starts at the right level.
 * Values are read from the game's globals and Game_Unpack at the time of the call; only the battle
 * record and its count are held here, filled by recordBattle.
 */
#include "data/GameReport.h"

#include "engine/Director.h"
#include "engine/GLView.h"
#include "globals/GlobalReset.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "data/Unpack_ModeOutcome.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// One member of the object being written.
void member(Writer& w, const char* key, int value) {
    w.Key(key);
    w.Int(value);
}

// A comparison such as o.win != 0 lands here and is written as true or false, not as a number.
void member(Writer& w, const char* key, bool value) {
    w.Key(key);
    w.Bool(value);
}

// (A text literal would otherwise take the bool overload.)
void member(Writer& w, const char* key, const char* value) {
    w.Key(key);
    w.String(value);
}

// Only the pointer is passed on, so the text ends at its first zero byte.
void member(Writer& w, const char* key, const std::string& value) { member(w, key, value.c_str()); }

// Sizes need a name of their own: a size_t converts equally well to int and to bool, so a call to
// member would be ambiguous.
void countMember(Writer& w, const char* key, size_t value) {
    w.Key(key);
    w.Uint64(value);
}

// The last battle's outcome (none before one has ended), and how many have.
long battlesRecorded = 0;
ZAMO_RESET_TO_START(battlesRecorded);
// Has a meaning only while battlesRecorded is above zero. A default Battle would otherwise read as
// a lost fight on stage 0, so readers check the count first.
GameReport::Battle lastBattleRecord;
ZAMO_RESET_TO_START(lastBattleRecord);

void writeBattle(Writer& w) {
    // Returns before the key is written, so "battle" is left out altogether instead of being null.
    if (battlesRecorded == 0) return;
    const GameReport::Battle& b = lastBattleRecord;
    w.Key("battle");
    w.StartObject();
    member(w, "stage", b.stage);
    member(w, "hard", b.hard);
    member(w, "outcome", b.win ? "win" : "lose");
    // frames is a long, which fits neither the int nor the bool overload of member better, so key
    // and value are written directly.
    w.Key("frames");
    w.Int64(b.frames);
    member(w, "stars", b.stars);
    member(w, "saved", b.saved);
    w.Key("granted");
    w.StartObject();
    member(w, "coins", b.coins);
    member(w, "premium", b.premium);
    member(w, "staminaSpent", b.staminaSpent);
    member(w, "staminaGiven", b.staminaGiven);
    w.Key("items");
    w.StartArray();
    for (const auto& item : b.items) {
        w.StartObject();
        member(w, "id", item.first);
        member(w, "level", item.second);
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    w.EndObject();
}

// "signedIn" is true only when uniqueno is neither empty nor the text "NULL", which stands for a
// database NULL in Game_Result_Data.
void writeAccount(Writer& w) {
    w.Key("account");
    w.StartObject();
    member(w, "uid", game_pc.uid);
    member(w, "money", game_pc.money);
    member(w, "gold", game_pc.gold);
    member(w, "tlz", game_pc.tlz);
    member(w, "m_tlz", userSetting.m_tlz);
    // Whether an account code is set; the code itself is never reported.
    member(w, "signedIn", !game_pc.uniqueno.empty() && game_pc.uniqueno != "NULL");
    member(w, "uniquetype", game_pc.uniquetype);
    w.EndObject();
}

void writeSettings(Writer& w) {
    w.Key("settings");
    w.StartObject();
    member(w, "s_pt", userSetting.s_pt);
    member(w, "op_s", userSetting.op_s);
    w.EndObject();
}

void writeScreen(Writer& w) {
    w.Key("designResolution");
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    if (!view) {
        // The key is already written and must be followed by a value, so a missing view gives
        // null.
        w.Null();
        return;
    }
    const engine::Size& size = view->getDesignResolutionSize();
    w.StartObject();
    // The casts drop any fraction and select the int overload; a float would be ambiguous between
    // int and bool.
    member(w, "width", static_cast<int>(size.width));
    member(w, "height", static_cast<int>(size.height));
    w.EndObject();
}

size_t ownedHeroCount() {
    // Until initGameData is set the hero list is not unpacked at all, and the report shows 0.
    if (!initGameData) return 0;
    size_t n = 0;
    for (const FIGHT_NPC_INFO& f : Game_Unpack::unpackFightNPCInfoList(1, 0))
        if (f.owned) ++n;
    return n;
}

// Reports sizes only, never the entries. "ownedHeroes" is the exception to a plain size(): it
// counts the rows flagged as owned.
void writeContainers(Writer& w) {
    w.Key("containers");
    w.StartObject();
    countMember(w, "chapters", mapInfoList.size());
    countMember(w, "stages", ckInfoList.size());
    countMember(w, "unitTypes", fightNPCBaseList.size());
    countMember(w, "itemTemplates", npcGoodsInfoMap.size());
    countMember(w, "ownedHeroes", ownedHeroCount());
    countMember(w, "ownedItems", userGoodsList.size());
    countMember(w, "products", gamePayList.size());
    countMember(w, "achievements", achInfoList.size());
    w.EndObject();
}

void writeProgress(Writer& w) {
    w.Key("progress");
    w.StartObject();
    countMember(w, "userStages", game_pc.userCKList.size());
    countMember(w, "userChapters", game_pc.userMapList.size());
    member(w, "currentCK", Game_Unpack::getCurrentCKid());
    member(w, "currentHardCK", Game_Unpack::getCurrentHardCKid());
    member(w, "stars", Game_Unpack::getUserStar(false));
    member(w, "hardStars", Game_Unpack::getUserStar(true));
    countMember(w, "metEnemies", userFightEMLogList.size());
    // Each stage reached: [id, normal state, hard state].
    w.Key("stageStates");
    w.StartArray();
    for (const USER_CK_INFO& r : game_pc.userCKList) {
        // One inner array per row, in list order: id 12 with state 3 and kstate 0 becomes
        // [12,3,0].
        w.StartArray();
        w.Int(r.id);
        w.Int(r.state);
        w.Int(r.kstate);
        w.EndArray();
    }
    w.EndArray();
    w.EndObject();
}

// "pending": the outcome a mode keeps for the server, its fields written by
// fields, or null when none waits.
template <typename Fields>
void pendingMember(Writer& w, const MODE_OUTCOME_INFO& o, Fields fields) {
    w.Key("pending");
    // A serial of zero or below means that no outcome waits.
    if (o.serial <= 0) {
        w.Null();
        return;
    }
    w.StartObject();
    // The callback runs inside the open object, so it must write complete key and value pairs and
    // leave the object open.
    fields(o);
    w.EndObject();
}

// The endless run record as the game holds it, with the fight whose result
// waits for the server (null when none waits).
void writeEndless(Writer& w) {
    const USER_WUJIN_INFO& e = userWuJinInfo;
    w.Key("endless");
    w.StartObject();
    member(w, "day", e.time);
    member(w, "runsLeft", e.num);
    member(w, "fight", e.p_num);
    member(w, "runScore", e.p_fen);
    member(w, "dayBest", e.dmax_fen);
    member(w, "best", e.max_fen);
    member(w, "rank", wjPageInfo.rank);
    member(w, "team", e.f_n_list);
    // The lambda may hold the writer by reference because pendingMember calls it before returning.
    // This "fight" and the one above are separate values: o.p2 belongs to the waiting outcome,
    // e.p_num to the run record.
    pendingMember(w, Game_Unpack::loadModeOutcome(MODE_OUTCOME_ENDLESS), [&w](const MODE_OUTCOME_INFO& o) {
        member(w, "fight", o.p2);
        member(w, "won", o.win != 0);
        member(w, "gain", o.gain);
        // The meaning of p1 depends on the mode: here it is the run total, in writePvp the
        // opponent.
        member(w, "runTotal", o.p1);
    });
    w.EndObject();
}

// The PVP settings as the game holds them, with the outcome that waits for
// the server (null when none waits).
void writePvp(Writer& w) {
    const USER_PVP_SETTING& p = pvpSetting;
    w.Key("pvp");
    w.StartObject();
    member(w, "day", p.time);
    member(w, "fightsLeft", p.num);
    member(w, "rank", pvpPageInfo.rank);
    member(w, "beast", p.exc);
    member(w, "attackTeam", p.pvp_atk_f_n_list);
    member(w, "defenceTeam", p.pvp_def_f_n_list);
    // Loaded into a local because last_serial is reported even when nothing is pending.
    const MODE_OUTCOME_INFO o = Game_Unpack::loadModeOutcome(MODE_OUTCOME_PVP);
    member(w, "lastSerial", o.last_serial);
    pendingMember(w, o, [&w](const MODE_OUTCOME_INFO& pending) {
        member(w, "serial", pending.serial);
        member(w, "opponent", pending.p1);
        member(w, "won", pending.win != 0);
    });
    w.EndObject();
}

void writeModes(Writer& w) {
    w.Key("modes");
    w.StartObject();
    writeEndless(w);
    writePvp(w);
    w.EndObject();
}

} // namespace

std::string GameReport::gameReportJsonMembers() {
    rapidjson::StringBuffer buf;
    Writer w(buf);
    // The sections need this root object, since the writer accepts keys only inside one.
    w.StartObject();
    member(w, "edition", gamePackageVersion);
    member(w, "languageType", languageType);
    member(w, "languageSuffix", languageSuffix);
    member(w, "userVersion", userVersion);
    member(w, "isNewUser", isNewUser);
    member(w, "initCheckData", initCheckData);
    member(w, "initGameData", initGameData);
    writeAccount(w);
    writeSettings(w);
    writeScreen(w);
    writeContainers(w);
    writeProgress(w);
    writeBattle(w);
    writeModes(w);
    w.EndObject();
    // The members only: the host adds them to its own object.
    std::string json = buf.GetString();
    // Drops the first and last character: {"a":1} has 7 characters, and the 5 from index 1 are
    // "a":1. The root always has members, so the result is never empty.
    return json.substr(1, json.size() - 2);
}

void GameReport::recordBattle(const Battle& battle) {
    // Stored by copy, so the caller's Battle may go away afterwards.
    lastBattleRecord = battle;
    ++battlesRecorded;
}

// The pointer leads to the one shared record, so the next recordBattle changes what it shows; copy
// the Battle to keep it.
const GameReport::Battle* GameReport::lastBattle() { return battlesRecorded > 0 ? &lastBattleRecord : nullptr; }

long GameReport::battleCount() { return battlesRecorded; }
