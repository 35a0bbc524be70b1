// Rewarded video adverts against the local game server and the advert
// stand-ins, on the test's clock: which view the dialog shows (no views
// left, waiting, loading, ready, reward), which networks it asks, and a
// reward credited once, only for the dialog's own play and its own answer.
#include "EventFixture.h"

#include "sdk/AdvertRecorder.h"
#include "engine/Label.h"
#include "engine/SpriteBatchNode.h"
#include "net/Data_OCCB.h"
#include "shop/UI_VideoAD.h"
#include "shop/UI_VideoAD_Drop.h"

namespace shoptest {
namespace {

using sdk::AdNetwork;

// Drives one dialog through the hub, a recorder in place of the advert networks, and a clock moved
// by hand. The usual order in a test is open, readyToPlay, play, then Data_OCCB::videoADComplate
// for the finished video, and a wait so that the dialog's check can notice both.
class VideoAd : public EventFixture {
protected:
    void SetUp() override {
        EventFixture::SetUp();
        listenAsTheHub();
        // The recorder is one object shared by the tests, so calls and availability left by an
        // earlier test have to go first.
        ads().reset();
        ads().setWatchedCallback([this] { ++watched_; });
        // Known balances, stored in the user's row too. A reward of 25 coins must then read 1025
        // in both places, and a refused one 1000.
        game_pc.gold = 100;
        game_pc.money = 1000;
        ASSERT_TRUE(Game_Unpack::tbUserData());
    }

    static sdk::AdvertRecorder& ads() { return sdk::AdvertRecorder::standIn(); }

    // The hub's video button: act 110 (the reply given) opens the dialog.
    UI_VideoAD* open(const std::string& reply = "") {
        server_->setReply(NetAct::kVideoStatus, reply.empty() ? fixture("110.json") : reply);
        videoRequested_ = true;
        // Null when the hub's request fails, and also when its answer opens no dialog, so callers
        // assert the result before using it.
        if (!hubSends(NetAct::kVideoStatus)) return nullptr;
        for (engine::Node* child : hub_->getChildren())
            if (auto* dialog = dynamic_cast<UI_VideoAD*>(child)) return dialog;
        return nullptr;
    }

    // Seconds pass on the clock, with the dialog's checks running.
    void wait(double seconds) {
        // The seconds become steps of 0.1, so wait(4.2) runs 42. The clock moves 100 ms before
        // each step, which lets a check in that step see the new time; stepping alone would leave
        // the countdown standing.
        const int frames = static_cast<int>(seconds / 0.1);
        for (int i = 0; i < frames; ++i) {
            setNow(now_ + 100);
            step(0.1f);
        }
    }

    // Calls made to the networks since the last look.
    std::vector<std::string> takeCalls() {
        // Copied before the reset, which empties the record. The watched callback is installed
        // again after the reset, so a test that sets its own callback must not call this
        // afterwards.
        std::vector<std::string> out = ads().texts();
        ads().reset();
        ads().setWatchedCallback([this] { ++watched_; });
        return out;
    }

    static size_t count(const std::vector<std::string>& calls, const std::string& call) {
        return static_cast<size_t>(std::count(calls.begin(), calls.end(), call));
    }

    // Ready on a network, the play button showing after a check.
    bool readyToPlay(UI_VideoAD* dialog, AdNetwork network) {
        // The dialog looks at the networks every 4 seconds, so the 8.4 seconds waited here cover
        // two looks wherever in the interval they begin. The waits also move the clock, which
        // matters to tests that count down.
        ads().configureAvailability(network, true);
        wait(4.2);
        wait(4.2);
        return dialog->getPlayButton()->isVisible();
    }

    // Plays a video; its act-111 answer (the reply given) is awaited.
    bool play(UI_VideoAD* dialog, const std::string& reply) {
        server_->setReply(NetAct::kVideoPlay, reply);
        // Counting the requests first lets a second play in the same test wait for its own answer
        // instead of being satisfied by the first one's. The reply is set before the tap because
        // the tap sends the request.
        const size_t before = server_->requestsOf(NetAct::kVideoPlay).size();
        if (!tap(dialog->getPlayButton())) return false;
        return answered(NetAct::kVideoPlay, before + 1);
    }

    int watched_ = 0;
};

TEST_F(VideoAd, TheHubsAnswerOpensTheDialogWithItsLimits) {
    UI_VideoAD* dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getTag(), kPopupTag);
    EXPECT_EQ(dialog->getViewsLeft(), 3);
    EXPECT_EQ(dialog->getWaitMinutes(), 5);
    EXPECT_EQ(dialog->getNetworkId(), 0);
    EXPECT_EQ(adViewNum, 3);
    // Both cache requests at creation, whatever the network.
    const auto calls = takeCalls();
    EXPECT_EQ(count(calls, "cacheVideo(Chartboost)"), 1u);
    EXPECT_EQ(count(calls, "cacheVideo(Vungle)"), 1u);
    // The panel has slid to its resting height after 0.3 seconds. No network has been made
    // available, so the loading text stands and the play button stays hidden.
    step(0.3f);
    EXPECT_FLOAT_EQ(dialog->getPanel()->getPositionY(), 30.0f);
    EXPECT_FALSE(dialog->getPlayButton()->isVisible());
    EXPECT_EQ(dialog->getStatusLabel()->getString(), Tool::getString("GAME_VIDEO_AD_LOAD"));
}

TEST_F(VideoAd, NoViewsLeftShowsSoAndNoPlayButton) {
    UI_VideoAD* dialog = open(R"({"zev110":{"remain":0,"adid":1,"scapminute":5}})");
    ASSERT_NE(dialog, nullptr);
    // A network is made ready on purpose: with no views remaining, even an available video must
    // not bring up the play button during 9 seconds of checks.
    ads().configureAvailability(AdNetwork::Chartboost, true);
    wait(9);
    EXPECT_FALSE(dialog->getPlayButton()->isVisible());
    EXPECT_TRUE(dialog->getDisabledPicture()->isVisible());
    EXPECT_EQ(dialog->getStatusLabel()->getString(), Tool::getString("GAME_VIDEO_AD_NO_TIMES"));
}

TEST_F(VideoAd, TheWaitCountsDownToTheSecondThenTheNetworksAreAsked) {
    // The wait is 5 minutes, or 300 seconds, and 299 have passed, so one second is left and the
    // label reads 00:00:01.
    lastAdViewTime = now_ / 1000 - 299;
    UI_VideoAD* dialog = open();
    ASSERT_NE(dialog, nullptr);
    takeCalls();
    wait(0.3);
    EXPECT_EQ(dialog->getStatusLabel()->getString(), Tool::getString("GAME_VIDEO_AD_WAIT") + "\n00:00:01");
    // While the wait runs no network is called at all; only after the next second, when the text
    // changes to loading, do calls appear.
    EXPECT_TRUE(takeCalls().empty());
    wait(1.0);
    EXPECT_EQ(dialog->getStatusLabel()->getString(), Tool::getString("GAME_VIDEO_AD_LOAD"));
    EXPECT_FALSE(takeCalls().empty());
}

TEST_F(VideoAd, NetworkThreeIsTheOnlyOneAskedDuringChecks) {
    UI_VideoAD* dialog = open(R"({"zev110":{"remain":3,"adid":3,"scapminute":1}})");
    ASSERT_NE(dialog, nullptr);
    // Drops the calls made at creation, which go to Chartboost and Vungle whatever the network id,
    // so that the zero below speaks of the checks alone.
    takeCalls();
    wait(9);
    const auto calls = takeCalls();
    EXPECT_EQ(count(calls, "isVideoAvailable(UnityAds)"), 3u);  // at 0 s, 4 s and 8 s: one look every 4 s
    EXPECT_EQ(count(calls, "isVideoAvailable(Chartboost)") + count(calls, "isVideoAvailable(Vungle)") +
                  count(calls, "cacheVideo(Chartboost)") + count(calls, "cacheVideo(Vungle)"),
              0u);
}

TEST_F(VideoAd, AnyNetworkTakesTheFirstReadyAndRemembersIt) {
    UI_VideoAD* dialog = open();  // adid 0
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(readyToPlay(dialog, AdNetwork::Vungle));
    // With id 0 any network may serve, and Vungle is the only one ready. The choice made by the
    // check is kept, and the tap must show the video on that network, once.
    EXPECT_EQ(dialog->getChosenNetwork(), UI_VideoAD::kVungle);
    takeCalls();
    ASSERT_TRUE(play(dialog, fixture("111.json")));
    EXPECT_EQ(count(takeCalls(), "showVideo(Vungle)"), 1u);
    EXPECT_EQ(server_->requestsOf(NetAct::kVideoPlay).size(), 1u);
}

TEST_F(VideoAd, AWatchedVideoCreditsItsRewardOnceAndRainsCoins) {
    UI_VideoAD* dialog = open();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(readyToPlay(dialog, AdNetwork::Chartboost));
    ASSERT_TRUE(play(dialog, fixture("111.json")));  // 25 coins
    // The view is used up by the play itself: the count is already 2 before the video is reported
    // as finished and before anything is claimed.
    EXPECT_EQ(adViewNum, 2);
    Data_OCCB::videoADComplate();
    wait(0.3);
    EXPECT_TRUE(dialog->getRewardView()->isVisible());
    EXPECT_FALSE(dialog->getOfferView()->isVisible());
    EXPECT_EQ(dialog->getAmountLabel()->getString(), "X25");
    ASSERT_TRUE(tap(dialog->getClaimButton()));
    // Called directly, so it reaches the claim code whatever the button's state. The total must
    // stay 1000 + 25 = 1025 and not become 1050.
    dialog->claimReward(nullptr);  // a second claim
    EXPECT_EQ(game_pc.money, 1025);
    EXPECT_EQ(firstInt("select money from user"), 1025);
    // The claim starts the next wait, and the time is kept in seconds while the test clock runs in
    // milliseconds.
    EXPECT_EQ(lastAdViewTime, now_ / 1000);
    step(kFrame, 5);
    size_t coins = 0;
    for (engine::Node* piece : dialog->getDropLayer()->getChildren())
        if (dynamic_cast<UI_VideoAD_Drop*>(piece)) ++coins;
    // Coins fall as a fixed small shower, 3 pieces for 25 coins, unlike the premium reward below
    // with one piece per unit.
    EXPECT_EQ(coins, 3u);
    // The next check shows the wait again.
    wait(0.3);
    // rfind from position 0 is a test for the beginning of the text. The last digits are left
    // open, since the countdown has moved on by the time the check writes it.
    EXPECT_EQ(dialog->getStatusLabel()->getString().rfind(Tool::getString("GAME_VIDEO_AD_WAIT") + "\n00:0", 0), 0u);
}

TEST_F(VideoAd, APremiumRewardRainsOnePiecePerUnit) {
    UI_VideoAD* dialog = open();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(readyToPlay(dialog, AdNetwork::Chartboost));
    // Reported before the answer has come: credited once both are there.
    ads().setWatchedCallback([] { Data_OCCB::videoADComplate(); });
    ASSERT_TRUE(play(dialog, R"({"zev111":{"type":1,"amount":25,"remain":1,"scapminute":5,"adid":1}})"));
    wait(0.3);
    ASSERT_TRUE(dialog->getRewardView()->isVisible());
    ASSERT_TRUE(tap(dialog->getClaimButton()));
    EXPECT_EQ(game_pc.gold, 125);
    size_t pieces = 0;
    // Pieces are released over several frames, so the loop runs until none is left to drop, with
    // 40 frames as the limit. The largest count seen is kept in case some pieces leave the layer
    // before the last one appears.
    for (int i = 0; i < 40 && dialog->getPremiumToDrop() > 0; ++i) {
        step(kFrame);
        pieces = std::max(pieces, dialog->getDropLayer()->getChildrenCount());
    }
    EXPECT_EQ(pieces, 25u);
    // The reference keeps the dialog alive after it has left its parent; without it getParent
    // could be called on a deleted object.
    engine::RefPtr<UI_VideoAD> held(dialog);
    dialog->closeUI(nullptr);
    step(0.3f);
    EXPECT_EQ(videoClosed_, 1);
    EXPECT_EQ(held->getParent(), nullptr);
}

TEST_F(VideoAd, ClosingClaimsAWatchedVideo) {
    UI_VideoAD* dialog = open();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(readyToPlay(dialog, AdNetwork::Chartboost));
    ASSERT_TRUE(play(dialog, fixture("111.json")));
    Data_OCCB::videoADComplate();
    // The reward view is neither waited for nor tapped. Closing has to credit the finished video
    // by itself, or the player would lose a reward already earned.
    ASSERT_TRUE(tap(dialog->getCloseButton()));
    EXPECT_EQ(game_pc.money, 1025);
    step(0.3f);
    EXPECT_EQ(videoClosed_, 1);
}

// One way in which a reward must not be credited. The name becomes part of the test's name, so it
// has to be unique and made of letters and digits.
struct NoCreditCase {
    const char* name;
    const char* reply;     // the answer to the play
    bool play;             // a video is played at all
    bool completeFirst;    // the completion report comes before the play
    bool shownReward;      // the reward view shows
};

class VideoNoCredit : public VideoAd, public ::testing::WithParamInterface<NoCreditCase> {};

TEST_P(VideoNoCredit, CreditsNothing) {
    const NoCreditCase& c = GetParam();
    UI_VideoAD* dialog = open();
    ASSERT_NE(dialog, nullptr);
    if (c.completeFirst) Data_OCCB::videoADComplate();
    if (c.play) {
        ASSERT_TRUE(readyToPlay(dialog, AdNetwork::Chartboost));
        ASSERT_TRUE(play(dialog, c.reply));
        Data_OCCB::videoADComplate();
    }
    wait(0.5);
    EXPECT_EQ(dialog->getRewardView()->isVisible(), c.shownReward);
    // Both ways to a credit are tried, the claim and the close, and then memory and the row are
    // compared with the balances from SetUp.
    dialog->claimReward(nullptr);
    dialog->closeUI(nullptr);
    step(0.3f);
    EXPECT_EQ(game_pc.money, 1000);
    EXPECT_EQ(game_pc.gold, 100);
    EXPECT_EQ(firstInt("select money from user"), 1000);
}

// A reward view may show and still pay nothing: a negative amount, type 2 and a huge amount are
// shown but refused at the claim, while an amount sent as text counts as no reward at all. The
// huge amount plus 100 is 2000000100, which still fits in 32 bits, so the refusal does not depend
// on an overflow.
const NoCreditCase kNoCredit[] = {
    {"CompletionWithoutAPlay", "", false, true, false},
    {"PlayWhoseAnswerFailed", R"({"zev10":{"systime":"0"}})", true, false, false},
    {"NegativeAmount", R"({"zev111":{"type":0,"amount":-500,"remain":1,"scapminute":5,"adid":1}})", true, false, true},
    {"TypeTwo", R"({"zev111":{"type":2,"amount":500,"remain":1,"scapminute":5,"adid":1}})", true, false, true},
    {"AmountAsText", R"({"zev111":{"type":0,"amount":"500","remain":1,"scapminute":5,"adid":1}})", true, false, false},
    {"HugeAmount", R"({"zev111":{"type":1,"amount":2000000000,"remain":1,"scapminute":5,"adid":1}})", true, false, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, VideoNoCredit, ::testing::ValuesIn(kNoCredit),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VideoAd, TypeTwoShowsThePremiumIconAndTheAmount) {
    UI_VideoAD* dialog = open();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(readyToPlay(dialog, AdNetwork::Chartboost));
    ASSERT_TRUE(play(dialog, R"({"zev111":{"type":2,"amount":40,"remain":1,"scapminute":5,"adid":1}})"));
    Data_OCCB::videoADComplate();
    wait(0.3);
    // The display accepts type 2 although the claim credits nothing for it, as the TypeTwo case
    // above shows.
    EXPECT_EQ(dialog->getAmountLabel()->getString(), "X40");
    EXPECT_EQ(dialog->getRewardIcon()->getSpriteFrame(),
              engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("video_jade.png"));
}

// An unreadable answer to a play is a failed request: the retry box opens,
// and once it is closed without a resend the play ends instead of loading
// for ever; a later answer is not credited to it.
TEST_F(VideoAd, AnUnreadableAnswerToAPlayEndsThePlayOnceItsRetryBoxCloses) {
    UI_VideoAD* dialog = open();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(readyToPlay(dialog, AdNetwork::Chartboost));
    // The count of 1 spoils a single answer, so the reply set by play is used again for later
    // requests.
    server_->setFault(NetAct::kVideoPlay, gameserver::Fault::NotJson, 1);
    ASSERT_TRUE(play(dialog, fixture("111.json")));
    ASSERT_TRUE(pumpIdle());
    // The video is reported as finished while its answer is still unreadable. The play has to stay
    // open, because a resend from the box could yet bring the reward.
    Data_OCCB::videoADComplate();
    wait(0.5);
    ASSERT_EQ(boxesOf(dialog->getRequestLayer()).size(), 1u);
    EXPECT_TRUE(dialog->isPlaying()) << "the box may still send the play again";
    boxesOf(dialog->getRequestLayer()).front()->bkSH(nullptr);
    wait(0.5);
    EXPECT_FALSE(dialog->isPlaying());
    EXPECT_FALSE(dialog->getRewardView()->isVisible());
    wait(4.2);
    wait(4.2);
    EXPECT_TRUE(dialog->getPlayButton()->isVisible()) << "a new play can start";
    // Hands a good answer straight to the dialog's own layer after the play has ended. Layer and
    // act both match, so only the missing play can keep the reward away.
    parse(dialog->getRequestLayer(), NetAct::kVideoPlay, fixture("111.json"));
    Data_OCCB::videoADComplate();
    wait(0.5);
    EXPECT_FALSE(dialog->getRewardView()->isVisible());
    dialog->claimReward(nullptr);
    EXPECT_EQ(game_pc.money, 1000);
}

TEST_F(VideoAd, AnotherLayersAnswerToAPlayIsNotThisDialogs) {
    UI_VideoAD* dialog = open();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(readyToPlay(dialog, AdNetwork::Chartboost));
    // The play's own answer gives nothing; another layer's answer carries a reward.
    server_->setFault(NetAct::kVideoPlay, gameserver::Fault::EmptyObject, 1);
    ASSERT_TRUE(play(dialog, fixture("111.json")));
    // This has the right act and a valid reward but arrives on the screen's layer. The dialog must
    // accept answers from its own request layer only, and since closing also claims, the money is
    // checked after closeUI.
    parse(screenLayer_, NetAct::kVideoPlay, fixture("111.json"));
    Data_OCCB::videoADComplate();
    wait(0.3);
    EXPECT_FALSE(dialog->getRewardView()->isVisible());
    dialog->closeUI(nullptr);
    EXPECT_EQ(game_pc.money, 1000);
}

} // namespace
} // namespace shoptest
