#pragma once
// A parent for sprites that share one texture. Its capacity grows by
// doubling; a child that is not a sprite of its texture is refused (logged).
#include "engine/Node.h"

#include <string>

namespace engine {

class Texture2D;

class SpriteBatchNode : public Node {
public:
    static constexpr size_t DEFAULT_CAPACITY = 29;
    // Null (logged) when the file name is empty.
    static SpriteBatchNode* create(const std::string& filename, size_t capacity = DEFAULT_CAPACITY);
    static SpriteBatchNode* createWithTexture(Texture2D* texture, size_t capacity = DEFAULT_CAPACITY);
    ~SpriteBatchNode() override;

    const char* typeName() const override { return "SpriteBatchNode"; }
    std::string describe() const override;

    using Node::addChild;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;

    Texture2D* getTexture() const { return texture_; }
    size_t getCapacity() const { return capacity_; }

private:
    bool initWithTexture(Texture2D* texture, size_t capacity);
    bool accepts(Node* child) const;
    void grow();

    Texture2D* texture_ = nullptr;  // retained
    size_t capacity_ = DEFAULT_CAPACITY;
};

} // namespace engine
