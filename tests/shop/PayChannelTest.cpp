// The payment-channel panel against the local game server, played by
// touches: the order channel asks the worker's server for an order and only
// that order for that product starts a payment; the card channel sends its
// texts as secret requests and logs one pay of type 2 for its own accepted
// answer with a new order; a refusal shows the server's text.
#include "EventFixture.h"

#include "engine/EditBox.h"
#include "engine/Layer.h"
#include "log/PlatformLog.h"
#include "shop/UI_Android_Cho_Pay.h"
#include "tool/GameEditBox.h"

namespace shoptest {
namespace {

// The product that each panel is opened for. Orders that name another one, such as 100 below, must
// not start a payment.
constexpr int kProduct = 110;

class PayChannel : public EventFixture {
protected:
    // The panel is created without a parent and added to the hub here. It can be null, so the
    // callers assert on it. The step gives its opening time to run before the first touch.
    UI_Android_Cho_Pay* openPanel() {
        UI_Android_Cho_Pay* panel = UI_Android_Cho_Pay::createChoPay(Game_Unpack::getPayInfo(kProduct));
        if (panel) hub_->addChild(panel, kPopupZ);
        step(0.2f);
        return panel;
    }

    // The card page is reached through the channel choice, as a player would, and needs its own
    // time to open. Null means that either the panel or its card button was not there.
    UI_Android_Cho_Pay* openCardPanel() {
        UI_Android_Cho_Pay* panel = openPanel();
        if (!panel || !tap(panel->getCardButton())) return nullptr;
        step(0.25f);
        return panel;
    }

    // The default number has 17 characters, the full length for card type 0, so the box does not
    // cut it. The reply is set before the tap, and the wait is for one request more than before;
    // if the tap finds no button, there is no wait at all.
    bool payByCard(UI_Android_Cho_Pay* panel, const std::string& reply, const std::string& number = "12345678901234567",
                   const std::string& password = "123456789012345678") {
        server_->setReply(NetAct::kCardPay, reply);
        panel->getNumberBox()->getEditBox()->typeText(number);
        panel->getPasswordBox()->getEditBox()->typeText(password);
        const size_t before = server_->requestsOf(NetAct::kCardPay).size();
        return tap(panel->getCardPayButton()) && answered(NetAct::kCardPay, before + 1);
    }

    // Counts every row and not just one order, so a pay logged under an unexpected order is
    // noticed too.
    int payLogs() { return firstInt("select count(*) from user_client_plog"); }

    static std::string placeholder(GameEditBox* box) { return box->getEditBox()->getPlaceHolder(); }
};

TEST_F(PayChannel, TheCardTypeSetsTheLengthsAndPopsItsTick) {
    UI_Android_Cho_Pay* panel = openCardPanel();
    ASSERT_NE(panel, nullptr);
    // Opening the card page removes the channel choice, so its buttons cannot be touched from
    // behind.
    EXPECT_EQ(panel->getChoiceLayer(), nullptr);
    EXPECT_EQ(panel->getCardType(), 0);
    EXPECT_EQ(placeholder(panel->getNumberBox()), Tool::getStringFormat("TS_USER_PAY_YIBAO_EDIT_BOX_NUM", {17}));
    EXPECT_EQ(panel->getNumberBox()->getEditBox()->getMaxLength(), 17);
    const engine::Rect type1 = panel->getCardRect(1);
    // The card's rectangle is in the coordinates of the card layer, while a touch needs world
    // coordinates, so the centre is converted first.
    const engine::Vec2 at = panel->getCardLayer()->convertToWorldSpace(engine::Vec2(type1.getMidX(), type1.getMidY()));
    testsupport::PlayDriver finger;
    ASSERT_TRUE(finger.tap(testsupport::Where(at)));
    EXPECT_EQ(panel->getCardType(), 1);
    EXPECT_EQ(placeholder(panel->getNumberBox()), Tool::getStringFormat("TS_USER_PAY_YIBAO_EDIT_BOX_NUM", {15}));
    EXPECT_EQ(placeholder(panel->getPasswordBox()), Tool::getStringFormat("TS_USER_PAY_YIBAO_EDIT_BOX_PWD", {19}));
    // The hint and the enforced length must change together, or the box would ask for 15
    // characters and still take 17.
    EXPECT_EQ(panel->getNumberBox()->getEditBox()->getMaxLength(), 15);
    EXPECT_EQ(panel->getPasswordBox()->getEditBox()->getMaxLength(), 19);
    EXPECT_GT(panel->getTick()->getNumberOfRunningActions(), 0u);
    // The first pop has to finish here. Only then does a count of zero actions after the second
    // tap prove that no new one was started.
    step(0.3f);
    ASSERT_TRUE(finger.tap(testsupport::Where(at)));  // the same type again: no pop
    EXPECT_EQ(panel->getTick()->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(panel->getTick()->getPositionX(), type1.getMidX() + 3);
}

TEST_F(PayChannel, AnAcceptedCardLogsOnePayOfTypeTwoWithTheServersOrder) {
    UI_Android_Cho_Pay* panel = openCardPanel();
    ASSERT_NE(panel, nullptr);
    engine::RefPtr<UI_Android_Cho_Pay> held(panel);  // the panel may close while the answer is pumped
    ASSERT_TRUE(payByCard(panel, fixture("1061.json")));
    const auto sent = server_->requestsOf(NetAct::kCardPay);
    ASSERT_EQ(sent.size(), 1u);
    // p1 is the product, p2 the pay type 2 for a card, and p3 the card type, 0 because no other
    // was chosen. The two texts carry the number and the password as they were typed.
    EXPECT_EQ(sent.front().field("p1"), std::to_string(kProduct));
    EXPECT_EQ(sent.front().field("p2"), "2");
    EXPECT_EQ(sent.front().field("p3"), "0");
    EXPECT_EQ(sent.front().field("p_str1"), "12345678901234567");
    EXPECT_EQ(sent.front().field("p_str2"), "123456789012345678");
    // The texts are secrets: the request layer keeps none of them.
    EXPECT_TRUE(screenLayer_->isSavedSecret());
    EXPECT_TRUE(screenLayer_->getSavedText(0).empty());
    // Pay type and state are joined into one text. State 0 is a log that has not been uploaded
    // yet.
    EXPECT_EQ(firstValue("select pt||','||state from user_client_plog where porder='YB20240315001'"), "2,0");
    EXPECT_EQ(payLogs(), 1);
    // The card panel closes; its buttons are off at once.
    EXPECT_FALSE(panel->getCardPayButton()->isEnabled());
    step(0.3f);
    EXPECT_EQ(held->getParent(), nullptr);
}

TEST_F(PayChannel, ARefusalShowsTheServersTextAndKeepsTheTyping) {
    UI_Android_Cho_Pay* panel = openCardPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(payByCard(panel, fixture("1061_refused.json")));
    EXPECT_EQ(boxText(panel), "The card was refused");
    // Both texts and the enabled button remain, so the player can correct one digit and try again
    // without typing everything.
    EXPECT_EQ(panel->getNumberBox()->getText(), "12345678901234567");
    EXPECT_EQ(panel->getPasswordBox()->getText(), "123456789012345678");
    EXPECT_TRUE(panel->getCardPayButton()->isEnabled());
    EXPECT_EQ(payLogs(), 0);
}

struct OrderCase {
    const char* name;
    const char* reply;
};

class CardOrders : public PayChannel, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(CardOrders, AnAcceptedCardWithoutANewOrderLogsNothing) {
    // A known order is logged first for every case, so the expected count below is 1 and not 0:
    // the row that was there, and nothing added.
    Game_Unpack::insertUserClientPLog("YB-KNOWN", 2, 0);
    UI_Android_Cho_Pay* panel = openCardPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(payByCard(panel, GetParam().reply));
    EXPECT_EQ(payLogs(), 1);
    // The page stays open, since without a new order the answer does not count as a finished
    // payment.
    EXPECT_NE(panel->getCardLayer(), nullptr);
}

// A missing order, "0" and an empty text all count as no order. KnownOrder repeats the row
// inserted by the test. NoCardChild has an order that would be new, but under the child of the
// other channel.
const OrderCase kOrders[] = {
    {"NoOrder", R"({"zev1061":{"status":1,"msg":"ok"}})"},
    {"OrderZero", R"({"zev1061":{"status":1,"savePOrder":"0","msg":"ok"}})"},
    {"EmptyOrder", R"({"zev1061":{"status":1,"savePOrder":"","msg":"ok"}})"},
    {"KnownOrder", R"({"zev1061":{"status":1,"savePOrder":"YB-KNOWN","msg":"ok"}})"},
    {"NoCardChild", R"({"zev1088":{"status":1,"savePOrder":"YB-OTHER"}})"},
};

INSTANTIATE_TEST_SUITE_P(Orders, CardOrders, ::testing::ValuesIn(kOrders),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PayChannel, ACardAnswerThePanelDidNotAskForLogsNothing) {
    UI_Android_Cho_Pay* panel = openCardPanel();
    ASSERT_NE(panel, nullptr);
    parse(screenLayer_, NetAct::kCardPay, fixture("1061.json"));
    // The layer is new and never sent anything; the one before it is the screen's own, but the
    // panel had not asked for a card payment through it.
    parse(addLayer(), NetAct::kCardPay, fixture("1061.json"));
    EXPECT_EQ(payLogs(), 0);
    EXPECT_NE(panel->getCardLayer(), nullptr);
}

TEST_F(PayChannel, WithoutAWorkerNothingIsSent) {
    // The worker's instance is cleared only once the node is really gone, hence the step and the
    // check before the panel is opened.
    UI_Net_Main_Thread::getInstance()->removeFromParent();
    step();
    ASSERT_EQ(UI_Net_Main_Thread::getInstance(), nullptr);
    UI_Android_Cho_Pay* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    // The panel stays open after this tap, as nothing was asked, so the card button can still be
    // reached.
    ASSERT_TRUE(tap(panel->getAlipayButton()));
    ASSERT_TRUE(tap(panel->getCardButton()));
    step(0.3f);
    panel->getNumberBox()->getEditBox()->typeText("1");
    ASSERT_TRUE(tap(panel->getCardPayButton()));
    // Lets any request that did go out reach the server before the lists are checked for being
    // empty.
    ASSERT_TRUE(pumpIdle());
    EXPECT_TRUE(server_->requestsOf(NetAct::kAlipayOrder).empty());
    EXPECT_TRUE(server_->requestsOf(NetAct::kCardPay).empty());
}

TEST_F(PayChannel, TheOrderStartsOnePaymentOnlyForTheProductAskedFor) {
    // No store takes the purchase in this test, so the log line about not handing it over is the
    // sign that a payment was started. The capture has to exist before the first tap.
    platform::LogCapture log;
    UI_Android_Cho_Pay* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    engine::RefPtr<UI_Android_Cho_Pay> held(panel);  // the panel may close while the answer is pumped
    // The answer names product 100 while the panel asked for 110.
    server_->setReply(NetAct::kAlipayOrder, R"({"zev1088":{"pidx":100,"pt":3,"msg":"m","savePOrder":"Z1"}})");
    ASSERT_TRUE(tap(panel->getAlipayButton()));
    ASSERT_TRUE(answered(NetAct::kAlipayOrder, 1));
    const auto sent = server_->requestsOf(NetAct::kAlipayOrder);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front().field("p1"), std::to_string(kProduct));
    // Pay type 3 stands for this channel, against 2 for the card; the price and the name are read
    // from the same product entry the panel was built with.
    EXPECT_EQ(sent.front().field("p2"), "3");
    EXPECT_EQ(sent.front().field("p3"), std::to_string(Game_Unpack::getPayInfo(kProduct)->price));
    EXPECT_EQ(sent.front().field("p_str1"), Game_Unpack::getPayInfo(kProduct)->name);
    EXPECT_EQ(log.count("not handed to the store"), 0u);  // another product's order starts nothing
    // The panel closed after asking.
    step(0.3f);
    EXPECT_EQ(held->getParent(), nullptr);

    // The product's own order starts its payment, once.
    UI_Android_Cho_Pay* again = openPanel();
    server_->setReply(NetAct::kAlipayOrder, fixture("1088.json"));
    ASSERT_TRUE(tap(again->getAlipayButton()));
    // The server counts both panels' requests, so this one is the second.
    ASSERT_TRUE(answered(NetAct::kAlipayOrder, 2));
    EXPECT_EQ(log.count("purchase of pay id 110 not handed to the store"), 1u);
    // The same order again, this time without a request behind it: the count must stay at 1.
    parse(screenLayer_, NetAct::kAlipayOrder, fixture("1088.json"));
    EXPECT_EQ(log.count("purchase of pay id 110 not handed to the store"), 1u);
}

} // namespace
} // namespace shoptest
