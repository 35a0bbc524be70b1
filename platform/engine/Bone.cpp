/*
 * Keeps a bone's list of displays and makes at most the one at displayIndex_ visible. Each listed
 * display is retained by the list and is also added as a child, so the two holds must be undone
 * separately.
 */
#include "engine/Bone.h"

namespace engine {

Bone* Bone::create(const std::string& name) {
    auto* b = new Bone();
    if (!b->init()) {
        delete b;
        return nullptr;
    }
    b->boneName_ = name;
    b->setName(name);
    b->setCascadeColorEnabled(true);
    b->setCascadeOpacityEnabled(true);
    b->autorelease();
    return b;
}

Bone::~Bone() {
    for (Node* d : displays_) {
        if (d) d->release();
    }
}

std::string Bone::describe() const {
    return "bone=" + boneName_ + " display=" + std::to_string(displayIndex_);
}

Node* Bone::getDisplay(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= displays_.size()) return nullptr;
    return displays_[static_cast<size_t>(index)];
}

void Bone::addDisplay(Node* display, int index) {
    if (!display) return;
    // Taken before the old display is let go, so putting a display back at its own index doesn't
    // free it.
    display->retain();
    if (index < 0 || static_cast<size_t>(index) >= displays_.size()) {
        displays_.push_back(display);
        // The real slot replaces the index asked for: with two displays, -1 or 7 both become 2,
        // which the visibility test below needs.
        index = static_cast<int>(displays_.size()) - 1;
    } else {
        Node* old = displays_[static_cast<size_t>(index)];
        displays_[static_cast<size_t>(index)] = display;
        if (old) {
            if (old->getParent() == this) removeChild(old, true);
            old->release();
        }
    }
    if (display->getParent() != this) {
        if (display->getParent()) display->removeFromParentAndCleanup(false);
        addChild(display);
    }
    display->setVisible(index == displayIndex_);
}

void Bone::changeDisplayWithIndex(int index, bool force) {
    if (index >= 0 && !getDisplay(index) && !force) return;
    // A forced index is stored even with no display there: after forcing 2 on a bone with two
    // displays, the next one appended lands at 2 and shows.
    displayIndex_ = index;
    for (size_t i = 0; i < displays_.size(); ++i) {
        if (displays_[i]) displays_[i]->setVisible(static_cast<int>(i) == index);
    }
}

} // namespace engine
