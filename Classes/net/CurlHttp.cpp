/*
 * Sends game requests by HTTP POST and routes each JSON reply to handlers and listeners. trySend
 * decides whether a request may go out, and postRequest builds it and tags it with act, mode and
 * id. The reply comes back through onHttpRequestCompleted, which reads the tag, parses the body or
 * offers a retry, then clears the busy state in netOver. busyModes, the saved request and the
 * queue of waiting resends link these steps. Replies can nest, so the one being dispatched is kept
 * in file-level variables that parseReply saves and restores.
 */
#include "net/CurlHttp.h"

#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "data/GameGlobal.h"
#include "data/GameSettings.h"
#include "engine/HttpClient.h"
#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"
#include "engine/JsonReader.h"
#include "net/NetBridgeHooks.h"
#include "net/NetListenerRegistry.h"
#include "net/NetMsgBox.h"
#include "net/NetReplyHandlers.h"
#include "net/NetRequestFormat.h"
#include "log/PlatformLog.h"
#include "engine/Sequence.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "tool/Tool.h"
#include "tool/TouchListeners.h"
#include "tool/UI_MsgBox.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "globals/GlobalReset.h"

namespace {

const char* const kTag = "net";
const char* const kLoadingArmName = "Loading_TS";
const char* const kLeaveKey = "CurlHttp.leaveWhenDone";

// The layer whose reply is being dispatched (identity only, never used to
// reach the layer: it is alive while its own parse runs).
const CurlHttp* replying = nullptr;
ZAMO_RESET_TO_START(replying);
// The request act of the reply being dispatched (the act-4444 rule may have made it -1).
int replyingRequestAct = 0;
ZAMO_RESET_TO_START(replyingRequestAct);
// The id of the request whose reply is being dispatched.
CurlHttp::RequestId replyingId = 0;
ZAMO_RESET_TO_START(replyingId);
// The last request id given (ids are never reused in the process).
CurlHttp::RequestId lastGivenId = 0;
ZAMO_RESET_TO_START(lastGivenId);

CurlHttp::UrlOpener& urlOpener() {
    static CurlHttp::UrlOpener opener;
    return opener;
}

ZAMO_RESET_WITH(opener, [] { CurlHttp::setUrlOpener(nullptr); });

// Building a std::string from a null pointer is undefined, so null becomes empty text.
std::string textOrEmpty(const char* s) { return s ? std::string(s) : std::string(); }

bool isWebAddress(const std::string& url) {
    auto startsWith = [&url](const char* prefix) {
        const std::string p(prefix);
        if (url.size() <= p.size()) return false;
        for (size_t i = 0; i < p.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
        }
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

} // namespace

CurlHttp* CurlHttp::createCurlHttp() {
    CurlHttp* layer = engine::createWith<CurlHttp>([](CurlHttp& l) { return l.init() && l.initCurlHttp(); });
    if (layer) NetBridgeHooks::install();
    return layer;
}

// The animation data is loaded here because initCurlHttp creates the armature from it. The
// destructor gives it back under the same loadingArmName_, so the name must not change in between.
CurlHttp::CurlHttp() : loadingArmName_(kLoadingArmName) {
    Tool::setArrayLanguage(&loadingArmName_, 1);
    Tool::initXMLCache(loadingArmName_, -1);
}

CurlHttp::~CurlHttp() {
    unblockTouches();
    Tool::removeXMLCache(loadingArmName_, 0);
}

bool CurlHttp::initCurlHttp() {
    savedAct = savedP1 = savedP2 = savedP3 = savedP4 = savedP5 = 0;
    savedStr1.clear();
    savedStr2.clear();
    savedStr3.clear();
    busyModes = 0;
    errBoxShown = false;
    retryOnClose = false;
    unblockTouches();
    loadingArm = engine::Armature::create(loadingArmName_);
    if (loadingArm) {
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        loadingArm->setPosition(win.width / 2.0f, win.height / 2.0f);
        loadingArm->setVisible(false);
        addChild(loadingArm, kLoadingArmZ);
    } else {
        PLOG_W(kTag, "waiting animation %s is not loaded", loadingArmName_.c_str());
    }
    return true;
}

// ---- sending

void CurlHttp::sendData(int act, int mode, int p1, int p2, int p3, int p4, int p5, const char* s1, const char* s2,
                        const char* s3) {
    trySend(act, mode, p1, p2, p3, p4, p5, s1, s2, s3);
}

void CurlHttp::sendData2(int act, int mode, bool retry, int p1, int p2, int p3, int p4, int p5, const char* s1,
                         const char* s2, const char* s3) {
    // A dropped request, or one that is not the saved modal request, must not
    // change the retry kind of the request the box would send again.
    if (trySend(act, mode, p1, p2, p3, p4, p5, s1, s2, s3) && mode == NetMode::kModal) retryOnClose = retry;
}

bool CurlHttp::trySend(int act, int mode, int p1, int p2, int p3, int p4, int p5, const char* s1, const char* s2,
                       const char* s3, RequestId id) {
    // Stays 0 when the request is dropped, so a caller can tell that nothing was sent.
    lastRequestId_ = 0;
    // Silent and blocking requests always pass. The other modes are dropped while a modal request
    // is out, and a one-at-a-time request also while another of its kind is out or errBoxShown is
    // set. With modal request 7 out, a second modal send returns false and request 7 goes on
    // undisturbed.
    if (mode != NetMode::kSilent && mode != NetMode::kBlocking) {
        if (busyModes & NetMode::kModal) return false;
        if (mode == NetMode::kOneAtATime && (errBoxShown || (busyModes & NetMode::kOneAtATime))) return false;
    }
    // Id 0 asks for a new id; resend passes the old one, so whoever waits for that id still
    // recognises the reply.
    if (id == 0) id = ++lastGivenId;
    lastRequestId_ = id;
    if (mode == NetMode::kModal || mode == NetMode::kBlocking) {
        retryOnClose = false;
        if (mode == NetMode::kModal) {
            // For a secret act the numbers are saved but the three texts are not, so they do not
            // stay in memory for a later resend.
            savedSecret_ = NetActTable::isSecret(act);
            if (savedSecret_)
                saveRequest(act, p1, p2, p3, p4, p5, nullptr, nullptr, nullptr);
            else
                saveRequest(act, p1, p2, p3, p4, p5, s1, s2, s3);
            savedId_ = id;
            busyModes |= NetMode::kModal;
        }
        // A new modal or blocking request ends the error state, which lets one-at-a-time requests
        // through again once no modal one is out.
        errBoxShown = false;
        blockTouches();
        updateDaly(kLoadingDelay);
    }
    if (mode == NetMode::kOneAtATime) busyModes |= NetMode::kOneAtATime;
    postRequest(mode, act, id, p1, p2, p3, p4, p5, s1, s2, s3);
    return true;
}

void CurlHttp::saveRequest(int act, int p1, int p2, int p3, int p4, int p5, const char* s1, const char* s2,
                           const char* s3) {
    savedAct = act;
    savedP1 = p1;
    savedP2 = p2;
    savedP3 = p3;
    savedP4 = p4;
    savedP5 = p5;
    savedStr1 = textOrEmpty(s1);
    savedStr2 = textOrEmpty(s2);
    savedStr3 = textOrEmpty(s3);
}

void CurlHttp::blockTouches() {
    // One blocker at a time: a second one would outlive the request that made it.
    if (touchBlocker) return;
    touchBlocker = TouchListeners::blocker(this);
}

void CurlHttp::unblockTouches() { TouchListeners::remove(touchBlocker); }

void CurlHttp::sendQOVHttpRequest(int mode, int act, int p1, int p2, int p3, int p4, int p5, const char* s1,
                                  const char* s2, const char* s3) {
    // Goes round trySend: no busy check, no touch blocker, no saved request, and lastRequestId_
    // keeps its value. Note that mode comes before act here.
    postRequest(mode, act, ++lastGivenId, p1, p2, p3, p4, p5, s1, s2, s3);
}

void CurlHttp::postRequest(int mode, int act, RequestId id, int p1, int p2, int p3, int p4, int p5, const char* s1,
                           const char* s2, const char* s3) {
    const NetRequestFields fields = NetRequestFormat::current(act, p1, p2, p3, p4, p5, s1, s2, s3);
    const std::string body = NetRequestFormat::body(fields, GameSettings::getInstance()->getString("signSalt"));

    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setRequestType(engine::HttpRequest::Type::Post);
    request->setUrl(NetRequestFormat::serviceUrl(gameNetURL));
    request->setResponseCallback(this, [this](engine::HttpClient* client, engine::HttpResponse* response) {
        onHttpRequestCompleted(client, response);
    });
    request->setRequestData(body.data(), body.size());
    // The tag is all the reply has to identify its request: act 101 in mode 8 with id 7 travels as
    // "101|8|7", and onHttpRequestCompleted splits it again.
    request->setTag(std::to_string(act) + "|" + std::to_string(mode) + "|" + std::to_string(id));
    // Recorded before the send, so isOut is already true for the id when the client takes the
    // request.
    outIds_.push_back(id);

    engine::HttpClient* client = engine::HttpClient::getInstance();
    client->setTimeoutForConnect(kTimeoutSeconds);
    client->setTimeoutForRead(kTimeoutSeconds);
    client->send(request);
    PLOG_D(kTag, "net=sent act %i mode %i", act, mode);
}

// ---- reply

void CurlHttp::onHttpRequestCompleted(engine::HttpClient*, engine::HttpResponse* response) {
    int act = 0;
    int mode = 0;
    RequestId id = 0;
    std::vector<std::string> parts;
    Tool::split(response->getHttpRequest()->getTag(), "|", &parts);
    if (parts.size() == 3) {
        act = std::atoi(parts[0].c_str());
        mode = std::atoi(parts[1].c_str());
        id = std::strtoull(parts[2].c_str(), nullptr, 10);
    }
    engine::RefPtr<CurlHttp> keep(this);  // listeners may drop the last other reference
    engine::JsonDocument doc;
    bool readable = false;
    bool empty = false;
    if (response->isSucceed()) {
        const std::vector<char>& bytes = response->getResponseDataBytes();
        empty = bytes.empty();
        readable = !empty && doc.parse(bytes.data(), bytes.size());
        if (empty) PLOG_I(kTag, "net=act %i answered with an empty body", act);
        else if (!readable) PLOG_W(kTag, "net=act %i answered with no readable reply", act);
    } else {
        PLOG_W(kTag, "net=act %i failed (%li)", act, response->getResponseCode());
    }
    // An empty body is neither parsed nor reported to the player; the request just ends. The error
    // box has to come before netOver, because netErrMsgBox looks at the busy flag that netOver
    // clears.
    if (readable) parseReply(act, id, &doc.root());
    else if (!empty) netErrMsgBox(mode, kErrorKind);
    // The id counts as out while listeners run and is dropped only now. It must go before netOver,
    // which may post a queued resend of the same id and record it afresh.
    outIds_.erase(std::remove(outIds_.begin(), outIds_.end(), id), outIds_.end());
    netOver(mode);
    leaveWhenDone();
}

void CurlHttp::netOver(int mode) {
    if (mode == NetMode::kModal && (busyModes & NetMode::kModal)) {
        unblockTouches();
        if (loadingArm) {
            // Also cancels a delayed start from updateDaly, so the animation cannot appear after a
            // quick reply.
            loadingArm->stopAllActions();
            loadingArm->getAnimation()->stop();
            loadingArm->setVisible(false);
        }
        // Cleared before the queue is served, since resend would otherwise put the request back in
        // it. One waiting request is sent per finished modal one; the rest wait for the next
        // reply.
        busyModes &= ~NetMode::kModal;
        if (!waitingResends_.empty()) {
            const Request next = waitingResends_.front();
            waitingResends_.erase(waitingResends_.begin());
            resend(next);
        }
    } else if (mode == NetMode::kOneAtATime && (busyModes & NetMode::kOneAtATime)) {
        busyModes &= ~NetMode::kOneAtATime;
    }
}

void CurlHttp::updateDaly(float delay) {
    if (!loadingArm) return;
    // Each call starts the delay anew, and the animation shows only if the reply takes longer than
    // that.
    loadingArm->stopAllActions();
    loadingArm->runAction(engine::Sequence::createWithTwoActions(
        engine::DelayTime::create(delay), engine::CallFunc::create([this] { loadingArmDelayCallBack(); })));
}

void CurlHttp::loadingArmDelayCallBack() {
    if (!loadingArm) return;
    loadingArm->setVisible(true);
    loadingArm->getAnimation()->playWithIndex(0);
}

// ---- retry box

void CurlHttp::netErrMsgBox(int mode, int errorKind) {
    if (mode != NetMode::kModal && mode != NetMode::kBlocking) return;
    if (!(busyModes & mode)) return;
    errBoxShown = true;
    const std::string key = "TS_NET_ERR_" + std::to_string(errorKind);
    // The box sends again the request that failed, even when a newer modal
    // request has been saved meanwhile.
    const Request failed = savedRequest();
    engine::RefPtr<CurlHttp> keep(this);
    if (failed.secret) {
        // The player types the secret again; nothing is kept to send it.
        NetMsgBox::showErrorBox(this, kBoxZ, Tool::getString(key.c_str()));
        return;
    }
    engine::Node* box = NetMsgBox::showRetryBox(this, kBoxZ, Tool::getString(key.c_str()), failed.retryOnClose,
                                                [this, failed] { resend(failed); });
    // Boxes that have left this layer are closed and no longer promise a resend. The list holds
    // references, so asking a closed box for its parent is still valid.
    retryBoxes_.erase(std::remove_if(retryBoxes_.begin(), retryBoxes_.end(),
                                     [this](const auto& open) { return open.first->getParent() != this; }),
                      retryBoxes_.end());
    if (box) retryBoxes_.emplace_back(engine::RefPtr<engine::Node>(box), failed.id);
}

// Returns a copy, so a retry box keeps its own request when the saved fields are overwritten.
CurlHttp::Request CurlHttp::savedRequest() const {
    Request r;
    r.id = savedId_;
    r.act = savedAct;
    r.p[0] = savedP1;
    r.p[1] = savedP2;
    r.p[2] = savedP3;
    r.p[3] = savedP4;
    r.p[4] = savedP5;
    r.s[0] = savedStr1;
    r.s[1] = savedStr2;
    r.s[2] = savedStr3;
    r.retryOnClose = retryOnClose;
    r.secret = savedSecret_;
    return r;
}

void CurlHttp::resend(const Request& r) {
    if (r.secret) return;
    if (busyModes & NetMode::kModal) {
        // A resend is queued rather than dropped. If request 5 is to be repeated while modal
        // request 6 is out, it waits here and is posted, still with id 5, after the reply to 6.
        waitingResends_.push_back(r);
        return;
    }
    // The same request again: it keeps its id and its retry kind.
    if (trySend(r.act, NetMode::kModal, r.p[0], r.p[1], r.p[2], r.p[3], r.p[4], r.s[0].c_str(), r.s[1].c_str(),
                r.s[2].c_str(), r.id) &&
        r.retryOnClose)
        retryOnClose = true;
}

bool CurlHttp::isOut(RequestId id) const {
    // Id 0 stands for no request, so it is never out. A resend waiting in the queue counts as out
    // although it is not yet posted.
    if (id == 0) return false;
    if (std::find(outIds_.begin(), outIds_.end(), id) != outIds_.end()) return true;
    for (const Request& r : waitingResends_)
        if (r.id == id) return true;
    return false;
}

// Wider than isOut: a failed request may still get its answer while its retry box is open on this
// layer.
bool CurlHttp::mayBeAnswered(RequestId id) const {
    if (id == 0) return false;
    if (isOut(id)) return true;
    for (const auto& box : retryBoxes_)
        if (box.second == id && box.first->getParent() == this) return true;
    return false;
}

bool CurlHttp::refSendData(void*) {
    resend(savedRequest());
    return true;
}

int CurlHttp::getSavedParam(int index) const {
    // The index counts from 1, as in p1 to p5; any other index gives 0.
    const int values[] = {savedP1, savedP2, savedP3, savedP4, savedP5};
    return index >= 1 && index <= 5 ? values[index - 1] : 0;
}

const std::string& CurlHttp::getSavedText(int index) const {
    // Static because the function returns a reference, which must stay valid after the call.
    static const std::string kEmpty;
    if (index == 1) return savedStr1;
    if (index == 2) return savedStr2;
    if (index == 3) return savedStr3;
    return kEmpty;
}

// ---- parsing and listeners

int CurlHttp::actOfChildName(const std::string& name) {
    // The first three characters are skipped unread, then digits are taken up to the first other
    // character: "act101" gives 101 and "act12_3" gives 12. A name without a digit there, or a
    // number above the int range, gives 0.
    if (name.size() < 4) return 0;
    long long act = 0;
    for (size_t i = 3; i < name.size(); ++i) {
        const char c = name[i];
        if (c < '0' || c > '9') break;
        act = act * 10 + (c - '0');
        if (act > 0x7fffffffLL) return 0;
    }
    return static_cast<int>(act);
}

// A tree parsed this way belongs to no request, so its listeners see request id 0.
void CurlHttp::parseJson(int act, const engine::JsonValue* tree) { parseReply(act, 0, tree); }

void CurlHttp::parseReply(int act, RequestId id, const engine::JsonValue* tree) {
    if (!tree) return;
    const auto children = engine::JsonReader::members(*tree);
    NetReplyContext context;
    context.layer = this;
    context.requestAct = act;
    // All children pass the handlers before any listener is called. A handler may change
    // context.requestAct, so the code below reads the act from the context and not from the
    // parameter.
    for (const auto& child : children) {
        context.childAct = actOfChildName(child.first);
        NetReplyHandlers::handle(context.childAct, *child.second, context);
    }
    // A listener may itself cause another parse, so the outer values are kept and put back
    // afterwards; otherwise the rest of the outer dispatch would see the inner reply's identity.
    const CurlHttp* outer = replying;
    const int outerAct = replyingRequestAct;
    const RequestId outerId = replyingId;
    replying = this;
    replyingRequestAct = context.requestAct;
    replyingId = id;
    NetListenerRegistry::dispatch(gameNetListener, context.requestAct, context.payload());
    // After the listeners of the request act, each child goes to the key listeners under the
    // number in its own name, so one reply can reach several acts.
    for (const auto& child : children) {
        const int childAct = actOfChildName(child.first);
        NetListenerRegistry::dispatch(gameKeyNetListener, childAct, NetPayload::json(childAct, *child.second));
    }
    replying = outer;
    replyingRequestAct = outerAct;
    replyingId = outerId;
}

const CurlHttp* CurlHttp::replyingLayer() { return replying; }

int CurlHttp::replyingAct() { return replying ? replyingRequestAct : 0; }

CurlHttp::RequestId CurlHttp::replyingRequestId() { return replying ? replyingId : 0; }

// The returned handle is what removeEventListener needs, together with the same act, to take the
// listener out again.
NetCallBack* CurlHttp::addEventListener(int act, NetCallBack::Callback callback) {
    NetCallBack* handle = NetCallBack::create(std::move(callback));
    NetListenerRegistry::add(gameNetListener, act, handle);
    return handle;
}

void CurlHttp::removeEventListener(int act, NetCallBack* handle) {
    NetListenerRegistry::remove(gameNetListener, act, handle);
}

NetCallBack* CurlHttp::addKeyEventListener(int act, NetCallBack::Callback callback) {
    NetCallBack* handle = NetCallBack::create(std::move(callback));
    NetListenerRegistry::add(gameKeyNetListener, act, handle);
    return handle;
}

void CurlHttp::removeKeyEventListener(int act, NetCallBack* handle) {
    NetListenerRegistry::remove(gameKeyNetListener, act, handle);
}

const engine::JsonValue* CurlHttp::payloadJson(const NetPayload& payload) { return payload.asJson(); }

const std::string* CurlHttp::payloadText(const NetPayload& payload) { return payload.asText(); }

// ---- server notice

void CurlHttp::showServerNotice(const std::string& text, const std::string& url) {
    // The address is captured by value, because the box outlasts this call and its reference
    // parameter.
    NetMsgBox::showNoticeBox(this, kBoxZ, text, [url] {
        if (!url.empty()) openNoticeUrl(url);
    });
}

void CurlHttp::setServerBaseURL(const std::string& url) {
    // Trailing slashes are cut, so "base//" is stored as "base", in both address variables.
    std::string base = url;
    while (!base.empty() && base.back() == '/') base.pop_back();
    gameNetURL = base;
    internationURL = base;
}

void CurlHttp::setRemoveWhenReplied(bool remove) { removeWhenReplied_ = remove; }

bool CurlHttp::hasOpenBox() const {
    for (engine::Node* child : getChildren())
        if (dynamic_cast<UI_MsgBox*>(child)) return true;
    return false;
}

// Does nothing unless removal was asked for and the layer has a parent. While a request, a queued
// resend or an open box remains, it schedules itself to look again, and the key keeps it to one
// schedule.
void CurlHttp::leaveWhenDone() {
    if (!removeWhenReplied_ || !getParent()) return;
    const bool busy = (busyModes & (NetMode::kModal | NetMode::kOneAtATime)) != 0;
    if (busy || !waitingResends_.empty() || hasOpenBox()) {
        if (!isScheduled(kLeaveKey)) schedule([this](float) { leaveWhenDone(); }, kLeaveKey);
        return;
    }
    unschedule(kLeaveKey);
    engine::RefPtr<CurlHttp> keep(this);  // may be the parent's last reference
    removeFromParent();
}

void CurlHttp::setUrlOpener(UrlOpener opener) { urlOpener() = std::move(opener); }

bool CurlHttp::openNoticeUrl(const std::string& url) {
    if (!isWebAddress(url)) {
        PLOG_W(kTag, "notice address refused: not http or https");
        return false;
    }
    if (urlOpener()) urlOpener()(url);
    // True means that the address was accepted, even when no opener is set.
    return true;
}
