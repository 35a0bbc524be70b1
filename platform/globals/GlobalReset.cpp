/*
 * Keeps the list of resets that globals register and runs it on request, one stage after the
 * other.
 */
#include "globals/GlobalReset.h"

#include <utility>

namespace platform {

namespace {

// Filled during static initialisation, from every file that registers.
std::vector<GlobalReset::Entry>& registry() {
    // Built on the first call, so registrations work whatever order the files are initialised in.
    static std::vector<GlobalReset::Entry> entries;
    return entries;
}

ZAMO_RESET_KEEP(entries, "the registry of resets itself");

} // namespace

void GlobalReset::add(const char* name, const char* file, Stage stage, Fn reset) {
    registry().push_back(Entry{name ? name : "", file ? file : "", stage, std::move(reset)});
}

void GlobalReset::resetAll() {
    // Loops over a copy, because a reset that registers another would invalidate iterators into
    // the list.
    const std::vector<Entry> entries = registry();
    for (Stage stage : {Stage::Scenes, Stage::State}) {
        for (const Entry& e : entries) {
            // Kept globals carry an empty function, and calling one would throw.
            if (e.stage == stage && e.reset) e.reset();
        }
    }
}

std::vector<GlobalReset::Entry> GlobalReset::entries() { return registry(); }

GlobalReset::Registration::Registration(const char* name, const char* file, Stage stage, Fn reset)
    : name_(name) {
    add(name, file, stage, std::move(reset));
}

} // namespace platform
