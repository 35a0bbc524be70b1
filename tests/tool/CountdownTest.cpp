// Countdown texts and the end callback, stepped frame by frame.
#include "ToolFixture.h"

#include "tool/Countdown_Label.h"
#include "Label.h"
#include "Node.h"

namespace {

struct TextCase {
    double seconds;
    const char* text;
};

TEST(CountdownText, RoundsUpBeforeSplitting) {
    const TextCase cases[] = {
        {86399.01, "1day 00:00:00"}, {90061, "1day 01:01:01"}, {3599.2, "01:00:00"},
        {59.5, "00:01:00"},          {0, "00:00:00"},          {-3, "00:00:00"},
        {0.001, "00:00:01"},         {86400 * 12 + 5, "12day 00:00:05"},
    };
    for (const TextCase& c : cases) EXPECT_EQ(Countdown_Label::convetTimeToStr(c.seconds), c.text) << c.seconds;
}

class Owner : public engine::Node {
public:
    static Owner* make() {
        Owner* o = new Owner();
        o->autorelease();
        return o;
    }
    void ended() { ++ends; }
    int ends = 0;
};

class Countdown : public ToolEngineTest {
protected:
    Countdown_Label* make(int seconds) {
        Countdown_Label* c = Countdown_Label::create(seconds);
        scene_->addChild(c);
        return c;
    }
    static std::string text(Countdown_Label* c) { return c->getLabel()->getString(); }
};

TEST_F(Countdown, CountsDownAndEndsOnce) {
    Countdown_Label* c = make(2);
    Owner* owner = Owner::make();
    scene_->addChild(owner);
    c->setEndCallFunc(&Owner::ended, owner);
    EXPECT_EQ(text(c), "00:00:02");
    step(0.5f);
    EXPECT_EQ(text(c), "00:00:02");
    step(0.6f);
    EXPECT_EQ(text(c), "00:00:01");
    step(5.0f);  // a frame longer than the time left
    EXPECT_EQ(text(c), "00:00:00");
    EXPECT_EQ(owner->ends, 1);
    EXPECT_FALSE(c->isCounting());
    step(1.0f, 3);
    EXPECT_EQ(owner->ends, 1);
}

TEST_F(Countdown, ZeroEndsOnTheFirstStep) {
    Countdown_Label* c = make(0);
    Owner* owner = Owner::make();
    c->setEndCallFunc(&Owner::ended, owner);
    EXPECT_EQ(text(c), "00:00:00");
    step(0.02f);
    EXPECT_EQ(owner->ends, 1);
}

TEST_F(Countdown, SetTimeStopsSilentlyOrRestarts) {
    Countdown_Label* c = make(600);
    Owner* owner = Owner::make();
    c->setEndCallFunc(&Owner::ended, owner);
    c->setTime(0);
    EXPECT_EQ(text(c), "00:00:00");
    EXPECT_FALSE(c->isCounting());
    step(1.0f);
    EXPECT_EQ(owner->ends, 0);
    c->setTime(3);
    EXPECT_EQ(text(c), "00:00:03");
    step(1.0f, 3);
    EXPECT_EQ(owner->ends, 1);
    c->setTime(1);
    step(1.0f);
    EXPECT_EQ(owner->ends, 2);
}

TEST_F(Countdown, TargetOutlivesItsScreenUntilCleanup) {
    Countdown_Label* c = make(1);
    Owner* owner = new Owner();
    c->setEndCallFunc(&Owner::ended, owner);
    owner->release();  // only the countdown keeps it now
    step(2.0f);
    c->removeFromParentAndCleanup(true);  // releases the target
}

} // namespace
