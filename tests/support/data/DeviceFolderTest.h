#pragma once
// A test of the keyed databases in a temporary writable folder of its own,
// with the package's assets and settings and a device id the test sets (the
// device key is "<id>+<key piece>").
#include <string>

#include <gtest/gtest.h>

#include "TestSupport.h"

namespace testsupport {

class DeviceFolderTest : public ::testing::Test {
protected:
    explicit DeviceFolderTest(std::string id) : deviceId(std::move(id)) {}
    void SetUp() override;
    void TearDown() override;

    std::string path(const std::string& name) const { return dir.file(name); }
    // The package's database password.
    std::string password() const;
    // The key a device id or an account code gives.
    std::string builtKey(const std::string& code) const;

    TempDir dir;
    // What the game reads as the device's id; a test may change it.
    std::string deviceId;
};

} // namespace testsupport
