// The owner rules of the resource caches.
#include <gtest/gtest.h>

#include "tool/ResourceCache.h"

namespace {

using Map = ResourceCache::Map;

// Tests the bookkeeping rules on plain maps, with no engine and no files. A map links a resource
// name to its owner: 0 or 1 while it is held, -1 once it is unloaded. record() writes the owner
// after a load, needsLoad() and mayUnload() read it before one, and markUnloaded() sets it back to
// -1.
TEST(ResourceCache, RecordingRule) {
    Map m;
    ResourceCache::record(-1, m, "n");
    EXPECT_EQ(m.count("n"), 0u);  // a negative owner records nothing
    ResourceCache::record(0, m, "n");
    EXPECT_EQ(m["n"], 0);
    ResourceCache::record(1, m, "n");
    EXPECT_EQ(m["n"], 1);
    ResourceCache::record(0, m, "n");
    EXPECT_EQ(m["n"], 1);  // a process-wide entry is never downgraded
    // An unloaded entry is below every owner, so owner 0 may claim it again.
    m["u"] = -1;
    ResourceCache::record(0, m, "u");
    EXPECT_EQ(m["u"], 0);
}

TEST(ResourceCache, LoadTest) {
    Map m{{"held0", 0}, {"held1", 1}, {"gone", -1}};
    EXPECT_TRUE(ResourceCache::needsLoad(m, "never"));
    EXPECT_TRUE(ResourceCache::needsLoad(m, "gone"));
    EXPECT_FALSE(ResourceCache::needsLoad(m, "held0"));
    EXPECT_FALSE(ResourceCache::needsLoad(m, "held1"));
}

struct UnloadCase {
    bool recorded;
    int owner;
    int mask;
    bool unloads;
};

// The owner/mask matrix: owner bit 2^v (1 for v <= 0) against the mask.
TEST(ResourceCache, OwnerMaskMatrix) {
    const UnloadCase cases[] = {
        {false, 0, 0, true},  {false, 0, 1, true},  {false, 0, 2, true},
        {true, -1, 0, true},  // unloaded since: nothing holds it (mended)
        {true, -1, 1, true},  {true, -1, 2, true},
        {true, 0, 0, false},  {true, 0, 1, true},   {true, 0, 2, false}, {true, 0, 3, true},
        {true, 1, 0, false},  {true, 1, 1, false},  {true, 1, 2, true},  {true, 1, 3, true},
    };
    // Owner 0 has bit 1 and owner 1 has bit 2. Mask 2 therefore unloads an entry of owner 1 but
    // keeps one of owner 0, and mask 3 unloads both.
    for (const UnloadCase& c : cases) {
        Map m;
        if (c.recorded) m["n"] = c.owner;
        EXPECT_EQ(ResourceCache::mayUnload(m, "n", c.mask), c.unloads)
            << "recorded " << c.recorded << " owner " << c.owner << " mask " << c.mask;
    }
}

TEST(ResourceCache, UnloadMarksOnlyRecordedNames) {
    Map m{{"a", 0}};
    ResourceCache::markUnloaded(m, "a");
    ResourceCache::markUnloaded(m, "b");
    EXPECT_EQ(m["a"], -1);
    // count() is used because m["b"] would itself insert the name.
    EXPECT_EQ(m.count("b"), 0u);
}

} // namespace
