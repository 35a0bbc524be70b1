#pragma once
// The owner rules of the resource caches: which names to load, which owner
// to record and which names a release may unload.
//
// Owner values: no entry = never recorded, -1 = recorded and unloaded since,
// 0 = held for battle screens, 1 = held for the whole process. The owner bit
// of a value v is 2^v (1 for v <= 0).
#include <map>
#include <string>

class ResourceCache {
public:
    using Map = std::map<std::string, int>;

    // Load when the name has no entry or was unloaded since.
    static bool needsLoad(const Map& cache, const std::string& name);
    // A negative owner records nothing; a process-wide entry is never downgraded.
    static void record(int owner, Map& cache, const std::string& name);
    // Unload when no screen records the name (no entry, or unloaded since),
    // or when its owner bit is in mask.
    static bool mayUnload(const Map& cache, const std::string& name, int mask);
    // After an unload a recorded name gets -1; a missing one stays missing.
    static void markUnloaded(Map& cache, const std::string& name);
};
