// The evolution tip: its drop-in, the button that puts the free item 68 on
// hero 3 once (memory and file together), the levels it needs, the copies it
// never takes, and the touches that close it.
#include "EquipFixture.h"

#include "engine/Layer.h"
#include "engine/Scene.h"

#include "data/DBTool.h"
#include "hero/UI_Hunter_Evo.h"
#include "tool/UiKitSeams.h"

namespace {

constexpr int kWornPlate = 401;  // template 21, hero 3's armour before
constexpr int kFirst = 402;      // template 68
constexpr int kSecond = 403;     // template 68; listed before kFirst (newest first)

class EvolutionTip : public EquipTest {
protected:
    // The items come as SQL rows that run after hero 3's own row and the worn plate, so a test can
    // also pass a row for a second hero through this list.
    void startWith(int hp, int atk, int def, std::vector<std::string> items) {
        Options o;
        Hero h;
        h.hp = hp;
        h.atk = atk;
        h.def = def;
        h.defArm = kWornPlate;
        // The plate's state 1 has to agree with defArm naming it. With both set, the tests can see
        // a swap as two changes: the plate's state falls to 0 and the new item's rises to 1.
        o.userSql = {hero(h), item(kWornPlate, 21, 1)};
        for (std::string& sql : items) o.userSql.push_back(std::move(sql));
        start(o);
        scene = engine::Scene::create();
        // One frame runs the new scene before a tip is added to it.
        engine::Director::getInstance()->runWithScene(scene);
        frames(1);
    }
    // The tip is added to the test's scene and gets 0.3 s to finish its drop-in. An ASSERT cannot
    // be used in a function that returns a value, so a failure gives back null and each caller
    // asserts on the pointer.
    UI_Hunter_Evo* openTip() {
        auto* tip = dynamic_cast<UI_Hunter_Evo*>(UiKitSeams::evolutionTip());
        EXPECT_NE(tip, nullptr);
        if (!tip) return nullptr;
        scene->addChild(tip, 100);
        seconds(0.3f);
        return tip;
    }
    // Looks for a tip among the scene's children by type instead of using a kept pointer, which
    // may dangle once the tip has closed and left the scene.
    bool tipShown() const {
        for (engine::Node* n : scene->getChildren())
            if (dynamic_cast<UI_Hunter_Evo*>(n)) return true;
        return false;
    }

    // Set by startWith, so openTip and tipShown need a startWith first, and another one after each
    // restart.
    engine::Scene* scene = nullptr;
};

TEST_F(EvolutionTip, TheButtonPutsTheItemOnHeroThreeAndCloses) {
    startWith(10, 10, 10, {item(kFirst, 68)});
    UI_Hunter_Evo* tip = openTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_FLOAT_EQ(tip->getContentLayer()->getPositionY(), 0);
    ASSERT_TRUE(tapButton(tip->getButton()));
    EXPECT_FALSE(tipShown());
    // The saved rows are checked first, then the loaded records. In both, state 1 is worn and 0 is
    // free, and both must tell the same story.
    EXPECT_EQ(savedArm(3, "def_arm"), kFirst);
    EXPECT_EQ(savedState(kFirst), 1);
    EXPECT_EQ(savedState(kWornPlate), 0);
    EXPECT_EQ(itemState(kFirst), 1);
    EXPECT_EQ(itemState(kWornPlate), 0);
}

TEST_F(EvolutionTip, HeroThreeInMemoryWearsItAfterTheCommit) {
    startWith(10, 10, 10, {item(kFirst, 68)});
    std::vector<FIGHT_NPC_INFO> heroes = Game_Unpack::unpackFightNPCInfoList(1, 0);
    // Calls the equip step directly, without a tip, and hands it the list whose hero 3 has to
    // change.
    ASSERT_TRUE(UI_Hunter_Evo::equipEvolutionItem(heroes));
    for (const FIGHT_NPC_INFO& h : heroes) {
        if (h.id != 3) continue;
        EXPECT_EQ(h.def_arm, kFirst);
        // The id alone is not enough: the hero's item must also be the one the bag's lookup gives
        // for that id.
        EXPECT_EQ(h.def_goods, Game_Unpack::getUserGoodsInfo(kFirst));
    }
    // A second try finds it worn and writes nothing.
    int writes = 0;
    // The observer holds a reference to the local counter, so it is taken off again before the
    // counter goes out of scope.
    userDB->setStatementObserver([&writes](const std::string&) { ++writes; });
    EXPECT_FALSE(UI_Hunter_Evo::equipEvolutionItem(heroes));
    userDB->setStatementObserver(nullptr);
    EXPECT_EQ(writes, 0);
}

TEST_F(EvolutionTip, HpAttackAndDefenceMustEachBeTen) {
    // Ten is enough and more is fine. Each failing row lowers just one value to 9, so 9/10/10
    // fails on hp alone and no other value can hide a missing check.
    const struct {
        int hp, atk, def;
        bool equips;
    } cases[] = {{10, 10, 10, true}, {50, 10, 20, true}, {9, 10, 10, false}, {10, 9, 10, false}, {10, 10, 9, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.hp) + "/" + std::to_string(c.atk) + "/" + std::to_string(c.def));
        startWith(c.hp, c.atk, c.def, {item(kFirst, 68)});
        UI_Hunter_Evo* tip = openTip();
        ASSERT_NE(tip, nullptr);
        ASSERT_TRUE(tapButton(tip->getButton()));
        // The tip closes on the button even when the levels are too low and nothing was equipped.
        EXPECT_FALSE(tipShown());
        EXPECT_EQ(savedArm(3, "def_arm"), c.equips ? kFirst : kWornPlate);
        EXPECT_EQ(savedState(kFirst), c.equips ? 1 : 0);
        // Each case needs a new game, so the running one is ended by hand. The test framework
        // calls TearDown once more after the body, at that point with an empty harness.
        TearDown();
        harness.reset();
    }
}

TEST_F(EvolutionTip, OfTwoCopiesTheLaterFreeOneIsUsedNeverARemovedOne) {
    // Both free: the one later in the bag (the older row, kFirst).
    startWith(10, 10, 10, {item(kFirst, 68), item(kSecond, 68)});
    std::vector<FIGHT_NPC_INFO> heroes = Game_Unpack::unpackFightNPCInfoList(1, 0);
    ASSERT_TRUE(UI_Hunter_Evo::equipEvolutionItem(heroes));
    EXPECT_EQ(savedArm(3, "def_arm"), kFirst);
    TearDown();
    harness.reset();

    // The later one sold: the other is used.
    startWith(10, 10, 10, {item(kFirst, 68), item(kSecond, 68)});
    ASSERT_TRUE(Game_Unpack::removeUserGoods(kFirst));
    // Removing an item leaves its record in memory with state -1, so a search by template alone
    // would still find it. Only a copy with state 0 may be taken.
    ASSERT_EQ(itemState(kFirst), -1);
    // Read again, because the former list came from the game that was ended above.
    heroes = Game_Unpack::unpackFightNPCInfoList(1, 0);
    ASSERT_TRUE(UI_Hunter_Evo::equipEvolutionItem(heroes));
    EXPECT_EQ(savedArm(3, "def_arm"), kSecond);
    EXPECT_EQ(itemState(kFirst), -1);
    EXPECT_EQ(itemState(kSecond), 1);
    TearDown();
    harness.reset();

    // Only a removed copy: nothing.
    startWith(10, 10, 10, {item(kFirst, 68)});
    ASSERT_TRUE(Game_Unpack::removeUserGoods(kFirst));
    heroes = Game_Unpack::unpackFightNPCInfoList(1, 0);
    EXPECT_FALSE(UI_Hunter_Evo::equipEvolutionItem(heroes));
    EXPECT_EQ(savedArm(3, "def_arm"), kWornPlate);
    // A failed try must leave the old plate on; taking it off before a copy is found would show
    // here.
    EXPECT_EQ(itemState(kWornPlate), 1);
}

TEST_F(EvolutionTip, ACopyAnotherHeroWearsIsNeverTaken) {
    Hero other;
    other.id = 13;
    other.defArm = kFirst;
    // The copy is marked worn and hero 13's row names it, so the data agree and the refusal is not
    // due to a stray state.
    startWith(10, 10, 10, {item(kFirst, 68, 1), hero(other)});
    std::vector<FIGHT_NPC_INFO> heroes = Game_Unpack::unpackFightNPCInfoList(1, 0);
    EXPECT_FALSE(UI_Hunter_Evo::equipEvolutionItem(heroes));
    EXPECT_EQ(savedArm(3, "def_arm"), kWornPlate);
    EXPECT_EQ(savedArm(13, "def_arm"), kFirst);
    EXPECT_EQ(itemState(kFirst), 1);
}

TEST_F(EvolutionTip, ASecondPressWhileClosingWritesNothing) {
    startWith(10, 10, 10, {item(kFirst, 68)});
    UI_Hunter_Evo* tip = openTip();
    ASSERT_NE(tip, nullptr);
    // Calling the handler directly lets the second press below reach the tip while it closes,
    // whatever the touch handling would do with a real tap.
    tip->touchBtn(nullptr);
    EXPECT_TRUE(tip->isUsed());
    int writes = 0;
    // Set after the first press, so the writes of the real equip are not counted.
    userDB->setStatementObserver([&writes](const std::string&) { ++writes; });
    // Three frames are about 0.05 s: the tip is still closing and its pointer still good for the
    // second call.
    frames(3);
    tip->touchBtn(nullptr);
    userDB->setStatementObserver(nullptr);
    EXPECT_EQ(writes, 0);
    seconds(0.3f);
    EXPECT_FALSE(tipShown());
    EXPECT_EQ(savedArm(3, "def_arm"), kFirst);
}

TEST_F(EvolutionTip, ATouchOutsideThePictureClosesItWithoutEquipping) {
    startWith(10, 10, 10, {item(kFirst, 68)});
    UI_Hunter_Evo* tip = openTip();
    ASSERT_NE(tip, nullptr);
    // Inside the picture, off the button: it stays.
    const engine::Vec2 picture = centreOf(tip->getPicture());
    ASSERT_TRUE(play.tap(picture));
    seconds(0.3f);
    EXPECT_TRUE(tipShown());
    // Began inside, ended outside: it stays too.
    ASSERT_TRUE(play.press(picture));
    ASSERT_TRUE(play.move(engine::Vec2(5, 5)));
    ASSERT_TRUE(play.release(engine::Vec2(5, 5)));
    seconds(0.3f);
    EXPECT_TRUE(tipShown());
    // This touch both begins and ends outside, unlike the two before it, and so it closes the tip.
    ASSERT_TRUE(play.tap(engine::Vec2(5, 5)));
    seconds(0.3f);
    EXPECT_FALSE(tipShown());
    EXPECT_EQ(savedArm(3, "def_arm"), kWornPlate);
    EXPECT_EQ(itemState(kFirst), 0);
}

}  // namespace
