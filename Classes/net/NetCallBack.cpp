/*
 * Wraps a reply callback in a reference-counted node; the callback is stored only after init
 * succeeds, and calling an empty one does nothing.
 */
#include "net/NetCallBack.h"

#include "engine/AutoreleasePool.h"

NetCallBack* NetCallBack::create(Callback callback) {
    return engine::createWith<NetCallBack>([&](NetCallBack& node) {
        if (!node.init()) return false;
        node.callback_ = std::move(callback);
        return true;
    });
}

NetCallBack::~NetCallBack() = default;

bool NetCallBack::init() { return engine::Node::init(); }

void NetCallBack::call(const NetPayload& payload) {
    if (callback_) callback_(payload);
}
