#include "shop/ReplyGuard.h"

#include "net/CurlHttp.h"
#include "net/NetPayload.h"
#include "PlatformLog.h"

namespace {
const char* const kTag = "ReplyGuard";
}

ReplyGuard::ReplyGuard(int act) : act_(act), answerAct_(act) {}

ReplyGuard::ReplyGuard(int act, int answerAct) : act_(act), answerAct_(answerAct) {}

bool ReplyGuard::send(CurlHttp* layer, int mode, int p1, int p2, int p3, int p4, int p5, const char* s1,
                      const char* s2, const char* s3) {
    if (!layer) return false;
    // The drop rules of the layer: while a modal request is out only silent
    // and blocking ones go; a one-at-a-time request also waits for its own.
    bool dropped = mode != NetMode::kSilent && mode != NetMode::kBlocking && layer->hasModalInFlight();
    if (mode == NetMode::kOneAtATime)
        dropped = dropped || layer->isErrBoxShown() || (layer->getBusyModes() & NetMode::kOneAtATime) != 0;
    layer->sendData(act_, mode, p1, p2, p3, p4, p5, s1, s2, s3);
    if (dropped) return false;
    if (layer_.get() != layer) waiting_ = 0;
    layer_ = layer;
    ++waiting_;
    return true;
}

bool ReplyGuard::answersAwaited() const {
    return waiting_ > 0 && layer_ && CurlHttp::replyingLayer() == layer_.get();
}

const engine::JsonValue* ReplyGuard::accept(const NetPayload& payload) {
    if (!answersAwaited()) {
        PLOG_W(kTag, "act %i: an answer this screen did not ask for is ignored", act_);
        return nullptr;
    }
    --waiting_;
    if (payload.act() != answerAct_) {
        if (payload) PLOG_W(kTag, "act %i: the answer carries act %i instead; ignored", act_, payload.act());
        return nullptr;
    }
    return payload.asJson();
}

const engine::JsonValue* ReplyGuard::acceptChild(const NetPayload& child) {
    if (!answersAwaited() || CurlHttp::replyingAct() != act_ || child.act() != answerAct_) {
        PLOG_W(kTag, "act %i: a child %i this screen did not ask for is ignored", act_, child.act());
        return nullptr;
    }
    --waiting_;
    return child.asJson();
}
