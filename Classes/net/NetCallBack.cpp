#include "net/NetCallBack.h"

NetCallBack* NetCallBack::create(Callback callback) {
    NetCallBack* node = new NetCallBack();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->callback_ = std::move(callback);
    node->autorelease();
    return node;
}

NetCallBack::~NetCallBack() = default;

bool NetCallBack::init() { return engine::Node::init(); }

void NetCallBack::call(void* payload) {
    if (callback_) callback_(payload);
}
