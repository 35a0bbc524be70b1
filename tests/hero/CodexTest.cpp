// The hero codex: grades, the panel and unlock texts, the attack preview on
// the battle engine's fighter (melee combos, volleys, the charge and its
// cloud, the dummy's place), previews going away and what they release,
// unlocking and summoning, purchases delivered while a fighter is shown,
// and the way back.
#include <algorithm>

#include "HallFixture.h"

#include "GameDataEnv.h"

#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/ArmatureDataManager.h"
#include "engine/AudioEngine.h"
#include "engine/ClippingNode.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/MenuItemSprite.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "hero/DemoCloud.h"
#include "hero/DemoLongRange.h"
#include "hero/DemoNPC.h"
#include "hero/Scene_NPC.h"
#include "hero/UI_Unlock_NPC.h"
#include "net/NetPayload.h"
#include "tool/Tool.h"
#include "tool/UI_TV.h"

namespace {

// Heroes: 1 a front-line fighter of three hits, 4 a ranged one, 7 a
// charge type (30000 coins); enemies 573 and 630 (a charge type).
constexpr int kMonkey = 1;
constexpr int kArcher = 4;
constexpr int kBell = 7;
// Both enemies have rows in the log that startCodex writes, so the tests can pick them as met
// fighters. Enemy 577, used below, has no row and shows the hint instead.
constexpr int kImp = 573;
constexpr int kTreeDemon = 630;

TEST(CodexGrades, BoundsAreInclusiveInSinglePrecision) {
    const struct {
        const char* what;
        // The scale depends on the camp: speed 150 grades B in camp 1 but S in camp 0.
        int camp;
        Scene_NPC::GradeScale (*scale)(int);
        float value;
        const char* grade;
    } cases[] = {
        {"attack", 1, &Scene_NPC::attackScale, 1.2f, "D"},
        {"attack", 1, &Scene_NPC::attackScale, 1.4f, "C"},
        {"attack", 1, &Scene_NPC::attackScale, 1.6f, "B"},
        {"attack", 1, &Scene_NPC::attackScale, 1.8f, "A"},
        {"attack", 1, &Scene_NPC::attackScale, 1.81f, "S"},
        {"hp", 1, &Scene_NPC::hpScale, 2.0f, "C"},
        {"hp", 1, &Scene_NPC::hpScale, 3.1f, "S"},
        {"defence", 1, &Scene_NPC::defenceScale, 1.1f, "D"},
        {"speed", 1, &Scene_NPC::speedScale, 150.0f, "B"},
        {"speed", 0, &Scene_NPC::speedScale, 150.0f, "S"},
        {"hp", 0, &Scene_NPC::hpScale, 1.8f, "D"},
        {"attack", 0, &Scene_NPC::attackScale, 1.65f, "C"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.what << " camp " << c.camp << " " << c.value);
        const Scene_NPC::GradeScale s = c.scale(c.camp);
        EXPECT_STREQ(Scene_NPC::gradeOf(c.value, s.base, s.step), c.grade);
    }
}

// Drives the codex as a player would. A test calls startCodex, then openCodex, and only then picks
// or taps tabs, since those helpers use the codex pointer without checking it.
class Codex : public HallTest {
protected:
    // Starts the game on prepared rows. The statements in more run after the two log rows, so they
    // may build on them.
    void startCodex(std::vector<int> owned = {kMonkey, kArcher}, int money = 0, int gold = 0,
                    std::vector<std::string> more = {}) {
        Options o;
        o.chapters = 2;
        o.owned = owned;
        o.money = money;
        o.gold = gold;
        o.userSql = {"insert into my_atk_npc_logs(id,npcid) values(1,573)",
                     "insert into my_atk_npc_logs(id,npcid) values(2,630)"};
        o.userSql.insert(o.userSql.end(), more.begin(), more.end());
        start(o);
    }
    // Keeps the scene in the codex member, which the tests read instead of the returned pointer.
    // It is null when the scene does not run. Hero id 0 opens the codex with no fighter shown.
    Scene_NPC* openCodex(int heroId = 0) {
        codex = runScene(Scene_NPC::scene(heroId)) ? Scene_NPC::getInstance() : nullptr;
        return codex;
    }
    // The position in the list is also the cell's index in the grid, which is how pick and the
    // lock checks find a fighter's cell. The result is -1 for an unknown id, so check it before
    // using it as an index.
    int indexOf(std::vector<FIGHT_NPC_INFO>& list, int id) const {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].id == id) return static_cast<int>(i);
        return -1;
    }
    // Taps the fighter's cell in the shown grid, as a player does.
    ::testing::AssertionResult pick(int id) {
        // The active tab decides which list is searched, so an enemy can be picked only after
        // tapTab has shown the enemy list.
        const bool heroes = codex->getActiveList() == Scene_NPC::kHeroList;
        UI_TV* grid = heroes ? codex->getHeroGrid() : codex->getEnemyGrid();
        const int i = indexOf(heroes ? codex->getHeroes() : codex->getEnemies(), id);
        if (i < 0) return ::testing::AssertionFailure() << "no fighter " << id;
        engine::Sprite* cell = grid ? grid->getCell(i) : nullptr;
        if (!cell) return ::testing::AssertionFailure() << "no cell for " << id;
        ::testing::AssertionResult tapped = play.tap(centreOf(cell));
        frames(1);
        return tapped;
    }
    ::testing::AssertionResult tapTab(int list) {
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        // The tabs are tapped by position, measured from the window's centre: in a window 1000
        // wide the hero tab is hit at x 182 and the enemy tab at x 365. Moving the tabs in the
        // layout means changing these offsets.
        const float x = list == Scene_NPC::kHeroList ? win.width / 2 - 318 : win.width / 2 - 135;
        ::testing::AssertionResult tapped = play.tap(engine::Vec2(x, win.height / 2 + 226));
        frames(1);
        return tapped;
    }
    // Counts the blows the dummy takes (its hit movement starting).
    void countBlows(engine::Armature* dummy, int hitIndex) {
        // The movement is chosen by its index in the dummy's animation and then matched by name,
        // because the event carries only the name. An index past the last movement is not caught
        // here.
        const std::string hit = dummy->getAnimation()->getMovementNames()[static_cast<size_t>(hitIndex)];
        dummy->getAnimation()->setMovementEventCallFunc(
            [this, hit](engine::Armature*, engine::MovementEventType e, const std::string& m) {
                // Only the start of the movement counts, so a flinch that lasts many frames is one
                // blow. The counter is not reset here; a test that runs several rounds has to
                // clear it.
                if (e == engine::MovementEventType::START && m == hit) ++blows;
            });
    }
    ::testing::AssertionResult waitFor(const std::function<bool()>& done, int frameLimit, const std::string& what) {
        // The condition is polled while frames run, and several tests use that to record a
        // furthest position or a passing state inside it. Such conditions must keep their side
        // effects ahead of any early return.
        return harness->waitFor(done, frameLimit, what);
    }
    // The codex's children of a type.
    template <class T>
    std::vector<T*> childrenOf() const {
        // Looks at direct children only, so an effect attached to a fighter is not found this way.
        // The pointers are not retained and must not outlive the next frames unless a RefPtr holds
        // them.
        std::vector<T*> found;
        for (engine::Node* n : codex->getChildren())
            if (auto* t = dynamic_cast<T*>(n)) found.push_back(t);
        return found;
    }
    static bool loaded(const std::string& animation) {
        return engine::ArmatureDataManager::getInstance()->getArmatureData(animation) != nullptr;
    }
    // Half of this is the origin of the preview's positions: demoNPCPosx and demoAtkNPCPosx are
    // offsets from the middle of the window.
    float width() const { return engine::Director::getInstance()->getWinSize().width; }

    Scene_NPC* codex = nullptr;
    int blows = 0;
};

// ---------------------------------------------------------------- the panel

TEST_F(Codex, AnOwnedHeroShowsGradesSkillsAndAPreview) {
    startCodex();
    openCodex();
    // With no hero id given, the plate asking for a choice stays up until the first pick replaces
    // it with the panel.
    EXPECT_TRUE(codex->getNoChoPlate()->isVisible());
    ASSERT_TRUE(pick(kMonkey));
    EXPECT_EQ(codex->getShownId(), kMonkey);
    EXPECT_TRUE(codex->getProPanel()->isVisible());
    EXPECT_FALSE(codex->getNoChoPlate()->isVisible());
    const NPC_INFO& type = *codex->getShownFighter()->npc;
    EXPECT_EQ(codex->getNameLabel()->getString(), type.name);
    const Scene_NPC::GradeScale hp = Scene_NPC::hpScale(1);
    EXPECT_EQ(codex->getGradeLabel(0)->getString(), Scene_NPC::gradeOf(type.hp_czl, hp.base, hp.step));
    EXPECT_EQ(codex->getYesNoLabel()->getString(), Tool::getString("PRO_TS_NO"));
    // A fighter may have no such record, so the name is compared only when there is one.
    if (const FIGHT_TX_INFO* tx = codex->getShownFighter()->tx_info) {
        EXPECT_EQ(codex->getTxName()->getString(), tx->name);
    }
    ASSERT_NE(codex->getPreview(), nullptr);
    EXPECT_EQ(codex->getPreview()->getLocalZOrder(), Scene_NPC::kPreviewZ);
    // The same cell again changes nothing.
    DemoNPC* first = codex->getPreview();
    ASSERT_TRUE(pick(kMonkey));
    // The pointer must be the same: a repeated tap must not build a second figure or restart the
    // running one.
    EXPECT_EQ(codex->getPreview(), first);
}

TEST_F(Codex, LockedEntriesShowTheirConditions) {
    startCodex({});
    // This switch drives the hero 39 case below, where 0 selects the short text and hides the
    // button.
    userSetting.s_h_gn = 0;
    openCodex();
    // Hero 7: coins; the text carries the price and the button shows.
    ASSERT_TRUE(pick(kBell));
    EXPECT_EQ(codex->getUnlockText()->getString(), Tool::getStringFormat("STR_QOV_UNLOCK_TYPE_2", {30000}));
    EXPECT_TRUE(codex->getUnlockButton()->isVisible());
    EXPECT_FALSE(codex->getProPanel()->isVisible());
    EXPECT_EQ(codex->getPreview(), nullptr);
    // Hero 39: invitations, with the switch off: the short text, no button.
    // Hero 39 lies below the grid's view; its cell reports the tap.
    codex->touchIdx(indexOf(codex->getHeroes(), 39));
    EXPECT_EQ(codex->getUnlockText()->getString(), Tool::getString("STR_QOV_UNLOCK_TYPE_6_1"));
    EXPECT_FALSE(codex->getUnlockButton()->isVisible());
    // Hero 1: a seven-day prize only shows its text.
    ASSERT_TRUE(pick(kMonkey));
    EXPECT_FALSE(codex->getUnlockButton()->isVisible());
    // An enemy not met shows the fixed hint.
    ASSERT_TRUE(tapTab(Scene_NPC::kEnemyList));
    ASSERT_TRUE(pick(577));
    EXPECT_TRUE(codex->getUnmetHint()->isVisible());
    EXPECT_EQ(codex->getUnmetHint()->getString(), Tool::getString("UNLOCK_EM_NPC"));
    EXPECT_EQ(codex->getPreview(), nullptr);
}

TEST_F(Codex, TheStoryStripRunsInsideAWhiteStencilOfThePlate) {
    startCodex();
    openCodex();
    // The cast fails for any other kind of stencil, so the checks of colour and size run only on a
    // plain colour layer. Its size must equal the window's, or the strip would be cut short or
    // show outside the plate.
    auto* stencil = dynamic_cast<engine::LayerColor*>(codex->getStripWindow()->getStencil());
    ASSERT_NE(stencil, nullptr);
    EXPECT_EQ(stencil->getColor(), engine::Color3B(255, 255, 255));
    EXPECT_EQ(stencil->getContentSize().width, codex->getStripWindow()->getContentSize().width);
    EXPECT_EQ(stencil->getContentSize().height, codex->getStripWindow()->getContentSize().height);
    ASSERT_TRUE(tapNode(named(codex, "menu_n_name")));
    EXPECT_FALSE(codex->isStripShowing());  // nothing shown yet
    ASSERT_TRUE(pick(kMonkey));
    ASSERT_TRUE(tapNode(named(codex, "menu_n_name")));
    frames(1);
    EXPECT_TRUE(codex->isStripShowing());
    EXPECT_EQ(codex->getStripText()->getString(), codex->getShownFighter()->npc->descr);
    // Leaving the tab also drops the shown fighter, so a strip still running would tell the story
    // of a fighter no longer on screen.
    ASSERT_TRUE(tapTab(Scene_NPC::kEnemyList));
    EXPECT_FALSE(codex->isStripShowing());
}

// ---------------------------------------------------------------- the preview

TEST_F(Codex, AFrontLineHeroStrikesItsComboThenIdlesForItsInterval) {
    startCodex();
    openCodex();
    ASSERT_TRUE(pick(kMonkey));
    DemoNPC* figure = codex->getPreview();
    ASSERT_NE(figure, nullptr);
    // The blow counts below rest on this number; if the hero's data changes, this fails first and
    // explains the rest.
    ASSERT_EQ(figure->info().npc->atk_n, 3);
    countBlows(codex->getHeroDummy(), 1);
    float furthest = 0;
    ASSERT_TRUE(waitFor(
        [&] {
            furthest = std::max(furthest, figure->getPositionX());
            return blows > 0;
        },
        900, "the first blow"));
    // Movement 2 is the idle one. The small attack time shows that the figure has only just gone
    // idle, so the wait that follows starts near the beginning of the interval.
    ASSERT_TRUE(waitFor(
        [&] {
            furthest = std::max(furthest, figure->getPositionX());
            return figure->getMovement() == 2 && figure->getAtkTime() < 100;
        },
        300, "the end of the combo"));
    EXPECT_EQ(blows, 3);
    // It waits its interval (1300 ms) before the next combo.
    harness->frames(1100 * 60 / 1000);
    EXPECT_EQ(blows, 3);
    EXPECT_EQ(figure->getMovement(), 2);
    ASSERT_TRUE(waitFor([&] { return blows > 3; }, 60, "the next combo"));
    // The place in front of the dummy is the limit of the approach; the figure must not run
    // through its target.
    EXPECT_LE(furthest, width() / 2 + demoAtkNPCPosx);
}

TEST_F(Codex, ARangedHeroFiresThreeVolleysFromTheFiringLineThenClosesIn) {
    startCodex();
    openCodex();
    ASSERT_TRUE(pick(kArcher));
    DemoNPC* figure = codex->getPreview();
    ASSERT_NE(figure, nullptr);
    countBlows(codex->getHeroDummy(), 1);
    int shots = 0;
    // The lowest position starts far above any real one so that the first shot sets it.
    float lowestShot = 1e9f, furthest = 0;
    std::string last;
    ASSERT_TRUE(waitFor(
        [&] {
            const std::string& now = figure->getMovementName();
            // A shot is counted when the movement's name changes, since the same movement is seen
            // on many frames. The name must begin with the prefix, which sets long-range strikes
            // apart from close ones.
            if (now != last && now.find("l_gongji_b") == 0) {
                ++shots;
                lowestShot = std::min(lowestShot, figure->getPositionX());
            }
            last = now;
            furthest = std::max(furthest, figure->getPositionX());
            // A long-range name contains gongji_b too, but not at position 0, so this part is true
            // only for a close attack.
            return figure->getVolleys() >= 3 && now.find("gongji_b") == 0;
        },
        2400, "three volleys and a close attack"));
    // Each volley fires as many shots as the fighter has hits, so three volleys of a fighter with
    // two hits would give six.
    EXPECT_EQ(shots, 3 * figure->info().npc->atk_n);
    EXPECT_GE(lowestShot, width() / 2 + demoNPCPosx);
    EXPECT_GE(blows, 3);
    ASSERT_TRUE(waitFor([&] { return figure->getMovement() == 2; }, 120, "the close attack's end"));
    // One hit ends a close attack of a ranged type.
    EXPECT_EQ(figure->getComboIdx(), 0);
    EXPECT_LE(furthest, width() / 2 + demoAtkNPCPosx);
}

TEST_F(Codex, AChargeTypeChargesUntilEightSecondsAndSummonsOneCloud) {
    startCodex({kBell});
    openCodex();
    ASSERT_TRUE(pick(kBell));
    DemoNPC* figure = codex->getPreview();
    ASSERT_NE(figure, nullptr);
    // Before the cloud exists the figure waits for the charge time; once it is up, the ordinary
    // attack interval takes over, as checked further down.
    EXPECT_EQ(figure->currentInterval(), DemoNPC::kChargeMs);
    bool charged = false;
    ASSERT_TRUE(waitFor(
        [&] {
            // The charging movement may be over when the cloud appears, so having seen it once is
            // remembered.
            charged = charged || figure->getMovementName().find("xuli") == 0;
            return figure->isCloudUp();
        },
        1200, "the cloud"));
    EXPECT_TRUE(charged);
    // One frame of 16 ms is allowed for, because the time may be read just before the frame's step
    // is added: 7984 passes for a charge of 8000.
    EXPECT_GE(figure->getAtkTime() + 16, DemoNPC::kChargeMs);
    ASSERT_EQ(childrenOf<DemoCloud>().size(), 1u);
    DemoCloud* cloud = childrenOf<DemoCloud>()[0];
    EXPECT_EQ(cloud->getTag(), DemoCloud::kTag);
    EXPECT_EQ(figure->currentInterval(), static_cast<int>(figure->getAttackInterval()));
    // A second summon finds the cloud and makes none.
    figure->pushTSAtk();
    EXPECT_EQ(childrenOf<DemoCloud>().size(), 1u);
    // The cloud strikes the dummy at the figure's interval.
    countBlows(codex->getHeroDummy(), 1);
    seconds(4.0f);
    // The bound is loose on purpose of timing: it asks for repeated strikes, not for an exact
    // count in four seconds.
    EXPECT_GE(blows, 2);
    // A vanishing cloud leaves its tag: a new summon makes its own.
    cloud->hiddenCloud();
    // The vanishing cloud remains a child for a while, so it is the cleared tag that lets the next
    // summon see no cloud. That gives two clouds by type but only the new one by tag.
    EXPECT_EQ(cloud->getTag(), -1);
    figure->pushTSAtk();
    EXPECT_EQ(childrenOf<DemoCloud>().size(), 2u);
    EXPECT_NE(codex->getChildByTag(DemoCloud::kTag), nullptr);
}

TEST_F(Codex, AnEnemyWalksInAndLeavesWithItsCloud) {
    startCodex();
    openCodex();
    ASSERT_TRUE(tapTab(Scene_NPC::kEnemyList));
    // Each list has its own dummy and only the shown list's is visible, so blows must be counted
    // on the one that belongs to the tab.
    EXPECT_TRUE(codex->getEnemyDummy()->isVisible());
    EXPECT_FALSE(codex->getHeroDummy()->isVisible());
    ASSERT_TRUE(pick(kTreeDemon));
    DemoNPC* figure = codex->getPreview();
    ASSERT_NE(figure, nullptr);
    EXPECT_FLOAT_EQ(figure->getPositionX(), width() / 2);
    ASSERT_TRUE(waitFor([&] { return figure->isCloudUp(); }, 1200, "the enemy's cloud"));
    ASSERT_EQ(childrenOf<DemoCloud>().size(), 1u);
    // The figure is removed from the codex while the test still polls its parent; this reference
    // keeps the object alive until then.
    engine::RefPtr<DemoNPC> held(figure);
    ASSERT_TRUE(pick(kImp));
    ASSERT_TRUE(waitFor([&] { return !held->getParent(); }, 120, "the enemy to leave"));
    // Its cloud vanishes with it.
    EXPECT_TRUE(childrenOf<DemoCloud>().empty() || childrenOf<DemoCloud>()[0]->isVanishing());
    // The cloud may outlast its owner by the length of its vanishing, so it gets a wait of its
    // own.
    ASSERT_TRUE(waitFor([&] { return childrenOf<DemoCloud>().empty(); }, 60, "the cloud to go"));
}

TEST_F(Codex, SupportTypesPlayTheirEffectOrEndTheirVolleysAtOnce) {
    // Hero 5 heals with a one-shot effect on its fighter; hero 9's buff
    // shows nothing and ends the long-range phase at its first shot.
    startCodex({5, 9});
    openCodex();
    ASSERT_TRUE(pick(5));
    DemoNPC* healer = codex->getPreview();
    ASSERT_NE(healer, nullptr);
    engine::Node* effect = nullptr;
    ASSERT_TRUE(waitFor(
        [&] {
            // The effect hangs on the healer's inner fighter, not on the codex, so the search goes
            // through that node's children.
            for (engine::Node* n : healer->fighter()->getChildren()) {
                auto* a = dynamic_cast<engine::Armature*>(n);
                if (a && a->getArmatureName() == "Atk_5") effect = a;
            }
            return effect != nullptr;
        },
        900, "the healer's one-shot effect"));
    engine::RefPtr<engine::Node> held(effect);
    ASSERT_TRUE(waitFor([&] { return !held->getParent(); }, 120, "the effect to end"));
    // A healer goes on with its volleys after the effect, unlike the buffer below, whose first
    // shot brings the count straight to the finished value.
    EXPECT_LT(healer->getVolleys(), DemoNPC::kVolleysDone);
    ASSERT_TRUE(pick(9));
    DemoNPC* buffer = codex->getPreview();
    ASSERT_NE(buffer, nullptr);
    ASSERT_TRUE(waitFor([&] { return buffer->getVolleys() > 0; }, 900, "the buffer's first shot"));
    EXPECT_GE(buffer->getVolleys(), DemoNPC::kVolleysDone);
}

TEST_F(Codex, ProjectilesFlinchTheDummyOnceAndGo) {
    // A shot that stops at the dummy and a piercing one that flies on.
    for (int penet : {0, 2}) {
        SCOPED_TRACE(penet);
        // The fixture lives through both rounds, so the blows of the first would otherwise be
        // added to the second.
        blows = 0;
        startCodex();
        openCodex();
        countBlows(codex->getHeroDummy(), 1);
        // The record is copied, so changing its piercing value leaves the codex's own data as it
        // was.
        FIGHT_ATK_INFO atk = *codex->getHeroes()[static_cast<size_t>(indexOf(codex->getHeroes(), kArcher))].atk;
        atk.penet = penet;
        std::string animation = "Atk_" + std::to_string(atk.pid);
        Tool::initXMLCache(animation, -1);
        // The entry starts with no uses, so nothing but the shot keeps the animation and its
        // release can be seen at the end.
        codex->getLedger()->names()[animation] = 0;
        DemoLongRange* shot =
            DemoLongRange::createDemoLongRange(1, codex->getHeroDummy(), atk, nullptr, codex->getLedger());
        ASSERT_NE(shot, nullptr);
        // The shot starts 60 short of the striking place, so it has to fly before it can hit.
        shot->setPosition(width() / 2 + demoAtkNPCPosx - 60, codex->getHeroDummy()->getPositionY());
        codex->addChild(shot, 96);
        // The flight begins only once the shot has its position and its parent.
        shot->initDemoLongRange();
        engine::RefPtr<DemoLongRange> held(shot);
        float furthest = 0;
        ASSERT_TRUE(waitFor(
            [&] {
                furthest = std::max(furthest, held->getPositionX());
                return !held->getParent();
            },
            240, "the shot to go"));
        // A piercing shot overlaps the dummy for several frames as it passes, yet it may cause
        // only one flinch.
        EXPECT_EQ(blows, 1);
        // Nothing uses the animation any more: the shot released it.
        EXPECT_FALSE(codex->getLedger()->holds(animation));
        if (penet == 2) {
            EXPECT_TRUE(held->getIsHit());
            EXPECT_GT(furthest, width() / 2 + demoAtkNPCPosx);
        } else {
            EXPECT_LT(furthest, width() / 2 + demoAtkNPCPosx + 20);
        }
        // The reference goes before the game is torn down, so the shot does not outlive the engine
        // it belongs to.
        held.reset();
        // Each round needs a fresh game, so the teardown is run by hand. The framework calls
        // TearDown again after the test, so it has to cope with a harness that is already gone.
        TearDown();
        harness.reset();
    }
}

// ---------------------------------------------------------------- previews going

TEST_F(Codex, SwitchingTabsSendsThePreviewAwayAndReleasesWhatNoNewerOneUses) {
    startCodex({kBell});
    openCodex();
    ASSERT_TRUE(pick(kBell));
    DemoNPC* hero = codex->getPreview();
    ASSERT_NE(hero, nullptr);
    // The name is copied because the figure that owns the record is gone by the time the name is
    // checked. The sound names below are copied for a like reason: the codex empties its map on
    // the tab change.
    const std::string body = hero->info().npc->pic;
    EXPECT_FALSE(codex->getSoundNames().empty());
    std::vector<std::string> sounds;
    for (const auto& s : codex->getSoundNames()) sounds.push_back(s.first);
    EXPECT_EQ(codex->getLedger()->inUse("Atk_Cloud"), 1);
    engine::RefPtr<DemoNPC> held(hero);
    ASSERT_TRUE(tapTab(Scene_NPC::kEnemyList));
    EXPECT_EQ(codex->getPreview(), nullptr);
    // The leaving figure is still a child but wears another tag, so it no longer counts as the
    // current preview.
    EXPECT_EQ(hero->getTag(), Scene_NPC::kLeavingTag);
    EXPECT_EQ(hero->getJumpKind(), 1);
    EXPECT_TRUE(codex->getSoundNames().empty());
    for (const std::string& s : sounds)
        EXPECT_FALSE(engine::AudioEngine::getInstance()->isEffectPreloaded("DUV_QOV_RPG/SE/" + s + ".mp3")) << s;
    // The tree demon needs the cloud too, so the cloud stays loaded.
    ASSERT_TRUE(pick(kTreeDemon));
    // The tree demon was picked while the hero was still leaping out, so for a time both need the
    // cloud's animation. The hero's release must lower the count without unloading it.
    ASSERT_TRUE(waitFor([&] { return !held->getParent(); }, 120, "the hero to leap out"));
    // The test's own reference would keep the figure alive, and with it whatever it releases on
    // destruction, so it is dropped before the ledger is read.
    held.reset();
    frames(2);
    EXPECT_FALSE(codex->getLedger()->holds(body));
    EXPECT_FALSE(loaded(body));
    // The one use left is the tree demon's; a count of 2 would mean the hero never gave its own
    // back, and 0 that it took the other's.
    EXPECT_EQ(codex->getLedger()->inUse("Atk_Cloud"), 1);
    EXPECT_TRUE(loaded("Atk_Cloud"));
}

TEST_F(Codex, AHeroLeapingInLeapsOutWhenAnotherIsPicked) {
    startCodex();
    openCodex();
    ASSERT_TRUE(pick(kMonkey));
    engine::RefPtr<DemoNPC> first(codex->getPreview());
    ASSERT_TRUE(first);
    // A quarter of a second at 60 frames a second, early enough that the second pick interrupts
    // the leap in.
    frames(15);  // in the air
    ASSERT_TRUE(pick(kArcher));
    ASSERT_TRUE(waitFor([&] { return !first->getParent(); }, 120, "the first hero to leap out"));
    EXPECT_NE(codex->getPreview(), nullptr);
    EXPECT_NE(codex->getPreview(), first.get());
}

TEST_F(Codex, APreviewWhoseMovementsCannotEndGoesOn) {
    startCodex();
    openCodex();
    ASSERT_TRUE(pick(kMonkey));
    DemoNPC* figure = codex->getPreview();
    ASSERT_NE(figure, nullptr);
    // The body lacks a strike: the figure takes it as ended on the next frame.
    harness->allowMissing("gongji_b_9");
    // Movement 13 with number 9 asks for a strike this three-hit hero lacks. No end event can ever
    // come from it, so without the fallback the figure would stay in 13 for good.
    figure->setNPCArmatureID(13, 9);
    frames(2);
    EXPECT_NE(figure->getMovement(), 13);
}

// ---------------------------------------------------------------- unlocking

TEST_F(Codex, ExactlyThePriceUnlocksAHeroInOneTransaction) {
    // The purse holds exactly the price, which tests the bound: 30000 must be enough and leave 0.
    startCodex({}, 30000);
    openCodex();
    ASSERT_TRUE(pick(kBell));
    const int cell = indexOf(codex->getHeroes(), kBell);
    ASSERT_NE(codex->getHeroGrid()->getCell(cell)->getChildByTag(UI_TV::CHILD_LOCK), nullptr);
    ASSERT_TRUE(tapNode(codex->getUnlockButton()));
    frames(1);
    EXPECT_EQ(ownedInDatabase(kBell), 1);
    EXPECT_EQ(savedMoney(), 0);
    // The record in memory has to follow the database, or the panel would still treat the hero as
    // locked.
    EXPECT_EQ(codex->getShownFighter()->owned, 1);
    EXPECT_EQ(codex->getSummonDialog()->getHeroId(), kBell);
    // Closing the dialog shows the new hero's preview and unlocks its cell.
    codex->unlockNPCCallBack();
    frames(1);
    EXPECT_EQ(codex->getHeroGrid()->getCell(cell)->getChildByTag(UI_TV::CHILD_LOCK), nullptr);
    EXPECT_NE(codex->getPreview(), nullptr);
    EXPECT_TRUE(codex->getProPanel()->isVisible());
}

TEST_F(Codex, AShortPurseOrAFailedWriteUnlocksNothing) {
    for (bool failedWrite : {false, true}) {
        SCOPED_TRACE(failedWrite ? "failed write" : "short purse");
        // One coin short of the price in the first round; the full price in the second, so that
        // only the refused write can stop the unlock.
        startCodex({}, failedWrite ? 30000 : 29999);
        if (failedWrite) refuseWrites("my_fight_npc", "insert");
        openCodex();
        ASSERT_TRUE(pick(kBell));
        ASSERT_TRUE(tapNode(codex->getUnlockButton()));
        frames(1);
        EXPECT_EQ(ownedInDatabase(kBell), 0);
        // The purse is checked both in memory and as saved, since a failed unlock must not leave
        // the coins taken in either place.
        EXPECT_EQ(Game_Unpack::getMoney(), failedWrite ? 30000 : 29999);
        EXPECT_EQ(savedMoney(), failedWrite ? 30000 : 29999);
        EXPECT_EQ(codex->getShownFighter()->owned, 0);
        TearDown();
        harness.reset();
    }
}

TEST_F(Codex, ASummonUnlockOpensTheDialogOnTheCodexsOwnSummon) {
    startCodex({}, 0, 10000);
    openCodex();
    ASSERT_TRUE(pick(kArcher));
    ASSERT_TRUE(tapNode(codex->getUnlockButton()));
    frames(1);
    UI_Unlock_NPC* dialog = codex->getSummonDialog();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->isRandomMode());
    EXPECT_TRUE(dialog->getCanSummon());
    // The codex picks the hero itself, so the test knows the id only from the result; a value
    // above 0 means that a hero was summoned.
    const int summoned = codex->randomUnlockNPC();
    ASSERT_GT(summoned, 0);
    EXPECT_EQ(ownedInDatabase(summoned), 1);
    ASSERT_NE(codex->getLastSummoned(), nullptr);
    EXPECT_EQ(codex->getLastSummoned()->id, summoned);
    dialog->removeThis(nullptr);
    // The dialog takes a moment to close, and only after that is the codex checked for having
    // moved from hero 4 to the summoned one.
    seconds(0.5f);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(codex->getShownFighter()->id, summoned);
    EXPECT_NE(codex->getPreview(), nullptr);
}

TEST_F(Codex, APurchaseDeliveredWhileAFighterIsShownRepointsIt) {
    startCodex({kMonkey}, 0, 10000);
    openCodex();
    ASSERT_TRUE(pick(kArcher));
    ASSERT_TRUE(tapNode(codex->getUnlockButton()));
    frames(1);
    // Summoning first sets the last-summoned pointer too, so the reload has two pointers into the
    // hero list to keep valid.
    ASSERT_GT(codex->randomUnlockNPC(), 0);
    // A purchase gives hero 6 behind the codex's back.
    ASSERT_TRUE(testsupport::GameDataEnv::exec(userDB, "insert into my_fight_npc(id,star) values(6,1)"));
    FIGHT_NPC_INFO* before = codex->getShownFighter();
    // Hero 6 was written straight to the database, so the lists in memory learn of it only through
    // this callback's reload.
    codex->autoNetThreadCallBack(1, NetPayload());
    ASSERT_NE(codex->getShownFighter(), nullptr);
    // The equal address shows that the list was refilled without moving its records; a
    // reallocation would leave both pointers dangling.
    EXPECT_EQ(codex->getShownFighter(), before);  // overwritten in place
    EXPECT_EQ(codex->getShownFighter()->id, kArcher);
    EXPECT_EQ(codex->getHeroes()[static_cast<size_t>(indexOf(codex->getHeroes(), 6))].owned, 1);
    // Every use of the two pointers after the reload is sound: the dialog
    // closing on the summoned hero, the story, another pick.
    codex->getSummonDialog()->removeThis(nullptr);
    seconds(0.5f);
    EXPECT_EQ(codex->getShownFighter()->id, codex->getLastSummoned()->id);
    EXPECT_NE(codex->getPreview(), nullptr);
    ASSERT_TRUE(tapNode(named(codex, "menu_n_name")));
    frames(2);
    ASSERT_TRUE(pick(kMonkey));
    EXPECT_EQ(codex->getShownFighter()->id, kMonkey);
}

// ---------------------------------------------------------------- back

TEST_F(Codex, BackReturnsToTheHallOnTheFirstHeroOnlyWhileItIsShown) {
    const struct {
        int first;
        int other;
        // The expected scene and its argument: 11 with the hero's id while the hero the codex was
        // opened on is still shown, otherwise 10 with 0.
        int scene, a;
    } cases[] = {{kMonkey, 0, 11, kMonkey}, {kMonkey, kArcher, 10, 0}, {0, 0, 10, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " then " << c.other);
        startCodex();
        openCodex(c.first);
        EXPECT_EQ(codex->getShownId(), c.first);
        // A 0 here means that no second fighter is picked in that case.
        if (c.other) {
            ASSERT_TRUE(pick(c.other));
        }
        ASSERT_TRUE(tapNode(named(codex, "menu_close")));
        frames(1);
        // Starts at a value no case expects, so an argument that is never filled in fails the
        // check.
        int a = -1;
        EXPECT_EQ(nextSceneId(&a), c.scene);
        EXPECT_EQ(a, c.a);
        TearDown();
        harness.reset();
    }
}

} // namespace
