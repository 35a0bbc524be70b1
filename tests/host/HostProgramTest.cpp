// End-to-end runs of the host program.
#include "TestSupport.h"

#include <rapidjson/document.h>

#include <gtest/gtest.h>

namespace {

using testsupport::runCommand;

TEST(HostProgram, RunsFramesAndReportsJson) {
    testsupport::TempDir dir;
    auto r = runCommand(testsupport::hostProgram(),
                        {"--writable", dir.file("w"), "--frames", "120", "--report", "--seed", "1"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    rapidjson::Document doc;
    doc.Parse(r.out.c_str());
    ASSERT_FALSE(doc.HasParseError()) << r.out;
    ASSERT_TRUE(doc.IsObject());
    ASSERT_TRUE(doc.HasMember("frames"));
    EXPECT_EQ(doc["frames"].GetInt64(), 120);
}

TEST(HostProgram, BadOptionGivesUsageAndExitTwo) {
    auto r = runCommand(testsupport::hostProgram(), {"--bogus"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("usage: zamo"), std::string::npos);
    EXPECT_NE(r.err.find("--bogus"), std::string::npos);
}

TEST(HostProgram, WritesTheLogFile) {
    testsupport::TempDir dir;
    auto r = runCommand(testsupport::hostProgram(),
                        {"--writable", dir.file("w"), "--frames", "3", "--log", dir.file("log.txt")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string log = testsupport::readFile(dir.file("log.txt"));
    EXPECT_NE(log.find("host: start"), std::string::npos) << log;
}

TEST(HostProgram, MissingAssetsFailCleanly) {
    testsupport::TempDir dir;
    auto r = runCommand(testsupport::hostProgram(),
                        {"--writable", dir.file("w"), "--assets", dir.file("none"), "--frames", "1"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("no package assets"), std::string::npos);
}

} // namespace
