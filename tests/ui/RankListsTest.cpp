// The achievement, ranking and log builders of the grid list.
#include <climits>

#include "UiFixture.h"

#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"
#include "tool/UI_TV.h"

namespace {

// The texts of the labels directly under a node.
std::vector<std::string> texts(engine::Node* node) {
    // A null node gives an empty list, so a check on a missing row fails as a comparison instead
    // of crashing.
    std::vector<std::string> out;
    if (!node) return out;
    for (engine::Node* n : node->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(n)) out.push_back(label->getString());
    return out;
}

// Matches the frame name as a substring of each direct child's description. Deeper descendants are
// not searched.
bool shows(engine::Node* node, const std::string& frame) {
    if (!node) return false;
    for (engine::Node* n : node->getChildren())
        if (n->describe().find(frame) != std::string::npos) return true;
    return false;
}

// Fixture for the ranking and log builders. It registers the frames they draw with and prepares
// five users, p0 to p4, who all have head 1, the id of monk_. SetUp leaves the hero list alone; a
// test that wants portraits assigns it.
class RankListsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        addSheet("sthPlist", {"STH_FULL_BK.png"}, 100, 100);
        addSheet("sthPlist", {"monk_STH.png"}, 80, 80);
        for (int i = 1; i <= 3; ++i) addLooseFrame("a_phb_tb_" + std::to_string(i) + ".png", 40, 40);
        addLooseFrame("pvp_phb_info_bg.png", 300, 60);
        monk_.id = 1;
        monk_.pic = "monk";
        users_.resize(5);
        for (size_t i = 0; i < users_.size(); ++i) {
            users_[i].name = "p" + std::to_string(i);
            users_[i].head = 1;
        }
    }
    void TearDown() override {
        // fightNPCBaseList is a global the tests assign to. Emptying it keeps monk_ out of the
        // next test, and the test without hero one depends on an empty list.
        fightNPCBaseList.clear();
        UiTest::TearDown();
    }
    UI_TV* makeList(engine::Size view, engine::Size cell) {
        UI_TV* list = UI_TV::create(view, cell);
        scene_->addChild(list);
        return list;
    }
    NPC_INFO monk_;
    std::vector<PVP_USER_INFO> users_;
};

// Rows count from 0 and places from 1. Rows 0 to 2 show a_phb_tb_1.png to a_phb_tb_3.png with the
// name as their only label, and row 3 shows the text 4 before the name p3.
TEST_F(RankListsTest, TopThreeShowMedalsAndTheRestTheirPlace) {
    fightNPCBaseList = {monk_};
    UI_TV* list = makeList({340, 426}, {340, 71});
    EXPECT_EQ(list->initPVPPHB(users_), 5);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(shows(list->getCompanion(i), "a_phb_tb_" + std::to_string(i + 1) + ".png")) << i;
        EXPECT_EQ(texts(list->getCompanion(i)), std::vector<std::string>({users_[i].name})) << i;
    }
    EXPECT_EQ(texts(list->getCompanion(3)), std::vector<std::string>({"4", "p3"}));
    engine::Sprite* portrait = list->getCell(3);
    ASSERT_NE(portrait, nullptr);
    EXPECT_FLOAT_EQ(portrait->getScale(), 0.6f);
    EXPECT_NE(portrait->getChildByTag(UI_TV::CHILD_PORTRAIT), nullptr);
}

TEST_F(RankListsTest, UnknownPortraitFallsBackToHeroOne) {
    fightNPCBaseList = {monk_};
    // No hero has id 999, so the builder must replace the head with 1. It does this in the
    // caller's own vector, which is why users_[2].head is read after the call.
    users_[2].head = 999;
    UI_TV* list = makeList({340, 426}, {340, 71});
    list->initPVPPHB(users_);
    EXPECT_EQ(users_[2].head, 1);
    EXPECT_NE(list->getCell(2)->getChildByTag(UI_TV::CHILD_PORTRAIT), nullptr);
}

TEST_F(RankListsTest, RankingWithoutHeroOneShowsEmptyFrames) {
    // No hero type 1 in the content: the frame stays without a portrait.
    users_[0].head = 999;
    // This test leaves fightNPCBaseList empty, so the fallback to head 1 finds no hero either. The
    // head is still rewritten and all five rows are still counted.
    UI_TV* ranking = makeList({340, 426}, {340, 71});
    ASSERT_EQ(ranking->initPVPPHB(users_), 5);
    EXPECT_EQ(users_[0].head, 1);
    EXPECT_EQ(ranking->getCell(0)->getChildByTag(UI_TV::CHILD_PORTRAIT), nullptr);
    std::vector<WJ_PAGE_INFO> pages(2);
    pages[1].head = 42;
    UI_TV* endless = makeList({390, 426}, {390, 71});
    ASSERT_EQ(endless->initWJPHB(pages), 2);
    EXPECT_EQ(pages[1].head, 1);
    UI_TV* log = makeList({410, 428}, {410, 107});
    ASSERT_EQ(log->initPVPLog(users_), 5);
}

TEST_F(RankListsTest, LogArrowFollowsTheWinFlagAndShowsTheChangeUnsigned) {
    fightNPCBaseList = {monk_};
    addSheet("pvpPlist", {"pvp_info_user_bg.png"}, 410, 107);
    addSheet("pvpPlist", {"pvp_log_tb_lose.png", "pvp_log_tb_down.png", "pvp_log_tb_win.png", "pvp_log_tb_up.png"},
             30, 30);
    // The flag is seen from the other player's side: iswin 1 must give the lose and down frames
    // here, and iswin 0 the win and up frames.
    std::vector<PVP_USER_INFO> entries(3);
    entries[0].iswin = 1;  // the other player won
    entries[0].pm = -12;
    entries[0].pktime = "10:00";
    entries[1].iswin = 0;
    entries[1].pm = 3;
    // Negating INT_MIN does not fit in an int, because 2147483648 is one more than INT_MAX. The
    // sign has to be dropped in a wider or unsigned type to give the label checked below.
    entries[2].pm = INT_MIN;  // a served change out at the int range's end
    UI_TV* log = makeList({410, 428}, {410, 107});
    log->initPVPLog(entries);
    EXPECT_TRUE(shows(log->getCell(0), "pvp_log_tb_lose.png"));
    EXPECT_TRUE(shows(log->getCell(0), "pvp_log_tb_down.png"));
    EXPECT_TRUE(shows(log->getCell(1), "pvp_log_tb_win.png"));
    EXPECT_TRUE(shows(log->getCell(1), "pvp_log_tb_up.png"));
    const std::vector<std::string> first = texts(log->getCompanion(0));
    EXPECT_NE(std::find(first.begin(), first.end(), "12"), first.end());
    EXPECT_NE(std::find(first.begin(), first.end(), "10:00"), first.end());
    const std::vector<std::string> last = texts(log->getCompanion(2));
    EXPECT_NE(std::find(last.begin(), last.end(), "2147483648"), last.end());
}

// ---------------------------------------------------------------- achievements

class AchListTest : public UiTest {
protected:
    // Prepares two achievements: counted_ has a target of 5 and a reward of 300, while flag_ is of
    // a type that shows no number. The user entries point at these members and do not own them.
    void SetUp() override {
        UiTest::SetUp();
        addSheet("achPlist", {"ach_m_bg.png"}, 560, 120);
        addSheet("achPlist", {"ach_can_get.png", "ach_o_get.png", "ach_m_bg_ts.png", "ach_money.png"}, 40, 40);
        counted_.type = 120;
        counted_.num = 5;
        counted_.name = "Rescue";
        counted_.btype = 0;
        counted_.bnum = 300;
        flag_.type = 103;
        flag_.num = 1;
        flag_.btype = 7;
        achs_.resize(2);
        achs_[0].ach = &counted_;
        achs_[1].ach = &flag_;
    }
    ACH_INFO counted_, flag_;
    std::vector<USER_ACH_INFO> achs_;
};

TEST_F(AchListTest, ReachedTargetIsClaimableAndClaimingLeavesTheClaimedSign) {
    // Progress 5 against a target of 5 reaches it exactly, which must already count as claimable
    // and give the label 5/5.
    achs_[0].num = 5;
    std::vector<USER_ACH_INFO*> open = {&achs_[0], &achs_[1]};
    UI_TV* list = UI_TV::create({560, 360}, {560, 120});
    scene_->addChild(list);
    list->initUserDoIngAch(open, [](int) { return true; });
    engine::Sprite* row = list->getCell(0);
    ASSERT_NE(row, nullptr);
    EXPECT_NE(row->getChildByTag(UI_TV::CHILD_CLAIM), nullptr);
    ASSERT_NE(row->getChildByTag(UI_TV::CHILD_GLOW), nullptr);
    EXPECT_FLOAT_EQ(row->getChildByTag(UI_TV::CHILD_GLOW)->getScale(), 2.0f);
    const std::vector<std::string> labels = texts(list->getCompanion(0));
    EXPECT_NE(std::find(labels.begin(), labels.end(), "5/5"), labels.end());
    EXPECT_NE(std::find(labels.begin(), labels.end(), "300"), labels.end());
    // Only the outcome of both calls is checked: the glow is gone, while a node with the claim tag
    // remains and now draws ach_o_get.png.
    list->updateDoIngAchCanGet(0, 0);
    list->updateDoIngAchCanGet(0, 2);
    EXPECT_EQ(row->getChildByTag(UI_TV::CHILD_GLOW), nullptr);
    ASSERT_NE(row->getChildByTag(UI_TV::CHILD_CLAIM), nullptr);
    EXPECT_NE(row->getChildByTag(UI_TV::CHILD_CLAIM)->describe().find("ach_o_get.png"), std::string::npos);
    // A type that shows no number has no progress label and no reward.
    const std::vector<std::string> second = texts(list->getCompanion(1));
    EXPECT_EQ(std::count_if(second.begin(), second.end(),
                            [](const std::string& t) { return t.find('/') != std::string::npos; }),
              0);
    // Refreshing one row rebuilds it in place.
    achs_[0].num = 2;
    list->showUserDoIngAch(0, &achs_[0], true);
    EXPECT_EQ(list->getCell(0)->getChildByTag(UI_TV::CHILD_CLAIM), nullptr);
    // Still two children for two rows, so the old cell was replaced and not left beside the new
    // one.
    EXPECT_EQ(list->getCellBatch()->getChildrenCount(), 2u);
}

TEST_F(AchListTest, UnearnedBadgeShowsTheLockAndQuestionMarks) {
    addSheet("achJBPlist", {"achJB_BG.png"}, 120, 140);
    addSheet("achJBPlist", {"achJB_Lock.png", "achJB_0.png"}, 60, 60);
    achs_[0].state = 1;
    achs_[1].state = 0;
    UI_TV* wall = UI_TV::create({480, 280}, {120, 140});
    scene_->addChild(wall);
    wall->initUserAchList(achs_);
    EXPECT_TRUE(shows(wall->getCell(0), "achJB_0.png"));
    EXPECT_TRUE(shows(wall->getCell(1), "achJB_Lock.png"));
    // On this wall the companion is the label itself, not a node that holds labels as in the lists
    // above, so texts() would not find it.
    auto* label = dynamic_cast<engine::Label*>(wall->getCompanion(1));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "???");
    EXPECT_FLOAT_EQ(label->getPositionY(), wall->getPoint(1).y - 52);
}

}  // namespace
