#pragma once
// A bone of a skeletal animation: a node that shows one of its displays
// (skins) at a time. Colour and opacity come down from the animation.
#include "engine/Node.h"

#include <string>
#include <vector>

namespace engine {

class Bone : public Node {
public:
    static Bone* create(const std::string& name);
    ~Bone() override;
    const char* typeName() const override { return "Bone"; }
    std::string describe() const override;

    const std::string& getBoneName() const { return boneName_; }

    // Puts a display at an index: replaces the one there, or appends when the
    // index is past the end (a negative index appends too). Null is refused.
    void addDisplay(Node* display, int index);
    // Shows display `index` and hides the others; -1 hides them all. An index
    // with no display changes nothing unless `force` (then nothing shows).
    void changeDisplayWithIndex(int index, bool force = false);
    int getDisplayIndex() const { return displayIndex_; }
    size_t getDisplayCount() const { return displays_.size(); }
    Node* getDisplay(int index) const;
    Node* getDisplayRenderNode() const { return getDisplay(displayIndex_); }

private:
    std::string boneName_;
    std::vector<Node*> displays_;  // retained; children of the bone
    int displayIndex_ = -1;
};

} // namespace engine
