/*
 * Holds a fight's result in storage until a reply to it arrives, and only then applies it. keep()
 * stores the outcome, send() puts out a copy and notes its request id with the outcome's serial,
 * and heard() matches a reply to that note before applying what is stored. Each mode has its own
 * slot of shared state for the copy in flight, the listener and the screen's hooks. FieldReport
 * follows one fight's report over the frames, and holdNewFight() keeps a new fight back while a
 * result waits.
 */
#include "endless/ModeOutcome.h"

#include <algorithm>
#include <vector>

#include "engine/Director.h"
#include "engine/RefPtr.h"
#include "globals/GlobalReset.h"
#include "log/PlatformLog.h"

#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "net/CurlHttp.h"
#include "net/NetActTable.h"
#include "tool/Tool.h"
#include "tool/UI_MsgBox.h"

namespace {

const char* const kTag = "ModeOutcome";
// Copies remembered, so that a late reply to one of them is known.
constexpr size_t kCopiesKept = 16;

// Ties a request to the serial of the outcome it carried, so its reply can be matched later.
struct Copy {
    CurlHttp::RequestId id = 0;
    int serial = 0;
};

struct ModeState {
    // The layer of the copy that may still be answered, and its request.
    engine::RefPtr<CurlHttp> layer;
    // 0 when no copy is out; set and cleared together with the layer.
    CurlHttp::RequestId out = 0;
    std::vector<Copy> copies;
    NetCallBack* listener = nullptr;
    ModeOutcome::Hooks hooks;
};

struct State {
    ModeState modes[2];
};

State state;

// The listeners are removed before the state is wiped, since the pointers needed for that live in
// it. The slot index must agree with of(): endless 0, PVP 1.
void clearState() {
    for (int mode : {MODE_OUTCOME_ENDLESS, MODE_OUTCOME_PVP}) {
        ModeState& s = state.modes[mode - 1];
        if (s.listener) CurlHttp::removeEventListener(ModeOutcome::actOf(mode), s.listener);
    }
    state = State();
}
// With the scenes: the layer it holds goes while everything it touches is there.
ZAMO_RESET_STAGE_WITH(state, Scenes, clearState);

bool known(int mode) { return mode == MODE_OUTCOME_ENDLESS || mode == MODE_OUTCOME_PVP; }

// A mode other than PVP lands in the endless slot, so unknown modes must be turned away with
// known() beforehand.
ModeState& of(int mode) { return state.modes[mode == MODE_OUTCOME_PVP ? 1 : 0]; }

const char* nameOf(int mode) { return mode == MODE_OUTCOME_PVP ? "PVP" : "endless"; }

std::string rewardText(const MODE_REWARD& r) {
    switch (r.kind) {
    case Game_Unpack::GrantCoins: return Tool::getStringFormat("STR_MODE_GAVE_COINS", {r.value});
    case Game_Unpack::GrantPremium: return Tool::getStringFormat("STR_MODE_GAVE_GOLD", {r.value});
    case Game_Unpack::GrantStamina: return Tool::getStringFormat("STR_MODE_GAVE_TLZ", {r.value});
    default: {
        // Any other kind is an item id; one missing from the map gives an empty name.
        const auto item = npcGoodsInfoMap.find(r.value);
        return Tool::getStringFormat("STR_MODE_GAVE_ITEM", {item != npcGoodsInfoMap.end() ? item->second.name : ""});
    }
    }
}

// A notice over the scene that runs at the next frame (a reply may come in
// the frame a scene gives way to another).
void notify(const std::string& text) {
    // The text is captured by value because the function runs after notify() has returned.
    engine::Director::getInstance()->performFunctionInGameThread([text] { Tool::createMsgLabel(text); });
}

void applyWaiting(int mode, const MODE_OUTCOME_INFO& o) {
    ModeState& s = of(mode);
    // The hooks and the notice of success come only after the application is saved. On failure the
    // outcome stays waiting for another reply.
    if (Game_Unpack::applyModeOutcome(o) != Game_Unpack::GrantOutcome::Granted) {
        PLOG_E(kTag, "%s outcome %i: its application could not be saved; it waits", nameOf(mode), o.serial);
        notify(Tool::getString("STR_TS_RESULT_SAVE_FAILED"));
        if (s.hooks.notSaved) s.hooks.notSaved(o);
        return;
    }
    const std::string notice = ModeOutcome::noticeOf(o);
    PLOG_I(kTag, "%s outcome %i applied: %s", nameOf(mode), o.serial, notice.c_str());
    // A hook that returns true has shown the result itself, so the notice is left out.
    const bool shown = s.hooks.applied && s.hooks.applied(o);
    if (!shown) notify(notice);
}

// A reply of the mode's act: it applies the waiting outcome when it answers
// a copy of that very outcome.
void heard(int mode) {
    const CurlHttp::RequestId id = CurlHttp::replyingRequestId();
    ModeState& s = of(mode);
    const auto copy = std::find_if(s.copies.begin(), s.copies.end(), [id](const Copy& c) { return c.id == id; });
    if (id == 0 || copy == s.copies.end()) return;
    const int serial = copy->serial;
    // Only the newest copy frees the slot; a late reply to an older one leaves the copy in flight
    // alone.
    if (s.out == id) {
        s.out = 0;
        s.layer.reset();
    }
    const MODE_OUTCOME_INFO o = Game_Unpack::loadModeOutcome(mode);
    // If outcome 8 waits and a copy of outcome 7 is answered, the serials differ and nothing is
    // applied.
    if (o.serial == 0 || o.serial != serial) {
        PLOG_I(kTag, "%s: a reply to a copy of outcome %i, which is not waiting; nothing changes", nameOf(mode), serial);
        return;
    }
    if (!o.decided) return;
    applyWaiting(mode, o);
}

void listen(int mode) {
    ModeState& s = of(mode);
    // One listener per mode is enough; a second would handle the same reply twice.
    if (s.listener) return;
    s.listener = CurlHttp::addEventListener(ModeOutcome::actOf(mode), [mode](const NetPayload&) { heard(mode); });
}

void remember(ModeState& s, const Copy& copy) {
    s.copies.push_back(copy);
    // The 17th copy pushes out the oldest, whose reply is then ignored.
    if (s.copies.size() > kCopiesKept) s.copies.erase(s.copies.begin());
}

} // namespace

int ModeOutcome::actOf(int mode) { return mode == MODE_OUTCOME_PVP ? NetAct::kPvpResult : NetAct::kEndlessResult; }

MODE_OUTCOME_INFO ModeOutcome::waiting(int mode) { return Game_Unpack::loadModeOutcome(mode); }

bool ModeOutcome::isWaiting(int mode) { return known(mode) && waiting(mode).serial > 0; }

// Counts on from last_serial, not from the waiting serial, which is 0 when nothing waits.
int ModeOutcome::newSerial(int mode) { return Game_Unpack::nextModeSerial(waiting(mode).last_serial); }

bool ModeOutcome::keep(const MODE_OUTCOME_INFO& o) {
    if (!known(o.mode) || !Game_Unpack::keepModeOutcome(o)) {
        PLOG_E(kTag, "%s: the fight's result could not be kept; nothing is sent or counted", nameOf(o.mode));
        Tool::createMsgLabel(Tool::getString("STR_TS_RESULT_SAVE_FAILED"));
        return false;
    }
    PLOG_I(kTag, "%s outcome %i kept: %s (p1 %i, p2 %i, p4 %i)", nameOf(o.mode), o.serial, o.win ? "won" : "lost", o.p1,
           o.p2, o.p4);
    return true;
}

// Asking also tidies up: a copy that can no longer be answered is forgotten and its layer let go,
// so the next send() is not blocked.
bool ModeOutcome::inFlight(int mode) {
    if (!known(mode)) return false;
    ModeState& s = of(mode);
    // A retry box no longer on screen (its screen has gone) is never answered.
    if (s.out != 0 && s.layer && (s.layer->isRunning() ? s.layer->mayBeAnswered(s.out) : s.layer->isOut(s.out)))
        return true;
    s.out = 0;
    s.layer.reset();
    return false;
}

ModeOutcome::Sent ModeOutcome::send(int mode, CurlHttp* layer, int netMode) {
    if (!known(mode) || !layer) return Sent::Dropped;
    const MODE_OUTCOME_INFO o = waiting(mode);
    if (o.serial == 0) return Sent::NoneWaiting;
    if (!o.decided) return Sent::Undecided;
    if (inFlight(mode)) return Sent::InFlight;
    // Listening starts before the request goes out, so its reply cannot be missed.
    listen(mode);
    layer->sendData2(actOf(mode), netMode, false, o.p1, o.p2, o.p3, o.p4, 0, o.text.c_str());
    const CurlHttp::RequestId id = layer->lastRequestId();
    // Without an id the request did not go out, so nothing is noted and the caller may try again.
    if (id == 0) return Sent::Dropped;
    ModeState& s = of(mode);
    s.layer = layer;
    s.out = id;
    remember(s, Copy{id, o.serial});
    PLOG_I(kTag, "%s outcome %i sent", nameOf(mode), o.serial);
    return Sent::Sent;
}

void ModeOutcome::enter(int mode, const Hooks& hooks, const Decide& decide, CurlHttp* layer) {
    if (!known(mode)) return;
    // The hooks are in place before the send below, so its reply reaches the new screen.
    of(mode).hooks = hooks;
    MODE_OUTCOME_INFO o = waiting(mode);
    // A stored outcome without a decision gets one here and is kept again. If that fails, the
    // stored one stays undecided and send() refuses it.
    if (o.serial != 0 && !o.decided && decide) {
        o.decided = 1;
        decide(o);
        if (!keep(o)) PLOG_E(kTag, "%s: an earlier release's fight could not be decided; it waits", nameOf(mode));
    }
    send(mode, layer, NetMode::kSilent);
}

void ModeOutcome::clearHooks(int mode, const void* owner) {
    // The owner check keeps a departing screen from clearing hooks that another has since
    // installed.
    if (known(mode) && of(mode).hooks.owner == owner) of(mode).hooks = Hooks();
}

void ModeOutcome::FieldReport::kept(int serial) {
    serial_ = serial;
    state_ = State::Kept;
}

void ModeOutcome::FieldReport::due() {
    // Only a kept report becomes due, so repeated calls do not send it again.
    if (state_ == State::Kept) state_ = State::Due;
}

// Meant to be asked repeatedly: it sends a due report, then answers true once when no reply can
// come any more.
bool ModeOutcome::FieldReport::givenUp(CurlHttp* layer) {
    if (state_ == State::None || state_ == State::Kept) return false;
    if (state_ == State::Due) {
        // Another request of the node is out: the report goes at a later frame.
        if (send(mode_, layer, NetMode::kModal) == Sent::Dropped) return false;
        // Any answer but Dropped counts as out. If nothing was waiting, the check below ends the
        // report in the same call.
        state_ = State::Out;
    }
    if (inFlight(mode_)) return false;
    PLOG_I(kTag, "%s outcome %i waits for a later entry", nameOf(mode_), serial_);
    clear();
    return true;
}

bool ModeOutcome::FieldReport::answers(const MODE_OUTCOME_INFO& o) {
    // The serial must match too, so an earlier fight's outcome does not close this report.
    if (state_ == State::None || o.mode != mode_ || o.serial != serial_) return false;
    clear();
    return true;
}

void ModeOutcome::FieldReport::clear() {
    serial_ = 0;
    state_ = State::None;
}

bool ModeOutcome::holdNewFight(int mode, engine::Node* parent, int z, CurlHttp* layer) {
    if (!isWaiting(mode)) return false;
    PLOG_I(kTag, "%s: a new fight waits for the last one's result", nameOf(mode));
    UI_MsgBox* box = parent ? UI_MsgBox::createMsgBox() : nullptr;
    // The fight is held even when no box can be shown.
    if (!box) return true;
    // The box's callback holds the node, which must outlive this call until the player answers.
    engine::RefPtr<CurlHttp> through(layer);
    box->initShowContentUseEvent(
        Tool::getString("STR_MODE_FIGHT_WAITING"),
        [mode, through](void*) {
            send(mode, through.get(), NetMode::kModal);
            return true;
        },
        engine::TextHAlignment::CENTER);
    box->setName("mode_fight_waiting");
    parent->addChild(box, z);
    return true;
}

std::string ModeOutcome::noticeOf(const MODE_OUTCOME_INFO& o) {
    const std::string outcome = Tool::getString(o.win ? "STR_MODE_FIGHT_WON" : "STR_MODE_FIGHT_LOST");
    std::string text = o.mode == MODE_OUTCOME_PVP
                           ? Tool::getStringFormat("STR_PVP_FIGHT_COUNTED", {outcome})
                           : Tool::getStringFormat("STR_WJ_FIGHT_COUNTED", {o.p2, outcome, o.gain});
    // Reward texts are appended in list order with no separator added here.
    for (const MODE_REWARD& r : o.rewards) text += rewardText(r);
    return text;
}
