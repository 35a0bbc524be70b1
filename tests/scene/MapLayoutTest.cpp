// The chapter map as it is built: the strip, icons, boss figures, stars,
// the lock cloud and the player's figure for the progress; star rows;
// chapter widths; the starting view; hard mode's weather and lightning.
#include "MapFixture.h"

#include <filesystem>
#include <set>

#include "engine/LayerColor.h"
#include "engine/ParallaxNode.h"
#include "engine/ScrollView.h"

#include "TestSupport.h"

namespace scenetest {
namespace {

using engine::Vec2;

TEST_F(MapTest, TheStripShowsTheProgressOfEachStageAndChapter) {
    struct Case {
        const char* what;
        std::vector<Stage> stages;
        int chapters;
        std::vector<std::pair<int, const char*>> icons;   // stage, frame
        std::vector<std::pair<int, const char*>> bosses;  // stage, movement ("" standing still)
        size_t stars;
        int lock;
        Vec2 cloud;
        float minScrollX;
        bool figureShown;
        Vec2 figure;
    };
    const Case cases[] = {
        {"a new player", {{1, 1}}, 1,
         {{1, "m_ck_nor_tb.png"}, {2, "m_ck_ntb.png"}, {3, "m_ck_ntb.png"}, {6, "m_ck_ntb.png"}},
         {{5, ""}, {10, ""}}, 3, 1, Vec2(1000, 320), 0.0f, true, Vec2(150, 220)},
        {"into the second chapter", clearedThen(6, 1), 2,
         {{1, "m_ck_nor_tb.png"}, {3, "m_ck_ts_tb.png"}, {4, "m_ck_w_tb.png"}, {7, "m_ck_nor_tb.png"},
          {8, "m_ck_ntb.png"}},
         {{5, "e"}, {10, ""}}, 21, 2, Vec2(1998, 320), 1136.0f - 1998.0f, true, Vec2(998 + 320, 340)},
        // The figure waits on the stage before the one just opened.
        {"a stage just opened", clearedThen(2, 0), 1, {{2, "m_ck_nor_tb.png"}, {3, "m_ck_ntb.png"}}, {{5, ""}}, 6,
         1, Vec2(1000, 320), 0.0f, true, Vec2(320, 340)},
        // (A start writes the first stage for a player without records: they are wiped after it.)
        {"nothing recorded", {}, 0, {{1, "m_ck_ntb.png"}, {2, "m_ck_ntb.png"}}, {{5, ""}}, 0, 1, Vec2(1000, 320),
         0.0f, false, Vec2()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(c.stages, c.chapters);
        if (c.stages.empty()) {
            game_pc.userCKList.clear();
            game_pc.userMapList.clear();
            build();
        }
        map->worldInitHeadArm();
        for (const auto& i : c.icons) EXPECT_EQ(frameOf(icon(i.first)), i.second) << "stage " << i.first;
        for (const auto& b : c.bosses) {
            ASSERT_NE(boss(b.first), nullptr) << "stage " << b.first;
            EXPECT_EQ(boss(b.first)->getLocalZOrder(), UI_Map::kBossZ);
            EXPECT_EQ(movementOf(boss(b.first)), b.second) << "stage " << b.first;
        }
        EXPECT_EQ(map->starBatchNode->getChildrenCount(), c.stars);
        EXPECT_EQ(map->lockMapId, c.lock);
        EXPECT_TRUE(map->cloudLockArm->isVisible());
        EXPECT_EQ(map->cloudLockArm->getPosition(), c.cloud);
        EXPECT_EQ(movementOf(map->cloudLockArm), "b_1");
        EXPECT_FLOAT_EQ(map->getMinScrollX(), std::min(c.minScrollX, 0.0f));
        EXPECT_EQ(map->headArm->isVisible(), c.figureShown);
        if (c.figureShown) {
            EXPECT_EQ(map->headArm->getPosition(), c.figure);
            EXPECT_EQ(map->headArm->getAnimation()->getCurrentMovementID(), "TS_YiDong_1");
        }
        // The view stays on the strip's left part, never past the cloud.
        const float x = map->getScrollView()->getContentOffset().x;
        EXPECT_LE(x, 0.0f);
        EXPECT_GE(x, map->getMinScrollX());
        EXPECT_TRUE(harness->tearDown());
        harness.reset();
    }
}

TEST_F(MapTest, ChaptersOverlapByTwoPixelsAndCarryTheirTagsAndCharacters) {
    start({{1, 1}}, 1);
    const std::map<int, float>& edges = map->getMapPosXMap();
    ASSERT_EQ(edges.size(), 6u);
    for (int id = 1; id <= 6; ++id) {
        EXPECT_FLOAT_EQ(edges.at(id), 998.0f * (id - 1)) << id;
        engine::Node* picture = map->getMapLayer()->getChildByTag(id + UI_Map::kChapterTagBase);
        ASSERT_NE(picture, nullptr) << id;
        EXPECT_EQ(picture->getLocalZOrder(), UI_Map::kChapterZ);
        EXPECT_EQ(picture->getPosition(), Vec2(998.0f * (id - 1) + 500, 320));
    }
    EXPECT_FLOAT_EQ(map->getStripWidth(), 6 * 998.0f);
    EXPECT_EQ(map->getMapLayer()->getContentSize(), engine::Size(6 * 998.0f, 640));
    EXPECT_EQ(host.marks.front(), "map_1");
    // Two characters per chapter: the one that animates all the time runs.
    ASSERT_EQ(map->npcBatchNode->getChildrenCount(), 12u);
    engine::Node* always = map->npcBatchNode->getChildByTag(1);
    engine::Node* tapped = map->npcBatchNode->getChildByTag(2);
    EXPECT_EQ(always->getPosition(), Vec2(500 - 250, 320 - 120));
    EXPECT_EQ(always->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(tapped->getNumberOfRunningActions(), 0u);
    // Icons and stars sit on the hub's sheet; a frame of another sheet is refused.
    EXPECT_EQ(map->ckBatchNode->getTexture(), icon(1)->getTexture());
    EXPECT_EQ(map->starBatchNode->getChildrenCount(), 3u);
}

TEST_F(MapTest, FixtureStagesOfOtherKindsAndChapters) {
    start({{1, 1}, {91, 1}, {92, 1}}, 1, false, 0,
          {"insert into ck(id,map_id,name,max_star,posx,posy,type,next_ck) values"
           "(91,1,'odd',3,400,500,7,0),(92,99,'lost',3,40,60,0,0)"});
    const CK_INFO* odd = Game_Unpack::getCKInfo(91);
    const CK_INFO* lost = Game_Unpack::getCKInfo(92);
    ASSERT_NE(odd, nullptr);
    ASSERT_NE(lost, nullptr);
    // No icon and no figure for a type the map does not know; stars all the same.
    EXPECT_EQ(icon(91), nullptr);
    EXPECT_EQ(boss(91), nullptr);
    // A chapter that is not on the strip: the stage stands at its own offsets.
    EXPECT_EQ(map->getCKPoint(lost), Vec2(40, 60));
    EXPECT_EQ(icon(92)->getPosition(), Vec2(40, 60));
    EXPECT_EQ(map->starBatchNode->getChildrenCount(), 9u);
}

TEST_F(MapTest, StarRowsCentreOneStarAndCutPlacesToWholeNumbers) {
    start({{1, 1}}, 1);
    struct Case {
        int maxStar, stars;
        std::vector<std::pair<const char*, Vec2>> drawn;  // frame, place
    };
    // The point (100.7, 200.4): every place is cut towards zero.
    const Case cases[] = {
        {1, 1, {{"m_ck_star.png", Vec2(100, 174)}}},
        {2, 1, {{"m_ck_star.png", Vec2(80, 180)}, {"m_ck_nstar.png", Vec2(100, 174)}}},
        {3, 2, {{"m_ck_star.png", Vec2(80, 180)}, {"m_ck_star.png", Vec2(100, 174)}, {"m_ck_nstar.png", Vec2(120, 180)}}},
        // More than three stars would read past the three places: three are drawn.
        {5, 5, {{"m_ck_star.png", Vec2(80, 180)}, {"m_ck_star.png", Vec2(100, 174)}, {"m_ck_star.png", Vec2(120, 180)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("max_star " + std::to_string(c.maxStar));
        map->starBatchNode->removeAllChildren();
        CK_INFO stage;
        stage.id = 77;
        stage.max_star = c.maxStar;
        map->drawCKStar(&stage, c.stars, Vec2(100.7f, 200.4f), false);
        // Star j (from 1) is drawn at z 10 - j: the children lie in the reverse order.
        const auto& drawn = map->starBatchNode->getChildren();
        ASSERT_EQ(drawn.size(), c.drawn.size());
        for (size_t j = 0; j < drawn.size(); ++j) {
            auto* star = dynamic_cast<engine::Sprite*>(drawn[drawn.size() - 1 - j]);
            EXPECT_EQ(frameOf(star), c.drawn[j].first) << j;
            EXPECT_EQ(star->getPosition(), c.drawn[j].second) << j;
            EXPECT_EQ(star->getLocalZOrder(), 10 - static_cast<int>(j) - 1);
        }
    }
    // Animated: from 30 px lower and transparent to the place in 0.4 s.
    map->starBatchNode->removeAllChildren();
    CK_INFO stage;
    stage.max_star = 1;
    map->drawCKStar(&stage, 0, Vec2(100, 200), true);
    auto* star = dynamic_cast<engine::Sprite*>(map->starBatchNode->getChildren().front());
    EXPECT_EQ(star->getPosition(), Vec2(100, 144));
    EXPECT_EQ(star->getOpacity(), 0);
    frames(24);
    EXPECT_EQ(star->getPosition(), Vec2(100, 174));
    EXPECT_EQ(star->getOpacity(), 255);
}

TEST_F(MapTest, ChapterPicturesOfTheirOwnWidthsMakeTheStrip) {
    testsupport::TempDir pictures;
    std::filesystem::create_directories(pictures.file("DUV_QOV_RPG/PNG"));
    ASSERT_TRUE(testsupport::writeFile(pictures.file("DUV_QOV_RPG/PNG/map_9.png.size"), "1200 640\n"));
    searchFirst = pictures.path();
    start({{1, 1}}, 2, false, 0, {"delete from map", "insert into map(id,pic) values(1,1),(2,9)"});
    EXPECT_FLOAT_EQ(map->getMapPosXMap().at(1), 0.0f);
    EXPECT_FLOAT_EQ(map->getMapPosXMap().at(2), 998.0f);
    EXPECT_FLOAT_EQ(map->getStripWidth(), 2196.0f);
    // The backgrounds' ratio: how much wider than the window each is, over the strip.
    std::vector<float> ratios;
    for (engine::Node* layer : map->getBackground()->getChildren()) {
        Vec2 ratio, offset;
        ASSERT_TRUE(map->getBackground()->getRatioAndOffset(layer, ratio, offset));
        const engine::Size& s = layer->getContentSize();
        EXPECT_FLOAT_EQ(ratio.x, (s.width - 1136) / 2196.0f);
        EXPECT_FLOAT_EQ(ratio.y, 1.0f);
        EXPECT_EQ(offset, Vec2(s.width / 2, 640 - s.height / 2));
    }
    EXPECT_EQ(map->getBackground()->getChildrenCount(), 2u);
}

// Scrolling the strip moves each background by its ratio of the scroll, less
// than the strip itself.
TEST_F(MapTest, TheBackgroundsMoveByTheirRatioOfTheScroll) {
    start(clearedThen(6, 1), 2);
    engine::ScrollView* view = map->getScrollView();
    view->setContentOffset(Vec2(0, 0));
    frames(1);
    std::vector<float> left;
    for (engine::Node* layer : map->getBackground()->getChildren())
        left.push_back(layer->convertToWorldSpace(Vec2()).x);
    const float scroll = map->getMinScrollX();
    ASSERT_LT(scroll, 0.0f);
    view->setContentOffset(Vec2(scroll, 0));
    frames(1);
    size_t i = 0;
    for (engine::Node* layer : map->getBackground()->getChildren()) {
        Vec2 ratio, offset;
        ASSERT_TRUE(map->getBackground()->getRatioAndOffset(layer, ratio, offset));
        ASSERT_GT(ratio.x, 0.0f);
        ASSERT_LT(ratio.x, 1.0f);
        EXPECT_NEAR(layer->convertToWorldSpace(Vec2()).x - left[i++], scroll * ratio.x, 0.01f);
    }
}

TEST_F(MapTest, WithoutChaptersTheBackgroundsStandStill) {
    start({}, 0, false, 0, {"delete from map"});
    EXPECT_FLOAT_EQ(map->getStripWidth(), 0.0f);
    EXPECT_EQ(map->lockMapId, 0);
    EXPECT_FLOAT_EQ(map->getMinScrollX(), 0.0f);
    for (engine::Node* layer : map->getBackground()->getChildren()) {
        Vec2 ratio, offset;
        ASSERT_TRUE(map->getBackground()->getRatioAndOffset(layer, ratio, offset));
        EXPECT_EQ(ratio.x, 0.0f);
    }
}

TEST_F(MapTest, TheViewStartsOnTheStageAskedForThenTheLastChosenThenTheFigure) {
    struct Case {
        int ckId, lastChosen;
        float offset;
        bool pointer;
    };
    // Chapter 2 current: the figure on stage 7 (x 1318), the view no further than -862.
    const Case cases[] = {
        {7, 0, 568 - 1318, true},  {7, 2, 568 - 1318, true},   // the stage asked for wins
        {0, 9, 1136 - 1998, false},                              // stage 9 lies too far right
        {0, 2, 0, false},          {999, 0, 568 - 1318, false},  // no such stage: the figure
    };
    start(clearedThen(6, 1), 2);
    for (const Case& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.ckId) + ", last chosen " + std::to_string(c.lastChosen));
        userSetting.touch_ck_id = c.lastChosen;
        build(false, c.ckId);
        EXPECT_FLOAT_EQ(map->getScrollView()->getContentOffset().x, c.offset);
        EXPECT_EQ(map->zhiShiArm != nullptr, c.pointer);
        if (c.pointer) {
            EXPECT_EQ(map->zhiShiArm->getPosition(), map->getCKPoint(Game_Unpack::getCKInfo(c.ckId)));
            EXPECT_EQ(map->zhiShiArm->getLocalZOrder(), UI_Map::kZhiShiZ);
            EXPECT_TRUE(map->zhiShiArm->getAnimation()->isPlaying());
        }
    }
}

TEST_F(MapTest, HardModeAlwaysHasRainOrSnowAndNormalModeNever) {
    std::set<int> seen;
    for (long seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        start({{1, 1}}, 1, true, 0, {}, seed);
        ASSERT_TRUE(map->weatherType == 1 || map->weatherType == 2);
        seen.insert(map->weatherType);
        const bool rain = map->weatherType == 1;
        ASSERT_NE(map->weatherLayer, nullptr);
        EXPECT_EQ(map->weatherLayer->getLocalZOrder(), UI_Map::kWeatherLayerZ);
        EXPECT_EQ(map->weatherLayer->getColor(), rain ? engine::Color3B(0, 0, 0) : engine::Color3B(0, 55, 180));
        EXPECT_EQ(map->weatherLayer->getOpacity(), 50);
        ASSERT_NE(map->weatherArm, nullptr);
        EXPECT_EQ(map->weatherArm->getArmatureName(), rain ? "W_A_Rain" : "W_A_Snow");
        EXPECT_EQ(map->weatherArm->getLocalZOrder(), UI_Map::kWeatherArmZ);
        EXPECT_EQ(host.marks.front(), rain ? "W_A_Rain" : "W_A_Snow");
        EXPECT_EQ(map->sdTime, rain ? 3000 : 0);
        EXPECT_TRUE(harness->tearDown());
        harness.reset();
        host.marks.clear();
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2}));
    start({{1, 1}}, 1);
    EXPECT_EQ(map->weatherType, 0);
    EXPECT_EQ(map->weatherLayer, nullptr);
    EXPECT_EQ(map->weatherArm, nullptr);
}

TEST_F(MapTest, RainFlashesFirstAfterThreeSecondsThenEveryTwelveToTwentyOne) {
    long seed = 1;
    for (;; ++seed) {
        start({{1, 1}}, 1, true, 0, {}, seed);
        if (map->weatherType == 1) break;
        EXPECT_TRUE(harness->tearDown());
        harness.reset();
    }
    frames(170);  // 2.83 s
    EXPECT_EQ(map->weatherLayer->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(map->sdTime, 3000);
    frames(20);
    EXPECT_EQ(map->weatherLayer->getNumberOfRunningActions(), 1u);
    EXPECT_GE(map->sdTime, 12000);
    EXPECT_LE(map->sdTime, 21000);
    EXPECT_LT(map->sdTimeCount, 1000);
    // The flash: down to 25 at once, back to 50, dark, then slowly back to 50.
    frames(2);
    EXPECT_LT(map->weatherLayer->getOpacity(), 50);
    frames(300);
    EXPECT_EQ(map->weatherLayer->getOpacity(), 50);
}

} // namespace
} // namespace scenetest
