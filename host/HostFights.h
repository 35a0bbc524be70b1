#pragma once
// The fights of every mode as the host tells them at info level. A fight
// starts when its battle screen (UI_Copy, UI_WJ, UI_PVP) turns to fighting
// (state=1 in the tree dump) and ends when it turns to over (state=3). Each
// start gets a line:
//   battle 8 starts: stage 5
//   endless fight 2 starts (0 runs left, run score 1600)
//   pvp fight 2 starts against Nezha (rank 120, 5 fights left)
// A campaign battle's end has its own line (HostProgress::battleLine). An
// endless or PVP fight's line comes once its result is left (the result
// frame, UI_WJ_Result or UI_PVP_Result, hidden again; the next fight's
// start; the screen gone) or the run stops, with the outcome and the score
// gain the mode's records kept for it (the pending outcome), and what the
// purse gained from the fight's start:
//   endless fight 2 won, 1445 points to the run (3045), 376 coins, 0 jade, 4382 frames
//   pvp fight 2 against Nezha won, rank gain 20, 1437 coins, 6 jade, 523 frames
#include <cstdint>
#include <string>

class HostFights {
public:
    // Logs the starts and ends since the last frame.
    void afterFrame(long frame);
    // Logs the end of a mode fight still open when the run stops.
    void atStop(long frame);
    // The last endless or PVP fight that ended, as a JSON object (mode,
    // fight, opponent, outcome, gain, coins, premium, items, frames); empty
    // before one has.
    const std::string& lastFightJson() const { return lastJson_; }
    // The battle screen of the running scene, as a JSON object ("mode",
    // "state" and the campaign's "stage", the endless "fight" or the PVP
    // "against"), or null without one.
    std::string screenJson() const;

private:
    enum class Mode { None, Campaign, Endless, Pvp };
    // The battle screen of the running scene as its dump line shows it.
    struct Screen {
        Mode mode = Mode::None;
        uint64_t serial = 0;  // the screen object's
        int state = -1;
        int stage = 0;        // campaign
        int fight = 0;        // endless: the fight of the run
        int against = 0;      // PVP: the opponent's uid
        bool resultShown = false;
    };
    struct Purse {
        int coins = 0;
        int premium = 0;
        int stamina = 0;
        long items = 0;
    };
    // A mode fight from its start to its line.
    struct Open {
        Mode mode = Mode::None;
        int number = 0;
        std::string opponent;
        int rankGain = 0;
        long startFrame = 0;
        long endFrame = 0;  // 0 while it is fought
        bool resultSeen = false;
        Purse purse;
        bool decided = false;  // its outcome was kept
        bool won = false;
        int gain = 0;
    };

    static Screen findScreen();
    static Purse purseNow();
    void started(const Screen& screen, long frame);
    void watchOutcome();
    void finish(long frame);

    // frame: where the run stopped, for a fight without an end.
    static std::string fightJson(const Open& f, const Purse& now, long frame);

    Screen screen_;
    Open open_;
    long pvpFights_ = 0;
    std::string lastJson_;
};
