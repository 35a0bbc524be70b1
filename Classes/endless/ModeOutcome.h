#pragma once
// A mode fight's outcome from the end of the fight to the server's answer,
// for the endless and the PVP screens alike (mode MODE_OUTCOME_ENDLESS or
// MODE_OUTCOME_PVP, acts 1051 and 1037).
//
// In the frame a fight ends its screen decides everything the outcome gives
// and keeps it (keep, one write); a failed write keeps, sends and counts
// nothing. Copies go out through a screen's request node (send), one at a
// time for the whole program: while a copy may still be answered (it is out,
// or its retry box is open) no other goes. The reply to a copy of the
// waiting outcome applies it, once, in one transaction (the rewards, the
// day's PVP fights, the endless run), whenever it comes: at the fight, after
// retries, at a later entry, after the player left the screen, after a kill
// and a new launch; a reply to an older copy, or a second reply to one,
// changes nothing. The screen that lives hears the application through its
// hooks and shows it (its result); otherwise a short notice tells what the
// fight gave. An application that cannot be written tells the player the
// result was not saved, and the outcome waits on.
//
// While an outcome waits no new fight of its mode starts: holdNewFight tells
// the player and offers to send it again.
#include <functional>
#include <string>

#include "data/GameRecords.h"

namespace engine {
class Node;
}
class CurlHttp;

class ModeOutcome {
public:
    struct Hooks {
        const void* owner = nullptr;
        // The outcome was applied: true when the screen showed it, false
        // to let the notice tell it.
        std::function<bool(const MODE_OUTCOME_INFO&)> applied;
        // Its application could not be written: it still waits.
        std::function<void(const MODE_OUTCOME_INFO&)> notSaved;
    };

    enum class Sent {
        Sent,         // a copy went out
        NoneWaiting,  // nothing waits
        InFlight,     // a copy may still be answered: none more goes
        Dropped,      // the request node took no request (a modal one of its own is out)
        Undecided,    // kept by an earlier release; its mode decides it first
    };

    ModeOutcome() = delete;

    // 1051 for the endless mode, 1037 for PVP.
    static int actOf(int mode);
    // The mode's waiting outcome, as kept (serial 0: none).
    static MODE_OUTCOME_INFO waiting(int mode);
    static bool isWaiting(int mode);
    // The serial a new outcome of the mode takes.
    static int newSerial(int mode);
    // Keeps o (its serial from newSerial) as the mode's waiting outcome;
    // false, with nothing kept, when it cannot be written (the player is
    // told that the result could not be saved).
    static bool keep(const MODE_OUTCOME_INFO& o);
    // A copy of the waiting outcome through the layer in that request mode.
    static Sent send(int mode, CurlHttp* layer, int netMode);
    // A copy of the waiting outcome may still be answered.
    static bool inFlight(int mode);
    // A mode screen's entry: its hooks from now on (clearHooks, with the
    // same owner, when it goes); an outcome an earlier release kept gets
    // what it gives from decide and is kept again; a waiting outcome goes
    // out silently through the layer.
    using Decide = std::function<void(MODE_OUTCOME_INFO& o)>;
    static void enter(int mode, const Hooks& hooks, const Decide& decide, CurlHttp* layer);
    static void clearHooks(int mode, const void* owner);

    // The report of the fight a screen has just ended, from the end to its
    // result: kept at the end, due once the end delay is over, sent at the
    // first frame the request node takes it, then out until it is answered
    // or the player gives up its retry box.
    class FieldReport {
    public:
        explicit FieldReport(int mode) : mode_(mode) {}
        void kept(int serial);
        void due();
        // Every frame of the finished field; true once when the report can
        // no longer be answered (the screen leaves the field), the outcome
        // then waiting for a later entry or a new fight's request.
        bool givenUp(CurlHttp* layer);
        // True once for an outcome of this fight (applied or not saved):
        // the report is over.
        bool answers(const MODE_OUTCOME_INFO& o);
        void clear();

    private:
        enum class State { None, Kept, Due, Out };
        int mode_;
        int serial_ = 0;
        State state_ = State::None;
    };
    // A new fight asked for: false when nothing waits; otherwise a box on
    // parent (at z) says that the last fight's result has not reached the
    // server, and its OK sends it again through the layer.
    static bool holdNewFight(int mode, engine::Node* parent, int z, CurlHttp* layer);
    // The notice of an applied outcome: the fight, its outcome and what it gave.
    static std::string noticeOf(const MODE_OUTCOME_INFO& o);
};
