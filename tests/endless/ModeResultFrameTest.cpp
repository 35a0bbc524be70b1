// The result frame of the endless and PVP screens, on a result class of the
// test's own: the dim and the screen's animations, taps held off until the
// hint blinks, the gift-pack offer after more than two counted defeats, the
// reward icons' flight and flash, and the close for the next fight.
#include "ModeFixture.h"

#include <filesystem>

#include "AnimationEdits.h"

#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/AutoreleasePool.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "endless/ModeResultFrame.h"
#include "shop/UI_LiBao.h"

namespace {

using engine::Vec2;
using modetest::kFrame;

// A result that shows nothing of its own: its waiting step comes 0.5 s after
// the dim; it counts its animations and its ways out.
class TestResult : public ModeResultFrame {
public:
    // The layer is initialised before initBG adds the frame's children to it; a failed
    // initResultLayer ends the setup before initBG runs.
    static TestResult* createCopyResult() {
        return engine::createWith<TestResult>([](TestResult& r) {
            if (!r.initResultLayer()) return false;
            r.initBG();
            return true;
        });
    }
    const char* typeName() const override { return "TestResult"; }

    // The 3 is the local z order that the entry test reads back from the burst; the goods layer
    // then sits one above, at 4.
    void initBG() { initFrameChildren(3); }
    void initResult(bool win) { enterResult(win); }
    // Called by the frame once the dim is done. The counter is never reset, so tests compare it
    // with its earlier value, and a close during the entry must leave it unchanged.
    void showBG(engine::Node* layer) override {
        shownOn = layer;
        ++shown;
        scheduleOnce([this](float dt) { touchContinue_TS(dt); }, 0.5f, "touchContinue_TS");
    }
    void touchContinue_TS(float) { startTapHint(); }
    // Counting is all it does: the frame stays open after a counted tap, so a test that reuses the
    // result has to call closeResult itself.
    void leaveResult() override { ++left; }
    void closeResult() { closeFrame(); }

    engine::Node* shownOn = nullptr;
    int shown = 0;
    int left = 0;

private:
    // The constructor is private, so the engine's factory needs this access to build the object.
    friend class engine::FactoryAccess;
    TestResult() = default;
};

class ModeResultFrameTest : public modetest::ModeFixture {
protected:
    void SetUp() override {
        ModeFixture::SetUp();
        // The animation is cached before the result is created, because the result's burst is
        // built from it.
        for (std::string name : {"F_R_G_Xing"}) Tool::initXMLCache(name, 1);
        result = TestResult::createCopyResult();
        ASSERT_NE(result, nullptr);
        result->setVisible(false);
        scene_->addChild(result, 1700);
    }

    // The battle screen's part: the layer shown, then its initResult.
    void open(bool win) {
        result->setVisible(true);
        result->initResult(win);
    }

    // Frames until the hint blinks and taps count.
    bool untilWaiting() {
        // The 300 steps are a bound: if the hint never starts, the loop ends and the flag, read
        // once more, makes the caller's assertion fail instead of hanging.
        for (int i = 0; i < 300 && !result->getTapEnabled(); ++i) step();
        return result->getTapEnabled();
    }

    std::vector<UI_LiBao*> offers() const {
        std::vector<UI_LiBao*> out;
        for (engine::Node* child : result->getChildren())
            if (auto* offer = dynamic_cast<UI_LiBao*>(child)) out.push_back(offer);
        return out;
    }

    // Closes the open offers (and those their closing chains) one by one.
    void closeOffers() {
        // The list is read afresh on each pass because closing one offer may open another. Half a
        // second lets the closing finish, and five passes bound the chain.
        for (int i = 0; i < 5 && !offers().empty(); ++i) {
            offers().front()->closeUI(nullptr);
            seconds(0.5f);
        }
    }

    Vec2 centre() const { return Vec2(result->getContentSize().width / 2, result->getContentSize().height / 2); }

    TestResult* result = nullptr;
};

// Runs a win and then a loss on the same result, so the second pass also checks that closing
// restored the state the entry starts from.
TEST_F(ModeResultFrameTest, EntersDarkeningThenShowsTheScreensAnimations) {
    EXPECT_EQ(result->getOpacity(), 0);
    EXPECT_FALSE(result->getTapEnabled());
    EXPECT_FALSE(result->getTapHint()->isVisible());
    EXPECT_EQ(result->getTapHint()->getString(), Tool::getString("STR_DJJX"));
    EXPECT_EQ(result->getTapHint()->getPosition(), Vec2(centre().x, result->getContentSize().height * 0.1f));
    ASSERT_NE(result->getGoodsBurst(), nullptr);
    EXPECT_EQ(result->getGoodsBurst()->getLocalZOrder(), 3);
    EXPECT_EQ(result->getGoodsLayer()->getLocalZOrder(), 4);
    for (bool win : {true, false}) {
        SCOPED_TRACE(win ? "win" : "loss");
        // Music has to be playing for its stop to be observable, and taking the sounds here
        // empties the record, so that the next reading holds the result's own sound alone.
        Tool::playBackGroundMusic("fightBG");
        takeSounds();
        open(win);
        EXPECT_EQ(takeSounds(), std::vector<std::string>{win ? "f_ResultWin" : "f_ResultLose"});
        EXPECT_FALSE(engine::AudioEngine::getInstance()->isBackgroundMusicPlaying());
        EXPECT_TRUE(result->hasTouchListener());
        EXPECT_EQ(result->getIsWin(), win);
        // 0.98 s stays just inside the one-second wait. The further 0.55 s brings the total to
        // 1.53 s, by which time the dim has reached blackLayerNum and showBG has been called.
        seconds(0.98f);
        EXPECT_EQ(result->getOpacity(), 0) << "a second of waiting first";
        // The count carries over between the passes: 0 becomes 1 in the win, and 1 becomes 2 in
        // the loss.
        EXPECT_EQ(result->shown, win ? 0 : 1);
        seconds(0.55f);
        EXPECT_EQ(result->getOpacity(), blackLayerNum);
        EXPECT_EQ(result->shown, win ? 1 : 2);
        EXPECT_EQ(result->shownOn, result);
        ASSERT_TRUE(untilWaiting());
        EXPECT_TRUE(result->getTapHint()->isVisible());
        // Without this close the loss would begin at the dimmed opacity and fail the check for 0
        // during its wait.
        result->closeResult();
    }
}

TEST_F(ModeResultFrameTest, TapsBeforeTheHintBlinksDoNothingAndAfterItOneLeaves) {
    open(false);
    // Seven taps, at 0, 0.3 and so on up to 1.8 s. Each is claimed by the listener but not
    // counted, since the hint has not started yet.
    for (float t = 0.0f; t < 1.9f; t += 0.3f) {
        EXPECT_TRUE(tapAt(centre())) << "the result claims every touch";
        seconds(0.3f);
    }
    EXPECT_EQ(result->left, 0);
    ASSERT_TRUE(untilWaiting());
    EXPECT_TRUE(tapAt(centre()));
    EXPECT_EQ(result->left, 1);
    // Leaving drops the listener, so the next tap goes unclaimed and cannot leave a second time.
    EXPECT_FALSE(result->hasTouchListener());
    EXPECT_FALSE(tapAt(centre()));
    EXPECT_EQ(result->left, 1);
}

TEST_F(ModeResultFrameTest, MoreThanTwoCountedDefeatsOfferAGiftPackAtTheFirstTap) {
    // An offer needs a loss and a count above two. Pay id 80 comes first, 70 once the big pack is
    // bought, and none when both are. A third loss resets the count to 0 even without an offer,
    // while a second loss or a win leaves it as it was.
    struct Case {
        const char* what;
        bool win;
        int losses;
        int bigBought, smallBought;
        int payId;           // the offer, 0 none
        int openedByPlayer;  // of the offer
        int lossesAfter;
    } cases[] = {
        {"third loss, nothing bought", false, 3, 0, 0, 80, 0, 0},
        {"third loss, luxury pack bought", false, 3, 1, 0, 70, 1, 0},
        {"third loss, both bought", false, 3, 1, 1, 0, 0, 0},
        {"second loss", false, 2, 0, 0, 0, 0, 2},
        {"a win after many losses", true, 5, 0, 0, 0, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fightLoseTSGetLBNum = c.losses;
        userSetting.pay_b_lb = c.bigBought;
        userSetting.pay_s_lb = c.smallBought;
        // One result serves all the cases, so its count of exits starts again here.
        result->left = 0;
        open(c.win);
        ASSERT_TRUE(untilWaiting());
        EXPECT_TRUE(tapAt(centre()));
        EXPECT_EQ(fightLoseTSGetLBNum, c.lossesAfter);
        const std::vector<UI_LiBao*> shown = offers();
        if (c.payId == 0) {
            EXPECT_TRUE(shown.empty());
            EXPECT_EQ(result->left, 1) << "leaves at the first tap";
        } else {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0]->getPayId(), c.payId);
            EXPECT_EQ(shown[0]->getOpenedByPlayer(), c.openedByPlayer);
            EXPECT_EQ(shown[0]->getLocalZOrder(), ModeResultFrame::kOfferZ);
            EXPECT_TRUE(result->getOfferShown());
            EXPECT_EQ(result->left, 0) << "the tap ends at the offer";
            closeOffers();
            // Five would be enough for another offer. The tap leaves instead and the count stays
            // 5, which shows that the count is not consulted again once this result has made its
            // offer.
            fightLoseTSGetLBNum = 5;  // one offer a result, whatever the count
            EXPECT_TRUE(tapAt(centre()));
            EXPECT_TRUE(offers().empty());
            EXPECT_EQ(result->left, 1);
            EXPECT_EQ(fightLoseTSGetLBNum, 5);
        }
        // The second case expects an offer after the first has shown one, so closing and reopening
        // must also clear the offer-shown state.
        result->closeResult();
    }
}

TEST_F(ModeResultFrameTest, ARewardIconFliesToItsPlaceAndFlashesWhereItLands) {
    open(true);
    ASSERT_TRUE(untilWaiting());
    // Drops the sound of the win, so that the later reading holds the landing sound alone.
    takeSounds();
    engine::Sprite* coins = Tool::getPNG("gItem_tb_money");
    ASSERT_NE(coins, nullptr);
    ModeResultFrame::addAmountLabel(coins, 120);
    const Vec2 target(300, 400);
    ASSERT_EQ(result->flyInIcon(coins, target), coins);
    EXPECT_EQ(coins->getParent(), result->getGoodsLayer());
    // The flight starts from the centre, transparent and at a hundredth of the size; position,
    // scale, opacity and rotation all reach their end values together.
    EXPECT_EQ(coins->getPosition(), centre());
    EXPECT_EQ(coins->getOpacity(), 0);
    EXPECT_FLOAT_EQ(coins->getScale(), 0.01f);
    auto* amount = dynamic_cast<engine::Label*>(coins->getChildren().front());
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->getString(), "120");
    // With the anchor at the right middle, the label ends 3 units inside the icon's right edge and
    // 3 above its bottom. On an icon 80 wide, a label 20 high would stand at (77, 13).
    EXPECT_EQ(amount->getAnchorPoint(), Vec2(1.0f, 0.5f));
    EXPECT_EQ(amount->getPosition(),
              Vec2(coins->getContentSize().width - 3, amount->getContentSize().height / 2 + 3));
    seconds(0.42f);
    EXPECT_EQ(coins->getPosition(), target);
    EXPECT_FLOAT_EQ(coins->getScale(), 1.0f);
    EXPECT_EQ(coins->getOpacity(), 255);
    EXPECT_FLOAT_EQ(coins->getRotation(), 360.0f);
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"f_ResultStar"});
    engine::Armature* burst = result->getGoodsBurst();
    EXPECT_TRUE(burst->isVisible());
    EXPECT_EQ(burst->getPosition(), target);
    seconds(0.4f);
    EXPECT_FALSE(burst->isVisible()) << "hidden once its movement completes";

    // No icon made: the empty reward picture stands in.
    engine::Sprite* none = result->flyInIcon(nullptr, target);
    ASSERT_NE(none, nullptr);
    ASSERT_NE(none->getSpriteFrame(), nullptr);
    EXPECT_EQ(none->getSpriteFrame()->getName(), "gItem_tb_null.png");
}

TEST_F(ModeResultFrameTest, ClosingLeavesItHiddenEmptyAndReadyForTheNextFight) {
    open(false);
    ASSERT_TRUE(untilWaiting());
    // The icon is still in flight when the result closes, so closing has a moving child to clear
    // away.
    result->flyInIcon(Tool::getPNG("gItem_tb_gold"), Vec2(100, 100));
    result->closeResult();
    EXPECT_FALSE(result->isVisible());
    EXPECT_EQ(result->getOpacity(), 0);
    EXPECT_TRUE(result->getGoodsLayer()->getChildren().empty());
    EXPECT_FALSE(result->getTapHint()->isVisible());
    EXPECT_EQ(result->getTapHint()->getOpacity(), 0);
    EXPECT_FALSE(result->getTapEnabled());
    EXPECT_FALSE(result->hasTouchListener());
    // Two seconds give a blink that was still running time to raise the opacity again.
    seconds(2.0f);
    EXPECT_EQ(result->getTapHint()->getOpacity(), 0) << "the blinking stopped";

    // Closed during its entry: what the entry would have shown never comes.
    const int shown = result->shown;
    open(true);
    // Half a second falls inside the entry's one-second wait, so closing has to cancel the pending
    // dim and showBG. The two seconds that follow would reveal either of them.
    seconds(0.5f);
    result->closeResult();
    seconds(2.0f);
    EXPECT_EQ(result->shown, shown);
    EXPECT_EQ(result->getOpacity(), 0);

    open(true);
    ASSERT_TRUE(untilWaiting());
    EXPECT_TRUE(result->isVisible());
    EXPECT_TRUE(tapAt(centre()));
    EXPECT_EQ(result->left, 1);
}

TEST_F(ModeResultFrameTest, AFlashThatIsMissingOrLoopsLeavesNothingOnScreen) {
    struct Case {
        const char* what;
        testsupport::AnimationEdit edit;
    } cases[] = {
        {"missing", testsupport::withoutMovement("b")},
        {"looping", testsupport::loopingMovement("b")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has a folder of its own, so one edited animation does not overwrite the other.
        const std::string folder = dir_.path() + "/" + c.what;
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(testsupport::addEditedAnimation("F_R_G_Xing", folder, "F_R_G_Xing", c.edit));
        // A new result is made after the edit, because the one from SetUp already holds a burst
        // built from the unedited animation.
        TestResult* other = TestResult::createCopyResult();
        ASSERT_NE(other, nullptr);
        scene_->addChild(other);
        platform::LogCapture log;
        other->flyInIcon(Tool::getPNG("gItem_tb_tlz"), Vec2(200, 200));
        seconds(0.45f);
        // A looping movement never completes and a missing one never starts, so hiding the burst
        // on completion is not enough. In both cases the frame must hide it and log that it goes
        // on.
        EXPECT_FALSE(other->getGoodsBurst()->isVisible());
        EXPECT_TRUE(log.contains("going on"));
        other->removeFromParent();
    }
}

} // namespace
