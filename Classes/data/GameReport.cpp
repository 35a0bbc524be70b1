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

// The last battle's outcome (none before one has ended), and how many have.
long battlesRecorded = 0;
ZAMO_RESET_TO_START(battlesRecorded);
GameReport::Battle lastBattleRecord;
ZAMO_RESET_TO_START(lastBattleRecord);

void writeBattle(Writer& w) {
    if (battlesRecorded == 0) return;
    const GameReport::Battle& b = lastBattleRecord;
    w.Key("battle");
    w.StartObject();
    w.Key("stage");
    w.Int(b.stage);
    w.Key("hard");
    w.Bool(b.hard);
    w.Key("outcome");
    w.String(b.win ? "win" : "lose");
    w.Key("frames");
    w.Int64(b.frames);
    w.Key("stars");
    w.Int(b.stars);
    w.Key("saved");
    w.Bool(b.saved);
    w.Key("granted");
    w.StartObject();
    w.Key("coins");
    w.Int(b.coins);
    w.Key("premium");
    w.Int(b.premium);
    w.Key("staminaSpent");
    w.Int(b.staminaSpent);
    w.Key("staminaGiven");
    w.Int(b.staminaGiven);
    w.Key("items");
    w.StartArray();
    for (const auto& item : b.items) {
        w.StartObject();
        w.Key("id");
        w.Int(item.first);
        w.Key("level");
        w.Int(item.second);
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    w.EndObject();
}

void writeAccount(Writer& w) {
    w.Key("account");
    w.StartObject();
    w.Key("uid");
    w.Int(game_pc.uid);
    w.Key("money");
    w.Int(game_pc.money);
    w.Key("gold");
    w.Int(game_pc.gold);
    w.Key("tlz");
    w.Int(game_pc.tlz);
    w.Key("m_tlz");
    w.Int(userSetting.m_tlz);
    // Whether an account code is set; the code itself is never reported.
    w.Key("signedIn");
    w.Bool(!game_pc.uniqueno.empty() && game_pc.uniqueno != "NULL");
    w.Key("uniquetype");
    w.Int(game_pc.uniquetype);
    w.EndObject();
}

void writeSettings(Writer& w) {
    w.Key("settings");
    w.StartObject();
    w.Key("s_pt");
    w.Int(userSetting.s_pt);
    w.Key("op_s");
    w.Int(userSetting.op_s);
    w.EndObject();
}

void writeScreen(Writer& w) {
    w.Key("designResolution");
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    if (!view) {
        w.Null();
        return;
    }
    const engine::Size& size = view->getDesignResolutionSize();
    w.StartObject();
    w.Key("width");
    w.Int(static_cast<int>(size.width));
    w.Key("height");
    w.Int(static_cast<int>(size.height));
    w.EndObject();
}

size_t ownedHeroCount() {
    if (!initGameData) return 0;
    size_t n = 0;
    for (const FIGHT_NPC_INFO& f : Game_Unpack::unpackFightNPCInfoList(1, 0))
        if (f.owned) ++n;
    return n;
}

void writeContainers(Writer& w) {
    w.Key("containers");
    w.StartObject();
    w.Key("chapters");
    w.Uint64(mapInfoList.size());
    w.Key("stages");
    w.Uint64(ckInfoList.size());
    w.Key("unitTypes");
    w.Uint64(fightNPCBaseList.size());
    w.Key("itemTemplates");
    w.Uint64(npcGoodsInfoMap.size());
    w.Key("ownedHeroes");
    w.Uint64(ownedHeroCount());
    w.Key("ownedItems");
    w.Uint64(userGoodsList.size());
    w.Key("products");
    w.Uint64(gamePayList.size());
    w.Key("achievements");
    w.Uint64(achInfoList.size());
    w.EndObject();
}

void writeProgress(Writer& w) {
    w.Key("progress");
    w.StartObject();
    w.Key("userStages");
    w.Uint64(game_pc.userCKList.size());
    w.Key("userChapters");
    w.Uint64(game_pc.userMapList.size());
    w.Key("currentCK");
    w.Int(Game_Unpack::getCurrentCKid());
    w.Key("currentHardCK");
    w.Int(Game_Unpack::getCurrentHardCKid());
    w.Key("stars");
    w.Int(Game_Unpack::getUserStar(false));
    w.Key("hardStars");
    w.Int(Game_Unpack::getUserStar(true));
    w.Key("metEnemies");
    w.Uint64(userFightEMLogList.size());
    // Each stage reached: [id, normal state, hard state].
    w.Key("stageStates");
    w.StartArray();
    for (const USER_CK_INFO& r : game_pc.userCKList) {
        w.StartArray();
        w.Int(r.id);
        w.Int(r.state);
        w.Int(r.kstate);
        w.EndArray();
    }
    w.EndArray();
    w.EndObject();
}

// The endless run record and the PVP settings as the game holds them, each
// with the outcome it keeps for the server (null when none waits).
void writeModes(Writer& w) {
    const USER_WUJIN_INFO& e = userWuJinInfo;
    const USER_PVP_SETTING& p = pvpSetting;
    w.Key("modes");
    w.StartObject();
    w.Key("endless");
    w.StartObject();
    w.Key("day");
    w.Int(e.time);
    w.Key("runsLeft");
    w.Int(e.num);
    w.Key("fight");
    w.Int(e.p_num);
    w.Key("runScore");
    w.Int(e.p_fen);
    w.Key("dayBest");
    w.Int(e.dmax_fen);
    w.Key("best");
    w.Int(e.max_fen);
    w.Key("rank");
    w.Int(wjPageInfo.rank);
    w.Key("team");
    w.String(e.f_n_list.c_str());
    w.Key("pending");
    const MODE_OUTCOME_INFO we = Game_Unpack::loadModeOutcome(MODE_OUTCOME_ENDLESS);
    if (we.serial > 0) {
        w.StartObject();
        w.Key("fight");
        w.Int(we.p2);
        w.Key("won");
        w.Bool(we.win != 0);
        w.Key("gain");
        w.Int(we.gain);
        w.Key("runTotal");
        w.Int(we.p1);
        w.EndObject();
    } else {
        w.Null();
    }
    w.EndObject();
    w.Key("pvp");
    w.StartObject();
    w.Key("day");
    w.Int(p.time);
    w.Key("fightsLeft");
    w.Int(p.num);
    w.Key("rank");
    w.Int(pvpPageInfo.rank);
    w.Key("beast");
    w.Int(p.exc);
    w.Key("attackTeam");
    w.String(p.pvp_atk_f_n_list.c_str());
    w.Key("defenceTeam");
    w.String(p.pvp_def_f_n_list.c_str());
    const MODE_OUTCOME_INFO wp = Game_Unpack::loadModeOutcome(MODE_OUTCOME_PVP);
    w.Key("lastSerial");
    w.Int(wp.last_serial);
    w.Key("pending");
    if (wp.serial > 0) {
        w.StartObject();
        w.Key("serial");
        w.Int(wp.serial);
        w.Key("opponent");
        w.Int(wp.p1);
        w.Key("won");
        w.Bool(wp.win != 0);
        w.EndObject();
    } else {
        w.Null();
    }
    w.EndObject();
    w.EndObject();
}

} // namespace

std::string GameReport::gameReportJsonMembers() {
    rapidjson::StringBuffer buf;
    Writer w(buf);
    w.StartObject();
    w.Key("edition");
    w.Int(gamePackageVersion);
    w.Key("languageType");
    w.Int(languageType);
    w.Key("languageSuffix");
    w.String(languageSuffix.c_str());
    w.Key("userVersion");
    w.Int(userVersion);
    w.Key("isNewUser");
    w.Bool(isNewUser);
    w.Key("initCheckData");
    w.Bool(initCheckData);
    w.Key("initGameData");
    w.Bool(initGameData);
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
    return json.substr(1, json.size() - 2);
}

void GameReport::recordBattle(const Battle& battle) {
    lastBattleRecord = battle;
    ++battlesRecorded;
}

const GameReport::Battle* GameReport::lastBattle() { return battlesRecorded > 0 ? &lastBattleRecord : nullptr; }

long GameReport::battleCount() { return battlesRecorded; }
