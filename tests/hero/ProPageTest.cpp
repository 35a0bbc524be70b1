// The hero property page driven through a stand-in hall: buying tiers row by
// row, the confirmation past the level cap, shortages, the one-step maximum
// and its celebration, the gains that float, and what is not for sale.
#include "HallFixture.h"

#include <memory>

#include "engine/Armature.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/MenuItemSprite.h"
#include "engine/Scene.h"

#include "FakeHallHost.h"
#include "data/DBTool.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "hero/UI_HuoBan_Pro.h"
#include "hero/UI_HuoBan_XF.h"
#include "net/NetPayload.h"
#include "net/QuickPayTool.h"
#include "tool/Tool.h"
#include "tool/UI_MsgBox.h"

namespace {

// One field for each page row, in row order: hp is row 0, atk 1, def 2, tx 3. A level is ten times
// the tiers bought, so 30 means three tiers and 50 is the top.
struct Levels {
    int hp = 0, atk = 0, def = 0, tx = 0;
};

class PageTest : public HallTest {
protected:
    // The page was handed a raw pointer to the host, so the host is released only after the base
    // teardown has run.
    void TearDown() override {
        HallTest::TearDown();
        host.reset();
    }
    // A page on `heroId` with these levels (saved), over a stand-in hall.
    void openPage(const Options& o, int cap, int heroId, Levels levels) {
        // The game has to be started before the host and the page are built on it. The asserts in
        // this helper leave only the helper, so after a failed one the test body still goes on.
        start(o);
        host.reset(new FakeHallHost(cap));
        engine::Scene* scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        page = UI_HuoBan_Pro::createHuoBanPro(cap, host.get());
        ASSERT_NE(page, nullptr);
        scene->addChild(page, 500);
        hero = host->hero(heroId);
        ASSERT_NE(hero, nullptr);
        // The levels go into the hero before updatePro, so the page's first drawing already shows
        // them. For an owned hero they are also written to the save, which keeps saved() and
        // checkLvl() in agreement from the start.
        hero->hp_lvl = levels.hp;
        hero->atk_lvl = levels.atk;
        hero->def_lvl = levels.def;
        hero->tx_lvl = levels.tx;
        if (hero->owned) Game_Unpack::updateUserNPCLvl(hero);
        page->updatePro(hero, nullptr);
        seconds(0.3f);
    }
    ::testing::AssertionResult tapRow(int row) {
        // The row's rectangle is in the content layer's coordinates, so its centre is converted to
        // world space before the tap. The tap therefore follows the layer wherever it stands.
        const engine::Rect r = page->getRowRect(row);
        return play.tap(page->getContentLayer()->convertToWorldSpace(engine::Vec2(r.getMidX(), r.getMidY())));
    }
    // Looks only at the page's direct children and returns the first message box, or null when
    // there is none.
    UI_MsgBox* box() const {
        for (engine::Node* n : page->getChildren())
            if (auto* b = dynamic_cast<UI_MsgBox*>(n)) return b;
        return nullptr;
    }
    // Gives -1 without a box, so comparing kinds reports a missing box as a failed check and does
    // not dereference null.
    int boxKind() const { return box() ? box()->getKind() : -1; }
    // Reads the levels back from the database, not from the hero in memory, so a purchase that was
    // never written shows up. A hero without a row reads as four zeros.
    Levels saved() const {
        Levels l;
        const std::vector<Game_Result_Data> r =
            rows("select hp_lvl,atk_lvl,def_lvl,tx_lvl from my_fight_npc where id=" + std::to_string(hero->id));
        if (r.empty()) return l;
        l.hp = std::stoi(r[0].value(0));
        l.atk = std::stoi(r[0].value(1));
        l.def = std::stoi(r[0].value(2));
        l.tx = std::stoi(r[0].value(3));
        return l;
    }
    // Takes the first label found in panel 1 of the row, or an empty string when the panel has
    // none, which matches no price.
    std::string costShown(int row) const {
        for (engine::Node* n : page->getRowPanel(row, 1)->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(n)) return label->getString();
        return "";
    }

    // The fixture owns only the host. The page belongs to the scene it was added to, and the hero
    // is borrowed from the host, so neither may be deleted here.
    std::unique_ptr<FakeHallHost> host;
    UI_HuoBan_Pro* page = nullptr;
    FIGHT_NPC_INFO* hero = nullptr;
};

// ---------------------------------------------------------------- one tier

struct TierCase {
    // Becomes the last part of the test's name, so it has to be unique in the table and use only
    // letters, digits and underscores.
    const char* name;
    // Tiers up to this number are bought at once and a higher one asks first. With cap 2 and level
    // 20 the next tier is 3, so the page asks.
    int cap;
    Levels levels;
    int money, gold;
    int row;
    // What the second tap gives.
    enum Outcome { BOUGHT, ASKED, TOP_UP } outcome;
    // In the currency of that tier: hp tier 1 costs 600 coins, while hp tier 4 costs 40 in premium
    // currency.
    int price;  // shown on the first tap
    // The purse after the second tap. It equals the starting purse unless the outcome is BOUGHT,
    // since asking and the top-up charge nothing.
    int moneyAfter, goldAfter;
};

class TierTest : public PageTest, public ::testing::WithParamInterface<TierCase> {};

// The rows sit on both sides of each limit: 600 coins buy a tier of 600, while 599 do not. The cap
// 0 row with 599 coins expects the top-up and not the question, so a shortage has to be noticed
// before the cap is considered.
const TierCase kTierCases[] = {
    {"coinsWithinTheCap", 5, {}, 1000, 0, 0, TierCase::BOUGHT, 600, 400, 0},
    {"exactlyTheCoinsLeft", 5, {}, 600, 0, 0, TierCase::BOUGHT, 600, 0, 0},
    {"premiumTier", 5, {30, 0, 0, 0}, 0, 40, 0, TierCase::BOUGHT, 40, 0, 0},
    {"anotherPropertyUnderCapTwo", 2, {20, 0, 0, 0}, 1000, 0, 1, TierCase::BOUGHT, 800, 200, 0},
    {"capTwoAsksBeforeTierThree", 2, {20, 0, 0, 0}, 5000, 0, 0, TierCase::ASKED, 4500, 5000, 0},
    {"capZeroAsksEvenForTierOne", 0, {}, 1000, 0, 0, TierCase::ASKED, 600, 1000, 0},
    {"shortOfCoinsGoesToTheTopUp", 0, {}, 599, 0, 0, TierCase::TOP_UP, 600, 599, 0},
    {"shortOfPremiumGoesToTheTopUp", 5, {0, 0, 0, 30}, 0, 59, 3, TierCase::TOP_UP, 60, 0, 59},
};

TEST_P(TierTest, TheFirstTapShowsThePriceTheSecondBuys) {
    const TierCase& c = GetParam();
    Options o;
    o.money = c.money;
    o.gold = c.gold;
    openPage(o, c.cap, 3, c.levels);
    // Kept so that each outcome can be checked as a change: a purchase adds exactly 10, the other
    // two add nothing.
    const int before = page->checkLvl(c.row);
    ASSERT_TRUE(tapRow(c.row));
    EXPECT_EQ(page->getSelectedRow(), c.row);
    EXPECT_EQ(costShown(c.row), std::to_string(c.price));
    // The first tap may only select the row and show its price. A level or purse that moved here
    // would mean a single touch had bought something.
    EXPECT_EQ(page->checkLvl(c.row), before);
    EXPECT_EQ(Game_Unpack::getMoney(), c.money);
    seconds(0.3f);
    ASSERT_TRUE(tapRow(c.row));
    switch (c.outcome) {
    case TierCase::BOUGHT:
        EXPECT_EQ(page->checkLvl(c.row), before + 10);
        // Lights are numbered by tier from 1, so the level after the purchase is divided by ten:
        // from 30 the new level is 40 and light 4 must be on.
        EXPECT_NE(page->getTierLight(c.row, (before + 10) / 10), nullptr);
        EXPECT_TRUE(page->getTierLight(c.row, (before + 10) / 10)->isVisible());
        EXPECT_FALSE(page->getChangeQueue().empty());
        EXPECT_EQ(box(), nullptr);
        break;
    case TierCase::ASKED:
        EXPECT_EQ(boxKind(), UI_MsgBox::KIND_LVL_UP_OUT);
        EXPECT_EQ(page->checkLvl(c.row), before);
        break;
    case TierCase::TOP_UP:
        EXPECT_NE(box(), nullptr);
        EXPECT_NE(boxKind(), UI_MsgBox::KIND_LVL_UP_OUT);
        // The top-up box is recognised by its z-order, the one QuickPayTool uses for its popups,
        // together with its not being the cap confirmation.
        EXPECT_EQ(box()->getLocalZOrder(), QuickPayTool::kPopupZ);
        EXPECT_EQ(page->checkLvl(c.row), before);
        break;
    }
    // These checks are shared by the three outcomes and compare memory and save separately, so a
    // charge that reached only one of them fails.
    EXPECT_EQ(Game_Unpack::getMoney(), c.moneyAfter);
    EXPECT_EQ(Game_Unpack::getGold(), c.goldAfter);
    EXPECT_EQ(savedMoney(), c.moneyAfter);
    EXPECT_EQ(savedGold(), c.goldAfter);
    const Levels s = saved();
    // Puts the saved fields in row order so that the tapped row can index them.
    const int levels[4] = {s.hp, s.atk, s.def, s.tx};
    EXPECT_EQ(levels[c.row], page->checkLvl(c.row)) << "the saved level";
}

// The generator turns the case's name into the test's suffix, so a failure names the table row
// instead of its index.
INSTANTIATE_TEST_SUITE_P(Rows, TierTest, ::testing::ValuesIn(kTierCases),
                         [](const ::testing::TestParamInfo<TierCase>& i) { return std::string(i.param.name); });

// Tier 3 of hp costs 4500, so OK has to leave 500 of the 5000 coins. The level must be 30 in
// memory and in the save, as for a purchase within the cap.
TEST_F(PageTest, OkOnTheConfirmationBuysTheTierPastTheCap) {
    Options o;
    o.money = 5000;
    openPage(o, 2, 3, {20, 0, 0, 0});
    ASSERT_TRUE(tapRow(0));
    ASSERT_TRUE(tapRow(0));
    ASSERT_EQ(boxKind(), UI_MsgBox::KIND_LVL_UP_OUT);
    seconds(0.3f);
    ASSERT_TRUE(tapNode(box()->getOkItem()));
    EXPECT_EQ(page->checkLvl(0), 30);
    EXPECT_EQ(saved().hp, 30);
    EXPECT_EQ(Game_Unpack::getMoney(), 500);
}

TEST_F(PageTest, AShortageByTheTimeOfOkStillGoesToTheTopUp) {
    Options o;
    o.money = 5000;
    openPage(o, 2, 3, {20, 0, 0, 0});
    ASSERT_TRUE(tapRow(0));
    ASSERT_TRUE(tapRow(0));
    ASSERT_EQ(boxKind(), UI_MsgBox::KIND_LVL_UP_OUT);
    UI_MsgBox* confirmation = box();
    // The purse shrinks after the second tap has already found it sufficient. OK therefore has to
    // check the 4500 again against the 100 coins left, otherwise the tier would be bought without
    // the money.
    setPurse(100, 0);
    seconds(0.3f);
    ASSERT_TRUE(tapNode(confirmation->getOkItem()));
    seconds(0.3f);
    EXPECT_EQ(page->checkLvl(0), 20);
    EXPECT_EQ(Game_Unpack::getMoney(), 100);
    // A box must still be open, but no longer the confirmation. The null check comes first because
    // the next line dereferences the box.
    ASSERT_NE(box(), nullptr);
    EXPECT_NE(box()->getKind(), UI_MsgBox::KIND_LVL_UP_OUT);
}

TEST_F(PageTest, GainsFloatOneAfterAnother) {
    Options o;
    o.money = 100000;
    openPage(o, 5, 3, {});
    ASSERT_TRUE(tapRow(0));
    ASSERT_TRUE(tapRow(0));
    // A reference to the page's own queue, so each later size check sees its current state and not
    // a copy.
    const std::deque<engine::Label*>& queue = page->getChangeQueue();
    ASSERT_EQ(queue.size(), 1u);
    // rfind with position 0 matches only at the start, so this tests the prefix: the property's
    // name and a plus sign. The amount is left open.
    EXPECT_EQ(queue.front()->getString().rfind(Tool::getString("GOODS_INFO_TS_HP") + "+", 0), 0u);
    // A second tier bought while the first floats queues behind it.
    ASSERT_TRUE(tapRow(0));
    ASSERT_EQ(queue.size(), 2u);
    // Only the front label is visible while the others wait. After 0.8 seconds the first has left
    // the queue and the second shows, and after another 0.8 the queue is empty.
    EXPECT_TRUE(queue[0]->isVisible());
    EXPECT_FALSE(queue[1]->isVisible());
    seconds(0.8f);
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_TRUE(queue.front()->isVisible());
    seconds(0.8f);
    EXPECT_TRUE(queue.empty());
}

TEST_F(PageTest, TheLastTierClearsTheSelection) {
    Options o;
    o.gold = 1000;
    // Level 40 leaves one tier, so this purchase reaches 50 and the row has nothing more to sell.
    // Had it stayed selected, a further tap would count as a second one.
    openPage(o, 5, 3, {40, 0, 0, 0});
    ASSERT_TRUE(tapRow(0));
    ASSERT_TRUE(tapRow(0));
    EXPECT_EQ(page->checkLvl(0), 50);
    EXPECT_EQ(page->getSelectedRow(), -1);
    seconds(0.3f);
    // Panel 2 has to be back at its resting place, the row's left edge plus half the panel's own
    // width, once the 0.3 seconds have passed.
    EXPECT_FLOAT_EQ(page->getRowPanel(0, 2)->getPositionX(),
                    page->getRowRect(0).getMinX() + page->getRowPanel(0, 2)->getContentSize().width / 2);
    // The next touch on another row only shows its price.
    ASSERT_TRUE(tapRow(1));
    EXPECT_EQ(page->getSelectedRow(), 1);
    EXPECT_EQ(page->checkLvl(1), 0);
}

// ---------------------------------------------------------------- not for sale, not saved

TEST_F(PageTest, ATierWithoutAPriceOfEitherCurrencyIsNotForSale) {
    Options o;
    o.money = 100000;
    o.gold = 1000;
    // Hero 3 gets a list of its own with a tier of an unknown currency and
    // no row for its other properties.
    o.gameSql = {"insert into npc_lvl_up_config(id,nid,ptype,lvl,type,num) values(900,3,0,1,2,10)"};
    // The purse is ample in both currencies, so a refusal below can only come from the price list:
    // row 0 has a tier of type 2 and row 1 has no entry.
    openPage(o, 5, 3, {});
    ASSERT_TRUE(tapRow(0));
    ASSERT_TRUE(tapRow(0));
    EXPECT_EQ(page->checkLvl(0), 0);
    EXPECT_EQ(box(), nullptr);
    ASSERT_TRUE(tapRow(1));
    ASSERT_TRUE(tapRow(1));
    EXPECT_EQ(page->checkLvl(1), 0);
    EXPECT_EQ(Game_Unpack::getMoney(), 100000);
    EXPECT_EQ(Game_Unpack::getGold(), 1000);
    // The one-step maximum is not offered for such a hero.
    ASSERT_TRUE(tapNode(page->getMaxButton()));
    // No box at all is expected, neither a confirmation nor a top-up, since there is no price to
    // ask for.
    EXPECT_EQ(box(), nullptr);
    // Called directly, the purchase reports its reason, which the taps above show only by nothing
    // happening.
    EXPECT_EQ(page->lvlUpNPCInfoPro(0, true), UI_HuoBan_Pro::LVL_NOT_FOR_SALE);
}

TEST_F(PageTest, ATierThatCannotBeSavedBuysNothing) {
    Options o;
    o.money = 1000;
    openPage(o, 5, 3, {});
    // Set after openPage, which saves the starting levels itself and must not be refused.
    refuseWrites("my_fight_npc", "update");
    ASSERT_TRUE(tapRow(0));
    ASSERT_TRUE(tapRow(0));
    EXPECT_EQ(page->checkLvl(0), 0);
    // The coins must stay in memory and in the save although only the hero's table refuses writes,
    // so level and payment have to succeed or fail together.
    EXPECT_EQ(Game_Unpack::getMoney(), 1000);
    EXPECT_EQ(savedMoney(), 1000);
    EXPECT_TRUE(page->getChangeQueue().empty());
}

// ---------------------------------------------------------------- one-step maximum

struct MaxCase {
    const char* name;
    Levels levels;
    // In premium currency. From level 30 everywhere the missing tiers add up to 625, and eighty
    // percent is 500. The coin case gives 4500 / 250 = 18, plus 130 makes 148, and 148 * 8 / 10 is
    // 118 in integer division.
    int price;
};

class MaxTest : public PageTest, public ::testing::WithParamInterface<MaxCase> {};

// Hero 3's default prices: tiers 4 and 5 in premium currency (hp 40, 90;
// attack 50, 110; defence 45, 100; tx 60, 130), tiers 1 to 3 in coins.
const MaxCase kMaxCases[] = {
    {"oneTierNoDiscount", {50, 50, 50, 40}, 130},
    {"severalTiersAtEightyPercent", {30, 30, 30, 30}, 625 * 8 / 10},
    {"coinsCountAsCoinsOverTwoHundredFifty", {20, 50, 50, 50}, (4500 / 250 + 40 + 90) * 8 / 10},
};

TEST_P(MaxTest, TheOneStepMaximumChargesItsPriceAndCelebrates) {
    const MaxCase& c = GetParam();
    Options o;
    // The purse holds exactly the price, so a charge one too high is refused and one too low
    // leaves a remainder; either fails the check for 0.
    o.gold = c.price;
    openPage(o, 5, 3, c.levels);
    ASSERT_TRUE(page->getMaxButton()->isVisible());
    ASSERT_TRUE(tapNode(page->getMaxButton()));
    ASSERT_EQ(boxKind(), UI_MsgBox::KIND_ONE_MAX_UP);
    seconds(0.3f);
    ASSERT_TRUE(tapNode(box()->getOkItem()));
    EXPECT_EQ(Game_Unpack::getGold(), 0);
    EXPECT_EQ(savedGold(), 0);
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(page->checkLvl(r), 50) << r;
        for (int t = 1; t <= 5; ++t) EXPECT_TRUE(page->getTierLight(r, t)->isVisible()) << r << " " << t;
    }
    const Levels s = saved();
    // Four properties at 50 make 200, so the sum alone shows that each row was saved at its top.
    EXPECT_EQ(s.hp + s.atk + s.def + s.tx, 200);
    EXPECT_FALSE(page->getMaxButton()->isVisible());
    // The celebration swallows touches until it ends; the gains float after "b".
    EXPECT_TRUE(page->getHappy()->isVisible());
    EXPECT_TRUE(page->hasCelebrationBlocker());
    EXPECT_TRUE(page->getChangeQueue().empty());
    // At 1.05 seconds the gains have been queued while touches are still swallowed. The further
    // 0.55 bring the total to 1.6 seconds, by which the blocker and the figure are gone.
    seconds(1.05f);
    EXPECT_FALSE(page->getChangeQueue().empty());
    EXPECT_TRUE(page->hasCelebrationBlocker());
    seconds(0.55f);
    EXPECT_FALSE(page->hasCelebrationBlocker());
    EXPECT_FALSE(page->getHappy()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Prices, MaxTest, ::testing::ValuesIn(kMaxCases),
                         [](const ::testing::TestParamInfo<MaxCase>& i) { return std::string(i.param.name); });

TEST_F(PageTest, OneShortOfTheMaximumsPriceOpensTheShopAndChargesNothing) {
    Options o;
    // The only missing tier is tx 5 at 130, with no discount for a single tier, so 129 is one
    // short. The confirmation still opens, because the purse is judged only on OK.
    o.gold = 129;
    openPage(o, 5, 3, {50, 50, 50, 40});
    ASSERT_TRUE(tapNode(page->getMaxButton()));
    ASSERT_EQ(boxKind(), UI_MsgBox::KIND_ONE_MAX_UP);
    seconds(0.3f);
    ASSERT_TRUE(tapNode(box()->getOkItem()));
    frames(1);
    EXPECT_EQ(nextSceneId(), 13);
    EXPECT_EQ(Game_Unpack::getGold(), 129);
}

TEST_F(PageTest, AllAtTheMaximumHidesTheOneStepMaximum) {
    openPage(Options(), 5, 3, {50, 50, 50, 50});
    EXPECT_FALSE(page->getMaxButton()->isVisible());
    // Calls the handler directly, since a hidden button cannot be tapped. It has to refuse by
    // itself when nothing is left to buy.
    page->qupLvl(nullptr);
    EXPECT_EQ(box(), nullptr);
    // Three cells for the three item buttons.
    const float bw = 860;
    // The 860 wide strip is centred on 568 and cut into thirds, with a button in the middle of
    // each: about 281.3, 568 and 854.7.
    for (int k = 0; k < 3; ++k)
        EXPECT_FLOAT_EQ(page->getSlotButton(k)->getPositionX(), 568 - bw / 2 + k * bw / 3 + bw / 6) << k;
}

// ---------------------------------------------------------------- gains and the fifth item

TEST_F(PageTest, OnlyGrowthFloatsAndAShorterIntervalIsTheGain) {
    openPage(Options(), 5, 3, {});
    const float gs = hero->gs;
    struct {
        // Offsets added to the hero's starting values, not absolute ones.
        float tx, gs;
        const char* key;  // the one label expected, or null
    } cases[] = {
        {0.004f, 0.0f, "GOODS_INFO_TS_TX"},  // floats with a gain of 0
        {0.0f, 100.0f, nullptr},             // a longer interval is no gain
        {0.0f, -50.0f, "GOODS_INFO_TS_GS"},
    };
    for (const auto& c : cases) {
        // Takes the snapshot that updateBaseData compares with, so it has to come before the
        // hero's values are changed.
        page->tbBaseData();
        const float tx = hero->tx;
        hero->tx = tx + c.tx;
        hero->gs = gs + c.gs;
        page->updateBaseData();
        const std::deque<engine::Label*>& queue = page->getChangeQueue();
        if (!c.key) {
            EXPECT_TRUE(queue.empty());
        } else {
            ASSERT_EQ(queue.size(), 1u) << c.key;
            EXPECT_EQ(queue.front()->getString().rfind(Tool::getString(c.key), 0), 0u);
        }
        // Lets the label float away, so the next case starts with an empty queue. The values are
        // then put back to keep the cases independent.
        seconds(0.8f);
        hero->tx = tx;
        hero->gs = gs;
    }
    page->tbBaseData();
    // An interval shorter by 50.5 is shown as a gain of -50: the minus sign stays and the half is
    // not displayed.
    hero->gs = gs - 50.5f;
    page->updateBaseData();
    ASSERT_EQ(page->getChangeQueue().size(), 1u);
    EXPECT_EQ(page->getChangeQueue().front()->getString(), Tool::getString("GOODS_INFO_TS_GS") + "-50");
}

TEST_F(PageTest, AnEquipmentChangeIsTheBaseOfTheNextTiersGains) {
    Options o;
    o.money = 1000;
    openPage(o, 5, 3, {});
    // A weapon put on behind the page's back, then the page redrawn.
    USER_GOODS_INFO weapon;
    weapon.id = 9001;
    weapon.gid = 1;
    weapon.state = 1;
    // Points at the shared template in the map. Looking it up with at() throws if the template is
    // absent, instead of adding an empty one.
    weapon.goods_info = &npcGoodsInfoMap.at(1);
    userGoodsList.push_back(weapon);
    hero->atk_arm = weapon.id;
    const int attack = hero->ap;
    // Recomputes the hero with the weapon and renews the base for gains. Without that, the
    // weapon's attack would be counted as a gain of the next tier, and a second label would join
    // the one for hp.
    page->changeNPCContent();
    EXPECT_GT(hero->ap, attack);
    ASSERT_TRUE(tapRow(0));
    ASSERT_TRUE(tapRow(0));
    ASSERT_EQ(page->getChangeQueue().size(), 1u);
    EXPECT_EQ(page->getChangeQueue().front()->getString().rfind(Tool::getString("GOODS_INFO_TS_HP"), 0), 0u);
}

TEST_F(PageTest, TheFifthItemIsRefusedBelowTheMaximum) {
    // Chapter 6 is reached and three properties are full, so the single property at 40 is what
    // causes the refusal.
    openPage(Options(), 6, 3, {40, 50, 50, 50});
    page->editXF(nullptr);
    EXPECT_EQ(boxKind(), UI_MsgBox::KIND_CONTENT);
}

TEST_F(PageTest, TheFifthItemIsRefusedBeforeTheSixthChapter) {
    // The reverse case: the levels are full and only the chapter is missing.
    openPage(Options(), 5, 3, {50, 50, 50, 50});
    page->editXF(nullptr);
    EXPECT_EQ(boxKind(), UI_MsgBox::KIND_CONTENT);
}

TEST_F(PageTest, TheRerollReplyOpensItsPageOnlyWhileThePageShowsAHero) {
    openPage(Options(), 6, 3, {50, 50, 50, 50});
    UI_HuoBan_XF* reroll = page->getXFPage();
    ASSERT_NE(reroll, nullptr);
    page->toNetHuoBanXFCallBack(NetPayload());
    EXPECT_TRUE(reroll->isVisible());
    EXPECT_EQ(reroll->getHero(), hero);
    reroll->closeUI();
    // After closing, the page shows no hero, so a reply that arrives late has nobody to open the
    // reroll page for and must leave it hidden.
    page->closeUI(nullptr);
    seconds(0.5f);
    EXPECT_EQ(page->getShownHero(), nullptr);
    page->toNetHuoBanXFCallBack(NetPayload());
    EXPECT_FALSE(reroll->isVisible());
    EXPECT_EQ(reroll->getHero(), nullptr);
}

TEST_F(PageTest, AWornPetPlaysAndHidesThenPlaysAgainThreeSecondsLater) {
    // Sets the page up by hand instead of through openPage, because the pet has to be worn before
    // updatePro draws the hero for the first time.
    start();
    host.reset(new FakeHallHost(5));
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    page = UI_HuoBan_Pro::createHuoBanPro(5, host.get());
    scene->addChild(page, 500);
    hero = host->hero(3);
    USER_GOODS_INFO pet;
    pet.id = 9002;
    pet.gid = 51;
    pet.state = 1;
    pet.goods_info = &npcGoodsInfoMap.at(51);
    userGoodsList.push_back(pet);
    hero->hs_arm = pet.id;
    page->updatePro(hero, nullptr);
    engine::Armature* figure = page->getPetFigure();
    ASSERT_NE(figure, nullptr);
    // The figure's name is built from the effect number in the pet's template, so a different pet
    // loads a different armature.
    EXPECT_EQ(figure->getArmatureName(), "F_HS_" + std::to_string(pet.goods_info->eff_t));
    EXPECT_TRUE(figure->isVisible());
    // The figure has played and hidden by 0.7 seconds, and 3 seconds later it is visible again.
    // Closing the page must drop it, or the repeat would outlive the hero shown.
    seconds(0.7f);
    EXPECT_FALSE(figure->isVisible());
    seconds(3.0f);
    EXPECT_TRUE(figure->isVisible());
    page->closeUI(nullptr);
    seconds(0.5f);
    EXPECT_EQ(page->getPetFigure(), nullptr);
}

}  // namespace
