/*
 * Runs the game's periodic server traffic, its purchase replies and its notice plates from a node
 * in the scene. Despite the name there is no thread: mainThread is a scheduled step that adds the
 * frame time to the counters in netTimeConfigInfo, moves the plates and sends whatever has come
 * due through requestLayer. Replies return through the CurlHttp listeners that the constructor
 * registers; they either act here or go to the owner with an event number. Several workers can
 * exist at once and all of them hear the replies, but the one created last is the current one, and
 * only that one starts purchases.
 */
#include "net/UI_Net_Main_Thread.h"

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/AutoreleasePool.h"
#include "net/CurlHttp.h"
#include "engine/Director.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "engine/JsonReader.h"
#include "engine/Label.h"
#include "net/NetActTable.h"
#include "net/NetBridgeHooks.h"
#include "net/NetCallBack.h"
#include "net/NetPayDelivery.h"
#include "net/NetUploadRotation.h"
#include "net/SDKTool.h"
#include "engine/Sequence.h"
#include "engine/StaticInstance.h"
#include "tool/Tool.h"
#include "net/ToolBridge.h"
#include "net/UI_Net_Pay_SP.h"
#include "log/PlatformLog.h"

#include <algorithm>

#include "globals/GlobalReset.h"
#include "tool/TouchListeners.h"

namespace {

const char* const kTag = "UI_Net_Main_Thread";

engine::StaticInstance<UI_Net_Main_Thread> instance;

std::function<void()>& enterButtonReveal() {
    // A static inside the function is built on first use, so the reveal can be installed while
    // other globals are still being initialised. The reference lets setEnterButtonReveal assign to
    // it.
    static std::function<void()> reveal;
    return reveal;
}

ZAMO_RESET_TO_START(instance);
ZAMO_RESET_KEEP(reveal, "the scene flow installs it when the game library loads");

const char* const kFrameOk = "tb_ts_pay_ok.png";
const char* const kFrameItem = "tb_ts_pay_bg.png";
const char* const kFrameWait = "tb_ts_pay_wait.png";
constexpr float kItemHold = 0.8f;
constexpr float kTextHold = 2.0f;
// Speeds are in points per second. The rise of 100 points takes about 0.56 s, and the way out, 140
// points at kLeaveSpeed, takes 0.7 s.
constexpr float kRiseSpeed = 180.0f;
constexpr float kLeaveSpeed = 200.0f;

const engine::JsonValue* json(const NetPayload& payload) { return CurlHttp::payloadJson(payload); }

// Text key and colour of a notice by its kind. Rows without a key are still needed, because
// addPaySend takes the colour from them.
struct PaySendText {
    int kind;
    const char* key;  // null: a name from the tables
    engine::Color3B colour;
};

const PaySendText kPaySendTexts[] = {
    {0, "MONEY_STR", engine::Color3B(25, 255, 0)},   {1, "GOLD_STR", engine::Color3B(25, 255, 0)},
    {2, nullptr, engine::Color3B(255, 0, 255)},      {3, nullptr, engine::Color3B(255, 255, 0)},
    {4, "TLZ_STR", engine::Color3B(25, 255, 0)},     {5, "TLZ_SX_STR", engine::Color3B(25, 255, 0)},
    {6, "CZRWSX_SX_STR", engine::Color3B(255, 255, 0)},
};

// The line of an item plate; false when nothing is shown for it.
bool paySendLine(int kind, int value, std::string* line) {
    // For kinds 2 and 3 the value is an id and not an amount, which is why the line ends in "+1".
    if (kind == 2) {
        auto goods = npcGoodsInfoMap.find(value);
        if (goods == npcGoodsInfoMap.end()) return false;
        *line = goods->second.name + "+1";
        return true;
    }
    if (kind == 3) {
        NPC_INFO* hero = Game_Unpack::getNPCInfo(value);
        // Heroes of any camp other than 1 get no notice, just like unknown ids.
        if (!hero || hero->camp != 1) return false;
        *line = hero->name + "+1";
        return true;
    }
    // Here the value is the amount: kind 0 with 50 gives the text of MONEY_STR followed by "+50".
    for (const PaySendText& t : kPaySendTexts) {
        if (t.kind == kind && t.key) {
            *line = Tool::getString(t.key) + "+" + std::to_string(value);
            return true;
        }
    }
    return false;
}

} // namespace

// ---- creation

UI_Net_Main_Thread* UI_Net_Main_Thread::createNetMainThread(CurlHttp* layer, OwnerCallBack owner) {
    UI_Net_Main_Thread* worker = engine::createWith<UI_Net_Main_Thread>([&](UI_Net_Main_Thread& w) {
        if (!w.init()) return false;
        // Has to be set before initNetPay, which creates a request layer of its own when it finds
        // none.
        w.requestLayer = layer;
        w.ownerCallBack = std::move(owner);
        w.initNetPay();
        return true;
    });
    if (!worker) return nullptr;
    // Reached only after a successful creation, so a failed one leaves the earlier worker in place
    // as the current one.
    instance.set(worker);
    NetBridgeHooks::install();
    return worker;
}

UI_Net_Main_Thread* UI_Net_Main_Thread::getInstance() { return instance.get(); }

// Registering in the constructor pairs with the removal in the destructor, so a worker whose init
// fails also leaves no listener behind.
UI_Net_Main_Thread::UI_Net_Main_Thread() { registerListeners(); }

UI_Net_Main_Thread::~UI_Net_Main_Thread() {
    // The listeners hold a bare this pointer; one left registered would be called on a destroyed
    // worker.
    removeListeners();
    removePNoTouchListener();
    noticeQueue.clear();
    requestLayer = nullptr;
    // A newer worker stays the current one.
    instance.clearIf(this);
}

void UI_Net_Main_Thread::registerListeners() {
    using Handler = void (UI_Net_Main_Thread::*)(const NetPayload&);
    const std::pair<int, Handler> table[] = {
        {NetAct::kPayBegin, &UI_Net_Main_Thread::toNetPayBeginCallBack},
        {NetAct::kServerTime, &UI_Net_Main_Thread::toNetSysTimeCallBack},
        {NetAct::kStatusPoll, &UI_Net_Main_Thread::toNetGameStatusCallBack},
        {NetAct::kAlipayOrder, &UI_Net_Main_Thread::toNetPayGetPayOrderCallBack},
        {NetAct::kShowRating, &UI_Net_Main_Thread::toNetGameShowPJCallBack},
        {NetAct::kNewYearConfig, &UI_Net_Main_Thread::toNetGameShowNewYearCallBack},
        {NetAct::kVipConfig, &UI_Net_Main_Thread::toNetGameShowVipCallBack},
        {NetAct::kAdConfig, &UI_Net_Main_Thread::toNetADConfigCallBack},
        {NetAct::kPlatformLogin, &UI_Net_Main_Thread::toNetLoginCallBack},
    };
    for (const auto& entry : table) {
        // Copied into a local so that the lambda keeps the method pointer by value; the table is
        // gone when the function returns.
        Handler handler = entry.second;
        NetCallBack* handle =
            CurlHttp::addEventListener(entry.first, [this, handler](const NetPayload& p) { (this->*handler)(p); });
        // Removal needs both the request number and the handle, so they are kept as a pair.
        listeners.emplace_back(entry.first, handle);
    }
}

void UI_Net_Main_Thread::removeListeners() {
    for (const auto& entry : listeners) CurlHttp::removeEventListener(entry.first, entry.second);
    listeners.clear();
}

void UI_Net_Main_Thread::initNetPay() {
    winSize = engine::Director::getInstance()->getWinSize();
    payId = 0;
    // Both lines are heights above the screen's centre. With a height of 640 the centre is 320, a
    // plate rises to 420 and is gone at 560.
    riseLine = winSize.height / 2.0f + 100.0f;
    fadeLine = winSize.height / 2.0f + 240.0f;
    // A layer passed to createNetMainThread is used but not added as a child; only a layer made
    // here joins this node.
    if (!requestLayer) {
        CurlHttp* layer = CurlHttp::createCurlHttp();
        if (layer) {
            requestLayer = layer;
            addChild(layer);
        }
    }
    schedule([this](float dt) { mainThread(dt); }, "mainThread");
}

// ---- touches

bool UI_Net_Main_Thread::onTouchBegan(engine::Touch*, engine::Event*) { return true; }
void UI_Net_Main_Thread::onTouchMoved(engine::Touch*, engine::Event*) {}
void UI_Net_Main_Thread::onTouchEnded(engine::Touch*, engine::Event*) {}

void UI_Net_Main_Thread::addPNoTouchListener() {
    // Keeps it to one listener: a second call would overwrite the pointer, and the first listener
    // could no longer be removed.
    if (payBlockListener) return;
    payBlockListener = TouchListeners::addOwn(this, true);
}

void UI_Net_Main_Thread::removePNoTouchListener() { TouchListeners::remove(payBlockListener); }

// ---- frame step

void UI_Net_Main_Thread::mainThread(float dt) {
    // Fractions of a millisecond are dropped, so a frame of 0.0167 s counts as 16 ms.
    const int ms = static_cast<int>(dt * 1000.0f);
    NET_TIME_CONFIG_INFO& t = netTimeConfigInfo;
    t.pollElapsed += ms;
    t.payLogElapsed += ms;
    t.promotionElapsed += ms;
    t.timeCheckElapsed += ms;
    t.onlineElapsed += ms;
    t.activationElapsed += ms;
    animateNotices(dt);
    uploadPayLogs();
    uploadPromotions();
    checkServerTime();
    pollStatus();
    saveOnlineTime();
    reportActivation();
    // Tells the owner with event 1 that something was delivered; there is no server reply to pass
    // on, hence the empty payload.
    if (NetPayDelivery::deliverPending(*this)) notifyOwner(1, NetPayload());
}

void UI_Net_Main_Thread::send(int act, const char* s1, const char* s2, int p1) {
    // Without a request layer the request is silently dropped. The callers have already reset
    // their counters by then, so the next attempt comes one interval later.
    if (requestLayer) requestLayer->sendData(act, NetActTable::modeOf(act), p1, 0, 0, 0, 0, s1, s2, nullptr);
}

void UI_Net_Main_Thread::uploadPayLogs() {
    NET_TIME_CONFIG_INFO& t = netTimeConfigInfo;
    if (t.payLogElapsed < t.payLogInterval) return;
    t.payLogElapsed = 0;
    // The three functions give an entry's key, tell whether it still waits for upload (state 0)
    // and send it. sentPayLogs is kept in the global timing data, so the rotation can carry on
    // from one interval to the next.
    NetUploadRotation::run(
        userClientPLogMap, t.sentPayLogs, [](const auto& entry) { return entry.first; },
        [](const auto& entry) { return entry.second.state == 0; },
        [this](const auto& entry) {
            send(NetAct::kPayLogUpload, entry.second.porder.c_str(), nullptr, entry.second.pt);
        });
}

void UI_Net_Main_Thread::uploadPromotions() {
    NET_TIME_CONFIG_INFO& t = netTimeConfigInfo;
    if (t.promotionElapsed < t.promotionInterval) return;
    t.promotionElapsed = 0;
    NetUploadRotation::run(
        userCxpInfoList, t.sentPromotions, [](const USER_CX_P_INFO& offer) { return offer.id; },
        [](const USER_CX_P_INFO& offer) { return offer.state == 2 || offer.state == 3; },
        [this](const USER_CX_P_INFO& offer) {
            const std::string id = std::to_string(static_cast<long long>(offer.id));
            send(NetAct::kPromotionUpload, id.c_str(), nullptr, offer.state);
        });
}

void UI_Net_Main_Thread::checkServerTime() {
    NET_TIME_CONFIG_INFO& t = netTimeConfigInfo;
    if (t.timeCheckElapsed < t.timeCheckInterval) return;
    t.timeCheckElapsed = 0;
    // getSystemTimeS counts in milliseconds in spite of its name, so the division gives whole
    // seconds: 5999 ms count as 5. returnTime is therefore in seconds, while the elapsed counters
    // are in milliseconds.
    const int64_t secs = (Tool::getSystemTimeS() - t.lastSyncTime) / 1000;
    if (secs >= t.returnTime) send(NetAct::kServerTime);
}

void UI_Net_Main_Thread::pollStatus() {
    NET_TIME_CONFIG_INFO& t = netTimeConfigInfo;
    if (t.pollElapsed < t.pollInterval) return;
    t.pollElapsed = 0;
    send(NetAct::kStatusPoll);
}

void UI_Net_Main_Thread::saveOnlineTime() {
    NET_TIME_CONFIG_INFO& t = netTimeConfigInfo;
    if (t.onlineElapsed < t.onlineSaveInterval) return;
    // Only whole seconds are booked and the rest stays in the counter: 61500 ms add 61 and leave
    // 500, so nothing is lost between two saves.
    userSetting.u_p_time += t.onlineElapsed / 1000;
    t.onlineElapsed %= 1000;
    Game_Unpack::tbUserSetting();
}

void UI_Net_Main_Thread::reportActivation() {
    NET_TIME_CONFIG_INFO& t = netTimeConfigInfo;
    // The counter stops at the gap. This keeps the int from overflowing after some 24 days, and it
    // lets the first report go out as soon as the online time is reached.
    if (t.activationElapsed > t.activationGap) t.activationElapsed = t.activationGap;
    // Nothing here sets u_p_jh, so the report is repeated after each gap until that flag becomes
    // non-zero elsewhere.
    if (userSetting.u_p_jh != 0 || userSetting.u_p_time < t.activationOnlineSecs) return;
    if (t.activationElapsed < t.activationGap) return;
    t.activationElapsed = 0;
    const std::string idfa = Tool::getIDFA();
    send(NetAct::kActivationReport, idfa.c_str(), userGameConfigInfo.udid.c_str());
}

void UI_Net_Main_Thread::notifyOwner(int event, const NetPayload& payload) {
    // The event numbers are 1 for a delivery, 2 for the server time, 3 for the status poll and 4
    // for the rating prompt. A worker may have no owner callback, and calling an empty
    // std::function would throw.
    if (ownerCallBack) ownerCallBack(event, payload);
}

// ---- notice plates

void UI_Net_Main_Thread::addSend(const std::string& frameName, engine::Node* content, float holdSeconds) {
    UI_Net_Pay_SP* plate = UI_Net_Pay_SP::createNetPaySP(frameName, holdSeconds);
    if (!plate) return;
    if (content) {
        const engine::Size box = content->getBoundingBox().size;
        const engine::Size own = plate->getOriginalSize();
        // The plate grows with its content but never shrinks below its own height: with an own
        // height of 120, a text of 100 gives 140 and a text of 30 leaves 120.
        const engine::Size size(own.width, std::max(box.height + 40.0f, own.height));
        plate->setContentSize(size);
        // The content's position is read as an offset from the plate's centre, so a label placed
        // at 0, 0 ends up in the middle.
        content->setPosition(content->getPositionX() + size.width / 2.0f,
                             content->getPositionY() + size.height / 2.0f);
        plate->addChild(content);
    }
    // A new plate stays hidden and fully transparent until animatePlate gives it its turn.
    plate->setVisible(false);
    UI_Net_Pay_SP::updateOpa(plate, 0);
    addChild(plate, 1000 + static_cast<int>(noticeQueue.size()));
    // The queue holds a counted reference, so a plate stays alive until it is erased here, even
    // after it has left its parent.
    noticeQueue.emplace_back(plate);
}

// The pointers returned own nothing; they are good only as long as the queue still holds the
// plates.
std::vector<UI_Net_Pay_SP*> UI_Net_Main_Thread::getNoticeQueue() const {
    std::vector<UI_Net_Pay_SP*> plates;
    for (const auto& plate : noticeQueue) plates.push_back(plate.get());
    return plates;
}

void UI_Net_Main_Thread::addPaySend(int kind, int value, bool firstPurchaseBonus, bool newYearBonus) {
    std::string line;
    // A kind or id without a line adds no plate at all. From here on the kind is known to be in
    // kPaySendTexts, so the loop below finds a colour.
    if (!paySendLine(kind, value, &line)) return;
    if (firstPurchaseBonus) line = Tool::getString("FRIST_PAY_BONUS") + line;
    // Put in front last, so with both bonuses the New Year text comes first, then the
    // first-purchase text, then the line.
    if (newYearBonus) line = Tool::getString("NEWYEAR_PAY_BONUS") + line;
    engine::Color3B colour;
    for (const PaySendText& t : kPaySendTexts) {
        if (t.kind == kind) colour = t.colour;
    }
    engine::Label* label =
        Tool::getTxtLable(line, 34.0f, colour, engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    if (label) {
        label->setMaxLineWidth(260.0f);
        label->setPosition(0.0f, 0.0f);
    }
    addSend(kFrameItem, label, kItemHold);
}

void UI_Net_Main_Thread::addSendTS(const std::string& text) {
    engine::Label* label = Tool::getTxtLable(text, 28.0f, engine::Color3B(255, 255, 255),
                                             engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    if (label) {
        label->setMaxLineWidth(410.0f);
        label->setPosition(0.0f, 0.0f);
    }
    addSend(kFrameWait, label, kTextHold);
}

void UI_Net_Main_Thread::addPayWaitResultCallBackSend() {
    // The text has a placeholder that becomes an empty line, except for languageType 1, where it
    // becomes nothing.
    addSendTS(Tool::getStringFormat("TS_USER_PAY_WAIT_RESULT", {languageType != 1 ? "\n\n" : ""}));
}

void UI_Net_Main_Thread::addFXCallBackSend(int result) {
    addSendTS(Tool::getStringFormat(result == 1 ? "FX_RESULT_SUCCESS" : "FX_RESULT_FAIL", {"\n\n"}));
}

void UI_Net_Main_Thread::showPayWaitLater() {
    // The delay and the call run as an action of this node, so the notice is queued only after
    // kNoticeDelay and then waits its turn like any other plate.
    runAction(engine::Sequence::createWithTwoActions(engine::DelayTime::create(kNoticeDelay),
                                                     engine::CallFunc::create([this] { addPayWaitResultCallBackSend(); })));
}

void UI_Net_Main_Thread::showShareResultLater(bool success) {
    runAction(engine::Sequence::createWithTwoActions(
        engine::DelayTime::create(kNoticeDelay), engine::CallFunc::create([this, success] { addFXCallBackSend(success ? 1 : 0); })));
}

void UI_Net_Main_Thread::animateNotices(float dt) {
    // Set by the first plate that is not leaving. Those behind it see it and wait, so only one
    // plate at a time rises or holds.
    bool activeSeen = false;
    // Plates that leave the queue are dropped after the walk.
    const std::vector<engine::RefPtr<UI_Net_Pay_SP>> walk = noticeQueue;
    // The walk goes over a copy because animatePlate erases finished plates from noticeQueue; the
    // copy's references also keep such a plate alive until the walk ends.
    for (const auto& plate : walk) animatePlate(plate.get(), dt, activeSeen);
}

void UI_Net_Main_Thread::animatePlate(UI_Net_Pay_SP* plate, float dt, bool& activeSeen) {
    const float centre = winSize.height / 2.0f;
    // Handled before the activeSeen test and without setting it, so the next plate starts to rise
    // while this one is still fading out.
    if (plate->plateState == UI_Net_Pay_SP::Leaving) {
        const float y = plate->getPositionY() + kLeaveSpeed * dt;
        plate->setPositionY(y);
        // The opacity follows the height: on a 640 screen it is 140 / 240 * 255, about 148, at 420
        // and reaches 0 at 560.
        UI_Net_Pay_SP::updateOpa(plate, static_cast<int>((fadeLine - y) / (fadeLine - centre) * 255.0f));
        if (y >= fadeLine) {
            plate->removeFromParentAndCleanup(true);
            // The plate is sure to be found, since the walk is a copy of this queue and visits
            // each plate once. erase must not be given the end iterator.
            noticeQueue.erase(std::find(noticeQueue.begin(), noticeQueue.end(), plate));
        }
        return;
    }
    if (activeSeen) return;  // waits, hidden
    activeSeen = true;
    // There is no return after this step, so a waiting plate starts rising in the same frame.
    if (plate->plateState == UI_Net_Pay_SP::Waiting) {
        plate->setVisible(true);
        plate->setPosition(winSize.width / 2.0f, centre);
        plate->plateState = UI_Net_Pay_SP::Rising;
    }
    if (plate->plateState == UI_Net_Pay_SP::Rising) {
        float y = plate->getPositionY() + kRiseSpeed * dt;
        // A long frame could overshoot the line; the height is cut back to it so that the opacity
        // below ends at exactly 255.
        if (y >= riseLine) {
            y = riseLine;
            plate->plateState = UI_Net_Pay_SP::Holding;
        }
        plate->setPositionY(y);
        // Runs from 0 at the centre to 255 at riseLine: on a 640 screen a plate at 370 is halfway
        // and gets 127.
        UI_Net_Pay_SP::updateOpa(plate, static_cast<int>((1.0f - (riseLine - y) / (riseLine - centre)) * 255.0f));
    } else if (plate->plateState == UI_Net_Pay_SP::Holding) {
        plate->holdElapsed += dt;
        // Only the state changes here; the plate starts moving out in the next frame.
        if (plate->holdElapsed >= plate->holdDuration) plate->plateState = UI_Net_Pay_SP::Leaving;
    }
}

// ---- switches

void UI_Net_Main_Thread::getNewYearConfig() { send(NetAct::kNewYearConfig); }
void UI_Net_Main_Thread::getVipConfig() { send(NetAct::kVipConfig); }
void UI_Net_Main_Thread::getADConfig() { send(NetAct::kAdConfig); }

// ---- purchases

void UI_Net_Main_Thread::toPay(int payId) {
    UI_Net_Main_Thread* worker = getInstance();
    if (!worker) return;
    // A player without a uid first has to get one from the server. The request carries the pay id,
    // and toNetPayBeginCallBack goes on with the purchase from the pidx in the reply.
    if (game_pc.uid > 0) {
        worker->checkUIToPay(payId);
        return;
    }
    if (worker->requestLayer) worker->requestLayer->sendData(NetAct::kPayBegin, NetMode::kModal, payId);
}

void UI_Net_Main_Thread::checkUIToPay(int id) {
    PAY_INFO* product = Game_Unpack::getPayInfo(id);
    // An unknown product ends the purchase before payId is changed.
    if (!product) return;
    payId = id;
    Tool::toPay("", "", id, 5, product->price, product->name);
}

void UI_Net_Main_Thread::toNetPayBeginCallBack(const NetPayload& payload) {
    const engine::JsonValue* reply = json(payload);
    if (!reply) return;
    const int uid = engine::JsonReader::getInt(*reply, "uid", 0);
    // A uid is taken only while the player has none, so a late or second reply cannot replace an
    // existing one. The analytics account is set again because initSDK skipped it without a uid.
    if (game_pc.uid <= 0 && uid != 0) {
        game_pc.uid = uid;
        Game_Unpack::tbUserData();
        Tool::setTalkingDataAccount();
    }
    // Every worker hears the reply; only the current one starts the purchase.
    if (game_pc.uid > 0 && getInstance() == this) checkUIToPay(engine::JsonReader::getInt(*reply, "pidx", 0));
}

bool UI_Net_Main_Thread::requestPayOrder(int id, int price, const std::string& name) {
    // On false nothing was sent and orderPayId keeps its value, so an order already waiting for
    // its answer is not disturbed.
    if (!requestLayer || requestLayer->hasModalInFlight()) return false;
    requestLayer->sendData(NetAct::kAlipayOrder, NetMode::kModal, id, 3, price, 0, 0, name.c_str(), "", "");
    // Marks the one answer this worker waits for; 0 means that none is expected.
    orderPayId = id;
    return true;
}

void UI_Net_Main_Thread::toNetPayGetPayOrderCallBack(const NetPayload& payload) {
    // Only the answer to this worker's own order request, once: a reply to
    // another layer's request, a second reply or one naming another product
    // starts nothing.
    if (orderPayId == 0 || CurlHttp::replyingLayer() != requestLayer.get()) return;
    const int asked = orderPayId;
    // Cleared before the reply is examined, so an unreadable or mismatched reply also uses up the
    // request and a new one must be made.
    orderPayId = 0;
    const engine::JsonValue* reply = json(payload);
    if (!reply || payload.act() != NetAct::kAlipayOrder) return;
    const int pidx = engine::JsonReader::getInt(*reply, "pidx", 0);
    if (pidx != asked) {
        PLOG_W(kTag, "an order for another product than the one asked for is ignored");
        return;
    }
    const int pt = engine::JsonReader::getInt(*reply, "pt", 0);
    const std::string msg = engine::JsonReader::getString(*reply, "msg", "");
    PAY_INFO* product = Game_Unpack::getPayInfo(pidx);
    if (!product) return;
    const std::string order = engine::JsonReader::getString(*reply, "savePOrder", "0");
    // Price and name come from the local product table; the reply supplies the message, the order
    // id and the payment type. A reply without an order id passes on "0".
    Tool::toPay(msg, order, pidx, pt, product->price, product->name);
}

void UI_Net_Main_Thread::toNetSysTimeCallBack(const NetPayload& payload) { notifyOwner(2, payload); }
void UI_Net_Main_Thread::toNetGameStatusCallBack(const NetPayload& payload) { notifyOwner(3, payload); }
void UI_Net_Main_Thread::toNetGameShowPJCallBack(const NetPayload& payload) { notifyOwner(4, payload); }
// The New Year, VIP and advert replies still have their listeners, but nothing is done with them
// in this class.
void UI_Net_Main_Thread::toNetGameShowNewYearCallBack(const NetPayload&) {}
void UI_Net_Main_Thread::toNetGameShowVipCallBack(const NetPayload&) {}
void UI_Net_Main_Thread::toNetADConfigCallBack(const NetPayload&) {}

void UI_Net_Main_Thread::toNetLoginCallBack(const NetPayload& payload) {
    if (const engine::JsonValue* reply = json(payload)) {
        // The flag is only ever raised here: a reply with another status leaves an earlier login
        // in force. It is set before loginCallBack runs, so code called from there already sees
        // it.
        if (engine::JsonReader::getInt(*reply, "status", 0) == 1) gameSDKLogin = true;
        SDKTool::loginCallBack();
    }
    // Stands outside the reply test, so a player who is already logged in gets the button even
    // after an unreadable reply. The reveal may not be installed yet, and calling an empty
    // std::function would throw.
    if (gameSDKLogin && enterButtonReveal()) enterButtonReveal()();
}

// There is a single slot shared by all workers; a new function replaces the earlier one, and an
// empty one switches the reveal off.
void UI_Net_Main_Thread::setEnterButtonReveal(std::function<void()> reveal) { enterButtonReveal() = std::move(reveal); }
