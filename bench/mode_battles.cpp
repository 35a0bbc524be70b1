// The endless and PVP battles run headless, as the host runs them (1/60 s
// frames), each one fight from its start to its outcome against the local
// game server, the set-up untimed: "game_s_per_wall_s" is the fight's game
// time (frames x 1/60 s) over the wall time its frames took, as BM_StageRun
// of bench_battle_stage gives it for a campaign battle; "ended" is 1 when
// the fight came to its outcome within its limit.
//
// BM_EndlessFight: a run at its first fight on four of the content's endless
// waves (three openings and a closing one); four heroes of level 60 as the
// stored team. The ready screen's continue starts it; the heroes fight from
// their sites without orders.
// BM_PvpFight: three heroes of level 20 on the stored attack formation
// against one offered opponent with the same three heroes at the same
// level. The lobby's challenge starts it; it ends when a team is gone, a
// gate falls or the clock runs out.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "GameServer.h"
#include "PlausibleReplies.h"
#include "PlayDriver.h"
#include "StageSession.h"
#include "TestSupport.h"

#include "data/GameGlobal.h"
#include "data/GameSettings.h"
#include "data/Game_Unpack.h"
#include "endless/UI_WJ.h"
#include "engine/Director.h"
#include "net/CurlHttp.h"
#include "pvp/UI_PVP.h"
#include "scene/Scene_PVP.h"
#include "scene/Scene_WJ.h"

namespace {

using testsupport::StageSession;
using Clock = std::chrono::steady_clock;

constexpr int kStartFrames = 1200;
constexpr int kEndlessLimitFrames = 240 * 60;
constexpr int kPvpLimitFrames = 150 * 60 + 120;

const std::vector<std::string> kEndlessPlayer = {
    "insert or replace into user_map(id,state) values(1,1),(2,1),(3,1)",
    "insert or replace into user_ck(id,star,state,kstate) values(1,3,2,-1),(2,3,2,-1),(3,3,2,-1),(4,3,2,-1),"
    "(5,3,2,-1)",
    "insert or replace into my_fight_npc(id,star,hp_lvl,atk_lvl,def_lvl,tx_lvl) values(3,3,60,60,60,30),"
    "(4,3,60,60,60,30),(5,3,60,60,60,30),(6,3,60,60,60,30)",
    "delete from user_wujin",
    "insert into user_wujin(time,f_n_list,num,max_fen,dmax_fen,p_fen,p_num,plist) "
    "values(0,'3,2|6,8|4,3|5,4',2,0,0,0,1,'13|22|52|14')",
};

const std::vector<std::string> kPvpPlayer = {
    "insert or replace into user_ck(id,star,state,kstar,kstate) values(8,3,2,0,-1)",
    "delete from my_fight_npc",
    "insert into my_fight_npc(id,star,hp_lvl,atk_lvl,def_lvl,tx_lvl) values(1,1,20,20,20,20),(4,1,20,20,20,20),"
    "(3,1,20,20,20,20)",
};

// The first problem the session reported, if any.
struct Problems {
    std::string first;
    StageSession::Report report() {
        return [this](const std::string& p) {
            if (first.empty()) first = p;
        };
    }
};

// The local game server with its plausible replies, the game's address set to it.
struct LocalServer {
    gameserver::GameServer server{GameSettings::getInstance()->getString("signSalt")};
    bool started = false;
    LocalServer() {
        started = gameserver::PlausibleReplies::install(server, gameserver::PlausibleReplies::defaultFolder()) &&
                  server.start();
        CurlHttp::setServerBaseURL(server.baseUrl());
    }
    ~LocalServer() { server.stop(); }
};

// Frames until done() holds; replies take wall time to arrive.
bool waitFor(StageSession& s, const std::function<bool()>& done, int limit) {
    for (int i = 0; i <= limit; ++i) {
        if (done()) return true;
        s.frames(1);
        if (i % 10 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

// Frames of the running fight until it is over (state 3) or the limit; the
// counters of the fight.
void timeFight(benchmark::State& state, StageSession& s, const std::function<int()>& gameState, int limit) {
    const int before = s.framesRun();
    const Clock::time_point start = Clock::now();
    while (gameState() != BattleState::kOver && s.framesRun() - before < limit) s.frames(1);
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const double gameSeconds = static_cast<double>(s.framesRun() - before) * StageSession::kFrame;
    state.counters["game_s"] = gameSeconds;
    state.counters["game_s_per_wall_s"] = wall > 0 ? gameSeconds / wall : 0.0;
    state.counters["ended"] = gameState() == BattleState::kOver ? 1 : 0;
}

// One mode's fight: the player's rows, the records set once the data is
// loaded, the scene, the node whose tap starts the fight and the screen's
// state.
struct Mode {
    const char* what;
    std::vector<std::string> userSql;
    std::function<void()> prepare;
    std::function<engine::Scene*()> scene;
    const char* start;
    std::function<int()> gameState;
    int limitFrames;
};

void playFight(benchmark::State& state, const Mode& mode) {
    for (auto _ : state) {
        testsupport::TempDir dir;
        Problems problems;
        StageSession::Options options;
        options.world = false;
        options.errorsOnly = true;
        options.userSql = mode.userSql;
        StageSession session(dir.path(), options, problems.report());
        LocalServer local;
        if (mode.prepare) mode.prepare();
        engine::Director::getInstance()->replaceScene(mode.scene());
        session.frames(2);
        testsupport::PlayDriver finger;
        if (!local.started || !problems.first.empty() || !finger.tap(mode.start) ||
            !waitFor(session, [&] { return mode.gameState() == BattleState::kFighting; }, kStartFrames)) {
            state.SkipWithError((std::string(mode.what) + " did not start " + problems.first).c_str());
            break;
        }
        timeFight(state, session, mode.gameState, mode.limitFrames);
        session.tearDown();
    }
}

void BM_EndlessFight(benchmark::State& state) {
    playFight(state, {"the endless fight", kEndlessPlayer, nullptr, [] { return Scene_WJ::createSceneWJ(); },
                      "name=wj_menu_jxzd",
                      [] { return UI_WJ::getInstance() ? UI_WJ::getInstance()->getGameState() : -1; },
                      kEndlessLimitFrames});
}
BENCHMARK(BM_EndlessFight)->Iterations(1)->Unit(benchmark::kSecond);

// The offered opponent: the player's three heroes at the same level.
PVP_USER_INFO opponent() {
    PVP_USER_INFO o;
    o.uid = 30001;
    o.name = "Nezha";
    o.pm = 100;
    for (const std::pair<int, int>& hero : {std::pair<int, int>{1, 4}, {4, 3}, {3, 5}}) {
        PVP_FIGHT_NPC_INFO h;
        h.npc = Game_Unpack::getNPCInfo(hero.first);
        if (!h.npc) continue;
        Game_Unpack::initFightNPCInfoPro(h);
        h.siteId = hero.second;
        h.hp_lvl = h.atk_lvl = h.def_lvl = h.tx_lvl = 20;
        Game_Unpack::unpackPVPFightNPCPro(h);
        o.cList.push_back(h);
    }
    return o;
}

void offerOpponent() {
    pvpSetting.pvp_atk_f_n_list = "1,4|4,3|3,5";
    pvpSetting.num = 5;
    pvpSetting.exc = 1;
    pvpPageInfo.rank = 120;
    pvpPageInfo.userList = {opponent()};
}

void BM_PvpFight(benchmark::State& state) {
    playFight(state, {"the PVP fight", kPvpPlayer, offerOpponent, [] { return Scene_PVP::createScenePVP(); },
                      "name=pvp_menu_tz",
                      [] { return UI_PVP::getInstance() ? UI_PVP::getInstance()->getGameState() : -1; },
                      kPvpLimitFrames});
}
BENCHMARK(BM_PvpFight)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
