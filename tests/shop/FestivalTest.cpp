// The festival window and its egg panel against the local game server,
// played by touches: the hub's replies open the window with its tabs, tabs
// switch and ask silently, egg openings and milestone claims credit their
// prizes once, and records from the hub or a tab switch only redraw.
#include "EventFixture.h"

#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/ScrollView.h"
#include "shop/UI_Egg.h"
#include "shop/UI_FestivalActivity.h"
#include "shop/UI_Lottery.h"
#include "shop/UI_PrizesForEggs.h"
#include "tool/Countdown_Label.h"

namespace shoptest {
namespace {

// Plays the festival window by touches against prepared server replies. The hub's request brings a
// reply, the hub's listener builds the window from it, and the tests then read the window and
// panel singletons, the player's purse in game_pc and the saved rows. Listeners have to be
// registered before a reply arrives, and a reply has to be set before the touch that asks for it.
// A derived fixture runs a table of prize lists through the same egg opening.
class Festival : public EventFixture {
protected:
    void SetUp() override {
        EventFixture::SetUp();
        listenAsTheHub();
        // The hub's listener passes the other activity's flag along with a reply, so with both set
        // either act opens a window with two tabs.
        userSetting.egg_on = true;
        userSetting.lottery_on = true;
        // gold holds the jade and money the coins. The prize checks measure from these 100 and
        // 1000.
        game_pc.gold = 100;
        game_pc.money = 1000;
        ASSERT_TRUE(Game_Unpack::tbUserData());
        server_->setReply(NetAct::kEggInfo, fixture("122.json"));
        server_->setReply(NetAct::kLotteryInfo, fixture("121.json"));
        server_->setReply(NetAct::kEggOpen, fixture("124.json"));
        server_->setReply(NetAct::kEggPrize, fixture("119.json"));
    }

    // The hub's festival button: act 122 or 121.
    UI_FestivalActivity* open(int act) {
        // Without an answer there is no window to wait for; callers stop on the null.
        if (!hubSends(act)) return nullptr;
        step(0.3f);
        return UI_FestivalActivity::getInstance();
    }

    UI_Egg* openEggs() {
        UI_FestivalActivity* window = open(NetAct::kEggInfo);
        step(0.6f);  // the panel fades in
        return window ? UI_Egg::getInstance() : nullptr;
    }

    // Sets the reply, taps the open button and waits for one answer more than before the tap, so a
    // test can open eggs several times without taking an earlier answer for the new one. The reply
    // stays set for later taps.
    bool openEggsBy(UI_Egg* egg, const std::string& reply) {
        server_->setReply(NetAct::kEggOpen, reply);
        const size_t before = server_->requestsOf(NetAct::kEggOpen).size();
        return tap(egg->getButton(UI_Egg::kTagOpen)) && answered(NetAct::kEggOpen, before + 1);
    }

    float tabY(const engine::Node* tab, const UI_FestivalActivity* w) {
        // Turns the tab's bottom-up position into the distance of its top edge from the frame's
        // top, which is how the tab offsets are counted.
        return w->getFrame()->getContentSize().height - tab->getContentSize().height - tab->getPositionY();
    }
};

TEST_F(Festival, ALotteryReplyWithBothActivitiesBuildsTheLotteryTabFirst) {
    UI_FestivalActivity* window = open(NetAct::kLotteryInfo);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getParent(), hub_);
    ASSERT_NE(window->getLotteryTab(), nullptr);
    ASSERT_NE(window->getEggTab(), nullptr);
    EXPECT_FLOAT_EQ(tabY(window->getLotteryTab(), window), 35.0f);
    EXPECT_FLOAT_EQ(tabY(window->getEggTab(), window), 135.0f);
    // Each tab moves the offset on by 100: 35 for the first, 135 for the second, 235 for one that
    // would follow.
    EXPECT_EQ(window->getNextTabOffset(), 235);
    EXPECT_TRUE(window->getLotteryContainer()->isVisible());
    EXPECT_FALSE(window->getEggContainer()->isVisible());
    EXPECT_FLOAT_EQ(window->getHighlight()->getPositionY(), window->getLotteryTab()->getPositionY());
    EXPECT_EQ(window->getContainers().front(), window->getLotteryContainer());
    EXPECT_FLOAT_EQ(window->getContentLayer()->getPositionY(), 30.0f);
    // The lottery panel got the record.
    ASSERT_NE(UI_Lottery::getInstance(), nullptr);
    EXPECT_EQ(UI_Lottery::getInstance()->getTitleLabel()->getString(), "Draw 20240315");
}

TEST_F(Festival, OneActivityMakesOneTabAndTappingItAsksAgainSilently) {
    // Cleared before the window opens, because the flag is read when the hub's egg reply arrives.
    userSetting.lottery_on = false;
    UI_FestivalActivity* window = open(NetAct::kEggInfo);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getLotteryTab(), nullptr);
    EXPECT_EQ(window->getContainers().size(), 1u);
    const size_t before = server_->requestsOf(NetAct::kEggInfo).size();
    ASSERT_TRUE(tap(window->getEggTab()));
    ASSERT_TRUE(answered(NetAct::kEggInfo, before + 1));
    EXPECT_FALSE(window->getRequestLayer()->hasModalInFlight());
    EXPECT_TRUE(window->getEggContainer()->isVisible());
    // The second reply has to find the open window and redraw it, not build another.
    EXPECT_EQ(UI_FestivalActivity::getInstance(), window);
}

TEST_F(Festival, SwitchingTabsShowsTheTappedPanelAndAsksForItsRecord) {
    UI_FestivalActivity* window = open(NetAct::kEggInfo);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(tap(window->getLotteryTab()));
    // The hub asked only for the egg record, so the first lottery answer can only come from the
    // tapped tab.
    ASSERT_TRUE(answered(NetAct::kLotteryInfo, 1));
    EXPECT_TRUE(window->getLotteryContainer()->isVisible());
    EXPECT_FALSE(window->getEggContainer()->isVisible());
    // A tap places the highlight at a whole number, dropping the fraction; a newly built window
    // uses the tab's exact position.
    EXPECT_FLOAT_EQ(window->getHighlight()->getPositionY(), std::trunc(window->getLotteryTab()->getPositionY()));
    EXPECT_EQ(UI_Lottery::getInstance()->getTitleLabel()->getString(), "Draw 20240315");
}

TEST_F(Festival, AnAnswerToAClosedWindowOpensNoNewOne) {
    UI_FestivalActivity* window = open(NetAct::kEggInfo);
    ASSERT_NE(window, nullptr);
    // Hold keeps the lottery answer on the server until releaseHeld, so the window can close
    // between the request and its answer.
    server_->setFault(NetAct::kLotteryInfo, gameserver::Fault::Hold, 1);
    ASSERT_TRUE(tap(window->getLotteryTab()));
    ASSERT_TRUE(tap(window->getCloseButton()));
    step(0.3f);
    EXPECT_EQ(UI_FestivalActivity::getInstance(), nullptr);
    server_->releaseHeld();
    ASSERT_TRUE(answered(NetAct::kLotteryInfo, 1));
    step(0.3f);
    // The hub's listener for this act is still registered here, so a missing listener is not what
    // keeps the window away.
    EXPECT_EQ(UI_FestivalActivity::getInstance(), nullptr);
    // The hub's own button still opens it.
    EXPECT_NE(open(NetAct::kEggInfo), nullptr);
}

TEST_F(Festival, TheEggRecordIsDrawn) {
    UI_Egg* egg = openEggs();
    ASSERT_NE(egg, nullptr);
    EXPECT_EQ(egg->getRuyiLabel()->getString(), "7");
    EXPECT_EQ(egg->getEggsLeftLabel()->getString(), "3");
    EXPECT_EQ(egg->getCountLabel()->getString(), "1");
    // Two hours, with a second's tolerance for the time that has run since the answer.
    EXPECT_NEAR(egg->getCountdown()->getRemaining(), 7200.0, 1.0);
    EXPECT_EQ(egg->getPrizeStrip(), nullptr);  // the hub's record shows no prizes
    // The fade: 0.5 s, then 25 a tick of 0.1 s.
    step(0.1f, 12);
    // Full opacity takes 11 ticks, since 10 times 25 is only 250, so 12 are enough even from zero.
    // The counter may pass 255, hence the loose check, while the frame's own opacity has to be
    // exactly 255.
    EXPECT_GT(egg->getFadeOpacity(), 254);
    EXPECT_EQ(egg->getFrame()->getOpacity(), 255);
    // The fade is carried by the frame; the panel node itself stays at 0.
    EXPECT_EQ(egg->getOpacity(), 0);
    // The third line is the first claimable one and comes to the top.
    step(1.1f);
    ASSERT_NE(egg->getClaimButton(3), nullptr);
    EXPECT_TRUE(egg->getClaimButton(3)->isEnabled());
    EXPECT_FALSE(egg->getClaimButton(1)->isEnabled());
    EXPECT_FALSE(egg->getClaimButton(2)->isEnabled());
    const float lineHeight = 110 + 15;
    const float height = 5 + 4 * lineHeight + 10;
    // Four lines of 125 make a list 515 high in a view of 320, so its top is shown at offset -195.
    // The third line starts 255 down, which would give -195 + 255 = 60; the cap at 0 stops the
    // list at its lower end.
    EXPECT_NEAR(egg->getLogList()->getContentOffset().y, std::min(0.0f, (320 - height) + (5 + 2 * lineHeight)), 0.01f);
}

// A record with thousands of milestone lines draws the first of them, like
// the mails and pay records, and names the rest in one log line.
TEST_F(Festival, AHugeMilestoneLogIsCut) {
    std::string lines;
    // The types run from 0 to 2999 in list order, so a line's type is also its index and the last
    // line drawn has type kMaxLogLines - 1.
    for (int i = 0; i < 3000; ++i)
        lines += (i ? "," : "") + std::string(R"({"ruyi":"1","eggnum":1,"type":)") + std::to_string(i) +
                 R"(,"status":0})";
    server_->setReply(NetAct::kEggInfo, R"({"zev122":{"remainegg":1,"actlog":[)" + lines + "]}}");
    // Has to exist before the panel opens, since the log line is written while the record is
    // drawn.
    platform::LogCapture log;
    UI_Egg* egg = openEggs();
    ASSERT_NE(egg, nullptr);
    // The scroll container's first child holds the lines; they are not children of the container
    // itself.
    const engine::Node* holder = egg->getLogList()->getContainer()->getChildren().front();
    EXPECT_EQ(holder->getChildren().size(), UI_Egg::kMaxLogLines);
    EXPECT_NE(egg->getClaimButton(static_cast<int>(UI_Egg::kMaxLogLines) - 1), nullptr);
    EXPECT_EQ(egg->getClaimButton(static_cast<int>(UI_Egg::kMaxLogLines)), nullptr);
    EXPECT_EQ(log.count("beyond"), 1u);
}

TEST_F(Festival, TheCountStaysBetweenNoneAndTheEggsLeft) {
    UI_Egg* egg = openEggs();
    ASSERT_NE(egg, nullptr);
    ASSERT_TRUE(tap(egg->getButton(UI_Egg::kTagMax)));
    EXPECT_EQ(egg->getCount(), 3);
    ASSERT_TRUE(tap(egg->getButton(UI_Egg::kTagPlus)));
    EXPECT_EQ(egg->getCount(), 3);
    // Starting from 3, the fourth tap has to be stopped at 0.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(tap(egg->getButton(UI_Egg::kTagMinus)));
    EXPECT_EQ(egg->getCount(), 0);
    // The panel does not check the count: 0 goes as 0.
    ASSERT_TRUE(openEggsBy(egg, R"({"zev122":{"remainegg":0}})"));
    EXPECT_EQ(server_->requestsOf(NetAct::kEggOpen).back().field("p1"), "0");
    EXPECT_EQ(egg->getCount(), 0);
    ASSERT_TRUE(tap(egg->getButton(UI_Egg::kTagPlus)));
    // With no eggs left both bounds are 0, so plus has no room either.
    EXPECT_EQ(egg->getCount(), 0);
}

TEST_F(Festival, OpeningEggsCreditsThePrizesOnceAndShowsThem) {
    UI_Egg* egg = openEggs();
    ASSERT_NE(egg, nullptr);
    // Counted beforehand because the saved goods may already include this armour.
    const int armours = goodsOf(68);
    ASSERT_TRUE(openEggsBy(egg, fixture("124.json")));
    EXPECT_EQ(server_->requestsOf(NetAct::kEggOpen).back().field("p1"), "1");
    // 1000 + 500 coins, and 100 + 20 jade below; the saved row has to agree with the purse in
    // memory.
    EXPECT_EQ(game_pc.money, 1500);
    EXPECT_EQ(game_pc.gold, 120);
    EXPECT_EQ(goodsOf(68), armours + 1);
    EXPECT_EQ(firstInt("select money from user"), 1500);
    const std::vector<std::string> calls = analytics();
    for (const char* call : {"itemPurchase(Coin, 500, 0)", "itemPurchase(Jade, 20, 0)", "itemPurchase(zb_id_68, 1, 0)"})
        EXPECT_NE(std::find(calls.begin(), calls.end(), call), calls.end()) << call;
    UI_PrizesForEggs* strip = egg->getPrizeStrip();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->getContainer()->getChildrenCount(), 4u);  // coins, jade, armour, stamina
    // Each icon takes its width of 90 and a gap of 10, with one more gap at the end: 410 for four.
    EXPECT_FLOAT_EQ(strip->getContainer()->getContentSize().width, 4 * (10 + 90) + 10);
    // The strip starts at a hundredth of its size and has grown to full size after the 0.9 s step.
    EXPECT_FLOAT_EQ(strip->getScale(), 0.01f);
    step(0.9f);
    EXPECT_FLOAT_EQ(strip->getScale(), 1.0f);
    EXPECT_EQ(egg->getEggAnimation()->getAnimation()->getCurrentMovementID(), "open");
    EXPECT_EQ(egg->getEggsLeftLabel()->getString(), "2");

    // The same prizes from the hub's button and from a tab switch: nothing more.
    server_->setReply(NetAct::kEggInfo, fixture("124.json"));
    ASSERT_TRUE(hubSends(NetAct::kEggInfo));
    ASSERT_TRUE(tap(UI_FestivalActivity::getInstance()->getEggTab()));
    ASSERT_TRUE(pumpIdle());
    // The answer again, unasked, on the panel's own layer.
    parse(egg->getRequestLayer(), NetAct::kEggOpen, fixture("124.json"));
    EXPECT_EQ(game_pc.money, 1500);
    EXPECT_EQ(game_pc.gold, 120);
    EXPECT_EQ(goodsOf(68), armours + 1);
    // The same pointer shows that the repeated records left the strip alone and did not build a
    // new one.
    EXPECT_EQ(egg->getPrizeStrip(), strip);
}

TEST_F(Festival, AnAnswerWithoutPrizesRemovesTheStrip) {
    UI_Egg* egg = openEggs();
    ASSERT_NE(egg, nullptr);
    ASSERT_TRUE(openEggsBy(egg, fixture("124.json")));
    ASSERT_NE(egg->getPrizeStrip(), nullptr);
    // The plain egg record arrives as the answer to an opening: it takes the strip away, and the
    // coins stay at the 1500 of the first opening.
    ASSERT_TRUE(openEggsBy(egg, fixture("122.json")));
    EXPECT_EQ(egg->getPrizeStrip(), nullptr);
    EXPECT_EQ(game_pc.money, 1500);
}

// coins, premium and armours are changes against the values before the opening, with premium read
// from gold. icons counts the pieces on the strip.
struct PrizeCase {
    const char* name;
    const char* prizes;
    int coins;
    int premium;
    int armours;
    size_t icons;
};

class EggPrizeAnswers : public Festival, public ::testing::WithParamInterface<PrizeCase> {};

TEST_P(EggPrizeAnswers, CreditWhatTheRulesAllow) {
    const PrizeCase& c = GetParam();
    UI_Egg* egg = openEggs();
    ASSERT_NE(egg, nullptr);
    const int armours = goodsOf(68);
    ASSERT_TRUE(openEggsBy(egg, std::string(R"({"zev122":{"remainegg":2,"prizes":)") + c.prizes + "}}"));
    EXPECT_EQ(game_pc.money - 1000, c.coins);
    EXPECT_EQ(game_pc.gold - 100, c.premium);
    EXPECT_EQ(goodsOf(68) - armours, c.armours);
    // A missing strip counts as 0 icons, so a refused list needs no case of its own.
    EXPECT_EQ(egg->getPrizeStrip() ? egg->getPrizeStrip()->getContainer()->getChildrenCount() : 0u, c.icons);
}

// A bad amount refuses the whole list: the 5 jade beside -500 coins are not credited. An unknown
// template drops only its own entry, so the 5 jade next to it arrive. HugeCoins would still fit an
// int when added to 1000, so the refusal comes from a limit and not from overflow. In the last row
// kinds 3, 5 and 6 draw icons without credit, and kind 9 draws none.
const PrizeCase kPrizes[] = {
    {"NegativeCoins", R"([{"type":0,"num":-500},{"type":1,"num":5}])", 0, 0, 0, 0},
    {"HugeItemCount", R"([{"type":2,"id":68,"num":1000000000}])", 0, 0, 0, 0},
    {"HugeCoins", R"([{"type":0,"num":2000000000}])", 0, 0, 0, 0},
    {"CountAsText", R"([{"type":0,"num":"500"}])", 0, 0, 0, 0},
    {"ThreeArmours", R"([{"type":2,"id":68,"num":3}])", 0, 0, 3, 1},
    {"UnknownTemplateTakesNoRoom", R"([{"type":2,"id":9999,"num":1},{"type":1,"num":5}])", 0, 5, 0, 1},
    {"KindsThreeToSixCreditNothing", R"([{"type":3,"num":5},{"type":5,"num":5},{"type":6,"num":5},{"type":9,"num":5}])",
     0, 0, 0, 3},
};

INSTANTIATE_TEST_SUITE_P(Prizes, EggPrizeAnswers, ::testing::ValuesIn(kPrizes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Festival, AMilestoneClaimSendsItsTypeAndCreditsItsAnswer) {
    UI_Egg* egg = openEggs();
    ASSERT_NE(egg, nullptr);
    // Gives the list time to scroll to the claimable line before the tap.
    step(1.1f);
    ASSERT_TRUE(tap(egg->getClaimButton(3)));
    ASSERT_TRUE(answered(NetAct::kEggPrize, 1));
    const auto sent = server_->requestsOf(NetAct::kEggPrize);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front().field("p1"), "2000");
    // p2 carries the milestone's type, the same number that getClaimButton takes.
    EXPECT_EQ(sent.front().field("p2"), "3");
    EXPECT_EQ(game_pc.gold, 150);
    // Once the claim is answered, its button cannot send it a second time.
    EXPECT_FALSE(egg->getClaimButton(3)->isEnabled());
}

// A milestone number a claim button's tag cannot carry is refused: its line
// shows a disabled button; the largest that fits can be claimed.
TEST_F(Festival, AMilestoneNumberBeyondItsRangeCannotBeClaimed) {
    // A claim button's tag is kTagClaim plus the type and has to fit an int. The first type is
    // already the int maximum, the second lies 1000 below it, and -5 would give a tag below
    // kTagClaim.
    server_->setReply(NetAct::kEggInfo,
                      R"({"zev122":{"remainegg":3,"actlog":[{"ruyi":"a","type":2147483647,"status":1},)"
                      R"({"ruyi":"b","type":2147482647,"status":1},{"ruyi":"c","type":-5,"status":1}]}})");
    UI_Egg* egg = openEggs();
    ASSERT_NE(egg, nullptr);
    std::vector<int> enabled;
    int lines = 0;
    // Walks from the holder through lines and menus to the buttons, because a refused line cannot
    // be looked up by its type.
    for (engine::Node* holder : egg->getLogList()->getContainer()->getChildren())
        for (engine::Node* line : holder->getChildren())
            for (engine::Node* menu : line->getChildren())
                for (engine::Node* item : menu->getChildren()) {
                    auto* claim = dynamic_cast<engine::MenuItemSprite*>(item);
                    if (!claim) continue;
                    ++lines;
                    // Holds for the disabled buttons too, so a refused number never leaves a tag
                    // below the claim range.
                    EXPECT_GE(claim->getTag(), UI_Egg::kTagClaim);
                    if (claim->isEnabled()) enabled.push_back(claim->getTag() - UI_Egg::kTagClaim);
                }
    EXPECT_EQ(lines, 3);
    EXPECT_EQ(enabled, std::vector<int>{2147482647});
    EXPECT_EQ(egg->getClaimButton(2147483647), nullptr);
}

TEST_F(Festival, ThePassedTimeShowsNoneLeft) {
    UI_Egg* egg = openEggs();
    ASSERT_NE(egg, nullptr);
    // The countdown arrives as text in milliseconds and is shown in whole seconds: 90500 gives 90,
    // and 999 has to give 0, as 0.999 would miss the tolerance. A negative time counts as none.
    // The 90500 case comes last because the label check after the loop reads its 00:01:30.
    for (const auto& c : std::vector<std::pair<const char*, double>>{{"-90500", 0}, {"999", 0}, {"90500", 90}}) {
        parse(screenLayer_, NetAct::kEggInfo, std::string(R"({"zev122":{"countdown":")") + c.first + "\"}}");
        EXPECT_NEAR(egg->getCountdown()->getRemaining(), c.second, 0.5) << c.first;
    }
    EXPECT_EQ(egg->getCountdown()->getLabel()->getString(), "00:01:30");
}

TEST_F(Festival, ClosingTheWindowTakesThePanelsAndTheirListeners) {
    UI_FestivalActivity* window = open(NetAct::kEggInfo);
    ASSERT_NE(window, nullptr);
    // Compared with the count while the panel is open, so other listeners of the same act do not
    // disturb the check: closing has to remove exactly one.
    const size_t listeners = NetListenerRegistry::count(gameNetListener, NetAct::kEggOpen);
    ASSERT_TRUE(tap(window->getCloseButton()));
    step(0.3f);
    EXPECT_EQ(UI_FestivalActivity::getInstance(), nullptr);
    EXPECT_EQ(UI_Egg::getInstance(), nullptr);
    EXPECT_EQ(UI_Lottery::getInstance(), nullptr);
    EXPECT_EQ(NetListenerRegistry::count(gameNetListener, NetAct::kEggOpen), listeners - 1);
}

} // namespace
} // namespace shoptest
