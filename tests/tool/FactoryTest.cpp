// The factories of the tool kit: an object whose initialisation fails is
// released at once, so nothing is left alive and nothing waits in the pool.
#include "ToolFixture.h"

#include "tool/BlurSprite.h"
#include "tool/GameEditBox.h"
#include "tool/GreyScaleSprite.h"
#include "tool/MakeNumArmature.h"
#include "engine/Ref.h"

#include <functional>

namespace {

class FactoryTest : public ToolEngineTest {};

TEST_F(FactoryTest, FailedInitReleasesTheObject) {
    struct Case {
        const char* name;
        std::function<engine::Ref*()> create;
    };
    const Case cases[] = {
        {"number animation without its data", [] { return MakeNumArmature::createMakeNumArmature("none", 1); }},
        {"edit box without its frame",
         [] {
             return GameEditBox::createEditBox("none.png", engine::Size(10, 10), "", 20, engine::Color3B(), 4,
                                               nullptr, engine::EditBox::InputMode::ANY,
                                               engine::EditBox::InputFlag::SENSITIVE,
                                               engine::EditBox::KeyboardReturnType::DONE, engine::Vec2());
         }},
        {"blurred sprite without its frame", [] { return BlurSprite::createBlurSprite("none.png", 1.0f); }},
        {"grey sprite without its frame", [] { return GreyScaleSprite::createGreySprite("none.png"); }},
    };
    for (const Case& c : cases) {
        step(0.0f);
        const long before = engine::Ref::liveCount();
        EXPECT_EQ(c.create(), nullptr) << c.name;
        EXPECT_EQ(engine::Ref::liveCount(), before) << c.name;
        step(0.0f);  // nothing was handed to the pool either
        EXPECT_EQ(engine::Ref::liveCount(), before) << c.name;
    }
}

}  // namespace
