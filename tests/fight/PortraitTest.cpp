// The bottom bar and its portrait buttons on the real screen: the bar's
// easing toward the hero's rage, the ready glow and tip, the tap that fires
// the skill (and the one that does nothing), the grey portrait of a fallen
// hero, and the buttons' order and places.
#include "FightFixture.h"

#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/AudioEngine.h"
#include "engine/GLProgram.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"

#include "copy/UI_Copy_DownLayer.h"
#include "fight/FightBS.h"

namespace fighttest {
namespace {

using engine::Vec2;

// Fixture for the button tests. The bar is built from the line-up by initPlayer(), so a test
// places its heroes and starts the fight first, then asks for a button by its hero.
class PortraitTest : public FightTest {
protected:
    // Finds a button by the hero it holds, comparing addresses. A button lets go of a fallen hero,
    // so a test that fells one has to fetch its button beforehand; afterwards this returns null.
    FightBS* buttonOf(const FightNPC* hero) const {
        for (FightBS* b : screen->downLayer->bsList) {
            if (b->bsNPC.get() == hero) return b;
        }
        return nullptr;
    }
    // Counts over the whole sound record, so a test clears the records just before the tap it
    // wants to measure.
    static size_t touchSounds() {
        size_t n = 0;
        for (const auto& r : engine::AudioEngine::getInstance()->records())
            n += (r.call == "playEffect" && r.path.find("a_TouchButton") != std::string::npos) ? 1 : 0;
        return n;
    }
    // Hero 3 on site 4 with a banner in reach of its skill, the fight begun,
    // the bar built.
    FightNPC* smithReady() {
        FightNPC* smith = hero(3, 4);
        make(950, -1, standPoint(4) + Vec2(60, 0));
        // EXPECT and not ASSERT, because a gtest ASSERT cannot be used in a function that returns
        // a value.
        EXPECT_TRUE(startFight());
        screen->downLayer->initPlayer();
        return smith;
    }
};

TEST_F(PortraitTest, TheBarEasesTowardTheRage) {
    start();
    FightNPC* smith = smithReady();
    FightBS* button = buttonOf(smith);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->showNQ, 0);
    // The rage is written straight into the field, so the jump from 0 to 100 comes in one go and
    // the bar has the full way to ease.
    smith->nq = 100;
    std::vector<int> shown;
    for (int i = 0; i < 12; ++i) {
        frames(1);
        shown.push_back(button->showNQ);
        EXPECT_FLOAT_EQ(button->nqBar->getPercentage(), static_cast<float>(button->showNQ));
    }
    // The step grows by 2 each frame: 0+2=2, +4=6, +6=12, and so on up to 72+18=90. The next step
    // of 20 would give 110, so the bar stops at 100 and stays there.
    EXPECT_EQ(shown, (std::vector<int>{2, 6, 12, 20, 30, 42, 56, 72, 90, 100, 100, 100}));
    EXPECT_EQ(button->nqStep, 2) << "the step starts again once it has arrived";
    // From 100 toward 37 the first step is again 2, which gives 98. Had the step kept its last
    // size, the bar would have dropped much further.
    smith->nq = 37;
    frames(1);
    EXPECT_EQ(button->showNQ, 98) << "down by 2 first";
    // A new button shows the rage at once.
    screen->downLayer->initPlayer();
    // The button is fetched again because initPlayer() rebuilds the list; the old pointer must not
    // be used after it.
    button = buttonOf(smith);
    EXPECT_EQ(button->showNQ, 37);
    EXPECT_FLOAT_EQ(button->nqBar->getPercentage(), 37.0f);
}

TEST_F(PortraitTest, ATapBeforeTheSkillIsReadyDoesNothing) {
    start();
    FightNPC* smith = smithReady();
    FightBS* button = buttonOf(smith);
    // One short of the 100 that makes the button ready in the next test, so this pins the edge of
    // the rule.
    smith->nq = 99;
    frames(1);
    EXPECT_FALSE(button->isNQ);
    EXPECT_FALSE(button->nqArmature->isVisible());
    engine::AudioEngine::getInstance()->clearRecords();
    button->touchBS();
    EXPECT_EQ(touchSounds(), 0u) << "not even the sound";
    EXPECT_FALSE(button->isTouch);
    EXPECT_TRUE(screen->skillPause.jnNPCMap.empty());
    EXPECT_EQ(smith->nq, 99);
}

TEST_F(PortraitTest, ATapAtFullRageFiresAndTheFlashOutlastsTheReadyLight) {
    start();
    FightNPC* smith = smithReady();
    FightBS* button = buttonOf(smith);
    smith->addNQ(100);
    // The button notices full rage in its frame update, not in addNQ(), so one frame has to pass
    // before the tap.
    frames(1);
    ASSERT_TRUE(button->isNQ);
    EXPECT_TRUE(button->nqArmature->isVisible());
    EXPECT_TRUE(button->nqTSSprite->isVisible());
    EXPECT_GT(button->nqTSSprite->getNumberOfRunningActions(), 0u) << "the tip pulses";
    engine::AudioEngine::getInstance()->clearRecords();
    button->touchBS();
    EXPECT_EQ(touchSounds(), 1u);
    EXPECT_TRUE(button->isTouch);
    EXPECT_EQ(button->nqArmature->getAnimation()->getCurrentMovementID(), "e");
    // Checked with no frame in between: the tap itself spends the rage, enters the hero in the
    // skill map and marks it as casting.
    EXPECT_EQ(smith->nq, 0);
    EXPECT_TRUE(screen->isInJNNPCMap(smith));
    EXPECT_TRUE(smith->isJN);
    // With the rage at 0 this frame takes the ready state and the tip away. The light is shared
    // with the tap's flash, so it has to stay visible for as long as isTouch holds.
    frames(1);
    EXPECT_FALSE(button->isNQ);
    EXPECT_FALSE(button->nqTSSprite->isVisible());
    EXPECT_TRUE(button->nqArmature->isVisible()) << "the flash plays on";
    ASSERT_TRUE(harness->waitFor([&] { return !button->isTouch; }, 60, "the flash to end"));
    EXPECT_FALSE(button->nqArmature->isVisible());
    // A second tap while the skill plays does nothing.
    button->touchBS();
    // Still the one entry from the first tap: the skill outlasts the flash, and the second tap
    // adds nothing to the map.
    EXPECT_EQ(screen->skillPause.jnNPCMap.size(), 1u);
}

TEST_F(PortraitTest, AFallenHeroTurnsGreyOnce) {
    start();
    FightNPC* smith = smithReady();
    FightBS* button = buttonOf(smith);
    engine::Node* portrait = button->getChildByTag(FightBS::kPortraitTag);
    ASSERT_NE(portrait, nullptr);
    EXPECT_EQ(portrait->getGLProgram(), nullptr);
    smith->nq = 60;
    // More than enough for the bar to climb: by the steps of the easing test it reaches 60 in
    // eight frames (2, 6, 12, 20, 30, 42, 56, 60). The fall to 0 checked below therefore starts
    // from a filled bar.
    frames(40);
    // The tests use this call with -1 to fell a unit outright, whatever HP it has.
    smith->reduceHp(-1, 0.0f, 0, false, -1, true, true, 0.0f, 1, nullptr);
    frames(1);
    EXPECT_TRUE(button->isDie);
    EXPECT_EQ(button->bsNPC.get(), nullptr) << "the button lets the hero go";
    // Looked up again by tag, since the grey portrait is a new node that takes the tag over from
    // the old one.
    engine::Node* grey = button->getChildByTag(FightBS::kPortraitTag);
    ASSERT_NE(grey, nullptr);
    EXPECT_NE(grey->getGLProgram(), nullptr) << "the grey shader";
    size_t portraits = 0;
    // getChildByTag() gives back one node, so it could not show that a second portrait lies under
    // the first. Counting the tags does.
    for (engine::Node* n : button->getChildren()) portraits += n->getTag() == FightBS::kPortraitTag ? 1 : 0;
    EXPECT_EQ(portraits, 1u) << "replaced, not covered";
    frames(30);
    EXPECT_EQ(button->getChildByTag(FightBS::kPortraitTag), grey) << "once";
    EXPECT_EQ(button->showNQ, 0) << "the bar falls to nothing";
    // The button has no hero any more, so a tap has to cope with a null bsNPC and start no skill.
    button->touchBS();
    EXPECT_TRUE(screen->skillPause.jnNPCMap.empty());
}

TEST_F(PortraitTest, AHeroThatRevivesOrTurnsKeepsItsButton) {
    start();
    FightNPC* captain = hero(13, 1);  // revives once
    FightNPC* spear = hero(19, 4);    // turns into its form
    ASSERT_TRUE(startFight());
    screen->downLayer->initPlayer();
    // Holds the old unit while its form takes over. buttonOf() compares addresses, and a freed
    // unit's address could be given to the form, which would make the wait below go wrong.
    engine::RefPtr<FightNPC> keep(spear);
    for (FightNPC* h : {captain, spear}) h->reduceHp(-1, 0.0f, 0, false, -1, true, true, 0.0f, 1, nullptr);
    frames(1);
    EXPECT_FALSE(buttonOf(captain) == nullptr || buttonOf(captain)->isDie);
    ASSERT_TRUE(harness->waitFor([&] { return !buttonOf(spear); }, 200, "the button to follow the form"));
    FightBS* formButton = nullptr;
    for (FightBS* b : screen->downLayer->bsList) {
        // A button may hold no hero, so the pointer is tested first. The form keeps id 19 in
        // npcInfo while its record is number 119, and that is how it is told from the unit it
        // replaced.
        if (b->bsNPC && b->bsNPC->npcInfo.id == 19) formButton = b;
    }
    ASSERT_NE(formButton, nullptr);
    EXPECT_FALSE(formButton->isDie);
    EXPECT_EQ(formButton->bsNPC->npcInfo.npc->id, 119);
}

TEST_F(PortraitTest, ButtonsByRoleCentredOnTheBar) {
    start();
    // Melee first in the list, then ranged, support, ranged, melee.
    FightNPC* smith = hero(3, 2);
    FightNPC* phoenix = hero(4, 0);
    FightNPC* healer = hero(5, 1);
    FightNPC* bell = hero(7, 3);
    FightNPC* monkey = hero(1, 5);
    make(901, 3, Vec2(300, 200));         // a captive
    make(801, 2, Vec2(320, 200));         // a pet
    make(3, 6, standPoint(8));            // a demonstration hero
    std::string mark = "F_ZhuZhan_1";  // the assist badge, loaded with the assist's rule
    Tool::initXMLCache(mark, -1);
    FightNPC* ally = make(6, 4, standPoint(7), 7);  // an assist hero gets one
    ASSERT_TRUE(startFight());
    screen->downLayer->initPlayer();
    // Ranged heroes come first, then support, then melee, each group in the order of the list,
    // with the assist hero at the end. The captive, the pet and the demonstration hero get no
    // button.
    const std::vector<FightNPC*> order = {phoenix, bell, healer, smith, monkey, ally};
    ASSERT_EQ(screen->downLayer->bsList.size(), order.size());
    const float w = screen->winSize.width;
    // Buttons stand 140 px apart around the middle. With six, the first is at W/2 - 420 + 70 = W/2
    // - 350 and the last at W/2 + 350.
    const float first = w / 2 - 70.0f * static_cast<float>(order.size()) + 70.0f;
    for (size_t i = 0; i < order.size(); ++i) {
        FightBS* b = screen->downLayer->bsList[i];
        EXPECT_EQ(b->bsNPC.get(), order[i]) << i;
        EXPECT_FLOAT_EQ(b->bsPos.x, first + 140.0f * static_cast<float>(i)) << i;
        EXPECT_FLOAT_EQ(b->bsPos.y, 48.0f);
        EXPECT_FLOAT_EQ(b->bsRect.getMidX(), b->bsPos.x);
    }
    // Five heroes: W/2 - 280 ... W/2 + 280.
    ally->removeNPCInfo(true, true);
    // The ally is also taken out of the player's list before the rebuild, so that five heroes are
    // left to lay out. std::remove only shifts the entries; erase() shortens the list.
    screen->myNPCList.erase(std::remove(screen->myNPCList.begin(), screen->myNPCList.end(),
                                        engine::RefPtr<FightNPC>(ally)),
                            screen->myNPCList.end());
    screen->downLayer->initPlayer();
    ASSERT_EQ(screen->downLayer->bsList.size(), 5u);
    EXPECT_FLOAT_EQ(screen->downLayer->bsList.front()->bsPos.x, w / 2 - 280.0f);
    EXPECT_FLOAT_EQ(screen->downLayer->bsList.back()->bsPos.x, w / 2 + 280.0f);
    EXPECT_FLOAT_EQ(screen->downLayer->nqBgSprite->getPositionX(), w / 2);
}

TEST_F(PortraitTest, ALineUpWithoutHeroesLeavesTheBarEmpty) {
    start();
    // A captive is in the line-up, so the fight can start, but it earns no button and the bar has
    // to cope with an empty list.
    make(901, 3, Vec2(300, 200));
    ASSERT_TRUE(startFight());
    screen->downLayer->initPlayer();
    EXPECT_TRUE(screen->downLayer->bsList.empty());
}

} // namespace
} // namespace fighttest
