// Sequences and spawns as lists of actions: refused lists, copies and
// reverses, and the references they hold.
#include "EngineFixture.h"

#include "engine/ActionInstant.h"
#include "engine/ActionTransform.h"
#include "log/PlatformLog.h"
#include "engine/Sequence.h"
#include "engine/Spawn.h"

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

using Actions = std::vector<FiniteTimeAction*>;

// One row per kind of group, so each ActionGroups test runs once for Sequence and once for Spawn.
// The name does double duty: it ends the test's name, where gtest takes only letters, digits and
// underscores, and it must match the prefix of the group's log messages, which two of the tests
// look for.
struct GroupKind {
    const char* name;
    std::function<ActionInterval*(const Actions&)> make;
    // A sequence adds the durations, 0.5 + 0.25 = 0.75 s, while a spawn lasts as long as its
    // longest action, 0.5 s.
    float expectedDuration;  // of the list {0.5 s, 0.25 s}
};

void PrintTo(const GroupKind& k, std::ostream* os) { *os << k.name; }

const GroupKind kKinds[] = {
    {"Sequence", [](const Actions& a) -> ActionInterval* { return Sequence::create(a); }, 0.75f},
    {"Spawn", [](const Actions& a) -> ActionInterval* { return Spawn::create(a); }, 0.5f},
};

class ActionGroups : public EngineTest, public ::testing::WithParamInterface<GroupKind> {};

TEST_P(ActionGroups, NullActionRefusesTheList) {
    platform::LogCapture log;
    FiniteTimeAction* move = MoveBy::create(0.5f, Vec2(1, 0));
    // The null comes second, after a valid action; a group that retained actions as it read them
    // and then gave up would leave move with a raised count.
    EXPECT_EQ(GetParam().make({move, nullptr}), nullptr);
    EXPECT_TRUE(log.contains(std::string(GetParam().name) + ": null action"));
    EXPECT_EQ(move->getReferenceCount(), 1u);  // not kept by the refused group
}

TEST_P(ActionGroups, DurationCloneAndReverseKeepTheList) {
    ActionInterval* group = GetParam().make({MoveBy::create(0.5f, Vec2(1, 0)), DelayTime::create(0.25f)});
    ASSERT_NE(group, nullptr);
    EXPECT_FLOAT_EQ(group->getDuration(), GetParam().expectedDuration);
    ActionInterval* copy = group->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->getDuration(), GetParam().expectedDuration);
    ActionInterval* back = group->reverse();
    ASSERT_NE(back, nullptr);
    EXPECT_FLOAT_EQ(back->getDuration(), GetParam().expectedDuration);
}

TEST_P(ActionGroups, ReverseIsNullWhenAnActionHasNone) {
    platform::LogCapture log;
    // MoveBy can be reversed and MoveTo cannot: one such action makes the whole reverse null,
    // though the group itself is still built.
    ActionInterval* group = GetParam().make({MoveBy::create(0.5f, Vec2(1, 0)), MoveTo::create(0.5f, Vec2())});
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->reverse(), nullptr);
    EXPECT_TRUE(log.contains(std::string(GetParam().name) + ": an action cannot be reversed"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, ActionGroups, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<GroupKind>& i) { return std::string(i.param.name); });

} // namespace
