// The endless scene entered straight, with none of the sheets the start
// screen keeps for the hub: the ready screen and its pick panel draw from
// sheets they load themselves (the chooser's sheet goes with the ready
// screen), so the screen runs from any entry.
#include "EndlessFightFixture.h"

#include "engine/SpriteFrameCache.h"
#include "log/PlatformLog.h"

#include "endless/UI_WJ_Ready.h"

namespace endlesstest {
namespace {

class EndlessEntryTest : public EndlessFightFixture {
protected:
    size_t missingPictures() const { return log_.count("is not loaded") + log_.count("no sprite frame"); }
    static bool chooserSheetLoaded() {
        return engine::SpriteFrameCache::getInstance()->hasSpriteFrame("c_cho_s_bg.png");
    }

    // From before the scene is entered.
    platform::LogCapture log_;
};

TEST_F(EndlessEntryTest, TheReadyScreenDrawsFromSheetsItLoadsItself) {
    ASSERT_NE(screen()->wjReady, nullptr);
    EXPECT_TRUE(chooserSheetLoaded());
    EXPECT_EQ(missingPictures(), 0u) << "the pick panel is built with the ready screen";
    ASSERT_TRUE(continueRun());
    EXPECT_EQ(screen()->wjReady, nullptr);
    EXPECT_FALSE(chooserSheetLoaded()) << "the sheet goes with the ready screen";
    EXPECT_EQ(missingPictures(), 0u);
}

} // namespace
} // namespace endlesstest
