#pragma once
// The handlers of reply children: each writes its act's data into the
// global records and the user database, or makes the child the payload of
// the request's listeners (NetActTable says which).
#include "data/GameRecords.h"
#include "engine/JsonDocument.h"
#include "net/NetPayload.h"

#include <string>

class CurlHttp;

// What one parse of a reply carries from child to child.
struct NetReplyContext {
    CurlHttp* layer = nullptr;  // the layer that parses the reply; may be null
    int requestAct = 0;         // -1 once a server notice suppresses the request's listeners
    int childAct = 0;           // the act of the child being handled
    const engine::JsonValue* json = nullptr;
    std::string text;
    bool isText = false;
    int payloadAct = 0;

    // The payload the first child of the request's own act set; it wins over
    // the children of other acts.
    bool hasOwn = false;
    int ownAct = 0;
    const engine::JsonValue* ownJson = nullptr;
    std::string ownText;
    bool ownIsText = false;

    void setJson(const engine::JsonValue* node) {
        json = node;
        isText = false;
        payloadAct = childAct;
        keepOwn();
    }
    void setText(std::string value) {
        text = std::move(value);
        isText = true;
        payloadAct = childAct;
        keepOwn();
    }
    void keepOwn() {
        if (hasOwn || childAct != requestAct) return;
        hasOwn = true;
        ownAct = childAct;
        ownJson = json;
        ownText = text;
        ownIsText = isText;
    }
    // What the request's listeners get: the own act's child when the reply
    // has one, else the last child that set the payload (JSON node or text),
    // else none.
    NetPayload payload() const {
        if (hasOwn) return ownIsText ? NetPayload::text(ownAct, ownText) : NetPayload::json(ownAct, *ownJson);
        if (isText) return NetPayload::text(payloadAct, text);
        return json ? NetPayload::json(payloadAct, *json) : NetPayload();
    }
};

class NetReplyHandlers {
public:
    NetReplyHandlers() = delete;

    // Most entries one reply may carry per list; the rest are refused with a
    // log line, so no reply can hold the game thread for long. The rows of a
    // reply are written in one transaction.
    static constexpr size_t kMaxMailsPerReply = 200;
    static constexpr size_t kMaxPayRecordsPerReply = 100;
    static constexpr size_t kMaxOffersPerReply = 50;
    static constexpr size_t kMaxListEntries = 100;  // opponents, notices, PVP slots
    // Days a server day may lie from the device's day to be taken.
    static constexpr int kServerDayTolerance = 3;

    // Runs the handling of the child's act.
    static void handle(int act, const engine::JsonValue& child, NetReplyContext& context);

    static void accountId(const engine::JsonValue& child);
    static void serverTime(const engine::JsonValue& child);
    static void mailList(const engine::JsonValue& child);
    static void activitySwitches(const engine::JsonValue& child);
    // Both return the payload text: the day of "time" in decimal.
    static std::string pvpPage(const engine::JsonValue& child);
    static std::string endlessCard(const engine::JsonValue& child);
    static void pvpOpponents(const engine::JsonValue& child);
    static void promotionOffers(const engine::JsonValue& child);
    static void shareCount(const engine::JsonValue& child);
    static void payRecords(const engine::JsonValue& child);
    static void payLogReceipt(const engine::JsonValue& child);
    static void promotionReceipt(const engine::JsonValue& child);
    static void pushNotices(const engine::JsonValue& child);
    static void serverNotice(const engine::JsonValue& child, NetReplyContext& context);
    // What a notice without "msg" shows.
    static std::string defaultNoticeText();
    static void serverState(const engine::JsonValue& child);
    static void activationSecs(const engine::JsonValue& child);
    static void activationReceipt(const engine::JsonValue& child);
    static void vipConfig(const engine::JsonValue& child);
    static void showRating(const engine::JsonValue& child);
    static void newYearConfig(const engine::JsonValue& child);

private:
    static void resetDailyCounters(int day);
};
