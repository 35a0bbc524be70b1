/*
 * Keeps sprites that share one texture and links each accepted child back to the batch. The
 * factories build the node around a texture that the destructor releases. Both addChild overloads
 * take the same path: accepts() filters, grow() makes room, the base class adds, and only then
 * does the child get its batch link.
 */
#include "engine/SpriteBatchNode.h"

#include "log/PlatformLog.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace engine {

SpriteBatchNode* SpriteBatchNode::create(const std::string& filename, size_t capacity) {
    if (filename.empty()) {
        PLOG_E("engine", "SpriteBatchNode: empty file name");
        return nullptr;
    }
    return createWithTexture(TextureCache::getInstance()->addImage(filename), capacity);
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, size_t capacity) {
    if (!texture) {
        PLOG_E("engine", "SpriteBatchNode: null texture");
        return nullptr;
    }
    auto* b = new SpriteBatchNode();
    b->initWithTexture(texture, capacity);
    b->autorelease();
    return b;
}

SpriteBatchNode::~SpriteBatchNode() {
    if (texture_) texture_->release();
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture, size_t capacity) {
    setRetained(texture_, texture);
    capacity_ = capacity > 0 ? capacity : DEFAULT_CAPACITY;
    return true;
}

std::string SpriteBatchNode::describe() const {
    return "texture=\"" + (texture_ ? texture_->getPath() : std::string()) + "\" capacity=" + std::to_string(capacity_);
}

bool SpriteBatchNode::accepts(Node* child) const {
    auto* sprite = dynamic_cast<Sprite*>(child);
    if (!sprite) {
        PLOG_E("engine", "SpriteBatchNode: only sprites can be added");
        return false;
    }
    // Textures are compared by pointer, so a second texture object made from the same picture is
    // refused.
    if (sprite->getTexture() != texture_) {
        PLOG_E("engine", "SpriteBatchNode: the sprite's texture is not the batch's");
        return false;
    }
    return true;
}

// Runs before the child is added, so that at least one place is free: 29 children at capacity 29
// give 58, while 28 leave it alone. The capacity must stay above 0, or doubling would never end.
void SpriteBatchNode::grow() {
    while (children_.size() >= capacity_) capacity_ = capacity_ * 2;
}

void SpriteBatchNode::addChild(Node* child, int localZOrder, int tag) {
    if (!accepts(child)) return;
    grow();
    Node::addChild(child, localZOrder, tag);
    // The link is set only if this node is the child's parent after the base call. accepts() has
    // already proved the type, so a static cast is enough.
    if (child->getParent() == this) static_cast<Sprite*>(child)->setBatchNode(this);
}

void SpriteBatchNode::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!accepts(child)) return;
    grow();
    Node::addChild(child, localZOrder, name);
    if (child->getParent() == this) static_cast<Sprite*>(child)->setBatchNode(this);
}

void SpriteBatchNode::removeChild(Node* child, bool cleanup) {
    // Unlinked before the base call, while getParent() can still tell that the sprite belongs
    // here.
    if (auto* sprite = dynamic_cast<Sprite*>(child))
        if (sprite->getParent() == this) sprite->setBatchNode(nullptr);
    Node::removeChild(child, cleanup);
}

} // namespace engine
