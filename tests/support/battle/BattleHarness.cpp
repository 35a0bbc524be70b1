/*
 * Turns the plain results of a StageSession into googletest assertion results. The session reports
 * a wait as a bool and a stage entry or tear-down as a text that is empty on success; a failure
 * here carries that text or the frame limit and what was awaited.
 */
#include "BattleHarness.h"

namespace testsupport {

BattleHarness::BattleHarness() : BattleHarness(Options()) {}

// The session gets the path of dir_, which is declared before it and so is made first and removed
// last. Problems it reports through the callback fail the running test without stopping it.
BattleHarness::BattleHarness(const Options& options)
    : session_(dir_.path(), options, [](const std::string& problem) { ADD_FAILURE() << problem; }) {}

::testing::AssertionResult BattleHarness::waitFor(const std::function<bool()>& done, int maxFrames,
                                                  const std::string& what) {
    if (session_.waitFor(done, maxFrames)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "waited " << maxFrames << " frames for " << what;
}

::testing::AssertionResult BattleHarness::enterStage(int stageId, bool pickFirst) {
    const std::string problem = session_.enterStage(stageId, pickFirst);
    if (problem.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << problem;
}

::testing::AssertionResult BattleHarness::waitCurtain(const std::string& what) {
    if (session_.waitCurtain()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "waited " << StageSession::kCurtainFrames << " frames for " << what;
}

::testing::AssertionResult BattleHarness::tearDown() {
    const std::string problems = session_.tearDown();
    if (problems.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "after tear-down:" << problems;
}

} // namespace testsupport
