// The transition scene: the tip, the two steps, the id table and the
// fall-back of an id without a target; the host scenes it builds.
#include "SceneFixture.h"

#include "engine/Label.h"
#include "engine/Sprite.h"
#include "hero/Scene_HuoBan.h"
#include "pvp/UI_PVP.h"
#include "endless/UI_WJ.h"
#include "scene/Scene_Loading.h"
#include "scene/Scene_PVP.h"
#include "scene/Scene_PianTou.h"
#include "scene/Scene_WJ.h"
#include "scene/Scene_World.h"
#include "scene/UI_World.h"
#include "shop/Scene_Ach.h"
#include "shop/Scene_Login_Bonus.h"

#include <map>
#include <set>

namespace {

using scenetest::SceneTest;

// The first draw splits at 400: up to and including 400 it gives the plain tips, from 401 the NPC
// tips. The second draw is cut into blocks of 100 and counted from 1, so 99 gives number 1, 100
// gives 2 and 3399 gives 34. The cases sit on the edges of both rules.
TEST(LoadingTip, TheFirstDrawChoosesTheKindAndTheSecondTheNumber) {
    struct Case {
        int kindDraw;
        int numberDraw;
        const char* key;
    } cases[] = {
        {400, 0, "LOADING_TS_1"},        {401, 0, "LOADING_TS_NPC_1"},     {0, 0, "LOADING_TS_1"},
        {400, 2199, "LOADING_TS_22"},    {401, 3399, "LOADING_TS_NPC_34"}, {999, 3399, "LOADING_TS_NPC_34"},
        {200, 99, "LOADING_TS_1"},       {200, 100, "LOADING_TS_2"},       {600, 1699, "LOADING_TS_NPC_17"},
    };
    for (const Case& c : cases) EXPECT_EQ(loadingTipKey(c.kindDraw, c.numberDraw), c.key) << c.kindDraw << " " << c.numberDraw;
}

// Walks through each possible number draw instead of sampling. With 2200 draws for 22 plain tips
// and 3400 for 34 NPC tips, each number must come up exactly 100 times.
TEST(LoadingTip, EveryNumberOfBothRangesIsEquallyLikelyAndNoneLiesOutside) {
    struct Range {
        int kindDraw;
        int draws;
        const char* prefix;
        int count;
    } ranges[] = {{400, 2200, "LOADING_TS_", 22}, {401, 3400, "LOADING_TS_NPC_", 34}};
    for (const Range& r : ranges) {
        std::map<std::string, int> seen;
        for (int d = 0; d < r.draws; ++d) ++seen[loadingTipKey(r.kindDraw, d)];
        // The size has to be checked before the loop below, because reading a missing key with
        // operator[] inserts it with a count of 0. A key outside the range shows up here as one
        // entry too many.
        ASSERT_EQ(seen.size(), static_cast<size_t>(r.count)) << r.prefix;
        for (int n = 1; n <= r.count; ++n) EXPECT_EQ(seen[r.prefix + std::to_string(n)], 100) << r.prefix << n;
    }
}

class TransitionTest : public SceneTest {
protected:
    // Replaces the running scene with the transition to id and runs its two
    // steps; the scene that then runs.
    engine::Scene* transitTo(int id, int a = 0, int b = 0) {
        engine::Scene* transition = Scene_Loading::scene(id, a, b);
        // EXPECT is used with an explicit return because the fatal ASSERT macros work only in
        // functions that return void.
        EXPECT_NE(transition, nullptr);
        if (!transition) return nullptr;
        engine::Director::getInstance()->replaceScene(transition);
        // Four frames cover the whole passage: one swaps the transition in, one builds the target,
        // one asks for the replacement and one makes the target the running scene. The next test
        // takes the same frames one by one.
        step(4);
        return running();
    }
    // Names the type of the last child in the scene's list. A null or childless scene gives an
    // empty string, so a comparison fails with a message instead of crashing.
    static std::string topType(engine::Scene* scene) {
        if (!scene || scene->getChildren().empty()) return "";
        return scene->getChildren().back()->typeName();
    }
};

TEST_F(TransitionTest, ShowsThePictureAndATipThenBuildsAndReplacesInTwoSteps) {
    launch();
    engine::Scene* transition = Scene_Loading::scene(15, 0, 0);
    ASSERT_NE(transition, nullptr);
    EXPECT_EQ(transition->getTag(), 10);
    Scene_Loading* layer = Scene_Loading::fromScene(transition);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getTargetId(), 15);

    // The tip's text is the text of its key, under the picture.
    const std::string& key = layer->getTipKey();
    // rfind with position 0 looks only at the start of the string, so this is a prefix test. The
    // NPC keys begin with the same prefix, so either kind of tip passes.
    EXPECT_TRUE(key.rfind("LOADING_TS_", 0) == 0) << key;
    std::vector<engine::Label*> labels = engine::NodeDump::findAll<engine::Label>(layer);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->getString(), Tool::getString(key.c_str()));
    EXPECT_FALSE(labels[0]->getString().empty());
    EXPECT_EQ(labels[0]->getLocalZOrder(), 3);

    engine::Director::getInstance()->replaceScene(transition);
    // A frame of zero length is enough for the director to swap the transition in. The two steps
    // then each get a frame of their own.
    step(1, 0.0f);
    EXPECT_EQ(running(), transition);
    step(1, 0.01f);  // step 1: the target is built and held
    EXPECT_EQ(running(), transition);
    // The built target is held by the layer while the transition still runs, so building and
    // replacing never fall into the same frame.
    ASSERT_NE(layer->getHeldTarget(), nullptr);
    step(1, 0.01f);  // step 2: it replaces the transition
    step(1, 0.0f);
    EXPECT_NE(first<Scene_PianTou>(), nullptr);
    // The expected tag is read from a freshly created scene, so the test does not depend on which
    // value the engine uses for no tag.
    EXPECT_EQ(running()->getTag(), engine::Scene::create()->getTag());  // the film's scene has no tag
}

TEST_F(TransitionTest, EveryIdOfTheTableBuildsItsTargetAndTheOthersFallBackToTheWorld) {
    launch();
    ASSERT_TRUE(finishLoader());
    // A tag of -1 means that the tag is not compared for that id; the type of the top child is
    // checked in each case.
    struct Case {
        int id;
        const char* top;
        int tag;
    } built[] = {
        {10, "Scene_World", 1},     {11, "Scene_HuoBan", -1}, {14, "Scene_Ach", -1},
        {15, "Scene_PianTou", -1},  {16, "Scene_Logo", 2},    {20, "Scene_Login_Bonus", -1},
        {21, "Scene_PVP", 4},       {22, "Scene_WJ", 5},
    };
    for (const Case& c : built) {
        engine::Scene* scene = transitTo(c.id);
        ASSERT_NE(scene, nullptr) << c.id;
        EXPECT_EQ(topType(scene), c.top) << c.id;
        if (c.tag >= 0) {
            EXPECT_EQ(scene->getTag(), c.tag) << c.id;
        }
    }
    // Ids outside the table, and ids whose screens are not registered yet,
    // reach the world rather than a loading picture that stays.
    for (int id : {18, 19, 0, 99, 12, 13, 17}) {
        // Asked before the transition, because the answer decides what to expect. An id with a
        // factory only has to leave the loading picture, while one without must end in the world
        // scene with tag 1. The test therefore holds whether or not 12, 13 and 17 have been
        // registered.
        const bool registered = static_cast<bool>(Scene_Loading::targetFactory(id));
        engine::Scene* scene = transitTo(id);
        ASSERT_NE(scene, nullptr) << id;
        if (registered) {
            EXPECT_NE(topType(scene), "Scene_Loading") << id;
        } else {
            EXPECT_EQ(topType(scene), "Scene_World") << id;
            EXPECT_EQ(scene->getTag(), 1) << id;
        }
    }
}

TEST_F(TransitionTest, TheWorldTakesTheArgumentsAndIsBuiltAnewEachTime) {
    launch();
    ASSERT_TRUE(finishLoader());
    // The two arguments travel through the transition into the factory: 1 arrives as the world
    // kind, in both the scene and its interface layer, and 7 as the stage id.
    transitTo(10, 1, 7);
    Scene_World* firstWorld = Scene_World::getInstance();
    ASSERT_NE(firstWorld, nullptr);
    EXPECT_EQ(firstWorld->worldKind, 1);
    EXPECT_EQ(firstWorld->stageId, 7);
    ASSERT_NE(UI_World::getInstance(), nullptr);
    EXPECT_EQ(UI_World::getInstance()->worldKind, 1);
    EXPECT_EQ(firstWorld->getChildByTag(Scene_World::kWorldTag), UI_World::getInstance());
    ASSERT_NE(firstWorld->getChildByTag(Scene_World::kCurtainTag), nullptr);
    EXPECT_FALSE(firstWorld->getChildByTag(Scene_World::kCurtainTag)->isVisible());

    // Going to another scene must destroy the world and clear its instance pointer. The later
    // transition to 10 passes no arguments, so a kind of 0 shows a new world; a reused one would
    // still say 1.
    transitTo(16);
    EXPECT_EQ(Scene_World::getInstance(), nullptr);
    transitTo(10);
    ASSERT_NE(Scene_World::getInstance(), nullptr);
    EXPECT_EQ(Scene_World::getInstance()->worldKind, 0);
}

TEST_F(TransitionTest, ATargetFactoryThatGivesNothingFallsBackToTheWorldOnce) {
    launch();
    ASSERT_TRUE(finishLoader());
    // The registration outlives the test, so the present factory, which may be empty, is kept and
    // put back below.
    Scene_Loading::TargetFactory before = Scene_Loading::targetFactory(12);
    int calls = 0;
    // The lambda holds a reference to a local counter, so it has to be unregistered before the
    // test returns. No ASSERT stands between here and the restore, which means no early exit can
    // skip it.
    Scene_Loading::registerTarget(12, [&calls](int, int) -> engine::Scene* {
        ++calls;
        return nullptr;
    });
    engine::Scene* transition = Scene_Loading::scene(12, 3, 0);
    engine::Director::getInstance()->replaceScene(transition);
    step(4);
    Scene_Loading::registerTarget(12, before);
    // One call shows that the fall-back goes straight to the world and does not ask the failing
    // factory again.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(topType(running()), "Scene_World");
    EXPECT_NE(Scene_World::getInstance(), nullptr);
}

// Registering 18 must have no effect, which is why nothing has to be restored afterwards.
TEST_F(TransitionTest, AnIdOutsideTheTableCannotBeRegistered) {
    Scene_Loading::registerTarget(18, [](int, int) { return engine::Scene::create(); });
    EXPECT_FALSE(static_cast<bool>(Scene_Loading::targetFactory(18)));
}

TEST_F(TransitionTest, TheModeHostsOwnTheirScreenAndInstance) {
    launch();
    ASSERT_TRUE(finishLoader());
    transitTo(21);
    Scene_PVP* pvp = Scene_PVP::getInstance();
    ASSERT_NE(pvp, nullptr);
    EXPECT_EQ(pvp->getScreen(), UI_PVP::getInstance());
    EXPECT_EQ(pvp->getScreen()->getLocalZOrder(), 0);
    transitTo(22);
    // Moving from one mode to the other must clear both the host's and its screen's instance
    // pointers, or later callers would reach destroyed objects.
    EXPECT_EQ(Scene_PVP::getInstance(), nullptr);
    EXPECT_EQ(UI_PVP::getInstance(), nullptr);
    ASSERT_NE(Scene_WJ::getInstance(), nullptr);
    EXPECT_EQ(Scene_WJ::getInstance()->getScreen(), UI_WJ::getInstance());
}

} // namespace
