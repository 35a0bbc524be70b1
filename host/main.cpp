// zamo: runs the game library headless, in the Android activity's place.
#include "HostOptions.h"
#include "HostRunner.h"

#include <cstdio>
#include <string>
#include <vector>

// The program name is dropped before parsing. Help is looked at only after the options parsed, so
// a bad option beside --help still gives 2. Otherwise the runner's result is the exit code.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    HostOptionsResult parsed = parseHostOptions(args);
    if (!parsed.ok) {
        std::fprintf(stderr, "zamo: %s\n%s", parsed.error.c_str(), hostUsage().c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::printf("%s", hostUsage().c_str());
        return 0;
    }
    HostRunner runner(parsed.options);
    return runner.run();
}
