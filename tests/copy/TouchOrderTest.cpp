// Orders on a wave battle's field given with the finger, through the touch
// input and the play driver, on the campaign screen and the endless screen
// alike: drags and taps onto enemies, heroes and sites, the markers,
// cancelled touches and touches after the end. The campaign's own: caves,
// its portrait and speed buttons, the skill pause, its tutorial step, the
// pick before the fight.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Director.h"
#include "engine/Scheduler.h"
#include "engine/Sprite.h"
#include "engine/TouchInput.h"
#include "data/GameGlobal.h"

#include "../endless/EndlessFightFixture.h"
#include "../fight/FightFixture.h"
#include "PlayDriver.h"
#include "copy/UI_Copy.h"
#include "copy/UI_Copy_DownLayer.h"
#include "copy/UI_Copy_TopLayer.h"
#include "endless/FightNPC_WJ.h"
#include "endless/FightPieces_WJ.h"
#include "endless/UI_WJ.h"
#include "fight/FightBS.h"
#include "fight/FightDoor.h"
#include "fight/FightLine.h"
#include "fight/FightSite.h"
#include "fight/FightTS.h"
#include "fight/FightTouchTS.h"
#include "tool/Tool.h"
#include "tool/UI_Help.h"

using engine::Vec2;
using fighttest::FightTest;

namespace {

// ---- the two wave screens, each with its fight running and its units still

// The campaign screen on the plain fixture stage.
class CampaignTouchField : public FightTest {
protected:
    using Fighter = FightNPC;
    void SetUp() override {
        start();
        bystander();  // the battle is not lost for want of a player side
        ASSERT_TRUE(startFight());
        ASSERT_TRUE(play.waitFrames(90));  // the bars slide in
    }
    UI_Copy* battle() const { return screen; }
    // A still enemy standing in the field at p.
    FightNPC* enemyAt(Vec2 p) {
        FightNPC* e = make(573, 0, p);
        e->isInFight = true;
        e->buffState |= 0x1;
        return e;
    }
    // A still hero on its site.
    FightNPC* stillHero(int site) {
        FightNPC* h = hero(3, site);
        h->buffState |= 0x1;
        return h;
    }
    // One of three still heroes on their sites.
    FightNPC* seatedHero(int i) {
        static const int kSites[] = {5, 2, 4};
        return stillHero(kSites[i]);
    }
    // A still hero in the field without a site.
    FightNPC* heroOffSite() {
        FightNPC* walker = make(record(3), 1, Vec2(520, standPoint(4).y));
        walker->buffState |= 0x1;
        walker->isInFight = true;
        return walker;
    }
    FightNPC* captiveAt(Vec2 p) {
        FightNPC* captive = make(record(3), 3, p);
        captive->isInFight = true;
        return captive;
    }
    FightTS* enemyMarker() const { return screen->enTS; }
    void endFight() { screen->fightOver(true); }
    testsupport::PlayDriver play;
};

// The endless screen in its run's fight, with no wave falling due: the field
// holds the three heroes of the team (3 on site 5, 4 on 3, 5 on 4) and what a
// test puts there.
class EndlessTouchField : public endlesstest::EndlessFightFixture {
protected:
    using Fighter = FightNPC_WJ;
    void SetUp() override {
        EndlessFightFixture::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(continueRun());
        for (CK_P_INFO& phase : screen()->ckpList) {
            for (CK_P_NPC& rule : phase.rules) rule.em_time = 1 << 30;
        }
        ASSERT_TRUE(screen()->enNPCList.empty());
        ASSERT_EQ(screen()->myNPCList.size(), 3u);
        for (const auto& h : screen()->myNPCList) h->buffState |= 0x1;
        frames(2);
    }
    UI_WJ* battle() const { return screen(); }
    FightNPC_WJ* enemyAt(Vec2 p) {
        FightNPC_WJ* e = field(573, FighterKind::kEnemy, p);
        e->isInFight = true;
        e->buffState |= 0x1;
        return e;
    }
    FightNPC_WJ* seatedHero(int i) { return screen()->myNPCList.at(i).get(); }
    FightNPC_WJ* heroOffSite() {
        FightNPC_WJ* walker = field(3, FighterKind::kHero, Vec2(520, seatedHero(2)->getPositionY()));
        walker->buffState |= 0x1;
        walker->isInFight = true;
        return walker;
    }
    FightNPC_WJ* captiveAt(Vec2 p) {
        FightNPC_WJ* captive = field(3, FighterKind::kCaptive, p);
        captive->isInFight = true;
        return captive;
    }
    FightTS* enemyMarker() const { return screen()->tsEnemy; }
    void endFight() { screen()->fightOver(true); }
    testsupport::PlayDriver play;

private:
    // A unit of the type made on the screen, on its layer and in its side's list.
    static FightNPC_WJ* field(int typeId, int kind, Vec2 p) {
        FIGHT_NPC_INFO info = testsupport::StageSession::record(typeId, false, false, 1);
        Tool::initFightNPCResCache(&info, screen()->armResMap, std::map<std::string, int>(), true, 0, true, -1);
        FightNPC_WJ* f = FightNPC_WJ::createFightNPC(info, -1, p, kind);
        EXPECT_NE(f, nullptr) << "unit type " << typeId;
        if (!f) return nullptr;
        screen()->fightLayer->addChild(f);
        (FighterRules::onEnemySide(kind) ? screen()->enNPCList : screen()->myNPCList).emplace_back(f);
        return f;
    }
};

template <class Field>
class TouchOrderTest : public Field {
protected:
    using Fighter = typename Field::Fighter;
    static Vec2 at(const Fighter* u) { return u->getPosition() + Vec2(0, 20); }
    static Vec2 window(Vec2 p) { return engine::TouchInput::windowPoint(p); }
    void press(Vec2 p) { engine::TouchInput::began(0, window(p).x, window(p).y); }
    void moveTo(Vec2 p) { engine::TouchInput::moved(0, window(p).x, window(p).y); }
    void release(Vec2 p) { engine::TouchInput::ended(0, window(p).x, window(p).y); }
    auto& orders() { return this->battle()->touchOrders; }
    Vec2 siteCentre(int site) const {
        const engine::Rect r = this->battle()->getFightSite(site)->siteRect;
        return Vec2(r.getMidX(), r.getMidY());
    }
    // A site no unit stands on whose centre the finger finds as a site.
    int freeSite(int besides = -1) {
        for (int site = 0; site < 9; ++site) {
            const auto& units = this->battle()->myNPCList;
            const bool taken =
                std::any_of(units.begin(), units.end(), [&](const auto& u) { return u->siteId == site; });
            if (taken || site == besides) continue;
            if (orders().checkTouch(siteCentre(site)).kind == orders().kTouchSite) return site;
        }
        return -1;
    }
    Fighter* dragged() const { return this->battle()->fightLine->lineNPC.get(); }
    Fighter* selected() const { return this->battle()->touchTS->touchNPC.get(); }
};

using WaveScreens = ::testing::Types<CampaignTouchField, EndlessTouchField>;
TYPED_TEST_SUITE(TouchOrderTest, WaveScreens);

TYPED_TEST(TouchOrderTest, ADropOnAnEnemyOrdersTheAttackAndMarksIt) {
    auto* h = this->seatedHero(0);
    auto* e = this->enemyAt(h->getPosition() + Vec2(200, 0));
    ASSERT_TRUE(this->play.drag(this->at(h), this->at(e), 8));
    EXPECT_EQ(h->npcState, FighterState::kOrdered);
    EXPECT_EQ(h->targetNPC.get(), e);
    EXPECT_TRUE(h->isAtkBreak);
    EXPECT_TRUE(this->enemyMarker()->isVisible());
    EXPECT_EQ(this->enemyMarker()->tsNode.get(), e);
    EXPECT_EQ(this->dragged(), nullptr) << "the line closes";
    EXPECT_FALSE(this->orders().dragging);
    EXPECT_EQ(this->selected(), h) << "the dragged hero stays selected";
}

TYPED_TEST(TouchOrderTest, ADropOnASiteSendsTheHeroThere) {
    auto* seated = this->seatedHero(0);
    const int site = this->freeSite();
    ASSERT_GE(site, 0);
    ASSERT_TRUE(this->play.drag(this->at(seated), this->siteCentre(site), 8));
    EXPECT_EQ(seated->orderId, site);
    EXPECT_EQ(seated->npcState, FighterState::kToOrderedSite);
    // A hero without a site makes the site pulse until he arrives.
    auto* walker = this->heroOffSite();
    ASSERT_LT(walker->siteId, 0);
    const int other = this->freeSite(site);
    ASSERT_GE(other, 0);
    ASSERT_TRUE(this->play.drag(this->at(walker), this->siteCentre(other), 8));
    EXPECT_EQ(walker->orderId, other);
    EXPECT_EQ(walker->npcState, FighterState::kToOrderedSite);
    EXPECT_EQ(this->battle()->getFightSite(other)->walkNPC.get(), walker);
    EXPECT_TRUE(this->battle()->getFightSite(other)->isVisible());
}

TYPED_TEST(TouchOrderTest, ADropOnAnotherSeatedHeroSwapsTheirSites) {
    auto* a = this->seatedHero(0);
    auto* b = this->seatedHero(1);
    const int siteA = a->siteId;
    const int siteB = b->siteId;
    const int before = a->npcState;
    // A drop onto his own site orders nothing.
    ASSERT_TRUE(this->play.drag(this->at(a), this->siteCentre(siteA), 8));
    EXPECT_EQ(a->npcState, before);
    EXPECT_EQ(a->siteId, siteA);
    ASSERT_TRUE(this->play.drag(this->at(a), this->at(b), 8));
    EXPECT_EQ(a->siteId, siteB);
    EXPECT_EQ(a->homeSiteId, siteB);
    EXPECT_EQ(b->siteId, siteA);
    EXPECT_EQ(b->homeSiteId, siteA);
    EXPECT_EQ(a->npcState, FighterState::kGoHome);
    EXPECT_EQ(b->npcState, FighterState::kGoHome);
}

TYPED_TEST(TouchOrderTest, ATapSelectsAndALaterTapOrders) {
    auto* h = this->seatedHero(0);
    auto* e = this->enemyAt(h->getPosition() + Vec2(260, 0));
    const int before = h->npcState;
    ASSERT_TRUE(this->play.tap(this->at(h)));
    EXPECT_EQ(this->selected(), h);
    EXPECT_EQ(h->npcState, before) << "a tap on the hero himself orders nothing";
    ASSERT_TRUE(this->play.tap(this->at(e)));
    EXPECT_EQ(h->npcState, FighterState::kOrdered);
    EXPECT_EQ(h->targetNPC.get(), e);
    const int site = this->freeSite();
    ASSERT_GE(site, 0);
    ASSERT_TRUE(this->play.tap(this->siteCentre(site)));
    EXPECT_EQ(h->orderId, site);
    EXPECT_EQ(h->npcState, FighterState::kToOrderedSite);
}

TYPED_TEST(TouchOrderTest, AnEnemyAndAHeroAtOneDistanceGiveTheEnemy) {
    auto* h = this->seatedHero(0);
    auto* e = this->enemyAt(h->getPosition());
    const auto hit = this->orders().checkTouch(this->at(h));
    EXPECT_EQ(hit.kind, this->orders().kTouchEnemy);
    EXPECT_EQ(hit.node, e);
    // A captive over a hero never hides him from the finger.
    e->removeNPCInfo(true, true);
    this->battle()->enNPCList.clear();
    this->captiveAt(h->getPosition());
    EXPECT_EQ(this->orders().heroUnder(this->orders().getTouchRect(this->at(h))), h);
    this->press(this->at(h));
    EXPECT_EQ(this->dragged(), h);
    this->release(this->at(h));
}

TYPED_TEST(TouchOrderTest, ACancelledDragClosesTheLineAndOrdersNothing) {
    auto* h = this->seatedHero(0);
    auto* e = this->enemyAt(h->getPosition() + Vec2(200, 0));
    const int before = h->npcState;
    this->press(this->at(h));
    this->moveTo(this->at(e));
    this->frames(2);
    EXPECT_TRUE(this->enemyMarker()->isVisible()) << "the marker shows what is under the finger";
    const Vec2 w = this->window(this->at(e));
    engine::TouchInput::cancelled(0, w.x, w.y);
    EXPECT_EQ(this->dragged(), nullptr);
    EXPECT_FALSE(this->enemyMarker()->isVisible());
    EXPECT_FALSE(this->orders().dragging);
    EXPECT_EQ(this->orders().selSite, -1);
    EXPECT_EQ(h->npcState, before);
    EXPECT_EQ(h->targetNPC.get(), nullptr);
}

TYPED_TEST(TouchOrderTest, TouchesAfterTheEndAreNotTaken) {
    auto* h = this->seatedHero(0);
    this->endFight();
    this->press(this->at(h));
    EXPECT_EQ(this->dragged(), nullptr);
    EXPECT_FALSE(this->orders().dragging);
    this->release(this->at(h));
}

// ---- the campaign's own

class CampaignTouchTest : public TouchOrderTest<CampaignTouchField> {
protected:
    // A back-row hero on site 0 with an enemy to aim at and full rage: its
    // portrait, in a new row of buttons, is lit.
    FightNPC* readyHero() {
        FightNPC* a = hero(4, 0);
        a->targetNPC.reset(enemyAt(Vec2(760, standPoint(4).y)));
        a->addNQ(ATK_NPC_NQ_MAX_NUM);
        screen->downLayer->initPlayer();
        frames(1);
        return a;
    }
};

TEST_F(CampaignTouchTest, CavesAreTargetsOnlyInBonusTimeAndWithHitPoints) {
    struct Case {
        bool bonus;
        int hp;
        bool ordered;
    };
    const Case cases[] = {{false, 100, false}, {true, 0, false}, {true, 100, true}};
    FightNPC* h = stillHero(5);
    FightDoor* cave = screen->getFightDoor(1);
    ASSERT_NE(cave, nullptr);
    const Vec2 c(cave->doorRect.getMidX(), cave->doorRect.getMidY());
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "bonus " << k.bonus << " hp " << k.hp);
        h->npcState = FighterState::kSeek;
        h->orderId = -1;
        screen->isBonusTime = k.bonus;
        cave->hp = k.hp;
        ASSERT_TRUE(play.tap(at(h)));
        ASSERT_TRUE(play.tap(c));
        EXPECT_EQ(h->npcState == FighterState::kOnStructure && h->orderId == 1, k.ordered);
    }
    screen->isBonusTime = false;
}

TEST_F(CampaignTouchTest, APortraitAtFullRageFiresAndDuringASkillNothingIsTaken) {
    // Back-row heroes with an enemy to aim at are ready once their rage is full.
    FightNPC* a = hero(4, 0);
    FightNPC* b = hero(5, 3);
    FightNPC* e = enemyAt(Vec2(760, standPoint(4).y));
    a->targetNPC.reset(e);
    b->targetNPC.reset(e);
    a->addNQ(ATK_NPC_NQ_MAX_NUM);
    b->addNQ(ATK_NPC_NQ_MAX_NUM);
    screen->downLayer->initPlayer();
    frames(1);
    auto buttonOf = [&](FightNPC* u) -> FightBS* {
        for (FightBS* b : screen->downLayer->bsList)
            if (b->bsNPC.get() == u) return b;
        return nullptr;
    };
    FightBS* buttonA = buttonOf(a);
    FightBS* buttonB = buttonOf(b);
    ASSERT_TRUE(buttonA && buttonB);
    const Vec2 pa = screen->downLayer->convertToWorldSpace(buttonA->bsPos);
    const Vec2 pb = screen->downLayer->convertToWorldSpace(buttonB->bsPos);
    ASSERT_TRUE(buttonA->isNQ && buttonB->isNQ);
    ASSERT_TRUE(play.tap(pa));
    ASSERT_TRUE(harness->waitFor([&] { return screen->isInJNNPCMap(a); }, 10, "the skill to start"));
    // While it plays a touch is taken, orders nothing and fires no second skill.
    ASSERT_TRUE(play.tap(pb));
    EXPECT_TRUE(play.lastPressClaimed());
    frames(10);
    EXPECT_FALSE(screen->isInJNNPCMap(b));
    EXPECT_EQ(b->nq, ATK_NPC_NQ_MAX_NUM);
    ASSERT_TRUE(harness->waitFor([&] { return !screen->isInJNNPCMap(a); }, 600, "the skill to end"));
    ASSERT_TRUE(play.tap(pb));
    EXPECT_TRUE(harness->waitFor([&] { return screen->isInJNNPCMap(b); }, 10, "the second skill to start"));
}

// The skill tutorial's hand goes onto the portrait of the hero whose rage is
// full; tapping where it points ends the step and fires the skill.
TEST_F(CampaignTouchTest, TheSkillStepPointsAtThePortraitAndATapThereFiresTheSkill) {
    for (USER_HELP_INFO& u : userHelpInfoList)
        if (u.id == 13) {
            u.state = 0;
            u.lvl = 1;
            u.ts_num = 0;
        }
    FightNPC* a = readyHero();
    UI_Help* help = screen->helpLayer();
    ASSERT_TRUE(help && help->getIsShowing()) << "no step when the button lit";
    ASSERT_EQ(help->getShowInfo()->help->id, 1301);
    FightBS* button = screen->downLayer->bsList.front();
    const engine::Node* portrait = button->getChildByTag(FightBS::kPortraitTag);
    ASSERT_NE(portrait, nullptr);
    EXPECT_EQ(help->getHand()->getPosition(), button->convertToWorldSpace(portrait->getPosition()));
    const engine::Rect box = help->getTouchRect();
    const Vec2 hand(box.getMidX(), box.getMidY());
    EXPECT_TRUE(button->bsRect.containsPoint(screen->downLayer->convertToNodeSpace(hand)));

    ASSERT_TRUE(play.tap(hand));
    EXPECT_FALSE(help->getIsShowing());
    EXPECT_TRUE(harness->waitFor([&] { return screen->isInJNNPCMap(a); }, 10, "the skill to start"));
}

TEST_F(CampaignTouchTest, TheSpeedButtonTogglesOnEveryTap) {
    engine::Sprite* normal = screen->topLayer->kjSprite;
    engine::Sprite* fast = screen->topLayer->kjTSprite;
    ASSERT_TRUE(normal && fast);
    const Vec2 p = screen->topLayer->convertToWorldSpace(normal->getPosition());
    auto scale = [] { return engine::Director::getInstance()->getScheduler()->getTimeScale(); };
    ASSERT_TRUE(play.tap(screen->topLayer->convertToWorldSpace(normal->getPosition())));
    EXPECT_FALSE(normal->isVisible());
    EXPECT_TRUE(fast->isVisible());
    EXPECT_GT(scale(), 1.0f);
    ASSERT_TRUE(play.tap(p));
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(fast->isVisible());
    EXPECT_EQ(scale(), 1.0f);
}

// Fingers put down on a ready portrait and on the speed button during the
// battle and lifted after its end: no skill, the speed stays normal.
TEST_F(CampaignTouchTest, FingersLiftedAfterTheEndReachNoButton) {
    FightNPC* a = readyHero();
    ASSERT_FALSE(screen->downLayer->bsList.empty());
    FightBS* button = screen->downLayer->bsList.front();
    ASSERT_TRUE(button->isNQ);
    const Vec2 portrait = window(screen->downLayer->convertToWorldSpace(button->bsPos));
    const Vec2 speed = window(screen->topLayer->convertToWorldSpace(screen->topLayer->kjSprite->getPosition()));
    ASSERT_TRUE(engine::TouchInput::began(0, portrait.x, portrait.y));
    ASSERT_TRUE(engine::TouchInput::began(1, speed.x, speed.y));
    screen->fightOver(true);
    engine::TouchInput::ended(0, portrait.x, portrait.y);
    engine::TouchInput::ended(1, speed.x, speed.y);
    EXPECT_FALSE(screen->isInJNNPCMap(a));
    EXPECT_EQ(a->nq, ATK_NPC_NQ_MAX_NUM);
    EXPECT_TRUE(screen->topLayer->kjSprite->isVisible());
    EXPECT_EQ(engine::Director::getInstance()->getScheduler()->getTimeScale(), 1.0f);
}

class TouchBeforeFightTest : public FightTest {};

TEST_F(TouchBeforeFightTest, TouchesBeforeTheFightAreNotTaken) {
    start();
    FightNPC* h = hero(3, 5);
    const Vec2 p = h->getPosition() + Vec2(0, 20);
    const Vec2 w = engine::TouchInput::windowPoint(p);
    engine::TouchInput::began(0, w.x, w.y);
    EXPECT_EQ(screen->fightLine->lineNPC.get(), nullptr);
    EXPECT_FALSE(screen->touchOrders.dragging);
    engine::TouchInput::ended(0, w.x, w.y);
    EXPECT_EQ(h->npcState, 0);
}

} // namespace
