#pragma once
// The PVP engine without the PVP screen: the game data and the engine (a
// StageSession without a world) and the PVP fake field with both gates, on
// which a test makes fighters of both teams; the tear-down check runs after
// every test.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "PvpTestField.h"
#include "StageSession.h"
#include "TestSupport.h"

#include "fight/FightRandom.h"
#include "fight/FighterCodes.h"

namespace pvptest {

class PvpFightTest : public ::testing::Test {
protected:
    void SetUp() override { open(7); }
    void TearDown() override { close(); }

    void open(long seed) {
        testsupport::StageSession::Options options;
        options.world = false;
        options.seed = seed;
        session_.reset(new testsupport::StageSession(dir_.path(), options,
                                                     [](const std::string& p) { ADD_FAILURE() << p; }));
        field.reset(new testsupport::PvpTestField());
        frames(1);
    }
    void close() {
        FightRandom::setObserver(nullptr);
        field.reset();
        if (!session_) return;
        const std::string left = session_->tearDown();
        EXPECT_TRUE(left.empty()) << left;
        session_.reset();
    }

    void frames(int n) { session_->frames(n); }
    ::testing::AssertionResult waitFor(const std::function<bool()>& done, int limit, const char* what) {
        if (session_->waitFor(done, limit)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "waited " << limit << " frames for " << what;
    }

    static FIGHT_NPC_INFO record(int type, int level = 1) {
        return testsupport::StageSession::record(type, false, false, level);
    }
    // A fighter of that type on a grid site: the player's (0-8) or the
    // opponent's (100-108).
    FightNPC_PVP* onSite(int type, int site, int level = 1) { return field->onSite(record(type, level), site); }
    // A fighter at a point: kind 1 the player's, 0 the opponent's.
    FightNPC_PVP* at(int type, int kind, engine::Vec2 p, int level = 1) {
        return field->make(record(type, level), kind, p);
    }
    engine::Vec2 standPoint(int site) const { return field->sites.at(site)->standPoint; }
    static void kill(FightNPC_PVP* f) { f->reduceHp(-1, 0.0f, 0, false, -1, true, true, 0.0f, 1, nullptr); }

    std::unique_ptr<testsupport::PvpTestField> field;

private:
    testsupport::TempDir dir_;
    std::unique_ptr<testsupport::StageSession> session_;
};

} // namespace pvptest
