// The share dialog as the hub opens it from a share answer, played by
// touches: the invitation tiers by count and claimed mask, a tier claim as
// one grant of its bit and its reward, the friend code's welcome reward once
// per account, and hostile answers that give nothing.
#include "ShopFixture.h"

#include "data/RewardMarks.h"
#include "net/NetActTable.h"
#include "net/NetReplyHandlers.h"
#include "scene/HubRewardOpeners.h"
#include "scene/UI_World.h"
#include "shop/UI_FX.h"
#include "tool/UI_Show_Help.h"

namespace shoptest {
namespace {

// Plays the share dialog from request to reward against the local server: share() sets an answer,
// sends the request from the hub's layer and returns the UI_FX the hub opened. The tests then tap
// its buttons and compare the widgets, the globals userSetting and game_pc, and the database rows,
// since a claim has to show in all of them. SetUp() stores the starting 1000 coins and 100 jade
// that later sums build on, and wraps the hub's listener, which TearDown() puts back. tier()
// builds rows for the test that swaps in its own gameFenXiangList.
GAME_FX_INFO tier(int id, int num, int btype, int bnum, float posx) {
    GAME_FX_INFO t;
    t.id = id;
    t.num = num;
    t.btype = btype;
    t.bnum = bnum;
    t.posx = posx;
    return t;
}

class ShareDialog : public ShopFixture {
protected:
    // The player's values are set in memory and then written by tbUserData(), so game_pc and the
    // user row start equal and a test may check either one.
    void SetUp() override {
        ShopFixture::SetUp();
        std::string sheet = "wgnPlist";
        Tool::initPlistCache(sheet, 1);
        // The tier list has to be filled before a dialog opens; the tests count on six tiers with
        // ids 0 to 5.
        Game_Unpack::unpackGameFenXiang();
        game_pc.money = 1000;
        game_pc.gold = 100;
        ASSERT_TRUE(Game_Unpack::tbUserData());
        hub_ = UI_World::createWorld(0, 0);
        ASSERT_NE(hub_, nullptr);
        scene_->addChild(hub_);
        hubLayer_ = addLayer(hub_);
        // The hub's own act-1045 listener opens the dialog; its close
        // callback is watched on the way.
        original_ = HubRewardOpeners::hooks().shareReply;
        // The wrapper hands the call on to the saved listener, so the hub's real dialog opens
        // while the test listens in. It captures this and therefore must not outlive the fixture
        // object.
        HubRewardOpeners::hooks().shareReply = [this](engine::Node* hub, const NetPayload& reply,
                                                      HubRewardOpeners::CloseCallBack onClose) {
            engine::Node* dialog = original_(hub, reply, [this, onClose](void* arg) {
                // The argument is read as a std::string. A null one is recorded as "<null>", which
                // keeps it apart from the empty text that means no close has happened yet.
                closeText_ = arg ? *static_cast<std::string*>(arg) : std::string("<null>");
                if (onClose) onClose(arg);
            });
            // Only answers that really produced a dialog are counted.
            if (dialog) ++opened_;
            return dialog;
        };
    }

    void TearDown() override {
        // Restored before the base tear-down, because the wrapper in the hook points at this
        // fixture and the next test would otherwise save it as the original.
        HubRewardOpeners::hooks().shareReply = original_;
        ShopFixture::TearDown();
    }

    // The hub's share button: act 1045 through the hub's layer.
    UI_FX* share(const std::string& reply) {
        server_->setReply(NetAct::kShareInfo, reply);
        // The server's request list grows through the whole test, so the wait is for one more than
        // were there before. A fixed count of 1 would be met at once by an earlier share.
        const size_t before = server_->requestsOf(NetAct::kShareInfo).size();
        hubLayer_->sendData(NetAct::kShareInfo, NetMode::kModal);
        if (!answered(NetAct::kShareInfo, before + 1)) return nullptr;
        step(0.3f);  // the pop-in
        return newestDialog();
    }

    // Keeps the last match in child order, so a dialog opened on top of an older one wins; null
    // when the hub holds none.
    UI_FX* newestDialog() const {
        UI_FX* found = nullptr;
        for (engine::Node* child : hub_->getChildren()) {
            if (auto* fx = dynamic_cast<UI_FX*>(child)) found = fx;
        }
        return found;
    }

    // Builds a minimal act-1045 answer with a fixed friend code; only the invitation count and the
    // menu flag vary.
    std::string shareReply(int count, int smenu = 1) {
        return "{\"zev1045\":{\"yqm\":\"K7Q2M9\",\"smenu\":" + std::to_string(smenu) +
               ",\"uyq_num\":" + std::to_string(count) + "}}";
    }

    // The friend code typed and submitted; true once answered.
    bool submitCode(UI_FX* fx, const std::string& reply, const std::string& code = "AB12CD") {
        server_->setReply(NetAct::kInviteCode, reply);
        fx->getCodeBox()->getEditBox()->typeText(code);
        // Counted before the tap, so that a second submission in the same test waits for its own
        // request.
        const size_t before = server_->requestsOf(NetAct::kInviteCode).size();
        if (!tap(fx->getFriendCodeButton())) return false;
        return answered(NetAct::kInviteCode, before + 1);
    }

    // The text is read first, because closing the boxes takes their labels away. The step lets
    // them leave the dialog, so the next boxesOf() count starts from zero. With no box open the
    // result is "<no box>".
    std::string takeBox(UI_FX* fx) {
        const std::string text = boxText(fx);
        for (UI_MsgBox* box : boxesOf(fx)) box->bkSH(nullptr);
        step(0.3f);
        return text;
    }

    // A tier counts as claimable only when its button is both visible and enabled; a missing
    // button counts as not shown.
    bool shown(UI_FX* fx, int id) const {
        engine::MenuItemSprite* b = fx->getTierButton(id);
        return b && b->isVisible() && b->isEnabled();
    }
    bool marked(UI_FX* fx, int id) const { return fx->getTierMark(id) && fx->getTierMark(id)->isVisible(); }

    UI_World* hub_ = nullptr;
    CurlHttp* hubLayer_ = nullptr;
    // The hub's own listener, held from SetUp() to TearDown(); its type follows the hook's
    // declaration.
    decltype(HubRewardOpeners::Hooks::shareReply) original_;
    int opened_ = 0;
    std::string closeText_;
};

TEST_F(ShareDialog, TheShareAnswerFillsTheShareTextsStoresTheCountAndOpensTheDialog) {
    UI_FX* fx = share(fixture("1045.json"));
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fenxiangConfigInfo.title, "Journey West");
    EXPECT_EQ(fenxiangConfigInfo.descr, "Fight demons with me");
    EXPECT_EQ(fenxiangConfigInfo.pic, "share.png");
    EXPECT_EQ(fenxiangConfigInfo.html, "invite.html");
    // The count is checked in memory and in its row, as either could be updated without the other.
    EXPECT_EQ(userSetting.fx_num, 5);
    EXPECT_EQ(firstInt("select fx_num from user_setting"), 5);
    EXPECT_EQ(fx->getLocalZOrder(), UI_FX::kPopupZ);
    EXPECT_EQ(fx->getTag(), UI_FX::kHubTag);
    EXPECT_EQ(fx->getCode(), "K7Q2M9");
    EXPECT_EQ(fx->getCodeLabel()->getString(), "K7Q2M9");
    EXPECT_EQ(fx->getCountLabel()->getString(), "5");
    EXPECT_NE(fx->getShareButton(), nullptr);
    // Full scale shows that the pop-in ended within the 0.3 seconds share() waits.
    EXPECT_FLOAT_EQ(fx->getContentLayer()->getScale(), 1.0f);
    EXPECT_TRUE(RewardMarks::hasClaimableTier());
}

// The button and the raise follow different rules: only flag 1 gives a button, while 1 and 2 both
// lift the panel 40 units above the screen centre. Flag 0 does neither.
TEST_F(ShareDialog, TheMenuFlagAddsTheShareButtonAndRaisesThePanel) {
    const float centre = engine::Director::getInstance()->getWinSize().height / 2;
    struct Case {
        int smenu;
        bool shareButton;
        float raise;
    } cases[] = {{1, true, 40}, {0, false, 0}, {2, false, 40}};
    for (const Case& c : cases) {
        UI_FX* fx = share(shareReply(0, c.smenu));
        ASSERT_NE(fx, nullptr) << c.smenu;
        EXPECT_EQ(fx->getShareButton() != nullptr, c.shareButton) << c.smenu;
        EXPECT_FLOAT_EQ(fx->getBackground()->getPositionY(), centre + c.raise) << c.smenu;
        fx->removeFromParent();
    }
}

// One row of the tier table test: an invitation count and a claimed mask, where tier id n owns bit
// 1 << n, with the picture they must give. Count 0 with mask 3 reads "xx----".
struct TierCase {
    const char* name;
    int count;
    int mask;
    const char* states;  // per tier 0-5: "-" below target, "c" claimable, "x" claimed
};

class Tiers : public ShareDialog, public ::testing::WithParamInterface<TierCase> {};

TEST_P(Tiers, EachTierShowsItsMarkOrItsButtonByCountAndMask) {
    const TierCase& c = GetParam();
    // Set before share(), so the mask is already in place when the dialog lays out its tiers.
    userSetting.fx_state = c.mask;
    UI_FX* fx = share(shareReply(c.count));
    ASSERT_NE(fx, nullptr);
    ASSERT_EQ(gameFenXiangList.size(), 6u);
    std::string states;
    for (const GAME_FX_INFO& t : gameFenXiangList) {
        // Mark and button exclude each other. Without this check a tier showing both would pass as
        // 'x' below, since the mark is tested first.
        EXPECT_FALSE(shown(fx, t.id) && marked(fx, t.id)) << t.id;
        states += marked(fx, t.id) ? 'x' : shown(fx, t.id) ? 'c' : '-';
    }
    EXPECT_EQ(states, c.states);
    // The hub's hint must agree with the dialog: it is on exactly when at least one tier reads
    // 'c'.
    EXPECT_EQ(RewardMarks::hasClaimableTier(), states.find('c') != std::string::npos);
}

// A count of 20 reaches all six targets, so only the mask decides there: 32 is 1 << 5 and marks
// the last tier, 63 is all six bits. A claimed bit wins over the count, even at 0.
const TierCase kTiers[] = {
    {"BelowEveryTarget", 0, 0, "------"},
    {"AtTheTargetsOfTwoTiers", 3, 0, "cc----"},
    {"ClaimedTiersStayClaimedUnderALowerCount", 0, 1 | 2, "xx----"},
    {"TierFiveIsBitThirtyTwo", 20, 32, "cccccx"},
    {"TierZeroIsBitOne", 20, 1, "xccccc"},
    {"EveryTierClaimed", 20, 63, "xxxxxx"},
};

INSTANTIATE_TEST_SUITE_P(Counts, Tiers, ::testing::ValuesIn(kTiers),
                         [](const auto& info) { return std::string(info.param.name); });

// The mask grows by one bit per claim: 32 for tier 5, 33 with tier 0, 35 with tier 1. The rewards
// add up alongside: jade 100 + 200 = 300, then + 50 = 350, and coins 1000 + 2000 = 3000.
TEST_F(ShareDialog, AClaimSetsItsBitOnceWithItsRewardAndThenShowsTheBox) {
    UI_FX* fx = share(shareReply(15));
    ASSERT_NE(fx, nullptr);
    ASSERT_TRUE(tap(fx->getTierButton(5)));  // 200 jade
    EXPECT_EQ(userSetting.fx_state, 32);
    EXPECT_EQ(firstInt("select fx_state from user_setting"), 32);
    EXPECT_EQ(firstInt("select gold from user"), 300);
    ASSERT_EQ(boxesOf(fx).size(), 1u);
    EXPECT_EQ(boxesOf(fx).front()->getKind(), UI_MsgBox::KIND_GET_BONUS);
    EXPECT_TRUE(marked(fx, 5));
    EXPECT_FALSE(shown(fx, 5));
    takeBox(fx);

    ASSERT_TRUE(tap(fx->getTierButton(0)));  // 2000 coins
    EXPECT_EQ(userSetting.fx_state, 33);
    EXPECT_EQ(game_pc.money, 3000);
    takeBox(fx);
    EXPECT_EQ(fx->getKindsClaimed(), UI_FX::KindCoins | UI_FX::KindPremium);

    // Two taps in one frame: one claim.
    step(0.35f);
    engine::MenuItemSprite* button = fx->getTierButton(1);
    const engine::Vec2 at =
        button->convertToWorldSpace(engine::Vec2(button->getContentSize().width / 2, button->getContentSize().height / 2));
    // The driver is used directly because the fixture's tap() runs 0.35 seconds of frames before
    // each press, which would pull the two taps apart.
    testsupport::PlayDriver finger;
    ASSERT_TRUE(finger.tap(testsupport::Where(at)));
    ASSERT_TRUE(finger.tap(testsupport::Where(at)));
    EXPECT_EQ(userSetting.fx_state, 35);
    EXPECT_EQ(game_pc.gold, 350);
    // The claim itself finds the bit set when it is asked again.
    fx->getYQMBonus(button);
    EXPECT_EQ(userSetting.fx_state, 35);
    EXPECT_EQ(game_pc.gold, 350);
    EXPECT_EQ(boxesOf(fx).size(), 1u);
    takeBox(fx);

    ASSERT_TRUE(tap(fx->getCloseButton()));
    step(0.3f);
    EXPECT_EQ(newestDialog(), nullptr);
    // The close callback receives the claimed kinds as one decimal number, their flags joined by
    // OR. Two jade claims still set the premium flag once.
    EXPECT_EQ(closeText_, std::to_string(UI_FX::KindCoins | UI_FX::KindPremium));
}

// Every tier here needs one invitation, so a count of 1 opens them all. The first two name a hero
// and an item that do not exist: their bits are set, but no box appears and no kind is added.
TEST_F(ShareDialog, MissingTypesAreMarkedWithoutABoxAndAnOwnedUniqueItemIsNotGivenAgain) {
    gameFenXiangList = {tier(0, 1, 2, 77777, -200), tier(1, 1, 3, 99999, 0), tier(2, 1, 3, 68, 200),
                        tier(3, 1, 2, 4, 300), tier(4, 1, 7, 5, 400)};
    ASSERT_TRUE(Game_Unpack::insertUserGoods(68, 0));
    // Counted after item 68 has been inserted, so an equal count at the end proves that its tier
    // added no second row.
    const int items = firstInt("select count(*) from user_goods");
    UI_FX* fx = share(shareReply(1));
    ASSERT_NE(fx, nullptr);

    // The kinds are cumulative over the steps. The last tier, of type 7, shows a box but adds no
    // kind, and coins and jade stay as they were.
    struct Step {
        int tier;
        bool box;
        int kinds;
    } steps[] = {{0, false, 0}, {1, false, 0}, {2, true, UI_FX::KindItem}, {3, true, UI_FX::KindItem | UI_FX::KindHero},
                 {4, true, UI_FX::KindItem | UI_FX::KindHero}};
    int mask = 0;
    for (const Step& s : steps) {
        ASSERT_TRUE(tap(fx->getTierButton(s.tier))) << s.tier;
        mask |= 1 << s.tier;
        EXPECT_EQ(userSetting.fx_state, mask) << s.tier;
        EXPECT_TRUE(marked(fx, s.tier)) << s.tier;
        EXPECT_EQ(boxesOf(fx).size(), s.box ? 1u : 0u) << s.tier;
        EXPECT_EQ(fx->getKindsClaimed(), s.kinds) << s.tier;
        takeBox(fx);
    }
    EXPECT_EQ(firstInt("select count(*) from user_goods"), items);
    EXPECT_TRUE(Tool::hasSXById(4));
    EXPECT_EQ(firstValue("select money||','||gold from user"), "1000,100");
}

// The trigger makes SQLite abort each update of user_setting, so the claimed bit cannot be stored.
// The reward must then be withheld as well: mask 0, coins still 1000, and the button stays for
// another try.
TEST_F(ShareDialog, AWriteFailureKeepsTheTierClaimable) {
    UI_FX* fx = share(shareReply(1));
    ASSERT_NE(fx, nullptr);
    ASSERT_TRUE(userDB->insertData(
        "create trigger refuse_user_setting before update on user_setting begin select raise(abort, 'disk full'); end"));
    ASSERT_TRUE(tap(fx->getTierButton(0)));
    EXPECT_EQ(userSetting.fx_state, 0);
    EXPECT_EQ(game_pc.money, 1000);
    EXPECT_EQ(takeBox(fx), Tool::getString("STR_TS_BONUS_SAVE_FAILED"));
    EXPECT_TRUE(shown(fx, 0));
    ASSERT_TRUE(userDB->insertData("drop trigger refuse_user_setting"));
}

// The welcome reward is 10000 coins and 88 jade, so 1000,100 becomes 11000,188. The second
// acceptance uses another code and a new dialog, which shows that the limit belongs to the account
// and not to either of them.
TEST_F(ShareDialog, AnAcceptedFriendCodeGivesTheWelcomeRewardOncePerAccount) {
    UI_FX* fx = share(shareReply(0));
    ASSERT_NE(fx, nullptr);
    ASSERT_TRUE(submitCode(fx, fixture("1046_accepted.json")));
    const auto sent = server_->requestsOf(NetAct::kInviteCode);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front().field("p_str1"), "AB12CD");
    EXPECT_EQ(sent.front().field("p_str2"), Tool::getUDID());
    EXPECT_EQ(sent.front().field("p1"), "0");
    EXPECT_EQ(fx->getRequestLayer()->getParent(), fx);
    EXPECT_EQ(firstValue("select money||','||gold from user"), "11000,188");
    EXPECT_EQ(takeBox(fx), "Welcome, friend!\n" + Tool::getString("MONEY_STR") + "+10000\n" +
                               Tool::getString("GOLD_STR") + "+88");
    EXPECT_EQ(fx->getCodeBox()->getText(), "AB12CD") << "the box keeps the code";

    // A second accepted answer, even in a new dialog, shows the message alone.
    fx->removeFromParent();
    fx = share(shareReply(0));
    ASSERT_TRUE(submitCode(fx, fixture("1046_accepted.json"), "ZZ99"));
    EXPECT_EQ(firstValue("select money||','||gold from user"), "11000,188");
    EXPECT_EQ(takeBox(fx), "Welcome, friend!");
}

struct CodeAnswer {
    const char* name;
    const char* reply;
    const char* shown;
};

class FriendCodeAnswer : public ShareDialog, public ::testing::WithParamInterface<CodeAnswer> {};

TEST_P(FriendCodeAnswer, GivesNothingAndShowsTheMessage) {
    UI_FX* fx = share(shareReply(0));
    ASSERT_NE(fx, nullptr);
    // A reply that starts with "fixture:" names a file, and substr(8) drops that prefix of eight
    // characters; anything else is sent as it stands.
    const std::string reply = std::string(GetParam().reply).rfind("fixture:", 0) == 0
                                  ? fixture(std::string(GetParam().reply).substr(8))
                                  : GetParam().reply;
    ASSERT_TRUE(submitCode(fx, reply));
    EXPECT_EQ(firstValue("select money||','||gold from user"), "1000,100");
    EXPECT_EQ(game_pc.money, 1000);
    EXPECT_EQ(takeBox(fx), GetParam().shown);
    // The once-per-account mark must stay unset too, or a refused answer would use up the reward.
    EXPECT_FALSE(Game_Unpack::isClaimed("friend code", 0));
}

// Only a status that is the number 0 accepts a code: a missing one, the text "0" and 0.5 all give
// nothing. The last row expects a box with an empty text, not "<no box>".
const CodeAnswer kCodeAnswers[] = {
    {"Rejected", "fixture:1046_rejected.json", "This code is not valid"},
    {"MissingStatus", "fixture:1046_nostatus.json", "Welcome, friend!"},
    {"StatusAsText", R"({"zev1046":{"status":"0","msg":"ok"}})", "ok"},
    {"StatusAsFraction", R"({"zev1046":{"status":0.5,"msg":"ok"}})", "ok"},
    {"NoMessage", R"({"zev1046":{"status":3}})", ""},
};

INSTANTIATE_TEST_SUITE_P(Answers, FriendCodeAnswer, ::testing::ValuesIn(kCodeAnswers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShareDialog, AnAnswerTheDialogDidNotAskForGivesNothing) {
    // A friend-code child inside a share answer: the share answer opens its
    // dialog, the friend-code child gives no reward.
    const std::string before = firstValue("select money||','||gold from user");
    UI_FX* fx = share(R"({"zev1045":{"yqm":"X","uyq_num":1},"zev1046":{"status":0,"msg":"hi"}})");
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(opened_, 1);
    EXPECT_EQ(firstValue("select money||','||gold from user"), before);
    EXPECT_TRUE(boxesOf(fx).empty());
    // An accepted code sent by another layer.
    server_->setReply(NetAct::kInviteCode, fixture("1046_accepted.json"));
    addLayer()->sendData(NetAct::kInviteCode, NetMode::kModal, 0, 0, 0, 0, 0, "AB12CD");
    ASSERT_TRUE(answered(NetAct::kInviteCode, 1));
    EXPECT_EQ(firstValue("select money||','||gold from user"), "1000,100");
    EXPECT_TRUE(boxesOf(fx).empty());
    // An empty code is not sent.
    ASSERT_TRUE(tap(fx->getFriendCodeButton()));
    // Ten frames give a wrongly sent request time to arrive; the one counted below came from the
    // other layer.
    step(kFrame, 10);
    EXPECT_EQ(server_->requestsOf(NetAct::kInviteCode).size(), 1u);
}

TEST_F(ShareDialog, InvitationCountsAreStoredOnlyWithinTheirBound) {
    // A known count of 4 is stored first, so a refused answer can be told from one that wrote 0.
    userSetting.fx_num = 4;
    ASSERT_TRUE(Game_Unpack::tbUserSetting());
    // Refused counts leave the earlier 4 in place: negative, too large, text, or one above the
    // limit of 1000000. The order matters, because the accepted rows come last and overwrite it. A
    // missing count is stored as 0.
    struct Case {
        const char* reply;
        int count;
    } shares[] = {{R"({"zev1045":{"yqm":"X","uyq_num":-5}})", 4},
                  {R"({"zev1045":{"yqm":"X","uyq_num":99999999999}})", 4},
                  {R"({"zev1045":{"yqm":"X","uyq_num":"9"}})", 4},
                  {R"({"zev1045":{"yqm":"X","uyq_num":1000001}})", 4},
                  {R"({"zev1045":{"yqm":"X","uyq_num":1000000}})", 1000000},
                  {R"({"zev1045":{"yqm":"X"}})", 0}};
    for (const Case& c : shares) {
        UI_FX* fx = share(c.reply);
        ASSERT_NE(fx, nullptr) << c.reply;
        EXPECT_EQ(userSetting.fx_num, c.count) << c.reply;
        EXPECT_EQ(firstInt("select fx_num from user_setting"), c.count) << c.reply;
        fx->removeFromParent();
    }
    // A push without a status keeps the old count, unlike a share answer without uyq_num.
    // 4294967297 is 2^32 + 1 and would turn into 1 if cut to 32 bits. The closing 0 is valid and
    // makes the 8 from the fixture below a visible change.
    struct Push {
        const char* reply;
        int count;
    } pushes[] = {{R"({"zev1047":{"status":8}})", 8},     {R"({"zev1047":{"status":-3}})", 8},
                  {R"({"zev1047":{"status":"12"}})", 8},  {R"({"zev1047":{"status":4294967297}})", 8},
                  {R"({"zev1047":{}})", 8},               {R"({"zev1047":{"status":0}})", 0}};
    for (const Push& p : pushes) {
        parse(hubLayer_, 1, p.reply);
        EXPECT_EQ(userSetting.fx_num, p.count) << p.reply;
        EXPECT_EQ(firstInt("select fx_num from user_setting"), p.count) << p.reply;
    }
    parse(hubLayer_, 1, fixture("1047.json"));
    EXPECT_EQ(userSetting.fx_num, 8);
}

TEST_F(ShareDialog, CopyShareAndHelpButtons) {
    UI_FX* fx = share(shareReply(0));
    ASSERT_NE(fx, nullptr);
    ASSERT_TRUE(tap(fx->getCopyButton()));
    EXPECT_EQ(takeBox(fx), TextFormat::format(Tool::getString("TS_COPY_YQM_OK"), {std::string("\n")}));
    takeSounds();
    ASSERT_TRUE(tap(fx->getShareButton()));
    // The sounds of the copy tap were cleared just before, so this list holds those of the share
    // tap alone: exactly one.
    EXPECT_EQ(takeSounds(), (std::vector<std::string>{"DUV_QOV_RPG/SE/a_TouchButton.mp3"}));
    ASSERT_TRUE(tap(fx->getHelpButton()));
    step(0.3f);
    UI_Show_Help* help = nullptr;
    for (engine::Node* child : fx->getChildren()) {
        if (auto* h = dynamic_cast<UI_Show_Help*>(child)) help = h;
    }
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->getLocalZOrder(), UI_FX::kHelpZ);
}

} // namespace
} // namespace shoptest
