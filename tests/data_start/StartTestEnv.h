#pragma once
// A fresh writable folder with the built package assets, the data-layer
// globals back at their process-start values and a fixed clock.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/DBTool.h"
#include "data/GameGlobal.h"
#include "data/Game_Result_Data.h"
#include "TestSupport.h"

namespace startenv {

// 2024-03-10 12:00:00 UTC in ms.
constexpr int64_t kNowMs = 1710072000000LL;

// Puts every global of the process back to its start value and closes the
// connections.
void resetGlobals();

// Rows of a statement on a connection, each as its value texts.
std::vector<std::vector<std::string>> query(DBTool* db, const std::string& sql);
std::string scalar(DBTool* db, const std::string& sql);

class StartEnv : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Points the package assets at another folder (fixtures).
    void useAssets(const std::string& folder);
    std::string writable(const std::string& name) const { return dir_.file(name); }
    // A second start of the same installation: globals reset, files kept.
    void restart();

    testsupport::TempDir dir_;

private:
    // The folders, the device id and the clock every start sees.
    void installSeams();
    std::string assets_ = testsupport::assetsDir();
};

} // namespace startenv
