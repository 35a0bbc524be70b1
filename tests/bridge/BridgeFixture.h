#pragma once
// A fresh writable folder over the built package assets, a running scene
// stepped frame by frame, the bridge's globals and services back at their
// start values, and no Java VM.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "TestSupport.h"

namespace bridgetest {

// 2024-03-10 12:00:00 UTC in ms.
constexpr long long kNowMs = 1710072000000LL;

// Every global back to its start value, keeping the folders the test uses.
void resetBridgeState();

class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Copies the package user database and opens both databases as start-up does.
    void openUserDatabase();
    static void step(int frames = 1, float dt = 1.0f / 60.0f);
    // Steps frames until done() or about 10 s of wall time have passed.
    static bool stepUntil(const std::function<bool()>& done);
    // A text table with these key/text pairs for the edition without suffix.
    void writeTexts(const std::vector<std::pair<std::string, std::string>>& texts);
    // A sprite frame of that name, so toasts can be built.
    static void addFrame(const std::string& name);
    std::string writable(const std::string& name) const { return dir_.file(name); }

    testsupport::TempDir dir_;
};

} // namespace bridgetest
