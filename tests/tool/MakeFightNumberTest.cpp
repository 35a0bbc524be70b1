// Floating fight numbers stepped frame by frame.
#include "ToolFixture.h"

#include "tool/MakeFightNumber.h"

namespace {

// Steps floating numbers by hand and compares pictures, layout and timing with worked values.
// SetUp registers labels 40 x 20 and digits 10 x 16, and the expected positions follow from those
// sizes. Two clocks drive a number: step() runs the engine's actions, such as the pop-in, while
// doAct() counts the delay, starts the pop-in and later makes the number rise. doAct() returns 1
// while the number lives and 0 on the call that ends it.
class FightNumber : public ToolEngineTest {
protected:
    void SetUp() override {
        ToolEngineTest::SetUp();
        for (const char* label : {"f_hp_a", "f_b_hp_a", "f_b_hp_d_bj", "f_b_hp_d_zs", "f_hp_d_miss", "f_hp_d"})
            addFrame(std::string(label) + ".png", 40, 20);
        for (const char* digits : {"f_hp_a", "f_b_hp_a", "f_b_hp_d", "f_hp_d"})
            for (int d = 0; d <= 9; ++d) addFrame(std::string(digits) + "_" + std::to_string(d) + ".png", 10, 16);
    }
    MakeFightNumber* make(int value, int kind, float delay = 0.0f) {
        MakeFightNumber* n = MakeFightNumber::createMakeFightNumber(value, kind, {200, 100}, delay);
        if (n) scene_->addChild(n);
        return n;
    }
};

struct PictureCase {
    int value;
    int kind;
    const char* label;
    const char* digits;
    int num;
};

TEST_F(FightNumber, PicturesByValueAndKind) {
    // The sign picks the gain or loss pictures, and zero counts as a loss. Negative values of kind
    // 2 and 3 show a label alone: the digit name is empty and the number is 0.
    const PictureCase cases[] = {
        {35, 0, "f_hp_a", "f_hp_a", 35},
        {35, 2, "f_b_hp_a", "f_b_hp_a", 35},
        {-1234, 1, "f_b_hp_d_bj", "f_b_hp_d", 1234},
        {-50, 2, "f_b_hp_d_zs", "", 0},
        {-50, 3, "f_hp_d_miss", "", 0},
        {-7, 0, "f_hp_d", "f_hp_d", 7},
        {0, 0, "f_hp_d", "f_hp_d", 0},
    };
    for (const PictureCase& c : cases) {
        MakeFightNumber* n = make(c.value, c.kind);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->getLabelName(), c.label);
        EXPECT_EQ(n->getNumName(), c.digits);
        EXPECT_EQ(n->getNum(), c.num);
        // The comparison multiplies the digit count by 0 or 1. 1234 gives 4 x 1 = 4 children,
        // while 0 has one digit in text but gives 1 x 0 = 0 children.
        EXPECT_EQ(n->getChildrenCount(), std::to_string(c.num).size() * (c.num > 0));
        EXPECT_FALSE(n->isVisible());
    }
}

TEST_F(FightNumber, CriticalDigitsAreCentredOnTheStart) {
    MakeFightNumber* n = make(-1234, 1);
    ASSERT_EQ(n->getChildrenCount(), 4u);
    const char* frames[] = {"f_b_hp_d_1.png", "f_b_hp_d_2.png", "f_b_hp_d_3.png", "f_b_hp_d_4.png"};
    for (size_t i = 0; i < 4; ++i) {
        auto* digit = static_cast<engine::Sprite*>(n->getChildren()[i]);
        EXPECT_EQ(digit->getResourceName(), frames[i]);
        // Digits begin at the label's right edge, 40, and advance by their width of 10: 40, 50,
        // 60, 70. The height 10 is half of the label's 20.
        EXPECT_FLOAT_EQ(digit->getPositionX(), 40.0f + 10.0f * i);
        EXPECT_FLOAT_EQ(digit->getPositionY(), 10.0f);
    }
    // Total width 80: x = 200 - (40 - 20).
    EXPECT_FLOAT_EQ(n->getPositionX(), 180.0f);
    EXPECT_FLOAT_EQ(n->getPositionY(), 100.0f);
}

TEST_F(FightNumber, MissingLabelGivesNull) {
    engine::SpriteFrameCache::getInstance()->removeSpriteFrameByName("f_hp_d_miss.png");
    EXPECT_EQ(MakeFightNumber::createMakeFightNumber(-1, 3, {0, 0}, 0), nullptr);
}

TEST_F(FightNumber, TimelineOfANormalNumber) {
    MakeFightNumber* n = make(-25, 0, 0.2f);
    // The last doAct() takes the number out of its parent. This extra reference keeps the object
    // alive for the checks after that, and release() at the end balances it.
    n->retain();
    const float dt = 0.1f;
    // Waiting: the frame that reaches the delay only adds.
    EXPECT_EQ(n->doAct(dt), 1);
    EXPECT_EQ(n->doAct(dt), 1);
    EXPECT_FALSE(n->isVisible());
    EXPECT_EQ(n->doAct(dt), 1);  // pop-in starts
    EXPECT_TRUE(n->isVisible());
    EXPECT_FLOAT_EQ(n->getScale(), 0.0f);
    step(0.1f);
    EXPECT_FLOAT_EQ(n->getScale(), 1.0f);
    EXPECT_EQ(n->doAct(dt), 1);
    // The state stays 0 until the started actions have run out, here after another 0.3 s of
    // stepping.
    EXPECT_EQ(n->getState(), 0);
    step(0.3f);
    EXPECT_EQ(n->getState(), 1);
    // Rising at 160 points/s: opaque below 25, half at 37.5, gone at 50.
    EXPECT_EQ(n->doAct(0.125f), 1);
    EXPECT_FLOAT_EQ(n->getMoveH(), 20.0f);
    EXPECT_EQ(n->getOpacity(), 255);
    EXPECT_FLOAT_EQ(n->getPositionY(), 120.0f);
    // 0.109375 s x 160 = 17.5, so the height is 20 + 17.5 = 37.5. Half of the fade from 25 to 50
    // is done, and 127.5 is cut to 127.
    EXPECT_EQ(n->doAct(0.1093750f), 1);
    EXPECT_FLOAT_EQ(n->getMoveH(), 37.5f);
    EXPECT_EQ(n->getOpacity(), 127);
    EXPECT_EQ(n->getChildren()[0]->getOpacity(), 127);
    // 37.5 + 16 = 53.5 passes the top at 50, so the height is held there and y ends at 100 + 50 =
    // 150.
    EXPECT_EQ(n->doAct(0.1f), 0);
    EXPECT_EQ(n->getOpacity(), 0);
    EXPECT_FLOAT_EQ(n->getPositionY(), 150.0f);
    EXPECT_EQ(n->getParent(), nullptr);
    n->release();
}

TEST_F(FightNumber, BigNumbersRiseHigherAndFaster) {
    MakeFightNumber* n = make(500, 1);
    n->retain();
    // With no delay, a call with zero time is enough to start the pop-in.
    n->doAct(0.0f);
    step(0.4f);
    ASSERT_EQ(n->getState(), 1);
    EXPECT_EQ(n->doAct(0.2f), 1);
    // 44.1 in 0.2 s is 220.5 points/s, so each later call of 0.02 s adds 4.41.
    EXPECT_FLOAT_EQ(n->getMoveH(), 44.1f);
    int frames = 0;
    while (n->doAct(0.02f) == 1) ++frames;
    EXPECT_EQ(frames, 5);  // 44.1 + 5 x 4.41 < 70 <= 44.1 + 6 x 4.41
    // The sixth step would reach 70.56, but the rise stops at 70 above the start height of 100.
    EXPECT_FLOAT_EQ(n->getPositionY(), 170.0f);
    n->release();
}

} // namespace
