// The PVP battle's bars: the top bar's clock and gate bars, the skill
// button's easing rage bar and readiness, and the bottom bar's row by role,
// written once for both modes (here over the PVP fake field).
#include "engine/Label.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"

#include "PvpFixture.h"

#include "data/GameGlobal.h"
#include "endless/ModeDownLayer.h"
#include "pvp/FightPieces_PVP.h"
#include "pvp/UI_PVP_TopLayer.h"
#include "tool/Tool.h"

#include "endless/ModeDownLayer.ipp"

namespace pvptest {
namespace {

using engine::Vec2;

// The bottom bar over the fake field's player side.
struct FieldBarTraits {
    using Fighter = FightNPC_PVP;
    using Button = FightBS_PVP;
    // Asks for the current field at each call, so a field must be open when the bar builds its
    // row.
    static std::vector<engine::RefPtr<FightNPC_PVP>> units() { return PvpField::current()->myUnits(); }
    // Takes every hero, so the row's length is that of the side.
    static bool takes(int) { return true; }
};
// The base gets this class and its traits as template arguments. The constructor is private, and
// the friend lets the engine's factory make the object for createLayer.
class FieldBar : public ModeDownLayer<FieldBar, FieldBarTraits> {
    friend class engine::FactoryAccess;
    FieldBar() = default;
};

class PvpBarsTest : public PvpFightTest {
protected:
    // The sheet is loaded after the fixture is up and removed before it goes down, so the cache
    // calls run while the fixture stands.
    void SetUp() override {
        PvpFightTest::SetUp();
        Tool::initPlistCache(sheet_, -1);
    }
    void TearDown() override {
        Tool::removePlistCache(sheet_, 0);
        PvpFightTest::TearDown();
    }

private:
    std::string sheet_ = "cmPVPPlist";
};

TEST_F(PvpBarsTest, TheClockCountsDownFromTwoThirty) {
    // Elapsed time is in milliseconds, and what is left is cut to whole seconds: 9500 left shows
    // 0:09 and 999 shows 0:00. Time past the end stays at 0:00 and does not go negative.
    struct Case {
        int elapsed;
        const char* shown;
    } cases[] = {{0, "2:30"}, {PVP_MAX_TIME - 61000, "1:01"}, {PVP_MAX_TIME - 9500, "0:09"},
                 {PVP_MAX_TIME - 999, "0:00"}, {PVP_MAX_TIME, "0:00"}, {PVP_MAX_TIME + 500, "0:00"}};
    for (const Case& c : cases) EXPECT_EQ(UI_PVP_TopLayer::timeText(c.elapsed), c.shown) << c.elapsed;
    engine::RefPtr<UI_PVP_TopLayer> bar(UI_PVP_TopLayer::createLayer());
    ASSERT_NE(bar, nullptr);
    bar->showTop("Wukong", "Nezha");
    EXPECT_EQ(bar->timeLabel->getString(), "2:30");
    EXPECT_EQ(bar->enNameLabel->getString(), "Nezha");
    // updateTime returns whether a whole second is left: 1500 ms gives true, 999 gives false.
    bar->fightTime = PVP_MAX_TIME - 1500;
    EXPECT_TRUE(bar->updateTime());
    bar->fightTime = PVP_MAX_TIME - 999;
    EXPECT_FALSE(bar->updateTime()) << "less than a second left";
    EXPECT_EQ(bar->timeLabel->getString(), "0:00");
}

TEST_F(PvpBarsTest, GateBarsShortenTowardTheCentreAndComeBackFull) {
    engine::RefPtr<UI_PVP_TopLayer> bar(UI_PVP_TopLayer::createLayer());
    ASSERT_NE(bar->myBar, nullptr);
    const float full = bar->myBarRect.size.width;
    ASSERT_GT(full, 0.0f);
    // The first argument picks the side, 1 for the player and 0 for the opponent. 25 of 100 HP
    // leaves a quarter of the full width.
    bar->updateHPSprite(1, 25, 100);
    EXPECT_FLOAT_EQ(bar->myBar->getTextureRect().size.width, full / 4);
    EXPECT_EQ(bar->myBar->getAnchorPoint(), Vec2(1, 0.5f)) << "its right end stays at the centre";
    // The trail behind the bar is set by its own call, apart from the bar.
    bar->updateHPMark(0, 0, 100);
    EXPECT_FLOAT_EQ(bar->enTrail->getTextureRect().size.width, 0.0f);
    // A maximum of 0 must not reach a division; the bar is given no width instead.
    bar->updateHPSprite(0, 50, 0);
    EXPECT_FLOAT_EQ(bar->enBar->getTextureRect().size.width, 0.0f) << "a gate of no HP shows empty";
    // Starting a new display undoes the shortening on both sides.
    bar->showTop("a", "b");
    EXPECT_FLOAT_EQ(bar->myBar->getTextureRect().size.width, full);
    EXPECT_FLOAT_EQ(bar->enBar->getTextureRect().size.width, bar->enBarRect.size.width);
}

TEST_F(PvpBarsTest, TheRageBarEasesWithAGrowingStepAndTheButtonLightsWhenReady) {
    FightNPC_PVP* thunder = onSite(12, 4);
    engine::RefPtr<FightBS_PVP> button(FightBS_PVP::createFightBS(thunder, Vec2(400, 48)));
    ASSERT_NE(button, nullptr);
    thunder->nq = ATK_NPC_NQ_MAX_NUM;
    // The step starts at 2 and grows by 2 with each check: 2, then 2 + 4 = 6, then 6 + 6 = 12, up
    // to 90. The next step of 20 would pass the hero's rage and is cut to 100.
    const int shown[] = {2, 6, 12, 20, 30, 42, 56, 72, 90, 100};
    for (int expected : shown) {
        button->check(0.0f);
        EXPECT_EQ(button->showNQ, expected);
    }
    // The step falls back to 2 only in the check after the bar has caught up.
    button->check(0.0f);
    EXPECT_EQ(button->nqStep, 2) << "at rest again";
    EXPECT_TRUE(button->isNQ) << "a summon is always ready at full rage";
    EXPECT_FLOAT_EQ(button->nqBar->getPercentage(), 100.0f);
    // Touching a ready button puts the hero among the casting ones and spends all its rage.
    button->touchBS();
    EXPECT_TRUE(field->isInJNNPCMap(thunder));
    EXPECT_EQ(thunder->nq, 0);
    // A fallen hero greys its portrait and lets go.
    field->casting.clear();
    kill(thunder);
    // The fallen hero leaves the field some frames after its death, so the button is checked only
    // once it is off the list.
    ASSERT_TRUE(waitFor([&] { return !field->listed(thunder); }, 300, "the removal"));
    button->check(0.0f);
    EXPECT_TRUE(button->isDie);
    EXPECT_EQ(button->bsNPC, nullptr);
    button->touchBS();  // nothing to cast
}

TEST_F(PvpBarsTest, TheRowIsRangedThenSupportThenMeleeCentredOnTheStrip) {
    // melee, ranged, support, ranged, melee, in the side's order
    const int types[][2] = {{1, 0}, {4, 1}, {9, 2}, {12, 3}, {3, 4}};
    for (const auto& t : types) ASSERT_NE(onSite(t[0], t[1]), nullptr);
    std::vector<unsigned> held;
    // Counts taken before the bar exists, to be compared once its buttons are gone.
    for (const auto& f : field->mine) held.push_back(f->getReferenceCount());
    engine::RefPtr<FieldBar> bar(FieldBar::createLayer());
    ASSERT_NE(bar, nullptr);
    bar->initPlayer();
    bar->initPlayer();  // once more: one row
    ASSERT_EQ(bar->bsList.size(), 5u);
    // Heroes of one kind keep the side's order: 4 before 12, and 1 before 3.
    const int order[] = {4, 12, 9, 1, 3};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(bar->bsList[i]->bsNPC->npcInfo.id, order[i]) << i;
    for (size_t i = 1; i < 5; ++i)
        EXPECT_FLOAT_EQ(bar->bsList[i]->bsPos.x - bar->bsList[i - 1]->bsPos.x, 140.0f);
    const float middle = (bar->bsList.front()->bsPos.x + bar->bsList.back()->bsPos.x) / 2;
    // The row centres on the strip's picture, or on the window when the strip has none.
    EXPECT_FLOAT_EQ(middle, bar->barBg ? bar->barBg->getPositionX() : bar->winSize.width / 2);
    bar->removeButtons();
    EXPECT_TRUE(bar->bsList.empty());
    for (size_t i = 0; i < field->mine.size(); ++i)
        EXPECT_EQ(field->mine[i]->getReferenceCount(), held[i]) << "every hero let go";
}

} // namespace
} // namespace pvptest
