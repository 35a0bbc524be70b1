/*
 * Matches replies to the requests a screen sent, using the request ids its layer hands out. send()
 * stores an id, and takeAnswer() removes it when that request's reply is being dispatched, so one
 * request is credited once. Both accept methods must run inside the dispatch, because they ask
 * CurlHttp which reply is current.
 */
#include "shop/ReplyGuard.h"

#include <algorithm>

#include "net/NetPayload.h"
#include "log/PlatformLog.h"

namespace {
const char* const kTag = "ReplyGuard";
}

ReplyGuard::ReplyGuard(int act) : act_(act), answerAct_(act) {}

ReplyGuard::ReplyGuard(int act, int answerAct) : act_(act), answerAct_(answerAct) {}

bool ReplyGuard::send(CurlHttp* layer, int mode, int p1, int p2, int p3, int p4, int p5, const char* s1,
                      const char* s2, const char* s3) {
    if (!layer) return false;
    layer->sendData(act_, mode, p1, p2, p3, p4, p5, s1, s2, s3);
    const CurlHttp::RequestId id = layer->lastRequestId();
    if (id == 0) return false;  // dropped by the layer's rules
    // Stored ids belong to the layer that issued them, so a change of layer drops the old waits.
    if (layer_.get() != layer) awaited_.clear();
    layer_ = layer;
    awaited_.push_back(id);
    return true;
}

int ReplyGuard::waitingCount() const {
    int count = 0;
    for (CurlHttp::RequestId id : awaited_)
        if (layer_ && layer_->mayBeAnswered(id)) ++count;
    return count;
}

bool ReplyGuard::takeAnswer() {
    // Requests that can no longer be answered are forgotten.
    awaited_.erase(std::remove_if(awaited_.begin(), awaited_.end(),
                                  [this](CurlHttp::RequestId id) { return !layer_ || !layer_->mayBeAnswered(id); }),
                   awaited_.end());
    if (!layer_ || CurlHttp::replyingLayer() != layer_.get()) return false;
    auto it = std::find(awaited_.begin(), awaited_.end(), CurlHttp::replyingRequestId());
    if (it == awaited_.end()) return false;
    awaited_.erase(it);
    return true;
}

const engine::JsonValue* ReplyGuard::accept(const NetPayload& payload) {
    if (!takeAnswer()) {
        PLOG_W(kTag, "act %i: an answer this screen did not ask for is ignored", act_);
        return nullptr;
    }
    // Checked after the wait has ended, so an answer carrying another act still uses it up.
    if (payload.act() != answerAct_) {
        if (payload) PLOG_W(kTag, "act %i: the answer carries act %i instead; ignored", act_, payload.act());
        return nullptr;
    }
    return payload.asJson();
}

const engine::JsonValue* ReplyGuard::acceptChild(const NetPayload& child) {
    // takeAnswer() comes last because it ends the wait: a child of another act must leave it open.
    if (CurlHttp::replyingAct() != act_ || child.act() != answerAct_ || !takeAnswer()) {
        PLOG_W(kTag, "act %i: a child %i this screen did not ask for is ignored", act_, child.act());
        return nullptr;
    }
    return child.asJson();
}
