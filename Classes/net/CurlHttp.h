#pragma once
// The server request layer. A screen adds one (as a rule at z 1100000) and
// sends acts through it: each request becomes a signed form POST to the
// server's service address; the reply is parsed on the game thread, its
// children update the records, then the listeners of the request's act and
// of each child's act are called.
//
// Modes (NetMode): 4 silent; 8 modal (dropped while another modal request of
// this layer is out, saved for the retry box, touches blocked, waiting
// animation after 1 s); 2 one at a time; 16 blocking and unsaved. A resend
// asked for by the retry box is never dropped: while another modal request
// is out it waits and goes when that one ends.
//
// Secret acts (NetActTable::isSecret): their texts are not saved with the
// modal request, so the retry box of a failed one offers no resend, and no
// log line carries them.
//
// Request ids: every accepted request gets a new id; the retry box's resend
// keeps the id of the request it sends again. While a reply is dispatched
// replyingRequestId() names the request it answers, so a screen can tell the
// answer to its own request from any other reply of the same act.
//
// An empty answer is handled: no listener is called, no box shown, the
// modal block ends. A non-empty answer that cannot be read (not JSON, or
// nested too deep) counts as a failed request: a modal one opens the retry
// box, none reaches a listener.
//
// Listener payloads (NetPayload): for pass-through acts the reply child, for
// acts 1033 and 1052 a text holding the day in decimal, otherwise none; each
// with the act of the child that set it. A request's listeners get the child
// of the request's own act when the reply has one, else the last child that
// set a payload. A payload is valid during the call only.
#include "engine/JsonDocument.h"
#include "engine/Layer.h"
#include "net/NetActTable.h"
#include "net/NetCallBack.h"
#include "engine/RefPtr.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Armature;
class EventListenerTouchOneByOne;
class HttpClient;
class HttpResponse;
}

class CurlHttp : public engine::Layer {
public:
    using RequestId = unsigned long long;

    static constexpr int kLayerZ = 1100000;
    static constexpr int kBoxZ = 2600000;
    static constexpr int kLoadingArmZ = 10;
    static constexpr float kLoadingDelay = 1.0f;
    static constexpr int kTimeoutSeconds = 20;
    static constexpr int kErrorKind = 2;

    // A new layer handed to reference counting; null when creation fails.
    static CurlHttp* createCurlHttp();

    CurlHttp();
    ~CurlHttp() override;
    bool initCurlHttp();
    const char* typeName() const override { return "CurlHttp"; }

    void sendData(int act, int mode, int p1 = 0, int p2 = 0, int p3 = 0, int p4 = 0, int p5 = 0,
                  const char* s1 = nullptr, const char* s2 = nullptr, const char* s3 = nullptr);
    // sendData, and the retry kind of the request when it was accepted as the
    // saved modal request: true makes the retry box resend it however it closes.
    void sendData2(int act, int mode, bool retryOnClose, int p1 = 0, int p2 = 0, int p3 = 0, int p4 = 0,
                   int p5 = 0, const char* s1 = nullptr, const char* s2 = nullptr, const char* s3 = nullptr);
    // Builds, signs and posts a request (mode first, then act).
    void sendQOVHttpRequest(int mode, int act, int p1, int p2, int p3, int p4, int p5, const char* s1,
                            const char* s2, const char* s3);
    void onHttpRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response);
    // Ends the bookkeeping of a request of that mode.
    void netOver(int mode);
    // The waiting animation appears after delay seconds.
    void updateDaly(float delay);
    void loadingArmDelayCallBack();
    // Opens the retry box for a failed modal request.
    void netErrMsgBox(int mode, int errorKind);
    // Sends the saved request again in mode 8.
    bool refSendData(void* ignored);

    // Runs the handlers of the reply's children, then the listeners. A null
    // tree (not JSON) does nothing.
    void parseJson(int act, const engine::JsonValue* tree);

    // The layer whose reply the listeners are being called for; null outside
    // a dispatch.
    static const CurlHttp* replyingLayer();
    // The act of the request whose reply is being dispatched; 0 outside a
    // dispatch. Key listeners use it to tell the answer to their own request.
    static int replyingAct();
    // The id of the request whose reply is being dispatched; 0 outside a
    // dispatch and for a reply parsed without a request.
    static RequestId replyingRequestId();
    // The id the last sendData or sendData2 call of this layer gave its
    // request; 0 when the drop rules dropped it.
    RequestId lastRequestId() const { return lastRequestId_; }
    // Whether the request may still be answered: it is out, waits to be sent
    // again, or failed and its retry box is open.
    bool mayBeAnswered(RequestId id) const;
    // The same without the retry box: it is out or waits to be sent again.
    bool isOut(RequestId id) const;

    static NetCallBack* addEventListener(int act, NetCallBack::Callback callback);
    static void removeEventListener(int act, NetCallBack* handle);
    static NetCallBack* addKeyEventListener(int act, NetCallBack::Callback callback);
    static void removeKeyEventListener(int act, NetCallBack* handle);

    // The payload's reply child or text; null when it holds the other kind or none.
    static const engine::JsonValue* payloadJson(const NetPayload& payload);
    static const std::string* payloadText(const NetPayload& payload);

    // The act number of a reply child's name: the digits from its fourth
    // character on; 0 when there are none.
    static int actOfChildName(const std::string& name);

    bool hasModalInFlight() const { return (busyModes & NetMode::kModal) != 0; }
    // The server's notice box; OK opens url (http or https only).
    void showServerNotice(const std::string& text, const std::string& url);

    // A layer made for one request: it leaves its parent once its reply has
    // been handled and the boxes it opened (retry box, server notice) are
    // done, and no resend is waiting.
    void setRemoveWhenReplied(bool remove);

    // Points both server base addresses at one address (the host's --server).
    static void setServerBaseURL(const std::string& url);
    // What opens a notice's address in the system browser (none by default).
    using UrlOpener = std::function<void(const std::string& url)>;
    static void setUrlOpener(UrlOpener opener);
    // True when the address was handed on; only http and https are.
    static bool openNoticeUrl(const std::string& url);

    // State, for the screens and tests.
    int getBusyModes() const { return busyModes; }
    bool isErrBoxShown() const { return errBoxShown; }
    bool getRetryOnClose() const { return retryOnClose; }
    // The saved modal request is of a secret act (its texts were not kept).
    bool isSavedSecret() const { return savedSecret_; }
    int getSavedAct() const { return savedAct; }
    int getSavedParam(int index) const;
    const std::string& getSavedText(int index) const;
    engine::Armature* getLoadingArm() const { return loadingArm; }
    bool isTouchBlocked() const { return touchBlocker != nullptr; }

private:
    struct Request {
        RequestId id = 0;
        int act = 0;
        int p[5] = {0, 0, 0, 0, 0};
        std::string s[3];
        bool retryOnClose = false;
        bool secret = false;
    };

    // sendData; false when the drop rules dropped the request. A resend
    // passes the id of the request it sends again.
    bool trySend(int act, int mode, int p1, int p2, int p3, int p4, int p5, const char* s1, const char* s2,
                 const char* s3, RequestId id = 0);
    void postRequest(int mode, int act, RequestId id, int p1, int p2, int p3, int p4, int p5, const char* s1,
                     const char* s2, const char* s3);
    // Runs the handlers and listeners of a reply to the request `id`.
    void parseReply(int act, RequestId id, const engine::JsonValue* tree);
    void saveRequest(int act, int p1, int p2, int p3, int p4, int p5, const char* s1, const char* s2,
                     const char* s3);
    Request savedRequest() const;
    // Sends a request again in mode 8; while another modal request of this
    // layer is out it waits for that one to end instead of being dropped.
    void resend(const Request& request);
    void blockTouches();
    void unblockTouches();
    // Leaves the parent when set to and nothing is out or open; otherwise
    // looks again every frame.
    void leaveWhenDone();
    bool hasOpenBox() const;

    int savedAct = 0;
    int savedP1 = 0;
    int savedP2 = 0;
    int savedP3 = 0;
    int savedP4 = 0;
    int savedP5 = 0;
    std::string savedStr1;
    std::string savedStr2;
    std::string savedStr3;
    int busyModes = 0;
    bool errBoxShown = false;
    bool retryOnClose = false;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchBlocker;
    engine::Armature* loadingArm = nullptr;  // child
    std::string loadingArmName_;
    bool removeWhenReplied_ = false;
    bool savedSecret_ = false;
    std::vector<Request> waitingResends_;  // asked for while a modal request was out
    RequestId savedId_ = 0;                // of the saved modal request
    RequestId lastRequestId_ = 0;
    std::vector<RequestId> outIds_;        // requests out, not answered yet
    // Retry boxes open on this layer, with the id of the request each sends again.
    std::vector<std::pair<engine::RefPtr<engine::Node>, RequestId>> retryBoxes_;
};
