/*
 * Follows battle screens by comparing, once a frame, what the running scene shows with what it
 * showed the frame before. A start opens a record in open_ with a snapshot of the purse; the state
 * turning to over stamps its end, the kept outcome is then polled, and leaving the result closes
 * it into a log line and a JSON object. Only one endless or PVP fight is open at a time, and
 * campaign battles get a start line but no record. afterFrame has to see the frames in order, and
 * atStop closes whatever is left.
 */
#include "HostFights.h"

#include "engine/Director.h"
#include "engine/Scene.h"
#include "log/PlatformLog.h"

#include "data/GameGlobal.h"
#include "data/GameReport.h"
#include "data/Game_Unpack.h"
#include "data/Unpack_ModeOutcome.h"
#include "pvp/UI_PVP_Ready.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cstdlib>

namespace {

const char* kTag = "host";

// The number after "key=" in a dump line's description; fallback without one.
int attribute(const std::string& text, const char* key, int fallback) {
    const std::string word = std::string(key) + "=";
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        // A match counts only at the start of the text or after a space, so looking for "state"
        // skips "laststate=2" and goes on searching.
        if (at == 0 || text[at - 1] == ' ') return std::atoi(text.c_str() + at + word.size());
    }
    return fallback;
}

std::string counted(long n, const char* what) { return std::to_string(n) + " " + what + (n == 1 ? "" : "s"); }

// The opponent of a PVP fight by its uid, as the lobby offered it.
const PVP_USER_INFO* opponentOf(int uid) {
    // The pointer refers into pvpPageInfo.userList, so use it before that list changes.
    for (const PVP_USER_INFO& u : pvpPageInfo.userList)
        if (u.uid == uid) return &u;
    return nullptr;
}

std::string opponentName(int uid) {
    const PVP_USER_INFO* u = opponentOf(uid);
    std::string name = u && !u->name.empty() ? u->name : "uid " + std::to_string(uid);
    // The server's mirror carries the player's own card.
    if (uid != 0 && uid == pvpPageInfo.uid) name += " (mirror)";
    return name;
}

} // namespace

HostFights::Screen HostFights::findScreen() {
    // The defaults (mode None, state -1) are the answer when no scene runs or no battle screen is
    // found.
    Screen s;
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return s;
    // A battle screen is a screen's child, or the screen itself.
    for (engine::Node* screen : scene->getChildren()) {
        for (engine::Node* node : screen->getChildren()) {
            const std::string type = node->typeName();
            const Mode mode = type == "UI_Copy" ? Mode::Campaign
                              : type == "UI_WJ" ? Mode::Endless
                              : type == "UI_PVP" ? Mode::Pvp
                                                 : Mode::None;
            if (mode == Mode::None) continue;
            const std::string d = node->describe();
            s.mode = mode;
            // The serial tells two screens of the same type apart, so a new fight on a new object
            // is not taken for the old one.
            s.serial = node->getObjectSerial();
            // A missing state becomes -1, which matches neither fighting (1) nor over (3).
            s.state = attribute(d, "state", -1);
            s.stage = attribute(d, "stage", 0);
            s.fight = attribute(d, "fight", 0);
            s.against = attribute(d, "against", 0);
            const char* result = mode == Mode::Endless ? "UI_WJ_Result" : "UI_PVP_Result";
            for (const engine::Node* child : node->getChildren())
                s.resultShown = s.resultShown || (child->isVisible() && child->typeName() == std::string(result));
            // The first battle screen found wins; later ones are not looked at.
            return s;
        }
    }
    return s;
}

// Looks at the scene afresh instead of using screen_, so it does not depend on afterFrame. An
// endless screen in its second fight gives mode "endless", state 1 and fight 2.
std::string HostFights::screenJson() const {
    const Screen s = findScreen();
    if (s.mode == Mode::None) return "null";
    rapidjson::StringBuffer buf;
    rapidjson::Writer<rapidjson::StringBuffer> w(buf);
    w.StartObject();
    w.Key("mode");
    w.String(s.mode == Mode::Campaign ? "campaign" : s.mode == Mode::Endless ? "endless" : "pvp");
    w.Key("state");
    w.Int(s.state);
    w.Key(s.mode == Mode::Campaign ? "stage" : s.mode == Mode::Endless ? "fight" : "against");
    w.Int(s.mode == Mode::Campaign ? s.stage : s.mode == Mode::Endless ? s.fight : s.against);
    w.EndObject();
    return buf.GetString();
}

HostFights::Purse HostFights::purseNow() {
    Purse p;
    p.coins = Game_Unpack::getMoney();
    p.premium = Game_Unpack::getGold();
    p.stamina = Game_Unpack::getTLZ();
    // Counts entries whose state is not -1, one for each entry.
    for (const USER_GOODS_INFO& g : userGoodsList)
        if (g.state != -1) ++p.items;
    return p;
}

void HostFights::afterFrame(long frame) {
    const Screen now = findScreen();
    const bool sameScreen = now.mode != Mode::None && now.serial == screen_.serial;
    // A screen not seen last frame counts as state -1, so one that is already fighting when first
    // seen still registers as a start.
    const int before = sameScreen ? screen_.state : -1;
    // Its result left: the result frame hidden again, the state turned away
    // from over, or the screen gone.
    if (open_.mode != Mode::None && open_.endFrame > 0) {
        // Remembers that the result was visible, because the state can be over before the frame
        // appears; without this, a result not yet shown would look like one already left.
        if (sameScreen && now.resultShown) open_.resultSeen = true;
        if (!sameScreen || now.state != 3 || (open_.resultSeen && !now.resultShown)) finish(frame);
    }
    // Comes after the closing check, so a rematch on the same screen (state 3 to 1) finishes the
    // old fight before the new one opens.
    if (now.state == 1 && before != 1) started(now, frame);
    if (open_.mode != Mode::None && open_.endFrame == 0 && sameScreen && now.state == 3) open_.endFrame = frame;
    // Polled while the fight is open, since the record lasts only until the server has it and may
    // be gone when the fight is finished.
    if (open_.mode != Mode::None) watchOutcome();
    // Must stay last: the comparisons above need the previous frame's screen.
    screen_ = now;
}

void HostFights::atStop(long frame) {
    if (open_.mode != Mode::None) finish(frame);
}

void HostFights::started(const Screen& s, long frame) {
    std::string line;
    if (s.mode == Mode::Campaign) {
        // The battle being started is not counted yet, hence the plus one: 7 counted gives "battle
        // 8".
        line = "battle " + std::to_string(GameReport::battleCount() + 1) + " starts: " +
               (userSetting.touch_k == 1 ? "hard stage " : "stage ") + std::to_string(s.stage);
        PLOG_I(kTag, "frame %ld: %s", frame, line.c_str());
        return;
    }
    // Closes a fight whose screen vanished before it was over; afterFrame leaves such a fight
    // open.
    if (open_.mode != Mode::None) finish(frame);
    open_ = Open();
    open_.mode = s.mode;
    open_.startFrame = frame;
    open_.purse = purseNow();
    if (s.mode == Mode::Endless) {
        open_.number = s.fight;
        line = "endless fight " + std::to_string(s.fight) + " starts (" + counted(userWuJinInfo.num, "run") +
               " left, run score " + std::to_string(userWuJinInfo.p_fen) + ")";
    } else {
        open_.number = static_cast<int>(++pvpFights_);
        open_.opponent = opponentName(s.against);
        const PVP_USER_INFO* u = opponentOf(s.against);
        // Worked out from the ranks as they stand at the start; an opponent missing from the list
        // gives 0.
        open_.rankGain = u ? UI_PVP_Ready::rankGainOf(pvpPageInfo.rank, u->pm) : 0;
        line = "pvp fight " + std::to_string(open_.number) + " starts against " + open_.opponent + " (rank " +
               std::to_string(pvpPageInfo.rank) + ", " + counted(pvpSetting.num, "fight") + " left)";
    }
    PLOG_I(kTag, "frame %ld: %s", frame, line.c_str());
}

// The outcome as the mode's record keeps it until the server has it.
void HostFights::watchOutcome() {
    // Reads the record only after the end is stamped, and only until one outcome has been taken.
    if (open_.decided || open_.endFrame == 0) return;
    if (open_.mode == Mode::None) return;
    const MODE_OUTCOME_INFO o =
        Game_Unpack::loadModeOutcome(open_.mode == Mode::Endless ? MODE_OUTCOME_ENDLESS : MODE_OUTCOME_PVP);
    // A serial of zero or less means no outcome is kept yet, so the next frame tries again.
    if (o.serial <= 0) return;
    open_.decided = true;
    open_.won = o.win != 0;
    // Endless takes the recorded gain, won or lost. PVP uses the gain computed at the start: a win
    // with 20 gives 20, a win with -5 gives 0, and a loss gives 0.
    open_.gain = open_.mode == Mode::Endless ? o.gain : open_.won ? std::max(0, open_.rankGain) : 0;
}

std::string HostFights::fightJson(const Open& f, const Purse& now, long frame) {
    rapidjson::StringBuffer buf;
    rapidjson::Writer<rapidjson::StringBuffer> w(buf);
    w.StartObject();
    w.Key("mode");
    w.String(f.mode == Mode::Endless ? "endless" : "pvp");
    w.Key("fight");
    w.Int(f.number);
    if (f.mode == Mode::Pvp) {
        w.Key("opponent");
        w.String(f.opponent.c_str());
    }
    w.Key("outcome");
    // "stopped" means the fight never reached over, "none" that it did but no outcome was seen.
    w.String(f.endFrame == 0 ? "stopped" : !f.decided ? "none" : f.won ? "win" : "lose");
    w.Key("gain");
    w.Int(f.gain);
    w.Key("coins");
    // Differences from the start's snapshot, negative when more was spent than earned.
    w.Int(now.coins - f.purse.coins);
    w.Key("premium");
    w.Int(now.premium - f.purse.premium);
    w.Key("items");
    w.Int64(now.items - f.purse.items);
    w.Key("frames");
    // A fight from frame 100 to 623 gives 523; one without an end is measured to the frame passed
    // in.
    w.Int64((f.endFrame == 0 ? frame : f.endFrame) - f.startFrame);
    w.EndObject();
    return buf.GetString();
}

void HostFights::finish(long frame) {
    // Copied and cleared first, so open_ is ready for the next fight while the copy is reported.
    const Open f = open_;
    open_ = Open();
    // One snapshot serves both the JSON and the log line, so their figures agree.
    const Purse now = purseNow();
    lastJson_ = fightJson(f, now, frame);
    std::string line = f.mode == Mode::Endless ? "endless fight " + std::to_string(f.number)
                                               : "pvp fight " + std::to_string(f.number) + " against " + f.opponent;
    // A stopped fight logs neither outcome nor purse, though its JSON has already been stored.
    if (f.endFrame == 0) {
        line += " stopped before its end, " + std::to_string(frame - f.startFrame) + " frames";
        PLOG_I(kTag, "frame %ld: %s", frame, line.c_str());
        return;
    }
    if (!f.decided)
        line += " ended without a kept outcome";
    else if (f.mode == Mode::Endless)
        line += std::string(f.won ? " won, " : " lost, ") + counted(f.gain, "point") + " to the run (" +
                std::to_string(userWuJinInfo.p_fen) + ")";
    else
        line += std::string(f.won ? " won" : " lost") + ", rank gain " + std::to_string(f.gain);
    line += ", " + std::to_string(now.coins - f.purse.coins) + " coins, " + std::to_string(now.premium - f.purse.premium) +
            " jade";
    // Coins and jade are told even at zero; items and PVP stamina only when they changed.
    if (now.items != f.purse.items) line += ", " + counted(now.items - f.purse.items, "item");
    if (f.mode == Mode::Pvp && now.stamina != f.purse.stamina)
        line += ", " + std::to_string(now.stamina - f.purse.stamina) + " stamina";
    line += ", " + std::to_string(f.endFrame - f.startFrame) + " frames";
    PLOG_I(kTag, "frame %ld: %s", frame, line.c_str());
}
