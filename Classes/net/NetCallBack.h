#pragma once
// A reply listener: a node holding one callback that takes the reply payload
// (a JSON node, a decimal text or none, depending on the act). The listener
// registries hold a reference to each listener.
#include "net/NetPayload.h"
#include "engine/Node.h"

#include <functional>

class NetCallBack : public engine::Node {
public:
    using Callback = std::function<void(const NetPayload& payload)>;

    // A new listener handed to reference counting; null when it cannot be made.
    static NetCallBack* create(Callback callback);

    NetCallBack() = default;
    ~NetCallBack() override;
    bool init() override;
    const char* typeName() const override { return "NetCallBack"; }

    // Runs the callback when there is one.
    void call(const NetPayload& payload);
    bool hasCallback() const { return static_cast<bool>(callback_); }

private:
    Callback callback_;
};
