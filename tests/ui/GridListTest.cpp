// The grid list: geometry, tap against drag, press feedback, chosen marks,
// locked rows and the touch switches.
#include "UiFixture.h"

#include <functional>

#include "engine/Label.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"
#include "tool/Tool.h"
#include "pvp/UI_PVP.h"
#include "tool/UI_TV.h"

namespace {

// The list stands away from the screen's corner, so list coordinates and screen coordinates
// differ. A window point such as (300, 100) has to be pressed at (400, 200), and a conversion that
// forgets the list's position misses its cell.
const engine::Vec2 kListOrigin(100, 100);

// Shared ground for the list tests: seven hero records, a log of reported taps and helpers that
// place a list in the scene. The records point at hero_, so they are valid only as long as the
// fixture, and a change to hero_ shows in each of them.
class GridListTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The frame sizes feed the expected numbers: the background matches the 100 by 100 cell,
        // and the portrait's height of 80 goes into the y of 49 checked by the builder test.
        addSheet("sthPlist", {"STH_BK.png", "STH_FULL_BK.png"}, 100, 100);
        addSheet("sthPlist", {"hero_STH.png"}, 80, 80);
        addSheet("sthPlist", {"STH_Cho.png", "STH_Lock.png", "STH_Rtb_0.png", "STH_Rtb_1.png", "STH_Rtb_2.png"}, 30,
                 30);
        hero_.pic = "hero";
        hero_.rtype = 1;
        // Ids run from 10 to 16 and ownership alternates from 0, so index 1 is owned and index 0
        // is not. Tests rely on this mapping: id 12 is cell 2 and id 15 is cell 5.
        for (int i = 0; i < 7; ++i) {
            FIGHT_NPC_INFO f;
            f.id = 10 + i;
            f.owned = i % 2;
            f.npc = &hero_;
            heroes_.push_back(f);
        }
    }
    void TearDown() override {
        // The field sources are static in UI_TV and outlive the lists. Without this reset, a
        // source installed by one test would still choose marks in the next.
        for (int k = 0; k < 3; ++k) UI_TV::setFieldHeroSource(k, nullptr);
        UiTest::TearDown();
    }

    // Places an empty list in the scene; the caller still has to run initPro or one of the
    // builders before it has cells. Lists made by one test share the same position, so loops
    // remove each list before making the next.
    UI_TV* makeList(engine::Size view, engine::Size cell) {
        UI_TV* list = UI_TV::create(view, cell);
        list->setPosition(kListOrigin);
        scene_->addChild(list);
        return list;
    }
    // The callback that records taps and answers `answer`.
    UI_TV::TouchCallBack recorder(bool answer = true) {
        // The lambda keeps a pointer to the fixture, so it must not be called after the test ends.
        // The index is logged before the answer is given, which lets a test see a tap even when
        // the answer refuses it.
        return [this, answer](int index) {
            taps_.push_back(index);
            return answer;
        };
    }
    // The centre of a cell on screen.
    static engine::Vec2 cellCentre(UI_TV* list, int index) {
        // getPoint answers in content coordinates. Converting through the content layer adds the
        // scroll offset and the list's position, so the result can also lie outside the window, as
        // it does for a row that is scrolled away.
        return list->getContentLayer()->convertToWorldSpace(list->getPoint(index));
    }

    NPC_INFO hero_;
    std::vector<FIGHT_NPC_INFO> heroes_;
    std::vector<int> taps_;
};

// ---------------------------------------------------------------- geometry

struct GeometryCase {
    engine::Size view, cell;
    int count;
    int perLine;
    // Expected height of the content: rows times cell height, but at least the view's height.
    float contentLen;
    // Expected drag state when initPro's last argument is false: on only if the content is longer
    // than the view.
    bool dragsWithoutForce;
};

TEST_F(GridListTest, VerticalGeometry) {
    // Worked example: a 250 wide view holds 250 / 100 = 2 cells per line, so 5 cells need 3 rows,
    // and 3 * 40 = 120 is taller than the view's 100. In the last case 3 * 100 = 300 is raised to
    // 500.
    const GeometryCase cases[] = {
        {{300, 300}, {100, 100}, 7, 3, 300, false},  // three rows fill the view exactly
        {{300, 200}, {100, 100}, 7, 3, 300, true},   // content taller than the view
        {{350, 100}, {100, 50}, 0, 3, 100, false},   // empty: the view's height
        {{250, 100}, {100, 40}, 5, 2, 120, true},    // truncated cells per line
        {{100, 500}, {100, 100}, 3, 1, 500, false},  // one column, raised to the view
    };
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.view.width << "x" << c.view.height << " n=" << c.count);
        UI_TV* list = makeList(c.view, c.cell);
        list->initPro(1, c.count, false);
        EXPECT_EQ(list->getCellsPerLine(), c.perLine);
        EXPECT_FLOAT_EQ(list->getContentLen(), c.contentLen);
        EXPECT_FLOAT_EQ(list->getScrollView()->getContentSize().height, c.contentLen);
        // The offset lines up the top of the content with the top of the view. For a view of 200
        // and content of 300 it is -100; when both are equal it is 0.
        EXPECT_FLOAT_EQ(list->getScrollView()->getContentOffset().y, c.view.height - c.contentLen);
        EXPECT_EQ(list->getScrollView()->isTouchEnabled(), c.dragsWithoutForce);
        // The same list is set up a second time with the force flag on, and dragging must then
        // work even where the content fits.
        list->initPro(1, c.count, true);
        EXPECT_TRUE(list->getScrollView()->isTouchEnabled());
        list->removeFromParent();
    }
}

TEST_F(GridListTest, CellPointsFillRowsFromTheTopLeft) {
    UI_TV* list = makeList({300, 200}, {100, 100});
    list->initPro(1, 7, true);
    // Content y grows upwards while rows fill downwards. With content 300 high, row 0 has its
    // centre at 300 - 50 = 250; index 3 opens row 1 at 150 and index 6 opens row 2 at 50.
    const struct {
        int index;
        float x, y;
    } points[] = {{0, 50, 250}, {2, 250, 250}, {3, 50, 150}, {6, 50, 50}};
    for (const auto& p : points) {
        EXPECT_FLOAT_EQ(list->getPoint(p.index).x, p.x) << p.index;
        EXPECT_FLOAT_EQ(list->getPoint(p.index).y, p.y) << p.index;
    }
}

TEST_F(GridListTest, HorizontalGeometry) {
    UI_TV* list = makeList({300, 200}, {100, 100});
    // A first argument of 0 lays the cells out in columns. The view's height gives 200 / 100 = 2
    // cells per column, so 7 cells need 4 columns and the content is 400 wide. The content length
    // stays 0 here, so the width has to be read from the scroll view.
    list->initPro(0, 7, false);
    EXPECT_EQ(list->getCellsPerLine(), 2);
    EXPECT_FLOAT_EQ(list->getContentLen(), 0.0f);
    EXPECT_FLOAT_EQ(list->getScrollView()->getContentSize().width, 400.0f);
    EXPECT_FLOAT_EQ(list->getScrollView()->getContentSize().height, 200.0f);
    EXPECT_TRUE(list->getScrollView()->isTouchEnabled());
    EXPECT_EQ(list->getScrollView()->getDirection(), engine::ScrollView::Direction::HORIZONTAL);
    EXPECT_FLOAT_EQ(list->getPoint(5).x, 250.0f);  // third column
}

TEST_F(GridListTest, BuilderTagsAndPlacesEveryCell) {
    UI_TV* list = makeList({300, 300}, {100, 100});
    // The builder returns the number of cells. The batch holds exactly those seven children,
    // because portraits and marks are children of their cell and not of the batch.
    EXPECT_EQ(list->initChoNPC(heroes_, recorder()), 7);
    EXPECT_EQ(list->getKind(), UI_TV::KIND_CHO_NPC);
    ASSERT_NE(list->getCellBatch(), nullptr);
    ASSERT_EQ(list->getCellBatch()->getChildrenCount(), 7u);
    for (int i = 0; i < 7; ++i) {
        engine::Sprite* cell = list->getCell(i);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->getPosition(), list->getPoint(i));
        engine::Node* portrait = cell->getChildByTag(UI_TV::CHILD_PORTRAIT);
        ASSERT_NE(portrait, nullptr);
        EXPECT_FLOAT_EQ(portrait->getPositionX(), 50.0f);
        EXPECT_FLOAT_EQ(portrait->getPositionY(), 49.0f);  // 80 / 2 + 9
    }
}

TEST_F(GridListTest, RemoveIdxRetagsTheRemainingCells) {
    UI_TV* list = makeList({300, 300}, {100, 100});
    list->initEditHead(heroes_, recorder());
    // The pointer is kept to prove that the cell behind the gap is moved and given a new tag, not
    // built again.
    engine::Sprite* third = list->getCell(2);
    list->removeIdx(1);
    ASSERT_EQ(list->getCellBatch()->getChildrenCount(), 6u);
    EXPECT_EQ(list->getCell(1), third);
    EXPECT_EQ(third->getPosition(), list->getPoint(1));
    EXPECT_EQ(list->getCell(6), nullptr);
    list->clearTV();
    EXPECT_EQ(list->getCellBatch(), nullptr);
    // The geometry outlives clearTV, so getPoint still finds where cell 0 stood. A tap there must
    // not reach the callback once the cells are gone.
    tap(cellCentre(list, 0));
    EXPECT_TRUE(taps_.empty());
}

// ---------------------------------------------------------------- tap against drag

struct MoveCase {
    const char* name;
    float dx, dy;
    // Whether lifting after the move still reports the tap.
    bool taps;
};

class GridListMoveTest : public GridListTest, public testing::WithParamInterface<MoveCase> {};

TEST_P(GridListMoveTest, TapSurvivesOnlyMovesShorterThanTwentyAlongTheAxis) {
    const MoveCase& c = GetParam();
    UI_TV* list = makeList({300, 300}, {100, 100});
    list->initSNPC(heroes_, UI_TV::KIND_NPC_CODEX, recorder());
    // Cell 4 is the middle of the three by three grid, with free space or cells on each side, so
    // the moves stay inside the window. The cell reaches 50 points to either side of this start.
    const engine::Vec2 start = cellCentre(list, 4);
    engine::Sprite* cell = list->getCell(4);
    press(start);
    EXPECT_EQ(list->getSelIdx(), 4);
    // Cells of this list rest at 0.9, and the press factor multiplies that resting scale instead
    // of replacing it.
    EXPECT_FLOAT_EQ(cell->getScale(), 0.9f * UI_TV::PRESS_SCALE);
    moveTo(start + engine::Vec2(c.dx, c.dy));
    // A move along the scroll axis drops the selection during the move itself. A sideways move is
    // judged by where the finger lifts, so those cases are checked after the release.
    if (!c.taps && c.dy != 0) {
        EXPECT_EQ(list->getSelIdx(), -1);
        EXPECT_FLOAT_EQ(cell->getScale(), 0.9f);  // restored at once
    }
    release(start + engine::Vec2(c.dx, c.dy));
    EXPECT_EQ(taps_.size(), c.taps ? 1u : 0u);
    if (c.taps) {
        EXPECT_EQ(taps_[0], 4);
    }
    EXPECT_FLOAT_EQ(cell->getScale(), 0.9f);
    EXPECT_EQ(list->getSelIdx(), -1);
    // The moved flag must be cleared by the release, or the next press would start out as a drag.
    EXPECT_FALSE(list->getIsMoved());
}

// The limit is exclusive: 19 points still tap and 20 do not. Sideways travel has no such limit,
// but the lift must hit the pressed cell: 45 is within its half width of 50, 55 is not, and 100
// lands on the centre of cell 5, which must not tap either. The names become test names, so they
// have to be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Moves, GridListMoveTest,
                         testing::Values(MoveCase{"still", 0, 0, true}, MoveCase{"up19", 0, 19, true},
                                         MoveCase{"down19", 0, -19, true}, MoveCase{"up20", 0, 20, false},
                                         MoveCase{"down35", 0, -35, false}, MoveCase{"sideways", 45, 0, true},
                                         MoveCase{"sidewaysOffTheCell", 55, 0, false},
                                         MoveCase{"sidewaysOntoTheNextCell", 100, 0, false}),
                         [](const testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

TEST_F(GridListTest, PressesOutsideTheWindowAreIgnored) {
    UI_TV* list = makeList({300, 150}, {100, 100});  // rows below the first are scrolled out
    list->initChoNPC(heroes_, recorder(false));
    // The right edge of the window is inside and hits the third cell.
    press(kListOrigin + engine::Vec2(300, 100));
    // With 300 of content in a 150 view the offset is -150, so window point (300, 100) is content
    // point (300, 250). That is the outer edge of cell 2, and it still counts as that cell
    // although 300 / 100 would give a fourth column.
    EXPECT_EQ(list->getSelIdx(), 2);
    release(kListOrigin + engine::Vec2(300, 100));
    EXPECT_EQ(taps_, std::vector<int>({2}));
    // The third row lies below the window.
    tap(cellCentre(list, 6));
    // Cell 6 has its centre at content y 50, which is 50 - 150 = -100 in the window. The cell
    // exists under that point, so it is the window test that has to refuse the touch.
    EXPECT_EQ(taps_.size(), 1u);
    tap(kListOrigin + engine::Vec2(301, 100));
    EXPECT_EQ(taps_.size(), 1u);
}

TEST_F(GridListTest, CancelledPressLeavesNothingSelected) {
    UI_TV* list = makeList({300, 300}, {100, 100});
    list->initSNPC(heroes_, UI_TV::KIND_NPC_CODEX, recorder());
    engine::Sprite* cell = list->getCell(4);
    press(cellCentre(list, 4));
    ASSERT_EQ(list->getSelIdx(), 4);
    // A cancel has to undo the press like a release does, restoring scale and selection, but
    // without calling the callback.
    cancel(cellCentre(list, 4));
    EXPECT_EQ(list->getSelIdx(), -1);
    EXPECT_FLOAT_EQ(cell->getScale(), 0.9f);
    // A later tap that hits no cell taps nothing.
    tap({20, 20});
    // The point (20, 20) is outside the list. If the cancelled press had left cell 4 selected,
    // this lift could report it.
    EXPECT_TRUE(taps_.empty());
    tap(cellCentre(list, 1));
    EXPECT_EQ(taps_, std::vector<int>({1}));
}

TEST_F(GridListTest, PauseStopsDraggingAndTapsUntilResumed) {
    UI_TV* list = makeList({300, 300}, {100, 100});
    list->initEditHead(heroes_, recorder());
    list->pauseTouch();
    EXPECT_FALSE(list->getScrollView()->isTouchEnabled());
    tap(cellCentre(list, 0));
    EXPECT_TRUE(taps_.empty());
    list->resumeTouch();
    // Dragging is on again after the resume although three rows fill the window exactly.
    EXPECT_TRUE(list->getScrollView()->isTouchEnabled());
    tap(cellCentre(list, 0));
    EXPECT_EQ(taps_, std::vector<int>({0}));
}

TEST_F(GridListTest, ListThatLeftTheSceneNeverTapsAgain) {
    UI_TV* list = makeList({300, 300}, {100, 100});
    // Removing the list from its parent drops the scene's reference. This extra reference keeps
    // the object alive until it is added again, and the release at the end balances it.
    list->retain();
    list->initEditHead(heroes_, recorder());
    list->removeFromParent();
    EXPECT_FALSE(list->isTapListening());
    // Leaving the scene ends the tap listening for good. Adding the list back does not restart it,
    // so a list that is to be used again needs more than a new parent.
    scene_->addChild(list);
    tap(cellCentre(list, 0));
    EXPECT_TRUE(taps_.empty());
    list->release();
}

// ---------------------------------------------------------------- chosen marks

struct MarkCase {
    const char* name;
    // Wraps one builder call, so that builders with different names and arguments can run through
    // the same loop.
    std::function<void(UI_TV*, std::vector<FIGHT_NPC_INFO>&, UI_TV::TouchCallBack)> build;
    bool marks;
};

TEST_F(GridListTest, OnlyTheHeroPicksMarkATakenCell) {
    // The callback answers true for each kind of list, so the difference in the outcome comes from
    // the list's kind alone. Only the three pick lists treat that answer as "chosen".
    const MarkCase cases[] = {
        {"campaign pick", [](UI_TV* l, auto& h, auto cb) { l->initChoNPC(h, cb); }, true},
        {"pvp pick", [](UI_TV* l, auto& h, auto cb) { l->initPVPChoNPC(h, cb); }, true},
        {"endless pick", [](UI_TV* l, auto& h, auto cb) { l->initWJChoNPC(h, cb); }, true},
        {"hero codex", [](UI_TV* l, auto& h, auto cb) { l->initSNPC(h, UI_TV::KIND_NPC_CODEX, cb); }, false},
        {"avatar choice", [](UI_TV* l, auto& h, auto cb) { l->initEditHead(h, cb); }, false},
    };
    for (const MarkCase& c : cases) {
        SCOPED_TRACE(c.name);
        taps_.clear();
        UI_TV* list = makeList({300, 300}, {100, 100});
        c.build(list, heroes_, recorder(true));
        // Cell 1 belongs to an owned hero, so the codex case shows an unlocked cell.
        engine::Sprite* cell = list->getCell(1);
        // A list that draws a mark while building would already have one. For the kinds that do
        // not mark, the check therefore asks that the tap changes nothing, not that the mark is
        // absent.
        const bool markedBefore = cell->getChildByTag(UI_TV::CHILD_MARK) != nullptr;
        tap(cellCentre(list, 1));
        ASSERT_EQ(taps_, std::vector<int>({1}));
        EXPECT_EQ(cell->getChildByTag(UI_TV::CHILD_MARK) != nullptr, c.marks || markedBefore);
        if (c.marks) {
            // Choosing a hero also darkens the portrait, so mark and colour have to change
            // together.
            EXPECT_EQ(cell->getChildByTag(UI_TV::CHILD_PORTRAIT)->getColor(), engine::Color3B(100, 100, 100));
        }
        list->removeFromParent();
    }
}

TEST_F(GridListTest, AFalseAnswerLeavesThePickUnmarked) {
    UI_TV* list = makeList({300, 300}, {100, 100});
    // The tap is reported as usual, but the answer false tells the list that the pick was refused,
    // and the cell must stay as it was.
    list->initChoNPC(heroes_, recorder(false));
    tap(cellCentre(list, 3));
    EXPECT_EQ(taps_, std::vector<int>({3}));
    EXPECT_EQ(list->getCell(3)->getChildByTag(UI_TV::CHILD_MARK), nullptr);
}

TEST_F(GridListTest, ItemListsIgnoreATrueAnswer) {
    addSheet("gPlist", {"gItem_tb_5.png"}, 90, 90);
    addSheet("gPlist", {"gItem_cho.png"}, 20, 20);
    NPC_GOODS_INFO goods;
    goods.pid = 5;
    std::vector<USER_GOODS_INFO> owned(2);
    for (auto& item : owned) item.goods_info = &goods;
    owned[1].state = 1;
    // The list takes pointers into owned, so that vector must not grow after this line. Both
    // entries share one goods record.
    std::vector<USER_GOODS_INFO*> items = {&owned[0], &owned[1]};
    UI_TV* bag = makeList({300, 300}, {100, 100});
    // The selling list ignores both sources of a mark: the true answer for item 0 and the worn
    // state of item 1.
    bag->initSellGoods(items, recorder(true));
    tap(cellCentre(bag, 0));
    EXPECT_EQ(taps_, std::vector<int>({0}));
    EXPECT_EQ(bag->getCell(0)->getChildByTag(UI_TV::CHILD_MARK), nullptr);
    EXPECT_EQ(bag->getCell(1)->getChildByTag(UI_TV::CHILD_MARK), nullptr);
    // The equipment list marks a worn item from the start.
    UI_TV* slot = makeList({300, 300}, {100, 100});
    slot->initNPCGoods(items, recorder(true));
    EXPECT_EQ(slot->getCell(0)->getChildByTag(UI_TV::CHILD_MARK), nullptr);
    engine::Node* worn = slot->getCell(1)->getChildByTag(UI_TV::CHILD_MARK);
    ASSERT_NE(worn, nullptr);
    // The numbers fit a picture 90 wide and a mark 20 wide: 90 - 5 - 10 = 75 across and 5 + 10 =
    // 15 up.
    EXPECT_FLOAT_EQ(worn->getPositionX(), 75.0f);  // lower-right corner, 5 points in
    EXPECT_FLOAT_EQ(worn->getPositionY(), 15.0f);
}

TEST_F(GridListTest, HeroesOnTheFieldStartChosen) {
    // The source is installed before the builder runs, since the builder draws the first marks. Id
    // 99 belongs to no hero in the list and has to be passed over without stopping the search, or
    // 15 would stay unmarked.
    UI_TV::setFieldHeroSource(UI_TV::FIELD_CAMPAIGN, [] { return std::vector<int>{12, 99, 15}; });
    UI_TV* list = makeList({300, 300}, {100, 100});
    list->initChoNPC(heroes_, recorder());
    for (int i = 0; i < 7; ++i) {
        const bool onField = heroes_[i].id == 12 || heroes_[i].id == 15;
        EXPECT_EQ(list->getCell(i)->getChildByTag(UI_TV::CHILD_MARK) != nullptr, onField) << i;
    }
    // The endless pick reads its own battle, which has no units.
    UI_TV* endless = makeList({300, 300}, {100, 100});
    endless->initWJChoNPC(heroes_, recorder());
    EXPECT_EQ(endless->getCell(2)->getChildByTag(UI_TV::CHILD_MARK), nullptr);
    // Taking a hero off the field clears one mark.
    list->updateChoInfoState(2, 0);
    EXPECT_EQ(list->getCell(2)->getChildByTag(UI_TV::CHILD_MARK), nullptr);
    // Clearing the mark also returns the portrait to full white, the reverse of the darkening a
    // choice brings.
    EXPECT_EQ(list->getCell(2)->getChildByTag(UI_TV::CHILD_PORTRAIT)->getColor(), engine::Color3B(255, 255, 255));
}

TEST_F(GridListTest, CodexLocksWhatThePlayerLacks) {
    addSheet("sthDPlist", {"STH_BK_D.png"}, 100, 100);
    addSheet("sthDPlist", {"STH_Lock_D.png", "STH_Rtb_1_D.png"}, 30, 30);
    addSheet("sthDPlist", {"hero_STH.png"}, 80, 80);
    UI_TV* codex = makeList({300, 300}, {100, 100});
    codex->initSNPC(heroes_, UI_TV::KIND_NPC_CODEX, recorder());
    for (int i = 0; i < 2; ++i) {
        engine::Sprite* cell = codex->getCell(i);
        // Index 0 is locked and index 1 is owned, so the two cells show both looks side by side.
        const bool locked = heroes_[i].owned == 0;
        EXPECT_EQ(cell->getChildByTag(UI_TV::CHILD_LOCK) != nullptr, locked) << i;
        // The badge of a locked hero exists but is hidden, which is why visibility is compared
        // here and existence for the lock.
        EXPECT_EQ(cell->getChildByTag(UI_TV::CHILD_BADGE)->isVisible(), !locked) << i;
    }
    // Unlocking makes the cell look like an owned hero's.
    codex->updateSNPCLock(0, 0);
    codex->updateSNPCRtb(0, 1);
    // Lock, badge and darkening are separate updates. All three are needed before a cell looks
    // unlocked, and the badge value 1 equals hero_.rtype.
    codex->updateSNPCBlack(0, 0);
    engine::Sprite* unlocked = codex->getCell(0);
    engine::Sprite* owned = codex->getCell(1);
    // Comparing the number of children catches a lock picture that was hidden but not removed.
    EXPECT_EQ(unlocked->getChildrenCount(), owned->getChildrenCount());
    EXPECT_EQ(unlocked->getChildByTag(UI_TV::CHILD_PORTRAIT)->getColor(),
              owned->getChildByTag(UI_TV::CHILD_PORTRAIT)->getColor());
    // The enemy codex locks by the enemies met and uses the dark pictures.
    userFightEMLogList[11] = true;
    UI_TV* enemies = makeList({300, 300}, {100, 100});
    enemies->initSNPC(heroes_, UI_TV::KIND_ENEMY_CODEX, recorder());
    // Id 10 is not in the log of met enemies and id 11 is, so cell 0 is locked and cell 1 is open.
    EXPECT_NE(enemies->getCell(0)->getChildByTag(UI_TV::CHILD_LOCK), nullptr);
    EXPECT_EQ(enemies->getCell(1)->getChildByTag(UI_TV::CHILD_LOCK), nullptr);
}

TEST_F(GridListTest, RarityOutsideTheThreeClassesShowsBadgeZero) {
    // Badge pictures exist for 0, 1 and 2, so 3 is the first value past them. It must be set
    // before the list is built, because the badge is chosen then.
    hero_.rtype = 3;
    std::vector<FIGHT_NPC_INFO> one(heroes_.begin(), heroes_.begin() + 1);
    one[0].owned = 1;
    UI_TV* codex = makeList({300, 300}, {100, 100});
    codex->initSNPC(one, UI_TV::KIND_NPC_CODEX, recorder());
    auto* badge = dynamic_cast<engine::Sprite*>(codex->getCell(0)->getChildByTag(UI_TV::CHILD_BADGE));
    ASSERT_NE(badge, nullptr);
    EXPECT_NE(badge->describe().find("STH_Rtb_0.png"), std::string::npos);
}

// ---------------------------------------------------------------- buttons and locked rows

class ButtonListTest : public GridListTest {
protected:
    // Adds rows with a button. The row picture is as large as the cells used below, 396 by 110,
    // and the button is 80 by 40, which decides how far a finger can slide before it is off the
    // button.
    void SetUp() override {
        GridListTest::SetUp();
        addSheet("hbGNPlist", {"huoban_find_zb_bg.png"}, 396, 110);
        addSheet("hbGNPlist", {"huoban_find_go.png", "huoban_find_go_t.png", "huoban_find_go_lock.png"}, 80, 40);
        stage_.name = "Stage";
        goods_.name = "Blade";
        // The row index equals its state: 0 and 1 can be tapped and 2 is locked. The rows point at
        // stage_ and goods_, which live in the fixture.
        for (int state : {0, 1, 2}) {
            USER_CAN_EDIT_GOODS row;
            row.state = state;
            row.ck_info = &stage_;
            row.goods_info = &goods_;
            rows_.push_back(row);
        }
    }
    // The button of row i on screen.
    static engine::Vec2 buttonCentre(UI_TV* list, int i) {
        engine::Sprite* cell = list->getCell(i);
        engine::Node* button = cell->getChildByTag(UI_TV::CHILD_BUTTON);
        // A locked row carries its button under another tag, so the lookup falls back to that one.
        // The row must exist and have one of the two, as neither pointer is checked.
        if (!button) button = cell->getChildByTag(UI_TV::CHILD_LOCKED_BUTTON);
        return cell->convertToWorldSpace(button->getPosition());
    }
    CK_INFO stage_;
    NPC_GOODS_INFO goods_;
    std::vector<USER_CAN_EDIT_GOODS> rows_;
};

TEST_F(ButtonListTest, OnlyTheButtonOfAnOpenRowTaps) {
    // Three rows of 110 take 330 points of the 477 high view, so each button is on screen without
    // scrolling.
    UI_TV* list = makeList({396, 477}, {396, 110});
    list->initUserCanEditGoods(rows_, recorder());
    EXPECT_NE(list->getCell(2)->getChildByTag(UI_TV::CHILD_LOCKED_BUTTON), nullptr);
    EXPECT_EQ(list->getCell(2)->getChildByTag(UI_TV::CHILD_BUTTON), nullptr);
    tap(buttonCentre(list, 2));  // locked row
    tap(cellCentre(list, 0));    // a row outside its button
    EXPECT_TRUE(taps_.empty());
    tap(buttonCentre(list, 1));  // greyed but open
    tap(buttonCentre(list, 0));
    EXPECT_EQ(taps_, std::vector<int>({1, 0}));
}

TEST_F(ButtonListTest, PressShowsThePressedPictureUntilRelease) {
    UI_TV* list = makeList({396, 477}, {396, 110});
    list->initUserCanEditGoods(rows_, recorder());
    engine::Sprite* cell = list->getCell(0);
    press(buttonCentre(list, 0));
    // Feedback is a swap of two pictures by visibility. Both must be set back whenever the press
    // ends, whichever way it ends.
    EXPECT_FALSE(cell->getChildByTag(UI_TV::CHILD_BUTTON)->isVisible());
    EXPECT_TRUE(cell->getChildByTag(UI_TV::CHILD_BUTTON_PRESSED)->isVisible());
    EXPECT_FLOAT_EQ(cell->getScale(), 1.0f);  // the cell itself does not shrink
    // Twenty-five points along the scroll axis is past the limit of twenty, so the press turns
    // into a drag and the normal picture returns before the finger lifts.
    moveTo(buttonCentre(list, 0) + engine::Vec2(0, 25));
    EXPECT_TRUE(cell->getChildByTag(UI_TV::CHILD_BUTTON)->isVisible());
    EXPECT_FALSE(cell->getChildByTag(UI_TV::CHILD_BUTTON_PRESSED)->isVisible());
    release(buttonCentre(list, 0) + engine::Vec2(0, 25));
    EXPECT_TRUE(taps_.empty());
}

// A press on a buy button that slides sideways off it and lifts buys nothing;
// one that lifts back on the button still taps.
TEST_F(ButtonListTest, ALiftOffThePressedButtonTapsNothing) {
    UI_TV* list = makeList({396, 477}, {396, 110});
    list->initUserCanEditGoods(rows_, recorder());
    engine::Sprite* cell = list->getCell(0);
    const engine::Vec2 button = buttonCentre(list, 0);
    press(button);
    // A sideways slide does not count as a drag in a vertical list, so the press is still alive
    // here. The button reaches 40 points to each side, so 150 is well off it and the lift decides
    // against the tap.
    moveTo(button + engine::Vec2(-150, 0));
    release(button + engine::Vec2(-150, 0));
    EXPECT_TRUE(taps_.empty());
    EXPECT_TRUE(cell->getChildByTag(UI_TV::CHILD_BUTTON)->isVisible());
    EXPECT_FALSE(cell->getChildByTag(UI_TV::CHILD_BUTTON_PRESSED)->isVisible());
    EXPECT_EQ(list->getSelIdx(), -1);
    press(button);
    moveTo(button + engine::Vec2(-150, 0));
    // The finger comes back to 5 points from the centre. Leaving the button on the way must not
    // have ended the press.
    moveTo(button + engine::Vec2(5, 0));
    release(button + engine::Vec2(5, 0));
    EXPECT_EQ(taps_, std::vector<int>({0}));
}

TEST_F(ButtonListTest, CancelledPressRestoresTheButtonAndTapsNothing) {
    UI_TV* list = makeList({396, 477}, {396, 110});
    list->initUserCanEditGoods(rows_, recorder());
    engine::Sprite* cell = list->getCell(0);
    press(buttonCentre(list, 0));
    cancel(buttonCentre(list, 0));
    EXPECT_TRUE(cell->getChildByTag(UI_TV::CHILD_BUTTON)->isVisible());
    EXPECT_FALSE(cell->getChildByTag(UI_TV::CHILD_BUTTON_PRESSED)->isVisible());
    EXPECT_EQ(list->getSelIdx(), -1);
    // If the cancel had left row 0 selected, this lift elsewhere in the same row might still
    // report it.
    tap(cellCentre(list, 0));  // outside the button
    EXPECT_TRUE(taps_.empty());
}

TEST_F(ButtonListTest, TheBeastInUseCannotBeChosen) {
    addSheet("pvpPlist", {"pvp_xc_info_bg.png"}, 245, 250);
    addSheet("pvpPlist", {"pvp_xc_info_cho.png", "pvp_xc_info_cho_t.png", "pvp_xc_info_cho_lock.png"}, 100, 40);
    std::vector<PVP_XC_INFO> beasts(6);
    for (int i = 0; i < 6; ++i) {
        beasts[i].ot = i;
        beasts[i].exp = 150;
        // Beast 1 gets no target, for the text check further down; the others need 300.
        beasts[i].maxExp = i == 1 ? 0 : 300;
        beasts[i].pz = 2;
    }
    // Three cards of 245 fill the 735 wide view, so six cards make two rows, and 2 * 200 equals
    // the view's height exactly.
    UI_TV* list = makeList({735, 400}, {245, 200});
    list->initXCList(1, beasts, recorder());
    EXPECT_FALSE(list->getScrollView()->isTouchEnabled());  // six cards fit the window
    tap(buttonCentre(list, 1));
    EXPECT_TRUE(taps_.empty());
    tap(buttonCentre(list, 3));
    EXPECT_EQ(taps_, std::vector<int>({3}));
    // The experience line of a beast without a target repeats its experience.
    bool found = false;
    // The texts hang on the card's companion node and not on the cell. Its children are of mixed
    // types, so the cast skips those that are not labels.
    for (engine::Node* n : list->getCompanion(1)->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(n)) found = found || label->getString() == "150/150";
    EXPECT_TRUE(found);
    // The effect line of card 3 shows the bonus of kind 3 at grade 2 as a percentage.
    const std::string effect = Tool::getString("BB_TS_EFF_3") + "+3.0%";
    found = false;
    for (engine::Node* n : list->getCompanion(3)->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(n)) found = found || label->getString() == effect;
    EXPECT_TRUE(found);
}

// A kind outside 0 to 5 gives no bonus. A grade out of range is not drawn to its nearest
// neighbour: kind 0 gives 0.05 at grade -1, not the 0.005 of grade 0, and kind 1 at grade 9 gives
// the 0.10 of grade 5.
TEST(GateBeastBonus, FractionByKindAndGrade) {
    const struct {
        int kind, grade;
        float want;
    } cases[] = {
        {0, 0, 0.005f}, {2, 3, 0.025f}, {4, 4, 0.035f}, {1, 5, 0.10f}, {1, 9, 0.10f}, {3, 4, 0.05f},
        {5, 5, 0.06f},  {0, -1, 0.05f}, {6, 0, 0.0f},   {-1, 0, 0.0f},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(UI_PVP::getXCEff(c.kind, c.grade), c.want) << c.kind << "," << c.grade;
}

}  // namespace
