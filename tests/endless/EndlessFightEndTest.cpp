// After an endless fight's end no control acts: fingers put down during the
// fight on the speed button and the pause button and lifted after its end
// change neither the speed nor pause the scene, and a finger held from one
// fight into the next does nothing when it lifts there.
#include "EndlessFightFixture.h"

#include "engine/MenuItemSprite.h"
#include "engine/Sprite.h"
#include "engine/TouchInput.h"

#include "endless/UI_WJ_Result.h"
#include "endless/UI_WJ_TopLayer.h"

namespace endlesstest {
namespace {

using testsupport::PlayDriver;

constexpr int kHeld = 7;
constexpr int kPauseFinger = 8;

class EndlessFightEndTest : public EndlessFightFixture {
protected:
    static engine::Vec2 windowAt(const char* query) {
        engine::Node* node = PlayDriver().find(query);
        EXPECT_NE(node, nullptr) << query;
        return node ? engine::TouchInput::nodeCentreInWindow(node) : engine::Vec2();
    }
    static bool atNormalSpeed() {
        UI_WJ_TopLayer* bar = screen()->topLayer;
        return bar->speedBtn->isVisible() && !bar->speedOnBtn->isVisible() && timeScale() == 1.0f;
    }
};

TEST_F(EndlessFightEndTest, FingersLiftedAfterTheEndReachNoButton) {
    ASSERT_TRUE(continueRun());
    const engine::Vec2 speed = windowAt("name=menu_kj");
    const engine::Vec2 pause = windowAt("name=menu_stop");
    ASSERT_TRUE(engine::TouchInput::began(kHeld, speed.x, speed.y));
    ASSERT_TRUE(engine::TouchInput::began(kPauseFinger, pause.x, pause.y));
    ASSERT_TRUE(fightToResult());
    engine::TouchInput::ended(kHeld, speed.x, speed.y);
    engine::TouchInput::ended(kPauseFinger, pause.x, pause.y);
    EXPECT_TRUE(atNormalSpeed());
    EXPECT_EQ(screen()->getChildByTag(UI_WJ::kPauseTag), nullptr) << "no pause after the end";
    ASSERT_TRUE(waitFor([] { return screen()->resultLayer->isVisible(); }, 600, "the result"));
    EXPECT_TRUE(atNormalSpeed());
}

TEST_F(EndlessFightEndTest, AFingerHeldIntoTheNextFightDoesNothingThere) {
    ASSERT_TRUE(continueRun());
    const engine::Vec2 speed = windowAt("name=menu_kj");
    ASSERT_TRUE(engine::TouchInput::began(kHeld, speed.x, speed.y));
    ASSERT_TRUE(fightToResult());
    ASSERT_TRUE(screen()->isWin);
    ASSERT_TRUE(waitFor([] { return screen()->resultLayer->isVisible() && screen()->resultLayer->nextButton->isEnabled(); },
                        1200, "the result's buttons"));
    PlayDriver finger;
    ASSERT_TRUE(finger.tap("name=wj_menu_r_jxzd"));
    ASSERT_TRUE(waitFor([] { return screen()->gameState == BattleState::kFighting; }, 1500, "the next fight"));
    engine::TouchInput::ended(kHeld, speed.x, speed.y);
    EXPECT_TRUE(atNormalSpeed());
    // A finger of this fight still works the button.
    ASSERT_TRUE(finger.tap("name=menu_kj"));
    EXPECT_FLOAT_EQ(timeScale(), 1.5f);
}

} // namespace
} // namespace endlesstest
