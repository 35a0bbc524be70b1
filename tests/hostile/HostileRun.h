#pragma once
// Runs of the host program in a hostile environment: a writable folder that
// holds the test account (and the backup copy the way to the background
// leaves), damaged before the run; a copy of the package assets to damage;
// a local game server to make hostile. Every run has a time limit, so a
// hang fails the case instead of the suite.
#include "AccountFiles.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hostile {

// Longest a run may take; a run still going then counts as hung.
constexpr int kRunLimitSeconds = 120;

// One start of the host on a writable folder: frames, then the report.
testsupport::CommandResult startHost(const std::string& writable, const std::vector<std::string>& extra = {},
                                     int frames = 60);

// A writable folder whose user database holds the test account, started
// twice so that the backup copy holds it too.
::testing::AssertionResult prepareAccount(const std::string& writable);

// The run ended by itself within its limit, exit code 0, no sanitizer report.
::testing::AssertionResult ranCleanly(const testsupport::CommandResult& run);

// The folder's user database still holds exactly the test account.
::testing::AssertionResult accountUnchanged(const std::string& writable);

// A copy of the built package assets in a folder of its own.
std::string copyOfAssets(const std::string& folder);

} // namespace hostile
