// Countdown texts and the end callback, stepped frame by frame.
#include "ToolFixture.h"

#include "tool/Countdown_Label.h"
#include "engine/Label.h"
#include "engine/Node.h"

namespace {

struct TextCase {
    double seconds;
    const char* text;
};

// Rounding comes first so that a carry reaches every field: 59.5 becomes 60 and then "00:01:00",
// where splitting first could give 60 seconds. Likewise 86399.01 becomes 86400, a full day.
// Negative times show as zero, and the day part appears only from one day on.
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
    // The new node is autoreleased, so a test must add it to the scene for it to last.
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
    // 1.5 s are left and shown as 2; after the next step 0.9 s are left and shown as 1.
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
    scene_->addChild(owner);
    c->setEndCallFunc(&Owner::ended, owner);
    EXPECT_EQ(text(c), "00:00:00");
    // A countdown made with 0 still calls back, but on its first step and not while it is being
    // created.
    step(0.02f);
    EXPECT_EQ(owner->ends, 1);
}

TEST_F(Countdown, SetTimeStopsSilentlyOrRestarts) {
    Countdown_Label* c = make(600);
    Owner* owner = Owner::make();
    scene_->addChild(owner);
    c->setEndCallFunc(&Owner::ended, owner);
    // Unlike a start at 0, setting 0 by hand stops the count without a call. The callback stays in
    // place, and each later setTime() above 0 earns one more call.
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

// The owner a countdown calls back is not kept alive by it.
class CountedOwner : public Owner {
public:
    // The flag is written by the destructor, so it must outlive the owner.
    explicit CountedOwner(bool* gone) : gone_(gone) {}
    ~CountedOwner() override { *gone_ = true; }

private:
    bool* gone_;
};

TEST_F(Countdown, OwnerHoldingItsCountdownIsFreedWithoutCleanup) {
    bool gone = false;
    auto* owner = new CountedOwner(&gone);
    scene_->addChild(owner);
    // Drops the reference from new, which leaves the scene as the holder.
    owner->release();
    Countdown_Label* c = Countdown_Label::create(5);
    owner->addChild(c);
    // The countdown is a child of the node it calls back. If it kept that node alive, the two
    // would hold each other and neither would be freed.
    c->setEndCallFunc(&Owner::ended, static_cast<Owner*>(owner));
    step(1.0f);
    // Passing false skips the cleanup, so the owner must be freed without its help.
    owner->removeFromParentAndCleanup(false);
    step(0.0f);
    EXPECT_TRUE(gone);
}

TEST_F(Countdown, TargetGoneBeforeZeroIsNotCalled) {
    Countdown_Label* c = make(1);
    bool gone = false;
    auto* owner = new CountedOwner(&gone);
    c->setEndCallFunc(&Owner::ended, static_cast<Owner*>(owner));
    // The owner was never added to the scene, so this drops its last reference while the countdown
    // still has it as target.
    owner->release();  // destroyed now
    EXPECT_TRUE(gone);
    step(2.0f);
    EXPECT_EQ(text(c), "00:00:00");
    EXPECT_FALSE(c->isCounting());
}

TEST_F(Countdown, CountdownGoneFirstLeavesTheTargetAlone) {
    Owner* owner = Owner::make();
    scene_->addChild(owner);
    Countdown_Label* c = make(1);
    c->setEndCallFunc(&Owner::ended, owner);
    c->removeFromParent();
    step(2.0f);
    EXPECT_EQ(owner->ends, 0);
    // A count of 1 also shows that setting the callback took no lasting reference.
    EXPECT_EQ(owner->getReferenceCount(), 1u);  // only the scene holds it
}

} // namespace
