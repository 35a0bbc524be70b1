/*
 * Each node's tint list lives exactly as long as the node or until the map is cleared. The first
 * tintsOf call for a node hangs a TintWatch on it, keyed by the map's own address, and the watch's
 * destructor erases the entry. Nodes can outlive the global map at exit, so mapAlive stops late
 * watches from touching a destroyed map.
 */
#include "tool/ColorTintMap.h"

#include "engine/Node.h"

#include "globals/GlobalReset.h"

ColorTintMap addColorMap;
ZAMO_RESET_WITH(addColorMap, [] { addColorMap.clear(); });

namespace {

bool mapAlive = true;
ZAMO_RESET_KEEP(mapAlive, "false only while the process exits");

// Rides on a tinted node as an attachment of the map and drops the node's
// entry when the node is destroyed.
class TintWatch : public engine::Ref {
public:
    explicit TintWatch(engine::Node* node) : node_(node) {}
    ~TintWatch() override {
        if (mapAlive) addColorMap.erase(node_);
    }

private:
    engine::Node* node_;
};

} // namespace

ColorTintMap::~ColorTintMap() {
    mapAlive = false;
}

ColorTintMap::Tints* ColorTintMap::find(engine::Node* node) {
    auto it = entries_.find(node);
    return it == entries_.end() ? nullptr : &it->second;
}

ColorTintMap::Tints& ColorTintMap::tintsOf(engine::Node* node) {
    auto it = entries_.find(node);
    if (it != entries_.end()) return it->second;
    watch(node);
    return entries_[node];
}

void ColorTintMap::watch(engine::Node* node) {
    if (!node) return;
    // clear leaves the watches on their nodes, so a node tinted again afterwards keeps its first
    // one.
    if (node->getAttachment(this)) return;
    TintWatch* watch = new TintWatch(node);
    node->setAttachment(this, watch);
    watch->release();
}

void ColorTintMap::erase(engine::Node* node) {
    entries_.erase(node);
}

void ColorTintMap::clear() {
    entries_.clear();
}
