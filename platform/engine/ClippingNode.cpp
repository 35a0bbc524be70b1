/*
 * Keeps a stencil that isn't a child, so enter and exit calls have to be passed on to it by hand.
 * The node enters before its stencil and exits after it.
 */
#include "engine/ClippingNode.h"

#include "engine/NodeDump.h"

namespace engine {

ClippingNode* ClippingNode::create() { return create(nullptr); }

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* c = new ClippingNode();
    c->setStencil(stencil);
    c->autorelease();
    return c;
}

ClippingNode::~ClippingNode() {
    if (stencil_) {
        if (stencil_->isRunning()) stencil_->onExit();
        stencil_->release();
    }
}

std::string ClippingNode::describe() const {
    std::string d = inverted_ ? "inverted=1" : "inverted=0";
    d += " alphaThreshold=" + NodeDump::formatNumber(alphaThreshold_);
    if (stencil_) d += std::string(" stencil=") + stencil_->typeName();
    return d;
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == stencil_) return;
    // The old stencil exits before the swap below, which gives up this node's hold on it.
    if (stencil_ && stencil_->isRunning()) {
        stencil_->onExitTransitionDidStart();
        stencil_->onExit();
    }
    setRetained(stencil_, stencil);
    // A stencil set on a running node missed the node's own enter calls, so it gets them here.
    if (stencil_ && running_) {
        stencil_->onEnter();
        stencil_->onEnterTransitionDidFinish();
    }
}

void ClippingNode::onEnter() {
    Node::onEnter();
    // The running check keeps a stencil from entering twice.
    if (stencil_ && !stencil_->isRunning()) stencil_->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (stencil_) stencil_->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
    if (stencil_) stencil_->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (stencil_ && stencil_->isRunning()) stencil_->onExit();
    Node::onExit();
}

} // namespace engine
