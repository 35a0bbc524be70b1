#pragma once
// The outcomes of endless and PVP fights on their way to the server (table
// mode_outcome, one row per mode; see MODE_OUTCOME_INFO). An outcome is kept
// in one write, with everything it gives, in the frame its fight ends; when
// the server accepts it, what it gives is applied and the row cleared in one
// transaction. A reply may come at once, after retries, at a later entry or
// after a kill and a new launch: the row holds all it takes.
#include "data/GameRecords.h"
#include "data/Unpack_Grant.h"

namespace Game_Unpack {
    // The mode's row: its waiting outcome (serial 0: none) and last serial.
    MODE_OUTCOME_INFO loadModeOutcome(int mode);
    // The serial after `last`: last + 1, and 1 after INT_MAX (never 0 or
    // below, so a server never takes a new fight for an old one).
    int nextModeSerial(int last);
    // Writes o as its mode's waiting outcome (o.serial its serial, also the
    // mode's last serial from now on); false, with nothing kept, when the
    // row cannot be written.
    bool keepModeOutcome(const MODE_OUTCOME_INFO& o);
    // Applies o, still its mode's waiting outcome: its rewards, the day's
    // PVP fights it spends or the endless run's score, bests, fight number
    // and phases, and its row cleared, in one transaction; the purse, the
    // items, pvpSetting, userWuJinInfo and fightLoseTSGetLBNum change after
    // the commit. Rewards the grant rules refuse (an amount past a bound or
    // a balance) are logged and left out, the rest is applied. Failed, with
    // nothing changed, when a write fails or o is no longer the waiting one.
    GrantOutcome applyModeOutcome(const MODE_OUTCOME_INFO& o);
    // An outcome an earlier release kept in pvp_setting or user_wujin (and
    // the PVP serial it gave out) moves into mode_outcome, undecided, with
    // the fields it was sent with; once per mode, at start-up, in one
    // transaction with the old fields cleared.
    void adoptEarlierOutcomes();
    // The rewards as stored ("kind,value,level" joined by "|") and back;
    // entries that do not read as three numbers are dropped.
    std::string rewardsText(const std::vector<MODE_REWARD>& rewards);
    std::vector<MODE_REWARD> rewardsOfText(const std::string& text);
} // namespace Game_Unpack
