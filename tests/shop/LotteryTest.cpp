// The lottery panel and its scratch cards, played by touches against the
// local game server: the record is drawn, a drag along a card's centre line
// cleans it and reports the ticket once, a tap does not, a card that shows
// its numbers takes no touches, winning numbers turn green, and a long
// zig-zag drag keeps the stamps bounded.
#include "EventFixture.h"

#include "engine/ClippingNode.h"
#include "engine/Label.h"
#include "engine/ScrollView.h"
#include "engine/SpriteBatchNode.h"
#include "engine/SpriteFrame.h"
#include "shop/UI_FestivalActivity.h"
#include "shop/UI_GuaGuaLe.h"
#include "shop/UI_Lottery.h"

namespace shoptest {
namespace {

const engine::Color4B kGreen(0, 255, 0, 255);
const engine::Color4B kWhite(255, 255, 255, 255);

// Fixture for the lottery tests. The two replies set here are defaults: a test that needs another
// record calls setReply again before openLottery, because the panel is built from the answer to
// the request that openLottery sends. Cards are then fetched by row, and touches are aimed at
// points computed from the card itself.
class Lottery : public EventFixture {
protected:
    void SetUp() override {
        EventFixture::SetUp();
        listenAsTheHub();
        userSetting.lottery_on = true;
        server_->setReply(NetAct::kLotteryInfo, fixture("121.json"));
        server_->setReply(NetAct::kLotteryScratch, fixture("125.json"));
    }

    // Gives nullptr when the hub's request fails, so each test asserts on the result before using
    // the panel.
    UI_Lottery* openLottery() {
        if (!hubSends(NetAct::kLotteryInfo)) return nullptr;
        // Touch points are computed from where the cover is at that moment, so the panel has to
        // come to rest before a test aims at a card.
        step(0.1f, 16);  // slide-in and fade
        return UI_Lottery::getInstance();
    }

    // Rows count from 0 in the order of the reply. A row past the end gives nullptr instead of
    // reading outside the vector. The pointer belongs to the current rows: an answer that redraws
    // the panel replaces the cards, so fetch the card again afterwards.
    UI_GuaGuaLe* card(UI_Lottery* panel, size_t row) {
        const std::vector<engine::Node*> rows = panel->getRows();
        return row < rows.size() ? UI_Lottery::cardOf(rows[row]) : nullptr;
    }

    // A point on the cover at (fraction of its width, its centre line).
    static engine::Vec2 onCover(UI_GuaGuaLe* c, float fraction) {
        const engine::Size s = c->getCover()->getContentSize();
        // Half the height puts the point on the centre line; a fraction of 0.5 is the middle of
        // the cover, while 0.02 and 0.98 lie just inside its left and right edges.
        return c->coverOrigin() + engine::Vec2(s.width * fraction, s.height / 2);
    }

    // The movement is spread over several frames, 20 by default, so the card sees a path of moves
    // and not one jump. The result tells whether the gesture could be played, not whether a card
    // accepted it.
    static ::testing::AssertionResult drag(const engine::Vec2& from, const engine::Vec2& to, long frames = 20) {
        testsupport::PlayDriver finger;
        return finger.drag(testsupport::Where(from), testsupport::Where(to), frames);
    }
};

TEST_F(Lottery, TheRecordIsDrawn) {
    UI_Lottery* panel = openLottery();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getTitleLabel()->getString(), "Draw 20240315");
    EXPECT_EQ(panel->getNumbersLabel()->getString(), "15 40 7");
    EXPECT_TRUE(panel->isDrawMade());
    EXPECT_EQ(panel->getWinningNumbers(), (std::vector<int>{15, 40, 7}));
    // A sprite without a frame gives an empty string, so a missing icon fails the comparison
    // instead of crashing the test.
    auto frameOf = [](engine::Sprite* s) { return s->getSpriteFrame() ? s->getSpriteFrame()->getName() : ""; };
    EXPECT_EQ(frameOf(panel->getPrizeIcon(1)), "gItem_tb_gold.png");
    EXPECT_EQ(frameOf(panel->getPrizeIcon(2)), "gItem_tb_68.png");
    EXPECT_EQ(frameOf(panel->getPrizeIcon(3)), "gItem_tb_gold.png");
    EXPECT_EQ(panel->getCountLabel()->getString(), "50");
    // Rows 62 px apart, the list opens at its top; three rows fill less than the view.
    ASSERT_EQ(panel->getRows().size(), 3u);
    // The y axis points up, so a later row has the smaller y and the difference is negative.
    EXPECT_FLOAT_EQ(panel->getRows()[1]->getPositionY() - panel->getRows()[0]->getPositionY(), -62.0f);
    // Three rows need 3 * 62 + 30 = 216 px, less than the 410 px view. The content height is
    // therefore raised to 410, and the offset that shows its top is 410 - 410 = 0.
    EXPECT_FLOAT_EQ(panel->getTicketsList()->getContentSize().height, 410.0f);
    EXPECT_FLOAT_EQ(panel->getTicketsList()->getContentOffset().y, 0.0f);
    // A locked ticket shows its info text; a won ticket its badge.
    UI_GuaGuaLe* locked = card(panel, 2);
    ASSERT_NE(locked, nullptr);
    EXPECT_TRUE(locked->isLocked());
    EXPECT_FALSE(locked->getClip()->isVisible());
    // The info text must be the first child of the number holder. The cast gives null if another
    // kind of node is there, which the next assertion catches before the text is read.
    auto* info = dynamic_cast<engine::Label*>(locked->getNumberHolder()->getChildren().front());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getString(), "Opens at 20:00");
    // The badge is a child of the row's frame, not of the row, so it takes two lookups by tag.
    engine::Node* badge = panel->getRows()[1]->getChildByTag(UI_Lottery::kRowFrameTag)->getChildByTag(UI_Lottery::kRowBadgeTag);
    EXPECT_TRUE(badge->isVisible());
    EXPECT_EQ(frameOf(static_cast<engine::Sprite*>(badge)), "lottery_award_3.png");
    const std::vector<std::string> events = analytics();
    EXPECT_NE(std::find(events.begin(), events.end(), "event(lottery-open, eventKey=scratch ticket)"), events.end());
}

// A prize index without a badge picture is refused: the ticket shows none.
TEST_F(Lottery, APrizeIndexOutsideTheBadgesShowsNoBadge) {
    // Only index 0 may show a badge here. 3 is too high, -2 is below the range, and 2147483647 is
    // the largest 32-bit int, so a check that first added to it would overflow. The tickets differ
    // in nothing else that matters to the badge.
    server_->setReply(NetAct::kLotteryInfo,
                      R"({"zev121":{"open":1,"num":"1,2,3","mycaipiaos":[)"
                      R"({"status":1,"date":"a","prizeindex":2147483647,"num":"1,2,3","id":1},)"
                      R"({"status":1,"date":"b","prizeindex":3,"num":"1,2,3","id":2},)"
                      R"({"status":1,"date":"c","prizeindex":-2,"num":"1,2,3","id":3},)"
                      R"({"status":1,"date":"d","prizeindex":0,"num":"1,2,3","id":4}]}})");
    UI_Lottery* panel = openLottery();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->getRows().size(), 4u);
    // Collecting the flags first compares all four rows at once, so a failure prints the whole
    // pattern and not just the first wrong row.
    std::vector<bool> shown;
    for (engine::Node* row : panel->getRows())
        shown.push_back(
            row->getChildByTag(UI_Lottery::kRowFrameTag)->getChildByTag(UI_Lottery::kRowBadgeTag)->isVisible());
    EXPECT_EQ(shown, (std::vector<bool>{false, false, false, true}));
}

TEST_F(Lottery, WinningNumbersOfATicketTurnGreen) {
    UI_Lottery* panel = openLottery();
    ASSERT_NE(panel, nullptr);
    UI_GuaGuaLe* c = card(panel, 0);  // 3, 15, 27
    ASSERT_NE(c, nullptr);
    // The numbers are handed to the card directly, so the result does not depend on the draw in
    // the record. 15 is on the ticket and turns green; 40 is not on it and must change nothing.
    c->setPriceNumbers({15, 40});
    // Labels are looked up by their number, not by position. The text is padded to two digits, so
    // 3 reads "03" but is still found as 3.
    EXPECT_EQ(c->getNumberLabel(3)->getString(), "03");
    EXPECT_EQ(c->getNumberLabel(3)->getTextColor(), kWhite);
    EXPECT_EQ(c->getNumberLabel(15)->getTextColor(), kGreen);
    EXPECT_EQ(c->getNumberLabel(27)->getTextColor(), kWhite);
    // The first and last of the three labels lie 25 px to either side of the holder's origin, so
    // the row of numbers is centred on it.
    EXPECT_FLOAT_EQ(c->getNumberLabel(3)->getPositionX(), -25.0f);
    EXPECT_FLOAT_EQ(c->getNumberLabel(27)->getPositionX(), 25.0f);
}

TEST_F(Lottery, PrizeFramesShowTheirDescriptionWhenThereIsOne) {
    // With open at 0 the num field carries a sentence instead of numbers. It must be displayed as
    // it came, and the draw must count as not made. The record has two prizes, the second with an
    // empty description, and no third.
    server_->setReply(NetAct::kLotteryInfo,
                      R"({"zev121":{"open":0,"num":"Drawn at 20:00","prizes":[{"descr":"First"},{"descr":""}]}})");
    UI_Lottery* panel = openLottery();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getNumbersLabel()->getString(), "Drawn at 20:00");
    EXPECT_FALSE(panel->isDrawMade());
    EXPECT_EQ(panel->getDescriptions(), (std::vector<std::string>{"First", ""}));
    // Icons of an earlier record do not stay behind.
    EXPECT_EQ(panel->getPrizeIcon(1)->getSpriteFrame()->getName(), "lottery_frame_blank.png");
    // Prize frames count from 1, while the descriptions form a vector from 0: frame 1 shows
    // "First".
    ASSERT_TRUE(tap(panel->getPrizeFrame(1)));
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    // Counts the labels in the whole running scene whose text is exactly "First", because the
    // toast need not be a child of the panel. It is called again after later taps, so it walks the
    // scene afresh each time.
    auto toasts = [&] {
        int n = 0;
        Tool::setNodeRecursion(running, [&](engine::Node* node) {
            if (auto* l = dynamic_cast<engine::Label*>(node)) n += l->getString() == "First";
        });
        return n;
    };
    EXPECT_EQ(toasts(), 1);
    ASSERT_TRUE(tap(panel->getPrizeFrame(2)));  // empty description
    ASSERT_TRUE(tap(panel->getPrizeFrame(3)));  // no third prize
    // The count is still 1 because the first toast remains on screen and neither tap added another
    // copy of its text. Frame 3 also checks that a tap beyond the two descriptions does not read
    // outside the vector.
    EXPECT_EQ(toasts(), 1);
}

TEST_F(Lottery, AnEmptyDrawNamesNoWinningNumber) {
    // The ticket holds a 0 on purpose. If the empty draw text were parsed as the number 0, that
    // label would turn green.
    server_->setReply(NetAct::kLotteryInfo, R"({"zev121":{"open":1,"num":"",)"
                                            R"("mycaipiaos":[{"status":2,"num":"0,5","id":9}]}})");
    UI_Lottery* panel = openLottery();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getNumbersLabel()->getString(), "");
    EXPECT_TRUE(panel->getWinningNumbers().empty());
    UI_GuaGuaLe* c = card(panel, 0);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getNumberLabel(0)->getTextColor(), kWhite);
}

TEST_F(Lottery, ADragAlongTheCentreLineCleansTheCardAndReportsItOnce) {
    UI_Lottery* panel = openLottery();
    ASSERT_NE(panel, nullptr);
    UI_GuaGuaLe* c = card(panel, 0);
    ASSERT_NE(c, nullptr);
    // The answer to the report rebuilds the rows and drops this card. The reference keeps it
    // alive, so it can still be asked for its state, and its address cannot be reused by the new
    // card it is compared with below.
    engine::RefPtr<UI_GuaGuaLe> held(c);
    // A tap in the middle stamps once and cleans nothing.
    testsupport::PlayDriver finger;
    ASSERT_TRUE(finger.tap(testsupport::Where(onCover(c, 0.5f))));
    EXPECT_TRUE(finger.lastPressClaimed());
    EXPECT_EQ(c->getStampCount(), 1u);
    EXPECT_FALSE(c->isClean());
    // Lets any request that was started reach the server first; without this the empty list would
    // prove nothing.
    ASSERT_TRUE(pumpIdle());
    EXPECT_TRUE(server_->requestsOf(NetAct::kLotteryScratch).empty());

    // The tap above left one stamp in the middle, so the drag also shows that earlier stamps do
    // not hinder the cleaning.
    ASSERT_TRUE(drag(onCover(c, 0.02f), onCover(c, 0.98f)));
    EXPECT_TRUE(c->isClean());
    EXPECT_FALSE(c->getClip()->isVisible());
    ASSERT_TRUE(answered(NetAct::kLotteryScratch, 1));
    const auto sent = server_->requestsOf(NetAct::kLotteryScratch);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front().field("p1"), "3000");
    EXPECT_EQ(sent.front().field("p2"), "501");
    // The answer (child 121) redraws the panel: the ticket now shows its numbers.
    UI_GuaGuaLe* redrawn = card(panel, 0);
    // The new card has to be fetched through the panel, since c no longer belongs to it. A
    // different pointer proves that the row was really rebuilt.
    ASSERT_NE(redrawn, nullptr);
    EXPECT_NE(redrawn, c);
    EXPECT_FALSE(redrawn->getClip()->isVisible());
    EXPECT_FALSE(redrawn->isListening());
    // The ticket is scratched: a drag over it reports nothing more.
    ASSERT_TRUE(drag(onCover(redrawn, 0.02f), onCover(redrawn, 0.98f)));
    ASSERT_TRUE(pumpIdle());
    // The count includes the first report, so 1 means that the second drag added none.
    EXPECT_EQ(server_->requestsOf(NetAct::kLotteryScratch).size(), 1u);
}

TEST_F(Lottery, ACardThatShowsItsNumbersTakesNoTouches) {
    UI_Lottery* panel = openLottery();
    ASSERT_NE(panel, nullptr);
    UI_GuaGuaLe* c = card(panel, 1);  // status 2
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->getClip()->isVisible());
    // The cover is hidden, but its origin and size can still be read, so the drag crosses the
    // place where it would be. No stamp may result, and after the pending work is done no request
    // either.
    ASSERT_TRUE(drag(onCover(c, 0.02f), onCover(c, 0.98f)));
    EXPECT_EQ(c->getStampCount(), 0u);
    ASSERT_TRUE(pumpIdle());
    EXPECT_TRUE(server_->requestsOf(NetAct::kLotteryScratch).empty());
}

TEST_F(Lottery, ADragStartingOffTheCoverIsRefusedAndShortMovesStampNothing) {
    UI_Lottery* panel = openLottery();
    ASSERT_NE(panel, nullptr);
    UI_GuaGuaLe* c = card(panel, 0);
    ASSERT_NE(c, nullptr);
    // A point 20 px left of the cover and 20 px above its lower edge. The touch-down decides: the
    // drag goes on across the cover to its right end, yet leaves no stamp because it began
    // outside.
    const engine::Vec2 outside = c->coverOrigin() + engine::Vec2(-20, 20);
    ASSERT_TRUE(drag(outside, onCover(c, 0.98f)));
    EXPECT_EQ(c->getStampCount(), 0u);
    testsupport::PlayDriver finger;
    // The press itself makes the first stamp, so the counts below start from 1. The move of 15 px
    // is just short of one step and adds nothing.
    ASSERT_TRUE(finger.press(testsupport::Where(onCover(c, 0.5f))));
    ASSERT_TRUE(finger.move(testsupport::Where(onCover(c, 0.5f) + engine::Vec2(15, 0))));
    EXPECT_EQ(c->getStampCount(), 1u);
    // The distance runs from the last stamp, not from the previous move. From the touch-down point
    // 31 px gives 31 / 15.5 = 2 new stamps, so 1 + 2 = 3; from the previous finger position it
    // would be 16 px, with room for one step.
    ASSERT_TRUE(finger.move(testsupport::Where(onCover(c, 0.5f) + engine::Vec2(31, 0))));
    EXPECT_EQ(c->getStampCount(), 3u);  // two steps of 15.5 px from the touch-down point
    ASSERT_TRUE(finger.move(testsupport::Where(onCover(c, 0.5f) + engine::Vec2(40, 0))));
    EXPECT_EQ(c->getStampCount(), 3u);  // 9 px from the last stamp
    ASSERT_TRUE(finger.release());
}

TEST_F(Lottery, ALongZigZagDragKeepsTheStampsBounded) {
    UI_Lottery* panel = openLottery();
    ASSERT_NE(panel, nullptr);
    UI_GuaGuaLe* c = card(panel, 0);
    ASSERT_NE(c, nullptr);
    engine::RefPtr<UI_GuaGuaLe> held(c);  // its report's answer rebuilds the rows
    testsupport::PlayDriver finger;
    // Up and down the cover's left part, never near the right edge.
    ASSERT_TRUE(finger.press(testsupport::Where(onCover(c, 0.1f))));
    const engine::Size s = c->getCover()->getContentSize();
    // x alternates between 60% and 10% of the width, and y changes every second move. The first
    // four points are (0.6, 5), (0.1, 5), (0.6, 35) and (0.1, 35), then the pattern repeats. Each
    // long stroke adds several stamps, so 400 moves go far past the cap.
    for (int i = 0; i < 400; ++i) {
        const engine::Vec2 at = c->coverOrigin() + engine::Vec2(s.width * (i % 2 ? 0.1f : 0.6f), i % 4 < 2 ? 5.0f : 35.0f);
        ASSERT_TRUE(finger.move(testsupport::Where(at)));
    }
    ASSERT_TRUE(finger.release());
    EXPECT_FALSE(c->isClean());
    // Two figures are kept apart: the stamp count goes on rising, while the stored stamps and the
    // brush sprites stop at kMaxStamps. This bounds memory and drawing work however long the
    // finger moves.
    EXPECT_GT(c->getStampCount(), UI_GuaGuaLe::kMaxStamps);
    EXPECT_EQ(c->getStamps().size(), UI_GuaGuaLe::kMaxStamps);
    EXPECT_EQ(c->getBrushBatch()->getChildrenCount(), UI_GuaGuaLe::kMaxStamps);
    // Stamps beyond the cap still count: the right edge cleans it.
    ASSERT_TRUE(drag(onCover(c, 0.5f), onCover(c, 0.99f)));
    EXPECT_TRUE(c->isClean());
}

TEST_F(Lottery, ATicketOfTwentyRowsListsFromTheTop) {
    std::string tickets;
    for (int i = 0; i < 20; ++i)
        tickets += (i ? "," : "") + std::string(R"({"status":1,"num":"1,2,3","id":)") + std::to_string(600 + i) + "}";
    server_->setReply(NetAct::kLotteryInfo, R"({"zev121":{"mycaipiaos":[)" + tickets + "]}}");
    UI_Lottery* panel = openLottery();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getRows().size(), 20u);
    // 20 * 62 + 30 = 1270 px, now taller than the 410 px view. The offset is 410 - 1270 = -860:
    // the content is placed by its lower edge, so it must be pushed down that far for the first
    // ticket to show.
    EXPECT_FLOAT_EQ(panel->getTicketsList()->getContentSize().height, 20 * 62 + 30);
    EXPECT_FLOAT_EQ(panel->getTicketsList()->getContentOffset().y, 410.0f - (20 * 62 + 30));
}

// Thousands of tickets or winner lines: the first of each are drawn, the
// rest named in one log line each.
TEST_F(Lottery, HugeTicketAndWinnerListsAreCut) {
    // Both lists go far past their limits in the same record, so one opening checks both cuts.
    std::string tickets, winners;
    for (int i = 0; i < 2000; ++i) {
        tickets += (i ? "," : "") + std::string(R"({"status":1,"num":"1,2,3","id":)") + std::to_string(600 + i) + "}";
        winners += (i ? "," : "") + std::string("\"player ") + std::to_string(i) + "\"";
    }
    server_->setReply(NetAct::kLotteryInfo,
                      R"({"zev121":{"mycaipiaos":[)" + tickets + R"(],"winners":[)" + winners + "]}}");
    // The capture must exist before the panel opens, because the lines are logged while the record
    // is drawn.
    platform::LogCapture log;
    UI_Lottery* panel = openLottery();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getRows().size(), UI_Lottery::kMaxTickets);
    // The height follows from the rows actually drawn, not from the 2000 received, so the list has
    // no empty space below its last ticket.
    EXPECT_FLOAT_EQ(panel->getTicketsList()->getContentSize().height, UI_Lottery::kMaxTickets * 62 + 30);
    const engine::Node* holder = panel->getWinnersList()->getContainer()->getChildren().front();
    EXPECT_EQ(holder->getChildren().size(), UI_Lottery::kMaxWinners);
    // One line for the tickets and one for the winners. A line for each dropped entry would give
    // thousands.
    EXPECT_EQ(log.count("beyond"), 2u);
}

TEST_F(Lottery, NumbersOfALockedCardAreNotSet) {
    UI_Lottery* panel = openLottery();
    ASSERT_NE(panel, nullptr);
    UI_GuaGuaLe* locked = card(panel, 2);
    ASSERT_NE(locked, nullptr);
    // A locked card ignores the call: its numbers stay empty, and the holder keeps its single
    // child, the info text, instead of gaining number labels beside it.
    locked->setItemNumbers({1, 2});
    EXPECT_TRUE(locked->getNumbers().empty());
    EXPECT_EQ(locked->getNumberHolder()->getChildrenCount(), 1u);
}

} // namespace
} // namespace shoptest
