// Counted references, object serials and the static-instance slot.
#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "engine/StaticInstance.h"

#include <gtest/gtest.h>

#include <utility>

using engine::Node;
using engine::RefPtr;

// The count goes from 1 at creation to 2 with held and 3 with copy. The move hands its count over,
// so it stays at 3 and copy is empty. Reset and release then leave held as the only owner, and the
// end of the block destroys the node.
TEST(RefPtrTest, RetainsWhileHeldAndReleasesOnResetAndDestruction) {
    const long before = engine::Ref::liveCount();
    Node* node = new Node();
    {
        RefPtr<Node> held(node);
        EXPECT_EQ(node->getReferenceCount(), 2u);
        RefPtr<Node> copy = held;
        EXPECT_EQ(node->getReferenceCount(), 3u);
        RefPtr<Node> moved = std::move(copy);
        EXPECT_EQ(node->getReferenceCount(), 3u);
        EXPECT_FALSE(copy);
        moved.reset();
        EXPECT_EQ(node->getReferenceCount(), 2u);
        node->release();  // the creator's count: the RefPtr keeps it alive
        EXPECT_EQ(held->getReferenceCount(), 1u);
    }
    EXPECT_EQ(engine::Ref::liveCount(), before);
}

TEST(RefPtrTest, SelfAssignmentKeepsTheObject) {
    Node* node = new Node();
    RefPtr<Node> held(node);
    node->release();
    // The pointer holds the only count here. Releasing the old object before retaining the new one
    // would destroy the node in the middle of the assignment.
    held = held.get();
    held = held;
    ASSERT_TRUE(held);
    EXPECT_EQ(held->getReferenceCount(), 1u);
}

// A freed object's address may be given to the next one; its serial never is.
TEST(RefPtrTest, EveryObjectHasASerialOfItsOwn) {
    // Serials rise by one with each object made, so no other Ref may be created between next and
    // third.
    Node* first = new Node();
    const uint64_t serial = first->getObjectSerial();
    first->release();
    Node* next = new Node();
    Node* third = new Node();
    EXPECT_GT(next->getObjectSerial(), serial);
    EXPECT_EQ(third->getObjectSerial(), next->getObjectSerial() + 1);
    next->release();
    third->release();
}

// A new screen may register before the old one is torn down. The late clear must then leave the
// new entry alone, so clearIf compares addresses first.
TEST(StaticInstanceTest, OnlyTheCurrentObjectClearsTheSlot) {
    engine::StaticInstance<int> slot;
    int oldScreen = 0, newScreen = 0;
    slot.set(&oldScreen);
    slot.set(&newScreen);
    slot.clearIf(&oldScreen);
    EXPECT_EQ(slot.get(), &newScreen);
    slot.clearIf(&newScreen);
    EXPECT_EQ(slot.get(), nullptr);
}
