#pragma once
// What the tables of a mode fight's outcome share (ModeOutcomeTest for the
// endless mode, PvpOutcomeTest for PVP): the roads a result takes to the
// server, the purse and the kept outcome read from the user database, the
// texts the player is shown, the requests whose replies were dispatched,
// and a reply delivered once more, as a network that repeats itself does.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"
#include "engine/Label.h"
#include "engine/NodeDump.h"
#include "engine/Scene.h"

#include "GameServer.h"
#include "data/DBTool.h"
#include "data/GameGlobal.h"
#include "net/CurlHttp.h"
#include "net/NetCallBack.h"
#include "tool/Tool.h"

namespace outcometest {

// The roads of one fight's result, each played won and lost.
enum class Road {
    AtOnce,                // the reply comes at once
    RefusedOnce,           // refused, the retry box's OK sends it again, accepted
    RefusedThenNextEntry,  // refused, the box closed, the player leaves; accepted at the next entry
    KilledAfterSending,    // the game is killed while the reply waits; the next launch sends it again
    KilledBeforeSending,   // killed in the end delay, before anything was sent
    LateOlderReply,        // a reply to the last fight's copy comes again after this fight was refused
    DuplicatedReply,       // the reply is delivered twice
    KeepFails,             // the outcome's own write fails
    ApplyFails,            // the write that applies it fails; applied at the next try
};

struct Row {
    const char* name;
    Road road;
    bool win;
};

inline std::vector<Row> rows() {
    const struct {
        const char* name;
        Road road;
    } roads[] = {{"AtOnce", Road::AtOnce},
                 {"RefusedOnce", Road::RefusedOnce},
                 {"RefusedThenNextEntry", Road::RefusedThenNextEntry},
                 {"KilledAfterSending", Road::KilledAfterSending},
                 {"KilledBeforeSending", Road::KilledBeforeSending},
                 {"LateOlderReply", Road::LateOlderReply},
                 {"DuplicatedReply", Road::DuplicatedReply},
                 {"KeepFails", Road::KeepFails},
                 {"ApplyFails", Road::ApplyFails}};
    std::vector<Row> out;
    for (const auto& r : roads) {
        out.push_back({r.name, r.road, true});
        out.push_back({r.name, r.road, false});
    }
    return out;
}

inline std::string rowName(const ::testing::TestParamInfo<Row>& info) {
    return std::string(info.param.name) + (info.param.win ? "Won" : "Lost");
}

// The first column of the first row, -1 without a row.
inline int storedInt(const std::string& sql) {
    std::vector<Game_Result_Data> out;
    if (!userDB) return -1;
    userDB->getDataInfo(sql, out);
    return out.empty() ? -1 : std::atoi(out.front().value(0).c_str());
}

inline std::string storedText(const std::string& sql) {
    std::vector<Game_Result_Data> out;
    if (!userDB) return "";
    userDB->getDataInfo(sql, out);
    return out.empty() ? "" : out.front().value(0);
}

// The purse and the items, as stored.
struct Purse {
    int coins = 0, gold = 0, tlz = 0, items = 0;
    bool operator==(const Purse& o) const {
        return coins == o.coins && gold == o.gold && tlz == o.tlz && items == o.items;
    }
};

inline Purse storedPurse() {
    return {storedInt("select money from user"), storedInt("select gold from user"), storedInt("select tlz from user"),
            storedInt("select count(*) from user_goods")};
}

inline std::ostream& operator<<(std::ostream& os, const Purse& p) {
    return os << "coins " << p.coins << ", jade " << p.gold << ", stamina " << p.tlz << ", items " << p.items;
}

// The outcome the mode keeps for the server (serial 0 when none waits) and
// what it will give: kinds 0 coins, 1 premium currency, 2 stamina, 4 item.
struct Kept {
    int serial = 0;
    std::string rewards;
};

inline Kept keptOutcome(int mode) {
    Kept k;
    k.serial = std::max(0, storedInt("select serial from mode_outcome where mode=" + std::to_string(mode)));
    k.rewards = storedText("select rewards from mode_outcome where mode=" + std::to_string(mode));
    return k;
}

// Each reward of a kept outcome's text ("kind,value,level|..."): kinds 0
// coins, 1 premium currency, 2 stamina, 4 item.
template <typename Each>
void forEachReward(const std::string& rewards, Each each) {
    size_t at = 0;
    while (at < rewards.size()) {
        size_t end = rewards.find('|', at);
        if (end == std::string::npos) end = rewards.size();
        int kind = 0, value = 0, level = 0;
        if (std::sscanf(rewards.substr(at, end - at).c_str(), "%d,%d,%d", &kind, &value, &level) == 3) each(kind, value);
        at = end + 1;
    }
}

// The purse once the rewards of the text are given.
inline Purse withRewards(Purse p, const std::string& rewards) {
    forEachReward(rewards, [&p](int kind, int value) {
        if (kind == 0) p.coins += value;
        if (kind == 1) p.gold += value;
        if (kind == 2) p.tlz += value;
        if (kind == 4) p.items += 1;
    });
    return p;
}

// A label of the running scene showing exactly that text (a notice).
inline bool shownText(const std::string& text) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return false;
    for (engine::Label* label : engine::NodeDump::findAll<engine::Label>(scene))
        if (label->getString() == text) return true;
    return false;
}

// Labels of the running scene that start with the text, for messages.
inline std::string labelsStartingWith(const std::string& start) {
    std::string out;
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return out;
    for (engine::Label* label : engine::NodeDump::findAll<engine::Label>(scene))
        if (label->getString().compare(0, start.size(), start) == 0) out += label->getString() + "\n";
    return out;
}

// The notice of an outcome applied away from its fight: the fight (an
// endless one's number and score), its outcome, then what it gave.
inline std::string noticeText(int mode, bool win, int fightNo, int gain, const std::string& rewards) {
    const std::string outcome = Tool::getString(win ? "STR_MODE_FIGHT_WON" : "STR_MODE_FIGHT_LOST");
    std::string text = mode == 2 ? Tool::getStringFormat("STR_PVP_FIGHT_COUNTED", {outcome})
                                 : Tool::getStringFormat("STR_WJ_FIGHT_COUNTED", {fightNo, outcome, gain});
    forEachReward(rewards, [&text](int kind, int value) {
        if (kind == 0) text += Tool::getStringFormat("STR_MODE_GAVE_COINS", {value});
        if (kind == 1) text += Tool::getStringFormat("STR_MODE_GAVE_GOLD", {value});
        if (kind == 2) text += Tool::getStringFormat("STR_MODE_GAVE_TLZ", {value});
        if (kind == 4) {
            const auto item = npcGoodsInfoMap.find(value);
            text += Tool::getStringFormat("STR_MODE_GAVE_ITEM",
                                          {item != npcGoodsInfoMap.end() ? item->second.name : std::string()});
        }
    });
    return text;
}

// The write that keeps an outcome, or the one that applies it (its row's
// serial back to 0), made to fail; and the end of that.
inline void refuseOutcomeWrites(bool keeping) {
    userDB->updateData(keeping ? "create trigger refuse_outcome before insert on mode_outcome "
                                 "begin select raise(abort, 'refused'); end"
                               : "create trigger refuse_outcome before update of serial on mode_outcome "
                                 "when new.serial = 0 begin select raise(abort, 'refused'); end");
}
inline void allowOutcomeWrites() { userDB->updateData("drop trigger refuse_outcome"); }

// The notice that the result could not be saved.
inline std::string notSavedText() { return Tool::getString("STR_TS_RESULT_SAVE_FAILED"); }

// Hears every reply of an act while it lives and keeps the ids of the
// requests they answered.
class AnsweredRequests {
public:
    explicit AnsweredRequests(int act) : act_(act) {
        listener_ = CurlHttp::addEventListener(act, [this](const NetPayload&) {
            ids_.push_back(CurlHttp::replyingRequestId());
        });
    }
    ~AnsweredRequests() { CurlHttp::removeEventListener(act_, listener_); }
    const std::vector<CurlHttp::RequestId>& ids() const { return ids_; }

private:
    int act_;
    NetCallBack* listener_ = nullptr;
    std::vector<CurlHttp::RequestId> ids_;
};

// The server's receipt of a request delivered (again) through the layer,
// as its transfer's completion would (silent, so no modal bookkeeping).
inline void deliverReplyAgain(CurlHttp* layer, int act, CurlHttp::RequestId id) {
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setTag(std::to_string(act) + "|4|" + std::to_string(id));
    engine::HttpResponse response(request);
    response.setSucceed(true);
    response.setResponseCode(200);
    const std::string body = "{\"zev" + std::to_string(act) + "\":{\"status\":1}}";
    response.setResponseData(std::vector<char>(body.begin(), body.end()));
    layer->onHttpRequestCompleted(nullptr, &response);
}

// The copies of one outcome the server received: each with the same fields;
// the count, or -1 (and a failure) when two differ.
inline int copiesOfOne(const std::vector<gameserver::ServerRequest>& requests, const char* key) {
    for (const auto& r : requests) {
        for (const char* field : {"p1", "p2", "p3", "p4", "p_str1"}) {
            if (r.field(field) != requests.front().field(field)) {
                ADD_FAILURE() << "copies of one outcome differ in " << field << " (" << key << ")";
                return -1;
            }
        }
    }
    return static_cast<int>(requests.size());
}

} // namespace outcometest
