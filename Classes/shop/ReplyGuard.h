#pragma once
// What a screen's reply listener accepts: only the answer to a request the
// screen itself sent through its own request layer, and only the reply child
// of that request's act. A listener registered for an act is called for every
// reply to that act, from any layer, with the last pass-through child of the
// reply whatever its act; the guard turns that into "my answer or nothing".
//
//   guard_.send(requestLayer, NetMode::kModal, 0, 0, 0, 0, 0, code.c_str());
//   ...
//   void toNetDHMCallBack(const NetPayload& payload) {
//       const engine::JsonValue* child = guard_.accept(payload);
//       if (!child) return;
//       ...
//   }
#include "JsonDocument.h"
#include "RefPtr.h"

class CurlHttp;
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

    // The reply child when the listener is being called for an awaited answer
    // of the guard's layer and the payload is the guard's act's child; null
    // otherwise. An answer of the guard's layer ends one wait whatever it
    // carries; answers of other layers change nothing.
    const engine::JsonValue* accept(const NetPayload& payload);
    // For key listeners (answers that are not passed through): the child
    // when the reply being dispatched answers an awaited request of the
    // guard's act on the guard's layer and the child is of the answer act;
    // it ends one wait, so one answer gives at most one child.
    const engine::JsonValue* acceptChild(const NetPayload& child);

    bool isWaiting() const { return waiting_ > 0; }
    // Answers still awaited (a modal request that failed and was given up stays counted).
    int waitingCount() const { return waiting_; }
    int act() const { return act_; }
    int answerAct() const { return answerAct_; }

private:
    bool answersAwaited() const;

    int act_;
    int answerAct_;
    int waiting_ = 0;
    engine::RefPtr<CurlHttp> layer_;
};
