// The mailbox against the local server, played by touches as the hub opens
// it: unread mails first, each part newest first; the first opening of a
// mail gives its reward once and records its id, so a mail the server lists
// again after a restart comes back read; hostile mails give nothing; one
// support message an hour, counted only from this mailbox's own answer.
#include "ShopFixture.h"

#include "engine/ScrollView.h"
#include "data/RewardMarks.h"
#include "net/NetActTable.h"
#include "scene/HubRewardOpeners.h"
#include "scene/UI_World.h"
#include "shop/UI_YJ.h"

namespace shoptest {
namespace {

// One hour in milliseconds: 60 * 60 * 1000.
constexpr int64_t kHour = 3600000;

// Fixture for the mailbox tests. It builds a real hub with a request layer and lets the hub's own
// listener open the mailbox, wrapping the hook on the way to keep the mailbox pointer and to count
// closings. Tests call listMails first, since the other helpers work on the mailbox it opens.
class Mailbox : public ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        std::string sheet = "wgnPlist";
        Tool::initPlistCache(sheet, 1);
        // The starting balances that the expected results build on: 1000 coins, 100 premium, 50
        // stamina. They must be in the user table as well as in memory, because tests read both.
        // The stamina maximum of 60 lets a reward of 30 go past it.
        game_pc.money = 1000;
        game_pc.gold = 100;
        game_pc.tlz = 50;
        userSetting.m_tlz = 60;
        ASSERT_TRUE(Game_Unpack::tbUserData());
        hub_ = UI_World::createWorld(0, 0);
        ASSERT_NE(hub_, nullptr);
        scene_->addChild(hub_);
        hubLayer_ = addLayer(hub_);
        // The hub's own act-32 listener opens the mailbox; its close
        // callback is watched on the way.
        original_ = HubRewardOpeners::hooks().mailReply;
        // The hook is shared state outside this object, and the new function captures this, so
        // TearDown has to put the original back or a later test would call into a destroyed
        // fixture. The wrapper passes everything on to the original, so the hub behaves as usual.
        HubRewardOpeners::hooks().mailReply = [this](engine::Node* hub, engine::Node* kept,
                                                     HubRewardOpeners::CloseCallBack onClose) {
            kept_ = original_(hub, kept, [this, onClose](void* arg) {
                ++closed_;
                closeArg_ = arg;
                // The hub may pass no close callback, hence the test before the call.
                if (onClose) onClose(arg);
            });
            return kept_;
        };
    }

    void TearDown() override {
        HubRewardOpeners::hooks().mailReply = original_;
        ShopFixture::TearDown();
    }

    // The hub's mail button: act 32 through the hub's layer, answered with the fixture.
    bool listMails(const std::string& reply) {
        server_->setReply(NetAct::kMailList, reply);
        // The server keeps all requests of the test, so the wait is for one more than before;
        // waiting for a fixed count would return too early on a second listing.
        const size_t before = server_->requestsOf(NetAct::kMailList).size();
        hubLayer_->sendData(NetAct::kMailList, NetMode::kModal);
        if (!answered(NetAct::kMailList, before + 1)) return false;
        step(0.3f);  // the pop-in
        return mailbox() != nullptr;
    }

    // Null until the first listing has opened it. A closed mailbox is hidden, not removed, so the
    // pointer is still given then.
    UI_YJ* mailbox() const { return dynamic_cast<UI_YJ*>(kept_); }
    // Needs an open mailbox: closing drops the mail list, and getMailList then gives null.
    engine::Sprite* mailCell(int i) const { return mailbox()->getMailList()->getCell(i); }

    // Taps mail i and gives back the text of the box it opened (then closed).
    std::string open(int i) {
        // The marker matches no expected text, so a tap that missed shows up as a failed
        // comparison in the calling test.
        if (!tap(mailCell(i))) return "<no tap>";
        const std::string text = boxText(mailbox());
        // The text is read before this, because closing takes the box away. The step that follows
        // lets it disappear, so it does not catch the next tap.
        for (UI_MsgBox* box : boxesOf(mailbox())) box->bkSH(nullptr);
        step(0.3f);
        return text;
    }

    // Builds the reward line that a box should show: with "GOLD_STR" and 20 it is that text
    // followed by "+20". With later set, the text for an already claimed reward stands in front.
    std::string line(const char* word, int amount, bool later = false) {
        return (later ? Tool::getString("STR_YILINGQU") : std::string()) + Tool::getString(word) + "+" +
               std::to_string(amount);
    }

    // The player's message to support, typed and sent.
    bool sendSupport(const std::string& text, const std::string& reply) {
        // The reply has to be in place before the tap, since the tap sends the request.
        server_->setReply(NetAct::kSupportMessage, reply);
        mailbox()->getMessageBox()->getEditBox()->typeText(text);
        const size_t before = server_->requestsOf(NetAct::kSupportMessage).size();
        if (!tap(mailbox()->getSendButton())) return false;
        return answered(NetAct::kSupportMessage, before + 1);
    }

    UI_World* hub_ = nullptr;
    CurlHttp* hubLayer_ = nullptr;
    decltype(HubRewardOpeners::Hooks::mailReply) original_;
    engine::Node* kept_ = nullptr;  // a child of the hub
    int closed_ = 0;
    // Starts as a value that is not null, so finding nullptr after a closing proves that the
    // callback ran and passed null, not that nothing happened.
    void* closeArg_ = reinterpret_cast<void*>(1);
};

TEST_F(Mailbox, UnreadMailsComeFirstEachPartNewestFirst) {
    // Mails 4 and 6 are stored as read before the server's list arrives with 9, 7 and 5 as new
    // ones. Read mail 6 is newer than unread 5 and still comes after it, so the read state ranks
    // above the id.
    USER_YJ_INFO read;
    for (int64_t id : {4, 6}) {
        read.id = id;
        read.state = 1;
        ASSERT_TRUE(Game_Unpack::insertUserYJ(read));
    }
    ASSERT_TRUE(listMails(fixture("32_new.json")));
    EXPECT_EQ(mailbox()->getShownMailIds(), (std::vector<int64_t>{9, 7, 5, 6, 4}));
    EXPECT_EQ(mailbox()->getParent(), hub_);
    EXPECT_EQ(mailbox()->getLocalZOrder(), UI_YJ::kHubZ);
    EXPECT_EQ(mailbox()->getTag(), UI_YJ::kHubTag);
    EXPECT_TRUE(mailbox()->isVisible());
    EXPECT_FLOAT_EQ(mailbox()->getContentLayer()->getScale(), 1.0f);
    EXPECT_TRUE(RewardMarks::hasUnreadMail());
}

TEST_F(Mailbox, TheFirstOpeningGrantsOnceAndLaterOpeningsSayItWasClaimed) {
    ASSERT_TRUE(listMails(fixture("32_relisted.json")));  // mail 9: 20 jade
    EXPECT_EQ(open(0), "Jade for your patience\n\n" + line("GOLD_STR", 20));
    EXPECT_EQ(game_pc.gold, 120);
    EXPECT_EQ(firstInt("select gold from user"), 120);
    // The time can be compared exactly because the test controls the clock.
    EXPECT_EQ(firstValue("select state||','||stime from user_yj where id=9"),
              "1," + std::to_string(Tool::getcurrTime()));
    // The claim is recorded apart from the mail's own row. That lets it outlast the row when the
    // mail is deleted later.
    EXPECT_TRUE(Game_Unpack::isClaimed(RewardMarks::kMailClaim, 9));
    EXPECT_FALSE(RewardMarks::hasUnreadMail());
    // The list is rebuilt with the read mark.
    ASSERT_NE(mailCell(0), nullptr);
    EXPECT_EQ(mailCell(0)->getChildrenCount(), 2u);

    // Opened twice more, so that a reward blocked just once would still be noticed. The text gains
    // the claimed prefix and the balance stays at 100 + 20 = 120.
    EXPECT_EQ(open(0), "Jade for your patience\n\n" + line("GOLD_STR", 20, true));
    EXPECT_EQ(open(0), "Jade for your patience\n\n" + line("GOLD_STR", 20, true));
    EXPECT_EQ(game_pc.gold, 120);
}

// One kind of mail and what opening it must lead to. The coins, premium and stamina are final
// balances, not gains; items and heroes are the number of rows added.
struct KindCase {
    const char* name;
    int btype;
    int bnum;
    const char* reward;  // the line of the first opening, "" for none; "item", "hero" for the named forms
    int coins, premium, stamina, items, heroes;
};

class MailKind : public Mailbox, public ::testing::WithParamInterface<KindCase> {};

TEST_P(MailKind, GivesWhatItsKindNamesAndReadsTheMailInEveryCase) {
    const KindCase& c = GetParam();
    // Counted beforehand because the tables may already hold rows; the checks below use the
    // difference.
    const int items = firstInt("select count(*) from user_goods");
    const int heroes = firstInt("select count(*) from my_fight_npc");
    const std::string mail = "{\"zev32\":{\"yjList\":[{\"id\":\"40\",\"btype\":" + std::to_string(c.btype) +
                             ",\"bnum\":" + std::to_string(c.bnum) + ",\"bstr\":\"body\",\"tstr\":\"t\"}]}}";
    ASSERT_TRUE(listMails(mail));
    std::string expected = "body";
    const std::string reward = c.reward;
    // Items show their name with the quality text in brackets, heroes their name, both with "+1".
    // For the other kinds reward is a string key and bnum the amount. An empty reward leaves the
    // body alone.
    if (reward == "item")
        expected += "\n\n" + npcGoodsInfoMap[c.bnum].name + "(" +
                    Tool::getString(("TS_GOODS_PZ_" + std::to_string(npcGoodsInfoMap[c.bnum].pz)).c_str()) + ")+1";
    else if (reward == "hero")
        expected += "\n\n" + Game_Unpack::getNPCInfo(c.bnum)->name + "+1";
    else if (!reward.empty())
        expected += "\n\n" + line(c.reward, c.bnum);
    EXPECT_EQ(open(0), expected);
    EXPECT_EQ(firstValue("select money||','||gold||','||tlz from user"),
              std::to_string(c.coins) + "," + std::to_string(c.premium) + "," + std::to_string(c.stamina));
    EXPECT_EQ(firstInt("select count(*) from user_goods") - items, c.items);
    EXPECT_EQ(firstInt("select count(*) from my_fight_npc") - heroes, c.heroes);
    // Checked in every case, even when nothing was given: a refused mail must also become read,
    // both in the table and in memory.
    EXPECT_EQ(firstInt("select state from user_yj where id=40"), 1);
    EXPECT_EQ(userYJInfoMap[40].state, 1);
}

// Rows are measured against 1000 coins, 100 premium and 50 stamina. Coins gives 1000 + 300 = 1300;
// StaminaBeyondTheCap gives 50 + 30 = 80 although the maximum is 60. Where the reward is "", the
// balances stay at the start values, as with an unknown item, a negative amount or 100001 premium.
const KindCase kKinds[] = {
    {"Coins", 0, 300, "MONEY_STR", 1300, 100, 50, 0, 0},
    {"Premium", 1, 25, "GOLD_STR", 1000, 125, 50, 0, 0},
    {"Item", 2, 68, "item", 1000, 100, 50, 1, 0},
    {"MissingItem", 2, 99999, "", 1000, 100, 50, 0, 0},
    {"Hero", 3, 4, "hero", 1000, 100, 50, 0, 1},
    {"EnemyForAHero", 3, 573, "", 1000, 100, 50, 0, 0},
    {"StaminaBeyondTheCap", 4, 30, "TLZ_STR", 1000, 100, 80, 0, 0},
    {"UnknownKindShowsTheBodyAlone", 7, 300, "", 1000, 100, 50, 0, 0},
    {"NegativeCoins", 0, -5000, "", 1000, 100, 50, 0, 0},
    {"PremiumOverTheBound", 1, 100001, "", 1000, 100, 50, 0, 0},
};

// The name becomes part of the test's name, so it must be unique in the table and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Kinds, MailKind, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Mailbox, AMailTheServerDroppedAndListsAgainAfterARestartComesBackRead) {
    ASSERT_TRUE(listMails(fixture("32_relisted.json")));
    open(0);
    ASSERT_EQ(game_pc.gold, 120);
    mailbox()->closeUI(nullptr);
    step(0.3f);
    // A read mail that the server no longer lists moves from state 1 to 2, but its row stays until
    // the next cleanup.
    ASSERT_TRUE(listMails(fixture("32_read.json")));  // 9 is gone from the server
    EXPECT_EQ(firstInt("select state from user_yj where id=9"), 2);

    // A restart deletes it; the reward's claim stays.
    Game_Unpack::checkYJTimeOut();
    // The memory map is reloaded after the cleanup, as at a start, so both the table and the map
    // have lost mail 9. Without the reload the map could still hold the old state and hide a
    // mistake.
    Game_Unpack::unpackUserYJ();
    EXPECT_EQ(userYJInfoMap.count(9), 0u);
    EXPECT_EQ(firstInt("select count(*) from user_yj where id=9"), 0);

    mailbox()->closeUI(nullptr);
    step(0.3f);
    ASSERT_TRUE(listMails(fixture("32_relisted.json")));
    // The row was gone, so the read state can only come from the claim that was kept. If the mail
    // came back as unread, opening it would pay the 20 jade a second time.
    EXPECT_EQ(userYJInfoMap[9].state, 1);
    EXPECT_EQ(firstInt("select state from user_yj where id=9"), 1);
    const std::vector<int64_t> ids = mailbox()->getShownMailIds();
    ASSERT_FALSE(ids.empty());
    EXPECT_NE(ids.front(), 9) << "the unread mails come first";
    // If the id is missing, the search ends at ids.size(), which the assertion below refuses
    // before the value is used as a cell index.
    const size_t at = std::find(ids.begin(), ids.end(), 9) - ids.begin();
    ASSERT_LT(at, ids.size());
    // The mail now stands behind the unread ones, so its cell must be scrolled into view before a
    // touch can reach it.
    mailbox()->getMailList()->getScrollView()->setContentOffset(engine::Vec2(0, 0));  // the bottom shows
    EXPECT_EQ(open(static_cast<int>(at)), "Jade for your patience\n\n" + line("GOLD_STR", 20, true));
    EXPECT_EQ(game_pc.gold, 120);
    EXPECT_EQ(firstInt("select gold from user"), 120);
}

TEST_F(Mailbox, HostileMailsGiveNothingAndCrashNothing) {
    platform::LogCapture log;
    ASSERT_TRUE(listMails(fixture("32_hostile.json")));
    EXPECT_TRUE(log.contains("without a decimal id refused"));
    EXPECT_EQ(userYJInfoMap.count(0), 0u);
    EXPECT_EQ(userYJInfoMap.count(25), 0u);
    EXPECT_EQ(mailbox()->getShownMailIds(), (std::vector<int64_t>{27, 26, 24, 23, 22, 21}));
    // The number of rounds is fixed from the first list. Each opened mail sinks into the read
    // part, so the front is a different unread mail each time and six rounds open all six.
    for (size_t n = mailbox()->getShownMailIds().size(); n > 0; --n) {
        // Each opening rebuilds the list: the next unread mail is the first cell.
        const int64_t id = mailbox()->getShownMailIds().front();
        const std::string text = open(0);
        if (id == 26) {
            EXPECT_EQ(text, "kinds as texts\n\n" + line("MONEY_STR", 0)) << "kinds and amounts as texts read as 0";
        } else {
            // A reward line always contains a plus sign, so its absence shows that the box
            // promised nothing.
            EXPECT_EQ(text.find('+'), std::string::npos) << text;
        }
    }
    EXPECT_EQ(firstValue("select money||','||gold||','||tlz from user"), "1000,100,50");
    EXPECT_EQ(firstInt("select count(*) from user_yj where state=0"), 0);
    EXPECT_TRUE(log.contains("refused"));

    // A thousand mails in one reply: the first ones are stored, nothing hangs.
    std::string many = "{\"zev32\":{\"yjList\":[";
    for (int i = 0; i < 1000; ++i) many += (i ? "," : "") + std::string("{\"id\":\"") + std::to_string(1000 + i) + "\",\"btype\":0,\"bnum\":1}";
    mailbox()->closeUI(nullptr);
    step(0.3f);
    ASSERT_TRUE(listMails(many + "]}}"));
    // Of the 1000 listed mails 200 are stored. All earlier mails are read by now, so the unread
    // rows are exactly those of this reply.
    EXPECT_EQ(firstInt("select count(*) from user_yj where state=0"), 200);
    // The list has one cell for each of the 200 new mails and the 6 read ones from the first part.
    EXPECT_EQ(mailbox()->getMailList()->getCellBatch()->getChildrenCount(), 200u + 6u);
}

TEST_F(Mailbox, ClosingHidesItCallsTheHubAndTheNextReplyShowsItAgain) {
    ASSERT_TRUE(listMails(fixture("32_new.json")));
    UI_YJ* first = mailbox();
    ASSERT_TRUE(tap(first->getCloseButton()));
    step(0.3f);
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(closed_, 1);
    EXPECT_EQ(closeArg_, nullptr);
    // Closing takes the list and the touch listener away, so the hidden mailbox cannot catch
    // touches meant for the hub.
    EXPECT_EQ(first->getMailList(), nullptr);
    EXPECT_FALSE(first->hasTouchListener());

    ASSERT_TRUE(listMails(fixture("32_new.json")));
    // The same object is shown again and filled anew. The count over the hub's children confirms
    // that no second mailbox was added beside it.
    EXPECT_EQ(mailbox(), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->getShownMailIds().size(), 3u);
    size_t mailboxes = 0;
    for (engine::Node* child : hub_->getChildren()) mailboxes += dynamic_cast<UI_YJ*>(child) ? 1 : 0;
    EXPECT_EQ(mailboxes, 1u);
}

TEST_F(Mailbox, SupportIsAllowedAgainAfterExactlyOneHour) {
    EXPECT_TRUE(UI_YJ::supportAllowed(now_, 0));
    // The limit is inclusive: a gap of 3600000 ms allows the next message, 3599999 ms does not.
    EXPECT_TRUE(UI_YJ::supportAllowed(now_, now_ - kHour));
    EXPECT_FALSE(UI_YJ::supportAllowed(now_, now_ - kHour + 1));
    EXPECT_TRUE(UI_YJ::supportAllowed(now_, now_ + 1)) << "a time in the future (clock set back)";

    ASSERT_TRUE(listMails(fixture("32_new.json")));
    ASSERT_TRUE(mailbox()->getSendButton()->isVisible());
    ASSERT_TRUE(sendSupport("my hero vanished", fixture("1001_ok.json")));
    const auto sent = server_->requestsOf(NetAct::kSupportMessage);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front().field("p_str1"), "my hero vanished");
    EXPECT_EQ(sent.front().field("p1"), "0");
    // The time is kept in memory and in the table, so the wait also holds after the settings are
    // loaded again.
    EXPECT_EQ(userSetting.s_kefu_time, now_);
    EXPECT_EQ(firstValue("select s_kefu_time from user_setting"), std::to_string(now_));
    EXPECT_EQ(boxText(mailbox()), Tool::getString("TS_SEND_KEFU_MSG_OK"));
    // The wait hint takes the place of the button and its hint as soon as the answer is in,
    // without reopening the mailbox.
    EXPECT_FALSE(mailbox()->getSendButton()->isVisible());
    EXPECT_FALSE(mailbox()->getSendHint()->isVisible());
    EXPECT_TRUE(mailbox()->getWaitHint()->isVisible());
    EXPECT_TRUE(mailbox()->getMessageBox()->getEditBox()->isShowingPlaceHolder());
    for (UI_MsgBox* box : boxesOf(mailbox())) box->bkSH(nullptr);
    step(0.3f);

    // Kept aside because setNow moves the clock; both times below are measured from the confirmed
    // message and not from each other.
    const int64_t confirmed = now_;
    // At 3599999 ms the button is still hidden, at 3600000 ms it is back. The mailbox is closed
    // and listed again each time, so that the button is decided anew from the stored time.
    for (int64_t later : {kHour - 1, kHour}) {
        mailbox()->closeUI(nullptr);
        step(0.3f);
        setNow(confirmed + later);
        ASSERT_TRUE(listMails(fixture("32_new.json")));
        EXPECT_EQ(mailbox()->getSendButton()->isVisible(), later == kHour) << later;
    }
}

TEST_F(Mailbox, OnlyAConfirmedAnswerToItsOwnMessageStartsTheWait) {
    ASSERT_TRUE(listMails(fixture("32_new.json")));
    const int64_t lastSent = userSetting.s_kefu_time;
    // A refused answer leaves the stored time alone, opens no box and keeps the button, so the
    // player can try again at once.
    ASSERT_TRUE(sendSupport("hello", fixture("1001_refused.json")));
    EXPECT_EQ(userSetting.s_kefu_time, lastSent);
    EXPECT_TRUE(boxesOf(mailbox()).empty());
    EXPECT_TRUE(mailbox()->getSendButton()->isVisible());

    // A confirmation no message of this mailbox asked for.
    server_->setReply(NetAct::kSupportMessage, fixture("1001_ok.json"));
    // This request has the same act and gets a good answer, but comes from another layer. The
    // mailbox must tell its own request from it, or a stranger's message would start the player's
    // wait.
    CurlHttp* other = addLayer();
    other->sendData(NetAct::kSupportMessage, NetMode::kModal, 0, 0, 0, 0, 0, "someone else");
    // 2 is the total for the test: the refused message and the one from the other layer.
    ASSERT_TRUE(answered(NetAct::kSupportMessage, 2));
    EXPECT_EQ(userSetting.s_kefu_time, lastSent);
    EXPECT_TRUE(mailbox()->getSendButton()->isVisible());

    // An empty message is not sent.
    ASSERT_TRUE(tap(mailbox()->getSendButton()));
    step(kFrame, 10);
    // The frames before this give a wrongly started request time to arrive; the total must still
    // be 2.
    EXPECT_EQ(server_->requestsOf(NetAct::kSupportMessage).size(), 2u);
}

TEST_F(Mailbox, WithoutARequestLayerOnTheHubTheMessageMakesOne) {
    hubLayer_->removeFromParent();
    // Replaced at once, because the removed layer may already be gone and listMails sends through
    // this pointer. The new one belongs to the scene, so the hub itself has no layer when the
    // message is sent.
    hubLayer_ = addLayer(scene_);  // the mail list still comes through a layer
    ASSERT_TRUE(listMails(fixture("32_new.json")));
    ASSERT_TRUE(sendSupport("hi", fixture("1001_ok.json")));
    size_t layers = 0;
    for (engine::Node* child : hub_->getChildren()) layers += dynamic_cast<CurlHttp*>(child) ? 1 : 0;
    // Exactly one layer was made for the message. The stored time below shows that its answer also
    // found the way back to the mailbox.
    EXPECT_EQ(layers, 1u);
    EXPECT_EQ(userSetting.s_kefu_time, now_);
}

} // namespace
} // namespace shoptest
