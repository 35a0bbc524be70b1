#pragma once
// What a screen's reply listener accepts: only the answer to a request the
// screen itself sent through its own request layer, and only the reply child
// of that request's act. A listener registered for an act is called for every
// reply to that act, from any layer; the guard turns that into "my answer or
// nothing". Each wait is tied to the request it was sent for (its request
// id): an answer to any other request is not credited, and a wait ends when
// its request can no longer be answered (a failed try given up).
//
//   guard_.send(requestLayer, NetMode::kModal, 0, 0, 0, 0, 0, code.c_str());
//   ...
//   void toNetDHMCallBack(const NetPayload& payload) {
//       const engine::JsonValue* child = guard_.accept(payload);
//       if (!child) return;
//       ...
//   }
#include <vector>

#include "engine/JsonDocument.h"
#include "engine/RefPtr.h"
#include "net/CurlHttp.h"

class NetPayload;

class ReplyGuard {
public:
    explicit ReplyGuard(int act);
    // A request whose answer comes as a reply child of another act (the
    // server answers the egg opening 124 with the egg record 122).
    ReplyGuard(int act, int answerAct);

    // Sends the guard's act through the layer; true when the layer took the
    // request (a modal one is dropped while another is out), and then one
    // answer is awaited.
    bool send(CurlHttp* layer, int mode, int p1 = 0, int p2 = 0, int p3 = 0, int p4 = 0, int p5 = 0,
              const char* s1 = nullptr, const char* s2 = nullptr, const char* s3 = nullptr);

    // The reply child when the listener is being called for the answer to a
    // request the guard awaits and the payload is the guard's act's child;
    // null otherwise. That answer ends its wait whatever it carries; other
    // replies change nothing.
    const engine::JsonValue* accept(const NetPayload& payload);
    // For key listeners (answers that are not passed through): the child
    // when the reply being dispatched answers a request the guard awaits and
    // the child is of the answer act; it ends that wait, so one answer gives
    // at most one child.
    const engine::JsonValue* acceptChild(const NetPayload& child);

    bool isWaiting() const { return waitingCount() > 0; }
    // Answers still awaited: requests out, waiting to be sent again, or
    // failed with their retry box open.
    int waitingCount() const;
    int act() const { return act_; }
    int answerAct() const { return answerAct_; }

private:
    // Ends the wait for the request whose reply is being dispatched; false
    // when the guard does not await it.
    bool takeAnswer();

    int act_;
    int answerAct_;
    std::vector<CurlHttp::RequestId> awaited_;
    engine::RefPtr<CurlHttp> layer_;
};
