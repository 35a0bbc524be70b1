// The lobby frame of the endless and PVP lobbies, each column of its table of
// differences on a lobby and a mode screen of the test's own, against the
// local game server: the card, popups that block what lies beneath, the
// rename, portrait and ranking acts, buying fights in one transaction, help,
// music and the way back.
#include "ModeFixture.h"

#include "engine/AutoreleasePool.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/NodeDump.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"
#include "data/TextFormat.h"
#include "endless/EndlessLobby.h"
#include "endless/LobbyScreen.h"
#include "endless/TeamLobbyFrame.h"
#include "pvp/PvpLobby.h"
#include "scene/Scene_Loading.h"
#include "tool/GameEditBox.h"
#include "tool/UI_Show_Help.h"
#include "tool/UI_TV.h"

namespace {

using engine::Vec2;
using modetest::kFrame;

// A mode screen: a layer with its request node, the owned heroes and the
// first `fielded` of them as its lineup, nine sites.
class TestScreen : public engine::Layer, public LobbyScreen {
public:
    const char* typeName() const override { return "TestScreen"; }
    // Returns copies of the first fielded heroes, clamped to the number owned: with heroes 3, 4, 6
    // and 7 and fielded at 2, the lineup is 3 and 4.
    std::vector<FIGHT_NPC_INFO> lineupRecords() const override {
        return std::vector<FIGHT_NPC_INFO>(owned.begin(), owned.begin() + std::min(fielded, owned.size()));
    }
    std::vector<FIGHT_NPC_INFO>& ownedHeroes() override { return owned; }
    // Sites run row by row in threes, and the integer division gives the row. Site 5 is column 2,
    // row 1, which gives (476, 279). A site outside 0 to 8 returns false and leaves the point
    // untouched.
    bool siteStandPoint(int site, Vec2* point) const override {
        if (site < 0 || site > 8) return false;
        *point = Vec2(200.0f + 138.0f * (site % 3), 400.0f - 121.0f * (site / 3));
        return true;
    }
    CurlHttp* requestNode() const override { return requests; }

    std::vector<FIGHT_NPC_INFO> owned;
    size_t fielded = 0;
    CurlHttp* requests = nullptr;  // child
};

// A lobby of the frame alone: the card, its fight widgets on a panel, music.
template <typename Mode>
class TestLobby : public TeamLobbyFrame<Mode> {
public:
    static TestLobby* create(TestScreen* screen) {
        return engine::createWith<TestLobby>([screen](TestLobby& l) { return l.initTestLobby(screen); });
    }
    const char* typeName() const override { return "TestLobby"; }

    // The base layer comes first, then the frame with its way to reach the screen, then the top
    // layer. The widgets are made last and handed to the frame once they all exist. The lobby
    // keeps no ownership of the screen; the fixture makes it the screen's child.
    bool initTestLobby(TestScreen* screen) {
        if (!engine::Layer::init() || !this->initFrame([screen] { return static_cast<LobbyScreen*>(screen); }))
            return false;
        this->initTopLayer();
        fightsLabel = Tool::getTxtLable("0", 30, engine::Color3B(255, 231, 133), engine::TextHAlignment::LEFT,
                                        engine::TextVAlignment::CENTER);
        lock = Tool::getPNG("a_menu_add_pnum_lock");
        // An empty sprite stands in when the picture is not found, so the calls on the lock below
        // and in the tests have an object to work on.
        if (!lock) lock = engine::Sprite::create();
        addButton = engine::MenuItemSprite::create(engine::Sprite::create(), engine::Sprite::create());
        this->addChild(fightsLabel);
        this->addChild(lock);
        lock->setVisible(false);
        this->addChild(engine::Menu::createWithItem(addButton));
        // From here on the frame updates these three itself: after a purchase the test finds the
        // label, the lock and the button changed without touching them.
        this->bindFightWidgets(fightsLabel, lock, addButton);
        this->scheduleLobbyMusic();
        return true;
    }
    bool showsDefenceTeam() const override { return defence; }

    // A plain flag: changing it redraws nothing, so a test has to call updateUserPower afterwards.
    bool defence = false;
    engine::Label* fightsLabel = nullptr;
    engine::Sprite* lock = nullptr;
    engine::MenuItemSprite* addButton = nullptr;

private:
    friend class engine::FactoryAccess;
    TestLobby() = default;
};

// What each column of the table of differences says.
template <typename Mode>
struct Column;
// The primary template is declared without a body, so a mode that has no column here fails to
// compile instead of running with wrong expectations.
template <>
struct Column<EndlessLobby> {
    // The act numbers serve both to look up the requests the local server received and to build
    // its replies, whose key is "zev" followed by the act, such as zev1053. shopBack is the scene
    // value expected on the top-up prompt.
    static constexpr int nameAct = 1053, headAct = 1054, rankingAct = 1050, shopBack = 22, listWidth = 390,
                         listX = 30;
    // True where a successful rename writes the server's answer into the card's name.
    static constexpr bool storesName = true;
    static constexpr const char* rankingBg = "wj_phb_bg.png";
    static constexpr const char* help = "wj_help";
    // The same key as for the attacking team, so switching to the defence team leaves this lobby's
    // wording unchanged.
    static constexpr const char* defencePower = "STR_PVP_TDZL";
    static constexpr const char* offerKey = "STR_WJ_TS_ADD_FIGHT_NUM";
    // Returned by reference, so a test can set the count in memory before saving it; fightsRow
    // then reads the stored value for comparison.
    static int& fights() { return userWuJinInfo.num; }
    static const char* fightsRow() { return "select num from user_wujin"; }
    static const char* fightsTable() { return "user_wujin"; }
    // A purchase adds two fights to those left: 0 becomes 2, and 1 would become 3.
    static int afterPurchase(int before) { return before + 2; }
    static int perPurchase() { return 2; }
    static std::string& card() { return wjPageInfo.name; }
    static int& head() { return wjPageInfo.head; }
};
template <>
struct Column<PvpLobby> {
    static constexpr int nameAct = 1035, headAct = 1036, rankingAct = 1038, shopBack = 21, listWidth = 340,
                         listX = 40;
    // The rename is sent to the server here too, but the name on the card stays as it was, even
    // after a successful answer.
    static constexpr bool storesName = false;
    static constexpr const char* rankingBg = "pvp_phb_bg.png";
    static constexpr const char* help = "pvp_help";
    // A key of its own, so in this lobby the power line changes its wording with the team shown.
    static constexpr const char* defencePower = "STR_PVP_FSZL";
    static constexpr const char* offerKey = "STR_PVP_TS_ADD_FIGHT_NUM";
    static int& fights() { return pvpSetting.num; }
    static const char* fightsRow() { return "select num from pvp_setting"; }
    static const char* fightsTable() { return "pvp_setting"; }
    // The argument is ignored: a purchase sets the count to 5 and does not add to what was left.
    static int afterPurchase(int) { return 5; }
    static int perPurchase() { return 5; }
    static std::string& card() { return pvpPageInfo.name; }
    static int& head() { return pvpPageInfo.head; }
};

template <typename Mode>
class TeamLobbyFrameTest : public modetest::ModeFixture {
protected:
    using Lobby = TestLobby<Mode>;
    using Col = Column<Mode>;

    // The account id and the card's name and portrait are set before any lobby is opened, because
    // the lobby draws its card from them.
    void SetUp() override {
        ModeFixture::SetUp();
        game_pc.uid = 4711;
        Col::card() = "Tang";
        Col::head() = 3;
        screen = engine::createAutoreleased<TestScreen>();
        ASSERT_NE(screen, nullptr);
        scene_->addChild(screen);
        screen->requests = addLayer(screen);
        // The order matters: the portrait list follows it, so index 2 is hero 6, the id the
        // portrait test expects in the request.
        for (int id : {3, 4, 6, 7}) {
            FIGHT_NPC_INFO h;
            h.npc = Game_Unpack::getNPCInfo(id);
            ASSERT_NE(h.npc, nullptr) << id;
            Game_Unpack::initFightNPCInfoPro(h);
            h.owned = 1;
            h.hp_lvl = id;
            Game_Unpack::unpackFightNPCPro(h, 0);
            screen->owned.push_back(h);
        }
        screen->fielded = 2;
    }

    // Replaces the fixture's lobby pointer, through which the popup and box helpers look. A test
    // that opens several lobbies removes the previous one first. A failed creation returns null,
    // which the callers check.
    Lobby* open() {
        lobby = Lobby::create(screen);
        if (lobby) screen->addChild(lobby, 1800);
        step();
        return lobby;
    }

    // Frames until the server has answered every request sent and the
    // popups' animations are over.
    bool answered() {
        // The idle result is taken before the extra 0.3 s, so the return value says whether the
        // requests were settled, not whether the animations ended.
        const bool idle = pumpIdle();
        seconds(0.3f);
        return idle;
    }

    // Null means that no popup with this tag is open; the tests use that as their sign that it has
    // closed.
    engine::Node* popup(int tag) const { return lobby->getChildByTag(tag); }
    static UI_TV* listOf(engine::Node* popup) {
        for (engine::Node* child : popup->getChildren())
            if (auto* tv = dynamic_cast<UI_TV*>(child)) return tv;
        return nullptr;
    }
    // Counts from cell 0 up to the first index without a cell. A null list counts as 0, so a popup
    // without a list and one with an empty list look the same here.
    static int cellsOf(UI_TV* list) {
        int n = 0;
        while (list && list->getCell(n)) ++n;
        return n;
    }
    engine::MenuItemSprite* button(engine::Node* parent, const std::string& name) const {
        return dynamic_cast<engine::MenuItemSprite*>(engine::NodeDump::findByName(parent, name));
    }
    // Null both when the editor is closed and when its child is not an edit box.
    GameEditBox* nameBox() const {
        engine::Node* editor = popup(Lobby::kNameEditorTag);
        return editor ? dynamic_cast<GameEditBox*>(editor->getChildByTag(Lobby::kNameBoxTag)) : nullptr;
    }
    std::vector<UI_MsgBox*> boxes() const { return boxesOf(lobby); }
    // Returns the first label among the content layer's children, or an empty string if there is
    // none, so a missing text shows up as a failed comparison.
    std::string boxText(UI_MsgBox* box) const {
        for (engine::Node* child : box->getContentLayer()->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child)) return label->getString();
        return "";
    }
    std::vector<gameserver::ServerRequest> sent(int act) const { return server_->requestsOf(act); }

    TestScreen* screen = nullptr;
    Lobby* lobby = nullptr;
};

using Modes = ::testing::Types<EndlessLobby, PvpLobby>;
// Each test below runs once per mode, with its expectations taken from that mode's column.
TYPED_TEST_SUITE(TeamLobbyFrameTest, Modes);

TYPED_TEST(TeamLobbyFrameTest, TheCardShowsNamePortraitAccountAndTheLineupsPower) {
    using Col = typename TestFixture::Col;
    auto* lobby = this->open();
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(lobby->cardLayer->getLocalZOrder(), 15);
    // The pick layer waits one full screen width to the right, out of sight.
    EXPECT_EQ(lobby->choLayer->getPositionX(), lobby->winSize.width);
    EXPECT_FALSE(lobby->blackLayer->isVisible());
    EXPECT_EQ(lobby->blackLayer->getLocalZOrder(), 500);
    EXPECT_EQ(lobby->nameLabel->getString(), "Tang");
    std::vector<FIGHT_NPC_INFO> lineup = this->screen->lineupRecords();
    const int power = Game_Unpack::getUserPower(lineup);
    EXPECT_GT(power, 0);
    EXPECT_EQ(lobby->getUserPower(), power);
    EXPECT_EQ(lobby->powerLabel->getString(), Tool::getStringFormat("STR_PVP_TDZL", {power}));
    EXPECT_NE(lobby->powerLabel->getString().find(std::to_string(power)), std::string::npos);
    // The lineup is the same, so the number must not change; what differs is the text key, and
    // only in the PVP lobby.
    lobby->defence = true;
    lobby->updateUserPower();
    EXPECT_EQ(lobby->powerLabel->getString(), Tool::getStringFormat(Col::defencePower, {power}));
    EXPECT_NE(engine::NodeDump::findByName(lobby->cardLayer, "a_menu_edit_n"), nullptr);
    // The label is searched for by its text, which must carry the uid 4711 set in SetUp.
    bool idShown = false;
    for (engine::Node* child : lobby->cardLayer->getChildren())
        if (auto* l = dynamic_cast<engine::Label*>(child)) idShown = idShown || l->getString() == "ID:4711";
    EXPECT_TRUE(idShown);
    ASSERT_NE(lobby->headSprite, nullptr);
    EXPECT_EQ(lobby->headSprite->getSpriteFrame()->getName(), Game_Unpack::getNPCInfo(3)->pic + "_STH.png");
    EXPECT_FLOAT_EQ(lobby->headSprite->getPositionX(), lobby->headFrame->getPositionX());

    // A card head that names no hero shows hero 1 and keeps 1.
    Col::head() = 99999;
    // Redraws the portrait on the same card. The invalid head is also corrected in the page data,
    // so the stored 99999 becomes 1 and not just the picture.
    lobby->initUserHead();
    EXPECT_EQ(Col::head(), 1);
    EXPECT_EQ(lobby->headSprite->getSpriteFrame()->getName(), Game_Unpack::getNPCInfo(1)->pic + "_STH.png");
    EXPECT_EQ(lobby->headSprite->getParent(), lobby->cardLayer);
}

TYPED_TEST(TeamLobbyFrameTest, TheRankingShowsAtMostAHundredRowsAndBlocksTheCardUntilClosed) {
    using Col = typename TestFixture::Col;
    using Lobby = typename TestFixture::Lobby;
    auto* lobby = this->open();
    ASSERT_NE(lobby, nullptr);
    // The capture starts before the request, so that it holds the line about the shortened list.
    platform::LogCapture log;
    lobby->toShowPHB(nullptr);
    ASSERT_TRUE(this->answered());
    ASSERT_EQ(this->sent(Col::rankingAct).size(), 1u);
    EXPECT_EQ(this->sent(Col::rankingAct)[0].field("p1"), "0");
    engine::Node* ranking = this->popup(Lobby::kRankingTag);
    ASSERT_NE(ranking, nullptr);
    EXPECT_EQ(ranking->getLocalZOrder(), 503);
    EXPECT_TRUE(lobby->blackLayer->isVisible());
    UI_TV* list = this->listOf(ranking);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(this->cellsOf(list), 100) << "the local server's list holds 150 rows";
    EXPECT_EQ(list->getViewSize().width, Col::listWidth);
    EXPECT_TRUE(log.contains("ranking of 150 rows: the first 100 shown"));

    // The card beneath takes no touch while the popup is open.
    EXPECT_TRUE(this->tap(engine::NodeDump::findByName(lobby->cardLayer, "a_menu_edit_n")));
    this->seconds(0.3f);
    EXPECT_EQ(this->popup(Lobby::kNameEditorTag), nullptr);
    EXPECT_TRUE(this->tap(this->button(ranking, "menu_close")));
    this->seconds(0.3f);
    EXPECT_EQ(this->popup(Lobby::kRankingTag), nullptr);
    EXPECT_FALSE(lobby->blackLayer->isVisible());
    EXPECT_EQ(lobby->blackTouchListener, nullptr);
    // The same tap as before now opens the editor, which proves that the earlier one was blocked
    // and had not simply missed the button.
    EXPECT_TRUE(this->tap(engine::NodeDump::findByName(lobby->cardLayer, "a_menu_edit_n")));
    this->seconds(0.3f);
    EXPECT_NE(this->popup(Lobby::kNameEditorTag), nullptr);

    // A reply without its list opens an empty ranking.
    this->server_->setReply(Col::rankingAct, "{\"zev" + std::to_string(Col::rankingAct) + "\":{}}");
    // The editor opened by the last tap is closed first, so that the ranking is requested from a
    // lobby without popups.
    lobby->closeEditName(nullptr);
    this->seconds(0.3f);
    lobby->toShowPHB(nullptr);
    ASSERT_TRUE(this->answered());
    ASSERT_NE(this->popup(Lobby::kRankingTag), nullptr);
    EXPECT_EQ(this->cellsOf(this->listOf(this->popup(Lobby::kRankingTag))), 0);
}

TYPED_TEST(TeamLobbyFrameTest, ARenameSendsTheTypedTextAndShowsWhatTheServerAnswersAsText) {
    using Col = typename TestFixture::Col;
    using Lobby = typename TestFixture::Lobby;
    auto* lobby = this->open();
    ASSERT_NE(lobby, nullptr);
    lobby->toEditName(nullptr);
    this->seconds(0.3f);
    ASSERT_NE(this->popup(Lobby::kNameEditorTag), nullptr);
    EXPECT_EQ(this->popup(Lobby::kNameEditorTag)->getLocalZOrder(), 501);
    ASSERT_NE(this->nameBox(), nullptr);
    // The name contains format specifiers on purpose. It must reach the server and the label
    // unchanged, which would fail if it were ever used as a format string.
    const std::string typed = "Monk %s%n";
    this->nameBox()->getEditBox()->setText(typed.c_str());
    EXPECT_TRUE(this->tap(this->button(this->popup(Lobby::kNameEditorTag), "a_menu_qd")));
    ASSERT_TRUE(this->answered());
    ASSERT_EQ(this->sent(Col::nameAct).size(), 1u);
    EXPECT_EQ(this->sent(Col::nameAct)[0].field("p_str1"), typed);
    // The local server takes the name as typed.
    EXPECT_EQ(Col::card(), Col::storesName ? typed : "Tang");
    EXPECT_EQ(lobby->nameLabel->getString(), Col::card());
    EXPECT_EQ(this->popup(Lobby::kNameEditorTag), nullptr);
    EXPECT_FALSE(lobby->blackLayer->isVisible());

    // The server answers with a name of its own.
    const std::string act = std::to_string(Col::nameAct);
    // Status 1 with a name that was never typed: the endless card must show the server's name and
    // not the text of the edit box.
    this->server_->setReply(Col::nameAct, "{\"zev" + act + "\":{\"status\":1,\"msg\":\"Sanzang\"}}");
    lobby->toEditName(nullptr);
    this->seconds(0.3f);
    lobby->editNameSubmit(nullptr);
    ASSERT_TRUE(this->answered());
    EXPECT_EQ(lobby->nameLabel->getString(), Col::storesName ? "Sanzang" : "Tang");

    // A refusal shows the server's text and keeps the editor and the name.
    const std::string before = Col::card();
    // Status 0 is a refusal. Its message carries format specifiers too, so the box has to show it
    // as plain text.
    this->server_->setReply(Col::nameAct, "{\"zev" + act + "\":{\"status\":0,\"msg\":\"Taken: %s %d\"}}");
    lobby->toEditName(nullptr);
    this->seconds(0.3f);
    this->nameBox()->getEditBox()->setText("Wukong");
    lobby->editNameSubmit(nullptr);
    ASSERT_TRUE(this->answered());
    ASSERT_EQ(this->boxes().size(), 1u);
    EXPECT_EQ(this->boxText(this->boxes()[0]), "Taken: %s %d");
    EXPECT_EQ(this->boxes()[0]->getLocalZOrder(), 1000000);
    // The editor stays open with the typed text still in it, so the player can correct the name
    // and send it again.
    EXPECT_NE(this->popup(Lobby::kNameEditorTag), nullptr);
    EXPECT_EQ(std::string(this->nameBox()->getEditBox()->getText()), "Wukong");
    EXPECT_EQ(Col::card(), before);
}

TYPED_TEST(TeamLobbyFrameTest, APortraitChosenFromTheOwnedHeroesIsSentAndTheCardRedrawn) {
    using Col = typename TestFixture::Col;
    using Lobby = typename TestFixture::Lobby;
    auto* lobby = this->open();
    ASSERT_NE(lobby, nullptr);
    lobby->toEditHead(nullptr);
    this->seconds(0.3f);
    engine::Node* editor = this->popup(Lobby::kHeadEditorTag);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->getLocalZOrder(), 502);
    EXPECT_EQ(this->cellsOf(this->listOf(editor)), 4);
    // Indexes outside the list still return true but send nothing. Index 2 is hero 6, so exactly
    // one request goes out, with p1 set to 6.
    EXPECT_TRUE(lobby->touchEditHeadIdx(99));
    EXPECT_TRUE(lobby->touchEditHeadIdx(-1));
    EXPECT_TRUE(lobby->touchEditHeadIdx(2));
    ASSERT_TRUE(this->answered());
    ASSERT_EQ(this->sent(Col::headAct).size(), 1u) << "only an owned hero's portrait is sent";
    EXPECT_EQ(this->sent(Col::headAct)[0].field("p1"), "6");
    EXPECT_EQ(this->popup(Lobby::kHeadEditorTag), nullptr);
    EXPECT_FALSE(lobby->blackLayer->isVisible());
    ASSERT_NE(lobby->headSprite, nullptr);
    // The picture is compared with the head the page data holds after the answer, so the check
    // covers the redraw and not which hero the server returned.
    EXPECT_EQ(lobby->headSprite->getSpriteFrame()->getName(), Game_Unpack::getNPCInfo(Col::head())->pic + "_STH.png");
}

TYPED_TEST(TeamLobbyFrameTest, BuyingFightsSpendsTheJadeAndGivesTheFightsTogetherOrNotAtAll) {
    using Col = typename TestFixture::Col;
    // The price is 50 jade: 49 falls one short and 50 is exactly enough, leaving 0. The third case
    // can pay but cannot store the fights, so the jade must come back.
    struct Case {
        const char* what;
        int gold;
        bool breakRow;  // the mode's row cannot be written
        bool bought;
    } cases[] = {
        {"49 jade", 49, false, false},
        {"50 jade", 50, false, true},
        {"50 jade, the row not written", 50, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* lobby = this->open();
        ASSERT_NE(lobby, nullptr);
        game_pc.gold = c.gold;
        // Memory and database are brought to the same values before the purchase, so the later
        // checks can tell whether both moved or both stayed.
        ASSERT_TRUE(Game_Unpack::tbUserData());
        Col::fights() = 0;
        ASSERT_TRUE(Game_Unpack::tbUserWuJin() && Game_Unpack::tbPVPSetting());
        if (c.breakRow) {
            // The trigger refuses updates of the mode's table and leaves the user table writable.
            // The jade could therefore be stored while the fights are not, unless both writes
            // share one transaction. It is created after the saves above, which it would otherwise
            // refuse.
            ASSERT_TRUE(testsupport::GameDataEnv::exec(
                userDB, std::string("create trigger no_save before update on ") + Col::fightsTable() +
                            " begin select raise(abort, 'refused'); end"));
        }
        lobby->addTSFightNumNoFull();
        ASSERT_EQ(this->boxes().size(), 1u);
        EXPECT_EQ(this->boxText(this->boxes()[0]),
                  Tool::getStringFormat(Col::offerKey, {Col::perPurchase(), "\n", 50, "\n"}));
        // Returns true in all three cases, so the outcome has to be read from the jade and the
        // fights.
        EXPECT_TRUE(lobby->goToPayFightNum(nullptr));
        // Starting from 0 fights, a purchase leaves 2 in the endless lobby and 5 in the PVP one.
        const int fights = c.bought ? Col::afterPurchase(0) : 0;
        EXPECT_EQ(Game_Unpack::getGold(), c.bought ? 0 : c.gold);
        EXPECT_EQ(this->firstInt("select gold from user"), c.bought ? 0 : c.gold);
        EXPECT_EQ(Col::fights(), fights);
        EXPECT_EQ(this->firstInt(Col::fightsRow()), fights);
        EXPECT_EQ(lobby->fightsLabel->getString(), c.bought ? std::to_string(fights) : "0");
        // After a purchase the lock takes the place of the add button, which is disabled as well
        // as hidden.
        EXPECT_EQ(lobby->lock->isVisible(), c.bought);
        EXPECT_EQ(lobby->addButton->isVisible(), !c.bought);
        EXPECT_EQ(lobby->addButton->isEnabled(), !c.bought);
        // Being short of jade opens a second box while the offer is still there, hence two boxes
        // with the prompt last. Its return scene must lead back to this lobby from the shop.
        if (c.gold < 50) {
            std::vector<UI_MsgBox*> shown = this->boxes();
            ASSERT_EQ(shown.size(), 2u) << "the top-up prompt";
            EXPECT_EQ(shown[1]->getKind(), UI_MsgBoxBase::KIND_NO_DATA);
            EXPECT_EQ(shown[1]->getPayBackScene(), Col::shopBack);
        }
        if (c.breakRow) {
            // The trigger lives in the database and not in the lobby, so it has to be dropped
            // before the table can be updated again.
            ASSERT_TRUE(testsupport::GameDataEnv::exec(userDB, "drop trigger no_save"));
        }
        // The next case opens a new lobby, and its boxes are counted from one.
        lobby->removeFromParent();
    }
}

TYPED_TEST(TeamLobbyFrameTest, HelpShowsTheModesPictureBackLeadsToTheHubAndTheMusicStartsAfterASecond) {
    using Col = typename TestFixture::Col;
    using Lobby = typename TestFixture::Lobby;
    for (const char* suffix : {"", "_en"}) {
        // The suffix is global and is read when the help opens. With _en the endless lobby must
        // load wj_help_en.png; the empty suffix is put back after the loop.
        languageSuffix = suffix;
        auto* lobby = this->open();
        ASSERT_NE(lobby, nullptr);
        lobby->toHelp(nullptr);
        UI_Show_Help* help = nullptr;
        for (engine::Node* child : lobby->getChildren())
            if (auto* h = dynamic_cast<UI_Show_Help*>(child)) help = h;
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->getLocalZOrder(), Lobby::kHelpZ);
        ASSERT_NE(help->getPicture()->getTexture(), nullptr);
        EXPECT_EQ(help->getPicture()->getTexture()->getPath(),
                  std::string("DUV_QOV_RPG/PNG/") + Col::help + suffix + ".png");
        lobby->removeFromParent();
    }
    languageSuffix = "";

    // Earlier lobbies may have left records, so they are cleared for the last record to belong to
    // the lobby opened next.
    engine::AudioEngine::getInstance()->clearRecords();
    this->open();
    // The two waits bracket the one-second delay: still silent at about 0.9 s, playing at about
    // 1.1 s.
    this->seconds(0.9f);
    EXPECT_FALSE(engine::AudioEngine::getInstance()->isBackgroundMusicPlaying());
    this->seconds(0.2f);
    EXPECT_TRUE(engine::AudioEngine::getInstance()->isBackgroundMusicPlaying());
    EXPECT_NE(engine::AudioEngine::getInstance()->recordLines().back().find("huobanBG"), std::string::npos);

    // The music stops within the call itself, while the loading scene becomes the running one only
    // after the next step.
    this->lobby->toWorld(nullptr);
    EXPECT_FALSE(engine::AudioEngine::getInstance()->isBackgroundMusicPlaying());
    this->step();
    Scene_Loading* transition = Scene_Loading::fromScene(engine::Director::getInstance()->getRunningScene());
    ASSERT_NE(transition, nullptr);
    EXPECT_EQ(transition->getTargetId(), Scene_Loading::kWorldId);
}

TYPED_TEST(TeamLobbyFrameTest, FindsEveryPictureAndTextItShowsInThePackage) {
    using Lobby = typename TestFixture::Lobby;
    // The capture begins before the lobby is built, so lookups that fail while the card is drawn
    // are counted as well as those of the popups.
    platform::LogCapture log;
    auto* lobby = this->open();
    ASSERT_NE(lobby, nullptr);
    // Each popup is opened, given time to appear and closed before the next, so that all of them
    // load their pictures and texts under the one capture.
    lobby->toShowPHB(nullptr);
    ASSERT_TRUE(this->answered());
    lobby->closePHB(nullptr);
    this->seconds(0.3f);
    lobby->toEditName(nullptr);
    this->seconds(0.3f);
    lobby->closeEditName(nullptr);
    this->seconds(0.3f);
    lobby->toEditHead(nullptr);
    this->seconds(0.3f);
    lobby->closeEditHead(nullptr);
    lobby->toHelp(nullptr);
    lobby->addTSFightNumNoFull();
    this->seconds(0.3f);
    EXPECT_EQ(this->missingResources(log), "");
    // The keys of both modes are checked in each run, since an empty text would show as a blank
    // label.
    for (const char* key : {"STR_PVP_TDZL", "STR_PVP_FSZL", "STR_WJ_TS_ADD_FIGHT_NUM", "STR_PVP_TS_ADD_FIGHT_NUM"})
        EXPECT_FALSE(Tool::getString(key).empty()) << key;
    EXPECT_EQ(this->popup(Lobby::kRankingTag), nullptr);
}

} // namespace
