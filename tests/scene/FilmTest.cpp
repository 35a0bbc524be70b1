// The opening film: its 21 movements in order, the end and the skip (the
// film-seen setting stored once, the world reached), the scrolling
// background, and a film whose animation data lacks movements or loops.
#include "SceneFixture.h"

#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/FileUtils.h"
#include "engine/Layer.h"
#include "engine/RefPtr.h"
#include "data/DBTool.h"
#include "scene/SceneIds.h"
#include "scene/Scene_Loading.h"
#include "scene/Scene_PianTou.h"
#include "scene/Scene_World.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

using scenetest::SceneTest;

// Each test starts from a launched game whose loader has finished, so the user database and
// settings are there. Writes of the setting are counted from the SQL itself, which shows a
// repeated save that the stored value would hide.
class FilmTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        launch();
        ASSERT_TRUE(finishLoader());
        // Installed after the loader, so saves made during the start are not counted. rfind with
        // position 0 matches only statements that begin with this text.
        userDB->setStatementObserver([this](const std::string& sql) {
            if (sql.rfind("update user_setting", 0) == 0) ++settingSaves_;
        });
    }

    // The one step carries out the scene change. The result is null if no film is found in the
    // running scene.
    Scene_PianTou* startFilm() {
        engine::Director::getInstance()->replaceScene(Scene_PianTou::scene());
        step(1);
        return first<Scene_PianTou>();
    }

    // Frames until the world runs; false when it never comes.
    bool runToTheWorld(int maxFrames = 3000) {
        // The running scene is checked for null before its tag is read. The default limit of 3000
        // frames is 50 s at 60 frames a second, room for the whole film.
        return pumpUntil([] { return running() && running()->getTag() == Scene_World::kSceneTag; }, maxFrames);
    }

    int settingSaves_ = 0;
};

TEST_F(FilmTest, TheThreeAnimationsPlayTheirMovementsInOrderAndTheEndReachesTheWorld) {
    userSetting.s_pt = 0;
    // Held: the film leaves the scene graph when it ends.
    engine::RefPtr<Scene_PianTou> film(startFilm());
    ASSERT_NE(film, nullptr);
    for (int i = 0; i < Scene_PianTou::kAnimationCount; ++i) {
        ASSERT_NE(film->getAnimation(i), nullptr) << i;
        EXPECT_FALSE(film->getAnimation(i)->isVisible());
    }
    // 9 + 7 + 5 gives the 21 movements expected in the record below.
    EXPECT_EQ(film->movementCountOf(0), 9);
    EXPECT_EQ(film->movementCountOf(1), 7);
    EXPECT_EQ(film->movementCountOf(2), 5);
    step(1);  // the first movement starts 0.01 s in
    EXPECT_TRUE(film->getAnimation(0)->isVisible());
    EXPECT_EQ(film->getAnimation(0)->getAnimation()->getCurrentMovementID(), "jing_1");

    // Starts with (0, 0) because that movement is already playing. Later pairs are added only when
    // they change, so a movement lasting many frames gives one entry.
    std::vector<std::pair<int, int>> played{{0, 0}};
    bool checkedHandOver = false;
    for (int frame = 0; frame < 3000 && !film->isLeaving(); ++frame) {
        step(1);
        // The step may itself have ended the film, and the indices are not to be recorded once it
        // is leaving.
        if (film->isLeaving()) break;
        const std::pair<int, int> now{film->getAnimationIndex(), film->getMovementIndex()};
        if (now != played.back()) played.push_back(now);
        // The first frame of the second animation is the hand-over: the first must be hidden just
        // as the second appears.
        if (now == std::make_pair(1, 0) && !checkedHandOver) {
            checkedHandOver = true;
            EXPECT_FALSE(film->getAnimation(0)->isVisible());
            EXPECT_TRUE(film->getAnimation(1)->isVisible());
            EXPECT_EQ(film->getAnimation(1)->getAnimation()->getCurrentMovementID(), "jing_1");
        }
    }
    EXPECT_TRUE(checkedHandOver);
    ASSERT_EQ(played.size(), 21u);
    size_t i = 0;
    // i runs on across the animations: entries 0 to 8 belong to the first, 9 to 15 to the second
    // and 16 to 20 to the third.
    for (int animation = 0; animation < 3; ++animation)
        for (int movement = 0; movement < film->movementCountOf(animation); ++movement, ++i)
            EXPECT_EQ(played[i], std::make_pair(animation, movement)) << i;
    ASSERT_TRUE(runToTheWorld());
    EXPECT_EQ(userSetting.s_pt, 1);
    EXPECT_EQ(settingSaves_, 1);
    // Reads the row back, so the value must be in the database and not only in memory. at(0)
    // throws on an empty result instead of reading past it.
    EXPECT_EQ(testsupport::GameDataEnv::rows(userDB, "select s_pt from user_setting").at(0).value(0), "1");
}

TEST_F(FilmTest, SkipInTheFirstMovementStoresTheFilmAsSeenOnceAndReachesTheWorld) {
    userSetting.s_pt = 0;
    ASSERT_NE(startFilm(), nullptr);
    step(2);
    ASSERT_TRUE(play_.tap("name=pt_menu_skip"));
    // The limit of 20 frames is far too short for the film to play out, so only the skip can lead
    // to the world in time.
    ASSERT_TRUE(runToTheWorld(20));
    EXPECT_EQ(userSetting.s_pt, 1);
    EXPECT_EQ(settingSaves_, 1);
    EXPECT_EQ(running()->getTag(), Scene_World::kSceneTag);
}

TEST_F(FilmTest, ASkipAndTheEndInOneFrameLeaveOnce) {
    userSetting.s_pt = 0;
    engine::RefPtr<Scene_PianTou> film(startFilm());
    ASSERT_NE(film, nullptr);
    film->toWrold(nullptr);  // the skip button
    film->toWrold(nullptr);  // the last movement's end in the same frame
    // Checked before any frame passes: the first call saves at once and the second must see that
    // the film is already leaving.
    EXPECT_EQ(settingSaves_, 1);
    step(1);
    EXPECT_EQ(running()->getTag(), Scene_Loading::kSceneTag);
    ASSERT_TRUE(runToTheWorld(20));
}

TEST_F(FilmTest, SeeingTheFilmAgainLeavesTheSettingAlone) {
    // The film already counts as seen, so skipping it must write nothing.
    userSetting.s_pt = 1;
    ASSERT_NE(startFilm(), nullptr);
    step(2);
    ASSERT_TRUE(play_.tap("name=pt_menu_skip"));
    ASSERT_TRUE(runToTheWorld(20));
    EXPECT_EQ(userSetting.s_pt, 1);
    EXPECT_EQ(settingSaves_, 0);
}

TEST_F(FilmTest, TheIdOfTheFilmBuildsItLikeTheDirectJump) {
    // Goes through the transition scene with the film's id, where startFilm() replaces the scene
    // directly.
    engine::Director::getInstance()->replaceScene(Scene_Loading::scene(SceneId::kFilm, 0, 0));
    step(4);
    EXPECT_NE(first<Scene_PianTou>(), nullptr);
}

TEST_F(FilmTest, TheBackgroundPutsAStripThatLeftBehindTheOtherOne) {
    Scene_PianTou* film = startFilm();
    ASSERT_NE(film, nullptr);
    // Stops the film's own callbacks, so the strips move only when the test calls updateMoveBG.
    film->unscheduleAllCallbacks();
    const float w = film->getStripWidth();
    ASSERT_GT(w, 0.0f);
    engine::Layer* a = film->getStrip(0);
    engine::Layer* b = film->getStrip(1);
    // A dt of 0.1 moves both strips 1 to the left. In the second case a goes from -w + 0.5 to -w -
    // 0.5, has left, and is put w behind b's new place: -0.5 + w. The last case lands on exactly
    // -w, which already counts as having left.
    struct Case {
        float a, b, dt, aAfter, bAfter;
    } cases[] = {
        {0.0f, w, 0.1f, -1.0f, w - 1.0f},
        {-w + 0.5f, 0.5f, 0.1f, w - 0.5f, -0.5f},
        {0.5f, -w + 0.5f, 0.1f, -0.5f, w - 0.5f},
        {-w + 1.0f, 1.0f, 0.1f, w, 0.0f},
    };
    for (const Case& c : cases) {
        a->setPositionX(c.a);
        b->setPositionX(c.b);
        film->updateMoveBG(c.dt);
        EXPECT_FLOAT_EQ(a->getPositionX(), c.aAfter) << c.a;
        EXPECT_FLOAT_EQ(b->getPositionX(), c.bAfter) << c.a;
    }
    // Long enough for each strip to go round twice: never a gap.
    a->setPositionX(0.0f);
    b->setPositionX(w);
    // Each frame moves 1, so this covers about 4w. One round of a strip, from w to -w, is 2w long.
    for (int frame = 0; frame < 4 * static_cast<int>(w); ++frame) {
        film->updateMoveBG(0.1f);
        const float left = std::min(a->getPositionX(), b->getPositionX());
        // Strips exactly one width apart touch without gap or overlap; the tolerance takes up
        // float rounding.
        ASSERT_NEAR(std::abs(a->getPositionX() - b->getPositionX()), w, 1e-3f) << frame;
        // With left above -w and at most 0, the two strips together always cover x from 0 to w.
        ASSERT_GT(left, -w) << frame;
        ASSERT_LE(left, 0.0f) << frame;
    }
}

TEST_F(FilmTest, MissingAndLoopingMovementsAreLoggedAndPassed) {
    // The fixture directory comes first so that its animation data is found before the game's own.
    // This must precede startFilm(), which loads the film.
    engine::FileUtils::getInstance()->setSearchPaths({SCENE_FIXTURES_DIR, testsupport::assetsDir()});
    platform::LogCapture log;
    userSetting.s_pt = 0;
    Scene_PianTou* film = startFilm();
    ASSERT_NE(film, nullptr);
    ASSERT_EQ(film->getAnimation(0)->getAnimation()->getMovementCount(), 2);
    ASSERT_TRUE(runToTheWorld());
    EXPECT_TRUE(log.contains("loops and would never end"));
    // The film wants 9 movements of the first animation and the fixture holds 2, which leaves 7 to
    // be logged and passed over.
    EXPECT_EQ(log.count("has no movement"), 7u);
    EXPECT_EQ(userSetting.s_pt, 1);
}

} // namespace
