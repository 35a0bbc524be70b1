#pragma once
// A test of the battle engine on a fake field: the game data and the engine
// without a world (a StageSession of its own folder), a new Field (a
// FakeField) for every test, frames and waits, and the fighters a test
// makes on it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "StageSession.h"
#include "TestSupport.h"

#include "fight/FightRandom.h"
#include "fight/FighterCodes.h"

namespace testsupport {

template <class Field>
class FakeFieldTest : public ::testing::Test {
protected:
    using Fighter = typename Field::FighterType;

    void SetUp() override {
        StageSession::Options options;
        options.world = false;
        session_.reset(new StageSession(dir_.path(), options, [](const std::string& p) { ADD_FAILURE() << p; }));
        field.reset(new Field());
        frames(1);
    }
    void TearDown() override {
        FightRandom::setObserver(nullptr);
        field.reset();
        const std::string left = session_->tearDown();
        EXPECT_TRUE(left.empty()) << left;
    }

    void frames(int n) { session_->frames(n); }
    ::testing::AssertionResult waitFor(const std::function<bool()>& done, int limit, const char* what) {
        if (session_->waitFor(done, limit)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "waited " << limit << " frames for " << what;
    }
    StageSession& session() { return *session_; }

    static FIGHT_NPC_INFO record(int type, int level = 1) { return StageSession::record(type, false, false, level); }
    engine::Vec2 standPoint(int site) const { return field->sites.at(site)->standPoint; }
    // A hero of that type on its site.
    Fighter* hero(int type, int site) {
        return field->make(record(type), FighterKind::kHero, standPoint(site), site);
    }
    static void kill(Fighter* f) { f->reduceHp(-1, 0.0f, 0, false, -1, true, true, 0.0f, 1, nullptr); }

    std::unique_ptr<Field> field;

private:
    TempDir dir_;
    std::unique_ptr<StageSession> session_;
};

} // namespace testsupport
