#pragma once
// Shows its children only where the stencil node is drawn (or, inverted,
// where it is not). Nothing is drawn here: the settings are kept for
// recorders and dumps; the stencil enters and exits with the node.
#include "engine/Node.h"

namespace engine {

class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    ~ClippingNode() override;

    const char* typeName() const override { return "ClippingNode"; }
    std::string describe() const override;

    void setStencil(Node* stencil);  // retained
    Node* getStencil() const { return stencil_; }
    void setInverted(bool inverted) { inverted_ = inverted; }
    bool isInverted() const { return inverted_; }
    // Stencil pixels with alpha above this count (1: all of them).
    void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }
    float getAlphaThreshold() const { return alphaThreshold_; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;

private:
    Node* stencil_ = nullptr;
    bool inverted_ = false;
    float alphaThreshold_ = 1.0f;
};

} // namespace engine
