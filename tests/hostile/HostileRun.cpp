/*
 * Starts the host program as a separate process and turns the outcome into assertion results that
 * tests can check. prepareAccount builds on the other helpers: a first start, seeding of the test
 * account, a second start, then a comparison of the rows. It stops at the first step that fails
 * and returns that step's message.
 */
#include "HostileRun.h"

#include <filesystem>

namespace hostile {

testsupport::CommandResult startHost(const std::string& writable, const std::vector<std::string>& extra, int frames) {
    std::vector<std::string> args = {"--writable", writable, "--frames", std::to_string(frames), "--report",
                                     "--seed", "5"};
    // Extra options go last, after the complete default pairs, so no option is parted from its
    // value.
    args.insert(args.end(), extra.begin(), extra.end());
    testsupport::RunOptions options;
    options.timeoutSeconds = kRunLimitSeconds;
    return testsupport::runCommand(testsupport::hostProgram(), args, options);
}

::testing::AssertionResult ranCleanly(const testsupport::CommandResult& run) {
    if (run.exitCode == testsupport::kTimedOut)
        return ::testing::AssertionFailure() << "the run hung: still going after " << kRunLimitSeconds << " s";
    // Looked for before the exit code, so that a failure shows the report itself and a report
    // followed by exit code 0 still counts.
    for (const char* report : {"AddressSanitizer", "runtime error:", "LeakSanitizer"}) {
        if (run.err.find(report) != std::string::npos)
            return ::testing::AssertionFailure() << "sanitizer report:\n" << run.err.substr(run.err.find(report), 2000);
    }
    if (run.exitCode != 0) return ::testing::AssertionFailure() << "exit code " << run.exitCode << "\n" << run.err;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult prepareAccount(const std::string& writable) {
    auto first = ranCleanly(startHost(writable));
    if (!first) return first;
    // Seeding follows a first start, so it works on a folder the host has already set up.
    auto seeded = testsupport::AccountFiles::seed(writable, testsupport::testAccount());
    if (!seeded) return seeded;
    auto second = ranCleanly(startHost(writable));
    if (!second) return second;
    return accountUnchanged(writable);
}

::testing::AssertionResult accountUnchanged(const std::string& writable) {
    testsupport::AccountRows rows;
    auto read = testsupport::AccountFiles::read(writable, rows);
    if (!read) return read;
    if (!(rows == testsupport::testAccount()))
        return ::testing::AssertionFailure() << "account is " << ::testing::PrintToString(rows);
    return ::testing::AssertionSuccess();
}

std::string copyOfAssets(const std::string& folder) {
    const std::string target = folder + "/package";
    // Without the recursive option the contents of subfolders would be left out. A failed copy
    // throws.
    std::filesystem::copy(testsupport::assetsDir(), target, std::filesystem::copy_options::recursive);
    return target;
}

} // namespace hostile
