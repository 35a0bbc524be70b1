// The team pick of both lobbies, each column of its table of differences on
// a lobby of the test's own over the fake field of its fighter class (the
// endless and the PVP fake fields, standing still as before a fight): the
// stored team put back with its bad entries skipped, the fallback to the
// campaign formation, the panel's tabs and list, heroes put on and taken off
// the field by touch, the team limit, the saved team, the resources
// released and the bonds' bonuses.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Armature.h"
#include "engine/AudioEngine.h"
#include "engine/AutoreleasePool.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "log/PlatformLog.h"

#include "FakeEndlessField.h"
#include "FakeFieldTest.h"
#include "GameDataEnv.h"
#include "PlayDriver.h"
#include "PvpTestField.h"

#include "data/DBTool.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "endless/EndlessLobby.h"
#include "endless/TeamPickPanel.h"
#include "endless/TeamPickScreen.h"
#include "pvp/PvpLobby.h"
#include "tool/Tool.h"
#include "tool/UI_TV.h"

namespace {

using engine::Vec2;

// A mode screen for the pick: the fake field of the mode's fighters, still,
// with the owned heroes, the name maps and the hero-in animation.
template <class Base>
class PickScreen : public Base, public TeamPickScreen {
public:
    PickScreen() {
        for (std::string& name : loads_) Tool::initXMLCache(name, -1);
        for (std::string& name : sheets_) Tool::initPlistCache(name, -1);
        heroIn = engine::Armature::create("Fight_N_In");
        if (heroIn) {
            heroIn->setVisible(false);
            this->fightLayer->addChild(heroIn, 2000);
        }
        this->driving = false;
        this->gameState = BattleState::kBefore;
    }
    ~PickScreen() override {
        this->tearDownUnits();
        for (const auto& entry : arm) {
            std::string name = entry.first;
            Tool::removeXMLCache(name, 0);
        }
        for (std::string& name : loads_) Tool::removeXMLCache(name, 0);
        for (std::string& name : sheets_) Tool::removePlistCache(name, 0);
    }

    std::vector<FIGHT_NPC_INFO> lineupRecords() const override {
        std::vector<FIGHT_NPC_INFO> out;
        for (const auto& f : this->mine) out.push_back(f->npcInfo);
        return out;
    }
    std::vector<FIGHT_NPC_INFO>& ownedHeroes() override { return owned; }
    bool siteStandPoint(int site, Vec2* point) const override {
        auto it = this->sites.find(site);
        if (it == this->sites.end()) return false;
        *point = it->second->standPoint;
        return true;
    }
    CurlHttp* requestNode() const override { return nullptr; }
    std::map<std::string, int>& armatureNames() override { return arm; }
    std::map<std::string, int>& soundNames() override { return sounds; }
    engine::Armature* heroInArmature() const override { return heroIn; }

    std::vector<FIGHT_NPC_INFO> owned;
    std::map<std::string, int> arm;
    std::map<std::string, int> sounds;
    engine::Armature* heroIn = nullptr;  // child of fightLayer

private:
    std::vector<std::string> loads_ = {"Fight_N_In"};
    std::vector<std::string> sheets_ = {"choPlist"};
};

// A lobby of the pick alone, with a mode panel, the card and what its
// hooks were asked.
template <class Mode>
class PickLobby : public TeamPickPanel<Mode> {
public:
    static PickLobby* create() {
        return engine::createWith<PickLobby>([](PickLobby& l) { return l.initPickLobby(); });
    }
    const char* typeName() const override { return "PickLobby"; }

    bool initPickLobby() {
        if (!engine::Layer::init() ||
            !this->initFrame([] { return static_cast<LobbyScreen*>(TeamPickPanel<Mode>::pickScreen()); }))
            return false;
        panel = engine::Layer::create();
        this->addChild(panel, 5);
        this->pushResCache();
        this->initTopLayer();
        this->initChoNPCLayer();
        return true;
    }
    bool showsDefenceTeam() const override { return defence; }
    engine::Node* modePanel() const override { return panel; }
    void pickOpening() override { hooks.push_back("opening"); }
    void pickClosed() override { hooks.push_back("closed"); }
    void teamFull() override { hooks.push_back("full"); }

    bool defence = false;
    engine::Layer* panel = nullptr;  // child
    std::vector<std::string> hooks;

private:
    friend class engine::FactoryAccess;
    PickLobby() = default;
};

// What each column of the table of differences says.
template <class Mode>
struct PickColumn;
template <>
struct PickColumn<EndlessLobby> {
    using Field = PickScreen<testsupport::FakeEndlessField>;
    static constexpr int listKind = 200, limit = 4, asideX = 568;
    static constexpr bool savesOnClose = true;
    static std::string& stored() { return userWuJinInfo.f_n_list; }
    static std::string& defenceStored() { return userWuJinInfo.f_n_list; }
    static std::vector<std::string> storedRows() { return {"select f_n_list from user_wujin"}; }
};
template <>
struct PickColumn<PvpLobby> {
    using Field = PickScreen<testsupport::PvpTestField>;
    static constexpr int listKind = 170, limit = 6, asideX = 480;
    static constexpr bool savesOnClose = false;
    static std::string& stored() { return pvpSetting.pvp_atk_f_n_list; }
    static std::string& defenceStored() { return pvpSetting.pvp_def_f_n_list; }
    static std::vector<std::string> storedRows() {
        return {"select pvp_atk_f_n_list from pvp_setting", "select pvp_def_f_n_list from pvp_setting"};
    }
};

template <class Mode>
class TeamPickPanelTest : public testsupport::FakeFieldTest<typename PickColumn<Mode>::Field> {
protected:
    using Col = PickColumn<Mode>;
    using Lobby = PickLobby<Mode>;
    using Panel = TeamPickPanel<Mode>;

    void SetUp() override {
        testsupport::FakeFieldTest<typename Col::Field>::SetUp();
        userSetting.op_s = 1;  // sounds are recorded
        userSetting.u_in_f_n = 0;
        userSetting.f_n_list = "13,2";
        for (int id : {3, 13, 1, 7, 12, 4, 5, 16, 9}) {
            FIGHT_NPC_INFO h = this->record(id);
            h.owned = 1;
            this->field->owned.push_back(h);
        }
    }
    void TearDown() override {
        if (lobby) lobby->removeFromParent();
        lobby = nullptr;
        testsupport::FakeFieldTest<typename Col::Field>::TearDown();
    }

    Lobby* open() {
        lobby = Lobby::create();
        if (lobby) this->field->getUILayer()->getParent()->addChild(lobby, 1800);
        this->frames(1);
        return lobby;
    }
    // The lineup as "id@site" in its order.
    std::string lineup() const {
        std::string out;
        for (const auto& f : this->field->mine)
            out += (out.empty() ? "" : " ") + std::to_string(f->npcInfo.id) + "@" + std::to_string(f->siteId);
        return out;
    }
    std::string storedRow(size_t i = 0) const {
        const auto rows = testsupport::GameDataEnv::rows(userDB, Col::storedRows()[i]);
        return rows.empty() ? "(no row)" : rows.front().value(0);
    }
    static std::vector<std::string> sounds() {
        std::vector<std::string> out;
        for (const auto& r : engine::AudioEngine::getInstance()->records()) {
            if (r.call != "playEffect") continue;
            const size_t slash = r.path.rfind('/');
            out.push_back(r.path.substr(slash + 1, r.path.rfind('.') - slash - 1));
        }
        engine::AudioEngine::getInstance()->clearRecords();
        return out;
    }
    // The index of a hero in the pick list.
    int cellOf(int id) const {
        for (size_t i = 0; i < lobby->choNPCList.size(); ++i)
            if (lobby->choNPCList[i].id == id) return static_cast<int>(i);
        return -1;
    }
    bool marked(int id) const {
        engine::Sprite* cell = lobby->pickList() ? lobby->pickList()->getCell(cellOf(id)) : nullptr;
        return cell && cell->getChildByTag(UI_TV::CHILD_MARK) != nullptr;
    }
    static bool tapAt(const Vec2& world) {
        testsupport::PlayDriver finger;
        return finger.tap(testsupport::Where(world)) && finger.lastPressClaimed();
    }
    static Vec2 centreOf(const engine::Node* node) {
        const engine::Size s = node->getContentSize();
        return node->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
    }
    engine::Node* child(int tag) const { return lobby->choLayer->getChildByTag(tag); }
    std::string countText() const { return static_cast<engine::Label*>(child(Panel::kCountTag))->getString(); }

    Lobby* lobby = nullptr;
};

using Modes = ::testing::Types<EndlessLobby, PvpLobby>;
TYPED_TEST_SUITE(TeamPickPanelTest, Modes);

TYPED_TEST(TeamPickPanelTest, AStoredTeamWithBadEntriesRestoresTheRestWithOneLogLine) {
    using Col = typename TestFixture::Col;
    // Hero 3 on site 5 and hero 12 on site 4 are good; the others lack a
    // comma, name an unowned hero, a site off the grid (105 is an opponent's
    // PVP site), a hero or a site taken already; past six entries nothing
    // is read.
    Col::stored() = "3,5|7|99,2|4,105|12,4|3,0|16,4|5,0";
    platform::LogCapture log;
    ASSERT_NE(this->open(), nullptr);
    EXPECT_EQ(this->lineup(), "3@5 12@4");
    EXPECT_EQ(log.count("stored team: skipped"), 1u);
    EXPECT_TRUE(log.contains("6 entries: \"7\" \"99,2\" \"4,105\" \"3,0\" and 2 more"));
    for (const auto& f : this->field->mine) {
        EXPECT_EQ(f->getParent(), this->field->fightLayer);
        EXPECT_EQ(f->npcType, 1);
        ASSERT_NE(f->hpBg, nullptr);
        EXPECT_FALSE(f->hpBg->isVisible());
        EXPECT_EQ(f->getPosition(), this->standPoint(f->siteId));
    }
    EXPECT_EQ(this->countText(), "2");
    EXPECT_NE(this->lobby->powerLabel->getString().find(std::to_string(this->lobby->getUserPower())),
              std::string::npos);
    EXPECT_GT(this->lobby->getUserPower(), 0);
    // The stored text itself is left as it was.
    EXPECT_EQ(Col::stored(), "3,5|7|99,2|4,105|12,4|3,0|16,4|5,0");

    // More good entries than the team holds: the first ones up to the limit.
    Col::stored() = "1,0|3,1|13,2|7,3|12,4|4,5";
    this->lobby->pushResCache();
    EXPECT_EQ(this->field->mine.size(), static_cast<size_t>(Col::limit));
    EXPECT_TRUE(this->field->enemies.empty());

    // Twenty thousand entries: one short line.
    std::string huge = "3,5";
    for (int i = 0; i < 20000; ++i) huge += "|3,5";
    Col::stored() = huge;
    log.clear();
    this->lobby->pushResCache();
    EXPECT_EQ(this->lineup(), "3@5");
    ASSERT_EQ(log.count("stored team: skipped"), 1u);
    for (const platform::LogLine& line : log.lines()) {
        if (line.text.find("stored team") != std::string::npos) {
            EXPECT_LT(line.text.size(), 200u) << line.text;
        }
    }
}

TYPED_TEST(TeamPickPanelTest, AStoredTeamThatPlacesNobodyFallsBackToTheCampaignTeam) {
    using Col = typename TestFixture::Col;
    // An empty stored team and a campaign team of one character.
    Col::stored() = "";
    Col::defenceStored() = "";
    userSetting.f_n_list = "7";
    ASSERT_NE(this->open(), nullptr);
    EXPECT_EQ(this->lineup(), "3@5");
    EXPECT_EQ(userSetting.f_n_list, "3,5");
    EXPECT_EQ(testsupport::GameDataEnv::rows(userDB, "select f_n_list from user_setting").front().value(0), "3,5");
    for (size_t i = 0; i < Col::storedRows().size(); ++i) EXPECT_EQ(this->storedRow(i), "3,5") << i;
    EXPECT_EQ(Col::stored(), "3,5");
    EXPECT_EQ(Col::defenceStored(), "3,5");

    // A campaign team of an unowned hero: both passes place nobody.
    this->field->owned.erase(this->field->owned.begin());  // hero 3
    Col::stored() = "99,0";
    this->lobby->pushResCache();
    EXPECT_EQ(this->lineup(), "");
    EXPECT_EQ(this->countText(), "1") << "the labels are the caller's";
    this->lobby->checkShowBeginMenu();
    EXPECT_EQ(this->countText(), "0");
    EXPECT_TRUE(this->child(TestFixture::Panel::kOkOffTag)->isVisible());
    EXPECT_FALSE(this->lobby->pickMenu()->getChildByTag(TestFixture::Panel::kOkTag)->isVisible());
}

TYPED_TEST(TeamPickPanelTest, TheDefenceTeamIsRestoredWhereTheLobbyAsksForIt) {
    using Col = typename TestFixture::Col;
    Col::stored() = "3,5";
    Col::defenceStored() = Col::listKind == 170 ? "7,0" : "3,5";
    ASSERT_NE(this->open(), nullptr);
    EXPECT_EQ(this->lineup(), "3@5");
    this->lobby->defence = true;
    this->lobby->pushResCache();
    EXPECT_EQ(this->lineup(), Col::listKind == 170 ? "7@0" : "3@5");
}

TYPED_TEST(TeamPickPanelTest, ThePanelOpensWithTabsAndClosesWithTheLobbysOwnStep) {
    using Col = typename TestFixture::Col;
    using Panel = typename TestFixture::Panel;
    Col::stored() = "3,5";
    auto* lobby = this->open();
    ASSERT_NE(lobby, nullptr);
    const float W = lobby->winSize.width;
    EXPECT_EQ(lobby->choLayer->getPositionX(), W);
    ASSERT_NE(lobby->pickList(), nullptr);
    EXPECT_EQ(lobby->pickList()->getKind(), Col::listKind);
    EXPECT_EQ(lobby->choNPCList.size(), this->field->owned.size());
    EXPECT_TRUE(this->marked(3)) << "a hero on the field is marked in the list";
    EXPECT_FALSE(this->marked(13));
    EXPECT_EQ(static_cast<engine::Label*>(lobby->inNumLabel)->getString(), std::to_string(Col::limit));
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(this->child(Panel::kTabTag + i)->isVisible(), i == 1) << "tab " << i;
    EXPECT_FALSE(this->child(Panel::kOkOffTag)->isVisible());
    EXPECT_TRUE(lobby->pickMenu()->getChildByTag(Panel::kOkTag)->isVisible());

    this->sounds();
    lobby->touchEditChoRole(nullptr);
    this->frames(45);
    EXPECT_EQ(this->sounds(), std::vector<std::string>{"a_UiTC"});
    EXPECT_EQ(lobby->choLayer->getPosition(), Vec2(0, 0));
    EXPECT_EQ(lobby->panel->getPosition(), Vec2(Col::asideX, 0));
    EXPECT_EQ(lobby->hooks, std::vector<std::string>{"opening"});
    ASSERT_NE(lobby->choTouchListener, nullptr);
    EXPECT_EQ(lobby->choHintLabel->getOpacity(), 255);

    // A touch on tab 4 lights it and its release lists the ranged heroes.
    EXPECT_TRUE(this->tapAt(this->centreOf(this->child(Panel::kTabTag + 4))));
    this->frames(1);
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(this->child(Panel::kTabTag + i)->isVisible(), i == 4) << "tab " << i;
    EXPECT_EQ(lobby->choTabIdx, 4);
    EXPECT_EQ(lobby->choTabTouched, -1);
    std::vector<int> ranged;
    for (const auto& h : lobby->choNPCList) ranged.push_back(h.id);
    EXPECT_EQ(ranged, (std::vector<int>{7, 12, 4}));
    // Tab 3 the support heroes, tab 2 the melee, tab 1 everyone; others nothing.
    lobby->initChoNPCByIdx(3);
    EXPECT_EQ(lobby->choNPCList.size(), 3u);
    lobby->initChoNPCByIdx(2);
    EXPECT_EQ(lobby->choNPCList.size(), 3u);
    lobby->initChoNPCByIdx(7);
    EXPECT_EQ(lobby->choNPCList.size(), 3u);
    lobby->initChoNPCByIdx(1);
    EXPECT_EQ(lobby->choNPCList.size(), this->field->owned.size());

    // A cancelled press on a tab leaves the current one lit.
    lobby->choTabTouched = 2;
    this->child(Panel::kTabTag + 2)->setVisible(true);
    lobby->onTouchCancelled_ChoNPC(nullptr, nullptr);
    EXPECT_EQ(lobby->choTabTouched, -1);
    EXPECT_FALSE(this->child(Panel::kTabTag + 2)->isVisible());

    // OK: back, the listener gone, the team stored by the endless lobby only.
    Col::stored() = "";
    this->sounds();
    lobby->addChoOK(nullptr);
    this->frames(20);
    EXPECT_EQ(this->sounds(), std::vector<std::string>{"a_UiTC"});
    EXPECT_EQ(lobby->choLayer->getPosition(), Vec2(W / 2, 0));
    EXPECT_EQ(lobby->panel->getPosition(), Vec2(0, 0));
    EXPECT_EQ(lobby->choTouchListener, nullptr);
    EXPECT_EQ(lobby->choHintLabel->getOpacity(), 0);
    EXPECT_EQ(lobby->hooks, (std::vector<std::string>{"opening", "closed"}));
    EXPECT_EQ(Col::stored(), Col::savesOnClose ? "3,5" : "");
    if (Col::savesOnClose) {
        EXPECT_EQ(this->storedRow(), "3,5");
    }
}

TYPED_TEST(TeamPickPanelTest, HeroesGoOnAndOffTheFieldByTouchAndTheTeamIsSavedInPlacementOrder) {
    using Col = typename TestFixture::Col;
    using Panel = typename TestFixture::Panel;
    Col::stored() = "3,5";
    auto* lobby = this->open();
    ASSERT_NE(lobby, nullptr);
    lobby->touchEditChoRole(nullptr);
    this->frames(20);
    this->sounds();

    // A tap on the cell of hero 12 (ranged) puts it on column 0, lane 0.
    ASSERT_TRUE(this->tapAt(this->centreOf(lobby->pickList()->getCell(this->cellOf(12)))));
    this->frames(1);
    EXPECT_EQ(this->lineup(), "3@5 12@0");
    EXPECT_TRUE(this->marked(12));
    EXPECT_EQ(this->sounds(), std::vector<std::string>{"f_NpcInFight"});
    EXPECT_EQ(this->countText(), "2");
    ASSERT_NE(this->field->heroIn, nullptr);
    EXPECT_TRUE(this->field->heroIn->isVisible());
    EXPECT_EQ(this->field->heroIn->getPosition(), this->standPoint(0));
    EXPECT_EQ(this->field->heroIn->getLocalZOrder(), 2000);
    auto* hero12 = this->field->mine.back().get();
    ASSERT_NE(hero12->npcArmature, nullptr);
    EXPECT_LT(hero12->npcArmature->getOpacity(), 255) << "it fades in from 50";
    this->frames(30);
    EXPECT_EQ(hero12->npcArmature->getOpacity(), 255);
    EXPECT_FLOAT_EQ(std::fabs(hero12->npcArmature->getScaleX()), FightNPCScale);

    // Support hero 5: column 1; melee hero 13: column 2 after site 5's lane.
    EXPECT_TRUE(lobby->touchChoNPCIdx(this->cellOf(5)));
    EXPECT_TRUE(lobby->touchChoNPCIdx(this->cellOf(13)));
    EXPECT_EQ(this->lineup(), "3@5 12@0 5@1 13@2");

    // A tap on hero 5 in the list takes it off and unmarks its cell.
    this->sounds();
    this->field->heroIn->setVisible(false);
    EXPECT_FALSE(lobby->touchChoNPCIdx(this->cellOf(5)));
    EXPECT_EQ(this->lineup(), "3@5 12@0 13@2");
    EXPECT_FALSE(this->marked(5));
    EXPECT_EQ(this->sounds(), std::vector<std::string>{"f_NpcInFight"});
    EXPECT_TRUE(this->field->heroIn->isVisible()) << "the departure clip";
    EXPECT_EQ(this->countText(), "3");

    // A tap on hero 3 on the field does the same.
    const Vec2 at3 = this->field->fightLayer->convertToWorldSpace(this->standPoint(5) + Vec2(0, 30));
    EXPECT_TRUE(this->tapAt(at3));
    this->frames(1);
    EXPECT_EQ(this->lineup(), "12@0 13@2");
    EXPECT_FALSE(this->marked(3));
    EXPECT_EQ(this->sounds(), std::vector<std::string>{"f_NpcInFight"});

    // OK: the endless lobby stores "12,0|13,2".
    lobby->addChoOK(nullptr);
    EXPECT_EQ(Col::stored(), Col::savesOnClose ? "12,0|13,2" : "3,5");
    if (Col::savesOnClose) {
        EXPECT_EQ(this->storedRow(), "12,0|13,2");
    }

    // Everyone off: the count reads 0 and only the disabled-look OK shows.
    lobby->touchChoNPCIdx(this->cellOf(12));
    lobby->touchChoNPCIdx(this->cellOf(13));
    EXPECT_EQ(this->countText(), "0");
    EXPECT_TRUE(this->child(Panel::kOkOffTag)->isVisible());
    EXPECT_FALSE(lobby->pickMenu()->getChildByTag(Panel::kOkTag)->isVisible());
}

TYPED_TEST(TeamPickPanelTest, SitesFollowTheRoleAndAFullTeamRefusesWithAPulse) {
    using Col = typename TestFixture::Col;
    using Panel = typename TestFixture::Panel;
    Col::stored() = "";
    Col::defenceStored() = "";
    userSetting.f_n_list = "99,0";  // nobody to restore
    auto* lobby = this->open();
    ASSERT_NE(lobby, nullptr);
    ASSERT_EQ(this->lineup(), "");
    // Melee first fills column 2 lane by lane, ranged column 0, support
    // column 1; a further melee hero goes to column 1 once column 2 is full.
    for (int id : {3, 13, 1, 7})
        EXPECT_TRUE(lobby->touchChoNPCIdx(this->cellOf(id))) << id;
    EXPECT_EQ(this->lineup(), "3@2 13@5 1@8 7@0");
    if (Col::limit > 4) {
        EXPECT_TRUE(lobby->touchChoNPCIdx(this->cellOf(5)));
        EXPECT_TRUE(lobby->touchChoNPCIdx(this->cellOf(16)));
        EXPECT_EQ(this->lineup(), "3@2 13@5 1@8 7@0 5@1 16@4");
    }
    EXPECT_TRUE(lobby->hooks.empty());
    this->sounds();
    EXPECT_FALSE(lobby->touchChoNPCIdx(this->cellOf(9)));
    EXPECT_EQ(this->sounds(), std::vector<std::string>{"f_InFightNumMax"});
    EXPECT_EQ(lobby->hooks, std::vector<std::string>{"full"});
    EXPECT_EQ(this->field->mine.size(), static_cast<size_t>(Col::limit));
    EXPECT_FALSE(this->marked(9));
    engine::Node* count = this->child(Panel::kCountTag);
    EXPECT_EQ(count->getNumberOfRunningActions(), 1u);
    this->frames(20);
    EXPECT_FLOAT_EQ(count->getScale(), 1.0f);

    // Site rules through the map the lobby hands them.
    std::map<int, bool> taken = {{2, true}, {5, true}, {8, true}, {1, false}};
    EXPECT_EQ(lobby->addChoNPCGetNPCSite(taken, 0), 1);
    EXPECT_EQ(lobby->addChoNPCGetSite(taken, 2), -1);
    EXPECT_EQ(lobby->addChoNPCGetNPCSite(taken, 1), 0);
    EXPECT_EQ(lobby->addChoNPCGetNPCSite(taken, 2), 1);
}

TYPED_TEST(TeamPickPanelTest, ALeavingHerosAnimationsAreReleasedAndTheLineupsKept) {
    using Col = typename TestFixture::Col;
    Col::stored() = "3,5|12,0";
    auto* lobby = this->open();
    ASSERT_NE(lobby, nullptr);
    ASSERT_EQ(this->lineup(), "3@5 12@0");
    const std::string pic3 = Game_Unpack::getNPCInfo(3)->pic;
    const std::string pic12 = Game_Unpack::getNPCInfo(12)->pic;
    EXPECT_EQ(this->field->arm.count(pic3), 1u);
    ASSERT_EQ(this->field->arm.count(pic12), 1u);
    EXPECT_EQ(this->field->arm.at(pic12), 0);
    EXPECT_TRUE(this->field->sounds.empty()) << "the sound map is handed on as a copy";
    lobby->touchChoNPCIdx(this->cellOf(12));
    EXPECT_EQ(this->field->arm.count(pic12), 0u);
    EXPECT_EQ(this->field->arm.count(pic3), 1u);
    EXPECT_NE(engine::Armature::create(pic3), nullptr);
}

TYPED_TEST(TeamPickPanelTest, BondsApplyWhenAllTheirMembersStandOneOfEachKindAndAddUpWhenRunTwice) {
    using Col = typename TestFixture::Col;
    using Panel = typename TestFixture::Panel;
    // Bonds of the content: 1 (kind 1, level 30) heroes 3 and 13; 4 (kind 1,
    // level 20) heroes 3 and 7; 2 (kind 2) heroes 7 and 12.
    const NPC_FETTERS_INFO* b1 = Game_Unpack::getNPCFetter(1);
    const NPC_FETTERS_INFO* b4 = Game_Unpack::getNPCFetter(4);
    ASSERT_NE(b1, nullptr);
    ASSERT_NE(b4, nullptr);
    ASSERT_EQ(b1->tid, b4->tid);
    struct Case {
        const char* team;
        float hp3, ap7;
    };
    const Case cases[] = {
        {"3,5|7,0", b4->b_hp, b4->b_ap},  // bond 4
        {"3,5|13,2|7,0", b1->b_hp, 0.0f},  // bond 1 wins its kind; 7 and 12 are not both there
        {"3,5", 0.0f, 0.0f},
    };
    ASSERT_NE(this->open(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.team);
        Col::stored() = c.team;
        this->lobby->pushResCache();
        auto& units = this->field->mine;
        Panel::initNPCFetters(units);
        for (const auto& f : units) {
            if (f->npcInfo.id == 3) {
                EXPECT_FLOAT_EQ(f->hpRateB, c.hp3);
                EXPECT_EQ(f->npcInfo.hp, f->getMaxHP());
                EXPECT_EQ(f->showHP, f->getMaxHP());
            }
            if (f->npcInfo.id == 7) {
                EXPECT_FLOAT_EQ(f->apRateB, c.ap7);
            }
        }
    }
    Col::stored() = "3,5|7,0";
    this->lobby->pushResCache();
    const int plain = this->field->mine.front()->getMaxHP();
    Panel::initNPCFetters(this->field->mine);
    Panel::initNPCFetters(this->field->mine);
    EXPECT_FLOAT_EQ(this->field->mine.front()->hpRateB, b4->b_hp + b4->b_hp);
    // A PVP maximum takes the shares as a whole number: under one, nothing.
    if (std::is_same<TypeParam, PvpLobby>::value && b4->b_hp + b4->b_hp < 1.0f)
        EXPECT_EQ(this->field->mine.front()->getMaxHP(), plain);
    else
        EXPECT_GT(this->field->mine.front()->getMaxHP(), plain);
    // A member id of 0 or none on the list changes nothing.
    Panel::addFettersPro(this->field->mine, 0, *b4);
    Panel::addFettersPro(this->field->mine, 12, *b4);
    EXPECT_FLOAT_EQ(this->field->mine.front()->hpRateB, b4->b_hp + b4->b_hp);
}

} // namespace
