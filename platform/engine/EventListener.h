#pragma once
// Base of event listeners. A listener is registered with the dispatcher
// either with scene-graph priority (bound to a node: front-most drawn node
// first; only while the node is running and not paused) or with a fixed
// priority (negative values before scene-graph listeners, positive after;
// lower first; equal ones in the order they were added).
#include "engine/Ref.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

class Node;

class EventListener : public Ref {
public:
    enum class Type { TOUCH_ONE_BY_ONE, CUSTOM };

    Type getType() const { return type_; }
    const std::string& getListenerId() const { return listenerId_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // Paused apart from its node (the dispatcher's pause by target).
    void setPaused(bool paused) { paused_ = paused; }
    bool isPaused() const { return paused_; }
    virtual bool checkAvailable() const = 0;
    virtual EventListener* clone() const = 0;

    // Set by the dispatcher.
    bool isRegistered() const { return registered_; }
    Node* getAssociatedNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }
    uint64_t getSerial() const { return serial_; }
    void attach(Node* node, int fixedPriority, uint64_t serial);
    void detach();

protected:
    EventListener(Type type, const std::string& listenerId) : type_(type), listenerId_(listenerId) {}

private:
    friend class EventDispatcher;
    static constexpr size_t kNoSlot = static_cast<size_t>(-1);

    Type type_;
    std::string listenerId_;
    bool enabled_ = true;
    bool paused_ = false;
    bool registered_ = false;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
    uint64_t serial_ = 0;
    size_t slot_ = kNoSlot;  // its place in the dispatcher's list
};

} // namespace engine
