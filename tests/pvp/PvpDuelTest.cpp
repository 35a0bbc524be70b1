// Two PVP teams with their gates on the PVP fake field: a seeded fight runs
// to a team's wipe-out or to a gate's fall and repeats to the byte; a gate's
// hits, its trail in the top bar and its fall once.
#include <sstream>

#include "PvpFixture.h"

namespace pvptest {
namespace {

using engine::Vec2;

class PvpDuelTest : public PvpFightTest {
protected:
    // The log is the fight's course as text. The end names the losing side's team or gate and
    // stays empty if 150 s pass without one.
    struct Outcome {
        std::string log;
        std::string end;
    };

    // The teams on their sites, the gates at gateHP and a quarter of their
    // team's defence, then the fight until its end or 150 s.
    Outcome fight(int gateHP) {
        // One lane: the teams must meet.
        const int mine[][2] = {{1, 5}, {13, 4}, {4, 3}};
        const int theirs[][2] = {{1, 105}, {3, 104}, {12, 103}};
        for (const auto& h : mine) EXPECT_NE(onSite(h[0], h[1], 5), nullptr);
        for (const auto& h : theirs) EXPECT_NE(onSite(h[0], h[1], 5), nullptr);
        // The gates come after the heroes, because their defence is summed from the teams already
        // on their sites.
        prepareGate(field->myDoor, field->mine, gateHP);
        prepareGate(field->enDoor, field->enemies, gateHP);
        Outcome o;
        std::ostringstream log;
        for (int frame = 0; frame < 150 * 60; ++frame) {
            frames(1);
            // One snapshot per half second, the first after frame one.
            if (frame % 30 == 0) log << snapshot();
            // The gate's fall is tested before the wipe-out, so a frame that brings both counts as
            // a gate's end.
            if (field->gameState == BattleState::kOver) {
                o.end = field->called("fightOver 1") ? "opponent's gate" : "player's gate";
                break;
            }
            // If both teams are gone in one frame, the player's is named.
            if (field->mine.empty() || field->enemies.empty()) {
                o.end = field->mine.empty() ? "player's team" : "opponent's team";
                break;
            }
        }
        // The closing state is logged as well, since the end seldom falls on a thirtieth frame.
        log << snapshot();
        o.log = log.str();
        return o;
    }

    static void prepareGate(FightDoor_PVP* gate, const testsupport::PvpTestField::Units& team, int gateHP) {
        int def = 0;
        for (const auto& f : team) def += f->getDef();
        // Whole-number division: a team defence of 10 gives the gate 2.
        gate->showDoor(gateHP, def / 4);
    }

    // One line of text: each hero's id, HP, position and state, first the player's side, then the
    // opponent's, and last both gates' HP.
    std::string snapshot() const {
        std::ostringstream out;
        for (const auto* team : {&field->mine, &field->enemies}) {
            for (const auto& f : *team) {
                out << f->npcInfo.id << ":" << f->getHP() << "@" << f->getPositionX() << "," << f->getPositionY() << "s"
                    << f->npcState << " ";
            }
            out << "| ";
        }
        out << field->myDoor->hp << " " << field->enDoor->hp << "\n";
        return out.str();
    }
};

TEST_F(PvpDuelTest, ASeededFightEndsInAWipeOutAndRepeatsToTheByte) {
    // With a million HP the gates outlast the teams, so only a wipe-out is accepted as the end.
    const Outcome first = fight(1000000);
    EXPECT_TRUE(first.end == "player's team" || first.end == "opponent's team") << first.end << "\n" << first.log;
    close();
    // A new field is opened for the second run, so that nothing left by the first fight enters it.
    open(7);
    const Outcome again = fight(1000000);
    EXPECT_EQ(again.end, first.end);
    EXPECT_EQ(again.log, first.log);
}

TEST_F(PvpDuelTest, AWeakGateFallsAndEndsTheFightOnce) {
    // With 60 HP a gate falls before either team is wiped out.
    const Outcome first = fight(60);
    ASSERT_TRUE(first.end == "player's gate" || first.end == "opponent's gate") << first.end << "\n" << first.log;
    FightDoor_PVP* fallen = first.end == "player's gate" ? field->myDoor : field->enDoor;
    EXPECT_FALSE(fallen->standing);
    EXPECT_FALSE(fallen->atkDoor(1000)) << "a fallen gate takes no more hits";
    int overs = 0;
    // Counts the calls that begin with fightOver, whichever side they name.
    for (const std::string& c : field->calls) overs += c.rfind("fightOver", 0) == 0 ? 1 : 0;
    EXPECT_EQ(overs, 1);
    close();
    open(7);
    const Outcome again = fight(60);
    EXPECT_EQ(again.log, first.log);
}

TEST_F(PvpDuelTest, AGateHitDropsTheBarAtOnceAndTheTrailLater) {
    FightDoor_PVP* gate = field->enDoor;
    gate->showDoor(1000, 100);
    EXPECT_EQ(gate->stage, 0);
    EXPECT_TRUE(gate->atkDoor(100)) << "0.9 x 100 - 65: 25 taken";
    EXPECT_EQ(gate->hp, 975);
    // 0.9 x 400 - 65 takes 295, and 975 - 295 leaves 680.
    gate->atkDoor(400);
    EXPECT_EQ(gate->hp, 680);
    EXPECT_EQ(field->bars[0], std::make_pair(680, 1000)) << "the opponent's bar drops at once";
    EXPECT_TRUE(gate->tinted);
    frames(1);
    EXPECT_EQ(gate->shownHp, 1000) << "the trail waits 300 ms";
    ASSERT_TRUE(waitFor([&] { return gate->shownHp < 1000; }, 30, "the trail to fall"));
    EXPECT_EQ(gate->shownHp, 990) << "1 % of the maximum";
    frames(1);
    // 1.05 % of 1000 is 10.5; 990 less that is 979.5, kept as 979. The step grows from frame to
    // frame.
    EXPECT_EQ(gate->shownHp, 979) << "then 1.05 %";
    EXPECT_EQ(field->marks[0], std::make_pair(979, 1000));
    ASSERT_TRUE(waitFor([&] { return gate->shownHp == gate->hp; }, 60, "the trail to meet the bar"));
    EXPECT_FALSE(gate->tinted) << "the flash ended with the shake";
    EXPECT_EQ(gate->getPosition(), gate->homePos);
    // 0.9 x 300 - 65 takes 205, which leaves 475 of 1000, or 47.5 %.
    gate->atkDoor(300);
    EXPECT_EQ(gate->stage, 2) << "below 60 %";
    field->gameState = BattleState::kOver;
    // This hit would take 4435 from the 475 left, so a gate still standing shows that it was
    // refused.
    EXPECT_FALSE(gate->atkDoor(5000)) << "nothing after the end";
    EXPECT_TRUE(gate->standing);
}

} // namespace
} // namespace pvptest
