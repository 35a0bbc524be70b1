#pragma once
// The codex's record of the skeletal animations its attack previews loaded:
// each name with an in-use value, 1 while the current preview uses it and
// 0 otherwise. A preview piece going away releases its own animation only
// when the value is 0, so an animation the next preview also uses stays
// loaded. The codex and every piece share the ledger, so a piece never
// reaches back into the codex.
#include <map>
#include <memory>
#include <string>

class DemoArmatureLedger {
public:
    using Ptr = std::shared_ptr<DemoArmatureLedger>;

    // The map the resource walk fills (name -> in-use value).
    std::map<std::string, int>& names() { return names_; }
    const std::map<std::string, int>& names() const { return names_; }
    // The current preview is going: nothing is in use any more.
    void markAllUnused();
    // Releases the animation and forgets it when the ledger holds it with
    // in-use value 0; true when released.
    bool releaseIfUnused(const std::string& name);
    // Releases every animation it holds.
    void releaseAll();
    bool holds(const std::string& name) const { return names_.count(name) != 0; }
    // The in-use value, -1 when not held.
    int inUse(const std::string& name) const;

private:
    std::map<std::string, int> names_;
};
