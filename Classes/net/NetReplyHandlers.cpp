/*
 * Applies one child of a server reply to the game's global records and saves what must last.
 * handle asks NetActTable how the act is treated, then passes the child on as it is, ignores it,
 * or runs the handler that stores it; two page handlers also return a day text for the listeners.
 * Handlers read members through the small helpers above them, which supply defaults and limits.
 * The mail and pay handlers first collect new rows, then write them in one transaction. payRecords
 * gives no goods itself: it stores records in state 0, which NetPayDelivery delivers later.
 */
#include "net/NetReplyHandlers.h"

#include "net/CurlHttp.h"
#include "data/DBTool.h"
#include "data/DBTransaction.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "data/RewardMarks.h"
#include "engine/JsonReader.h"
#include "net/NetActTable.h"
#include "net/PvpOpponentReader.h"
#include "log/PlatformLog.h"
#include "tool/Tool.h"
#include "net/ToolBridge.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <set>

using engine::JsonReader;
using engine::JsonValue;

namespace {

const char* const kTag = "net";

int getInt(const JsonValue& v, const char* key, int fallback) { return JsonReader::getInt(v, key, fallback); }

// A card's figure: its default also when the member is not a number.
int getNumber(const JsonValue& v, const char* key, int fallback) { return JsonReader::getNumber(v, key, fallback); }

std::string getText(const JsonValue& v, const char* key, const std::string& fallback) {
    return JsonReader::getString(v, key, fallback);
}

// A text member read as a 64-bit number.
long long getTextInt64(const JsonValue& v, const char* key, const char* fallback) {
    return Tool::a2ll(getText(v, key, fallback).c_str());
}

// A text member read as an int (out-of-range values clamp).
int getTextInt(const JsonValue& v, const char* key, const char* fallback) {
    const long long n = getTextInt64(v, key, fallback);
    // Going through 64 bits makes a text such as 3000000000 end at 2147483647 instead of wrapping
    // to a negative number.
    return static_cast<int>(std::clamp<long long>(n, INT_MIN, INT_MAX));
}

// A mail's id: the text of a decimal 64-bit number ("0" when missing).
bool mailId(const JsonValue& entry, int64_t* id) {
    const JsonValue* member = JsonReader::getMember(entry, "id");
    // A missing id is accepted as 0, unlike one of the wrong type. Several such mails in one reply
    // share that id, so only the first can be kept.
    if (!member) {
        *id = 0;
        return true;
    }
    if (!member->IsString()) return false;
    const std::string text(member->GetString(), member->GetStringLength());
    // The position of the first digit: 1 after a minus sign, otherwise 0.
    const size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
    // Refuses an empty text, a lone minus sign and more than 19 digits, the length of the largest
    // 64-bit value.
    if (text.size() <= digits || text.size() - digits > 19) return false;
    if (text.find_first_not_of("0123456789", digits) != std::string::npos) return false;
    // Nineteen digits can still overflow, as 9999999999999999999 does, and strtoll tells this
    // through errno. It never clears errno itself, so an older error would refuse a good id.
    errno = 0;
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (errno != 0) return false;
    *id = value;
    return true;
}

std::vector<const JsonValue*> arrayOf(const JsonValue& v, const char* key) {
    const JsonValue* array = JsonReader::getArray(v, key);
    // A missing array gives an empty list, so callers can loop without a check. The pointers lead
    // into the reply and must not be kept after it.
    return array ? JsonReader::elements(*array) : std::vector<const JsonValue*>();
}

// At most `limit` entries of an array; one log line names what was refused.
std::vector<const JsonValue*> boundedArrayOf(const JsonValue& v, const char* key, size_t limit) {
    const JsonValue* array = JsonReader::getArray(v, key);
    if (!array) return {};
    size_t beyond = 0;
    std::vector<const JsonValue*> entries = JsonReader::elements(*array, limit, &beyond);
    if (beyond > 0) PLOG_W(kTag, "%s: %zu entries beyond %zu refused", key, beyond, limit);
    return entries;
}

// The day of a "time" text; today when it is missing.
std::string dayText(const JsonValue& child) {
    // Today is passed as the default text, so a missing member takes the same path as a sent one.
    const std::string today = std::to_string(Tool::getcurrTime());
    return std::to_string(getTextInt(child, "time", today.c_str()));
}

// Days from 1970-01-01 of a calendar date yyyymmdd; false when it is none.
bool civilDayOf(int yyyymmdd, long long* days) {
    const int y = yyyymmdd / 10000, m = yyyymmdd / 100 % 100, d = yyyymmdd % 100;
    static const int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Checked before the month is used as an index into kMonthDays.
    if (y < 1970 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
    // 2000 is a leap year, 2100 is not.
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (d > kMonthDays[m - 1] + (m == 2 && leap ? 1 : 0)) return false;
    // Years counted from March, so that the leap day ends a year.
    const int yy = m <= 2 ? y - 1 : y;
    // The calendar repeats every 400 years, which are 146097 days; yoe is the year within such a
    // block.
    const long long era = yy / 400;
    const long long yoe = yy - era * 400;
    // Days since the first of March. For April the month term is (153 * 1 + 2) / 5 = 31, the
    // length of March.
    const long long doy = (153LL * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    // For 19700101 the year counts as 1969: era 4, yoe 369, doy 306 and doe 135080. Then 4 *
    // 146097 + 135080 - 719468 is 0, the first day.
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    *days = era * 146097 + doe - 719468;
    return true;
}

// A server day the game takes: a calendar date within a few days of the
// device's day. A far-future day would stop the daily resets for good.
bool isPlausibleServerDay(int day) {
    long long server = 0, device = 0;
    // If either side is no calendar date, the server's day is refused.
    if (!civilDayOf(day, &server) || !civilDayOf(Tool::getcurrTime(), &device)) return false;
    // Compared as day counts, because yyyymmdd numbers jump at a month's end: the last of January
    // and the first of February are 1 day apart but differ by 70 as numbers.
    return std::llabs(server - device) <= NetReplyHandlers::kServerDayTolerance;
}

} // namespace

void NetReplyHandlers::handle(int act, const JsonValue& child, NetReplyContext& context) {
    switch (NetActTable::replyOf(act)) {
    case NetReply::PassThrough:
        // Passes the node's address, so the child must outlive the listeners' calls.
        context.setJson(&child);
        return;
    case NetReply::None:
        return;
    case NetReply::StoreDayText:
        // Every act of this class other than kPvpPage is read as an endless card. A new one needs
        // its own branch here.
        context.setText(act == NetAct::kPvpPage ? pvpPage(child) : endlessCard(child));
        return;
    case NetReply::Store:
        // Only this class goes on to the second switch; an act without a case there changes
        // nothing.
        break;
    }
    switch (act) {
    case NetAct::kAccountId: accountId(child); break;
    case NetAct::kServerTime: serverTime(child); break;
    case NetAct::kMailList: mailList(child); break;
    case NetAct::kActivitySwitches: activitySwitches(child); break;
    case NetAct::kPvpOpponents: pvpOpponents(child); break;
    case NetAct::kPromotionOffers: promotionOffers(child); break;
    case NetAct::kShareCount: shareCount(child); break;
    case NetAct::kPayRecords: payRecords(child); break;
    case NetAct::kPayLogUpload: payLogReceipt(child); break;
    case NetAct::kPromotionUpload: promotionReceipt(child); break;
    case NetAct::kPushNotices: pushNotices(child); break;
    case NetAct::kServerNotice: serverNotice(child, context); break;
    case NetAct::kServerState: serverState(child); break;
    case NetAct::kActivationSecs: activationSecs(child); break;
    case NetAct::kActivationReport: activationReceipt(child); break;
    case NetAct::kVipConfig: vipConfig(child); break;
    case NetAct::kShowRating: showRating(child); break;
    case NetAct::kNewYearConfig: newYearConfig(child); break;
    default: break;
    }
}

void NetReplyHandlers::accountId(const JsonValue& child) {
    const int status = getInt(child, "status", 0);
    // An account id is taken once and never replaced. A status of 0 leaves uid at 0, so a later
    // reply can still set it.
    if (game_pc.uid != 0) return;
    game_pc.uid = status;
    Game_Unpack::tbUserData();
    Tool::setTalkingDataAccount();
}

void NetReplyHandlers::serverTime(const JsonValue& child) {
    const int systime = getTextInt(child, "systime", "0");
    // The return time and the sync time are taken even when the day below is missing or refused.
    netTimeConfigInfo.returnTime = getTextInt64(child, "sRtnTime", "360");
    netTimeConfigInfo.lastSyncTime = Tool::getSystemTimeS();
    // A missing day reads as 0 and ends here without the warning.
    if (systime <= 0) return;
    if (!isPlausibleServerDay(systime)) {
        PLOG_W(kTag, "server day ignored: not a date within %i days of the device's",
               NetReplyHandlers::kServerDayTolerance);
        return;
    }
    netTimeConfigInfo.serverDay = systime;
    // Any different day refills the fights, an earlier one included. The same day leaves them
    // alone, so repeated replies give no extra fights.
    if (userWuJinInfo.time != systime) {
        userWuJinInfo.time = systime;
        userWuJinInfo.num = WUJIN_DAY_FIGHT_NUM;
        userWuJinInfo.dmax_fen = 0;
        Game_Unpack::tbUserWuJin();
    }
    if (pvpSetting.time != systime) {
        pvpSetting.time = systime;
        pvpSetting.num = PVP_DAY_FIGHT_NUM;
        Game_Unpack::tbPVPSetting();
    }
    resetDailyCounters(systime);
}

void NetReplyHandlers::resetDailyCounters(int day) {
    struct Counter {
        int USER_SETTING::*num;
        int USER_SETTING::*time;
        bool laterDayOnly;  // an earlier day must not give the free login-bonus shots again
    };
    // If the server's day goes back by one, xf_num and sd_num restart at 0 while lb_num and its
    // day stay as they are.
    static const Counter kCounters[] = {{&USER_SETTING::lb_num, &USER_SETTING::lb_time, true},
                                        {&USER_SETTING::xf_num, &USER_SETTING::xf_time, false},
                                        {&USER_SETTING::sd_num, &USER_SETTING::sd_time, false}};
    // Gathers the changes, so the settings are saved once at most, and not at all when every
    // counter already has this day.
    bool changed = false;
    for (const Counter& c : kCounters) {
        if (userSetting.*c.time == day) continue;
        if (c.laterDayOnly && day < userSetting.*c.time) continue;
        userSetting.*c.num = 0;
        userSetting.*c.time = day;
        changed = true;
    }
    if (changed) Game_Unpack::tbUserSetting();
}

void NetReplyHandlers::mailList(const JsonValue& child) {
    std::set<int64_t> listed;
    std::vector<USER_YJ_INFO> fresh;
    size_t refused = 0;
    size_t malformed = 0;
    for (const JsonValue* entry : arrayOf(child, "yjList")) {
        USER_YJ_INFO mail;
        if (!mailId(*entry, &mail.id)) {
            ++malformed;
            continue;
        }
        // The id goes into listed before the map is checked. The order matters: listed must also
        // hold mails already stored, or the sweep below would take them for gone. Duplicates
        // within the reply are dropped here too.
        if (!listed.insert(mail.id).second || userYJInfoMap.count(mail.id)) continue;
        // A mail over the limit is not stored, but its id remains in listed.
        if (fresh.size() >= kMaxMailsPerReply) {
            ++refused;
            continue;
        }
        mail.type = getInt(*entry, "type", 0);
        // A mail whose reward was given once comes back read: it never gives again.
        mail.state = Game_Unpack::isClaimed(RewardMarks::kMailClaim, mail.id) ? 1 : 0;
        mail.btype = getInt(*entry, "btype", 0);
        mail.bnum = getInt(*entry, "bnum", 0);
        mail.stime = 0;
        mail.bstr = getText(*entry, "bstr", "");
        mail.tstr = getText(*entry, "tstr", "");
        fresh.push_back(mail);
    }
    if (refused > 0) PLOG_W(kTag, "mail list: %zu mails beyond %zu refused", refused, kMaxMailsPerReply);
    if (malformed > 0) PLOG_W(kTag, "mail list: %zu mails without a decimal id refused", malformed);
    // One transaction for the reply's rows: one write to the disk, not one per mail.
    std::unique_ptr<DBTransaction> tx(userDB ? new DBTransaction(*userDB) : nullptr);
    for (const USER_YJ_INFO& mail : fresh) Game_Unpack::insertUserYJ(mail);
    for (auto& stored : userYJInfoMap) {
        USER_YJ_INFO& mail = stored.second;
        // Only mails in state 1 that the server no longer lists move to state 2; one in state 0
        // stays even when it is not listed. A reply with an empty list moves all mails in state 1.
        if (mail.state != 1 || listed.count(mail.id)) continue;
        mail.state = 2;
        Game_Unpack::updateUserYJ(&mail);
    }
    if (tx && !tx->commit()) PLOG_E(kTag, "mail list rows not saved");
}

void NetReplyHandlers::activitySwitches(const JsonValue& child) {
    for (const JsonValue* entry : boundedArrayOf(child, "infos", kMaxListEntries)) {
        const int id = getInt(*entry, "id", 0);
        const int status = getInt(*entry, "status", 0);
        switch (id) {
        case 1000: {
            int goal = 0;
            // The default of 30 gives a goal of 3000. A value1 of 21474837 would overflow an int,
            // and the entry is then dropped before goal or state is touched.
            if (__builtin_mul_overflow(getInt(*entry, "value1", 30), 100, &goal)) {
                PLOG_W(kTag, "festival goal out of range; entry ignored");
                break;
            }
            userSetting.festival_goal = goal;
            userSetting.festival_state = status;
            // A status of -1 also sets the paid total back to zero and saves it.
            if (status == -1) {
                userSetting.festival_paynum = 0;
                Game_Unpack::updateFestivalPayRmb();
            }
            break;
        }
        case 2000:
            // This only turns the switch on; any other status leaves it as it was. The lottery
            // below works the same way.
            if (status == 1) userSetting.egg_on = true;
            break;
        case 3000:
            if (status == 1) userSetting.lottery_on = true;
            break;
        case 4000: {
            long long left = 0;
            // Both times come from the server, so the device's clock plays no part. The
            // subtraction is checked because the texts can hold any 64-bit value.
            if (__builtin_sub_overflow(getTextInt64(*entry, "endtime", "0"), getTextInt64(*entry, "currtime", "0"),
                                       &left)) {
                PLOG_W(kTag, "merchant time out of range; entry ignored");
                break;
            }
            merchant_state = status;
            // The whole-number division drops the remainder before the conversion: 90500 becomes
            // 90.
            merchant_time = static_cast<double>(left / 1000);
            break;
        }
        case 5000:
            userSetting.double_coupon = status;
            break;
        default:
            break;
        }
    }
}

std::string NetReplyHandlers::pvpPage(const JsonValue& child) {
    pvpPageInfo.uid = getNumber(child, "uid", 0);
    pvpPageInfo.name = getText(child, "name", "Player");
    pvpPageInfo.rank = getNumber(child, "pm", 10000);
    pvpPageInfo.head = getNumber(child, "head", 3);
    pvpPageInfo.exc = getInt(child, "exc", 0);
    pvpPageInfo.exc_pz = PvpOpponentReader::beastGrade(child, "exc_pz", 0);
    // Emptied first, so a reply without xcList leaves no entries of the previous page.
    pvpPageInfo.xcList.clear();
    for (const JsonValue* entry : boundedArrayOf(child, "xcList", kMaxListEntries)) {
        PVP_XC_INFO xc;
        xc.ot = getInt(*entry, "ot", -1);
        xc.exp = getInt(*entry, "exp", -1);
        xc.maxExp = getInt(*entry, "maxExp", -1);
        xc.pz = PvpOpponentReader::beastGrade(*entry, "pz", 0);
        pvpPageInfo.xcList.push_back(xc);
    }
    return dayText(child);
}

std::string NetReplyHandlers::endlessCard(const JsonValue& child) {
    wjPageInfo.uid = getNumber(child, "uid", 0);
    wjPageInfo.name = getText(child, "name", "Player");
    wjPageInfo.rank = getNumber(child, "pm", 10000);
    wjPageInfo.head = getNumber(child, "head", 3);
    const std::string day = dayText(child);
    // dayText returns the decimal text of an int, so atoi reads it back exactly.
    if (isPlausibleServerDay(std::atoi(day.c_str()))) return day;
    PLOG_W(kTag, "endless card's day ignored: not a date within %i days of the device's",
           NetReplyHandlers::kServerDayTolerance);
    // The name, rank and head stored above stay; only the day is withheld, and listeners get an
    // empty text.
    return "";
}

void NetReplyHandlers::pvpOpponents(const JsonValue& child) {
    // The new list replaces the old one; a reply without userList leaves it empty.
    pvpPageInfo.userList.clear();
    for (const JsonValue* entry : boundedArrayOf(child, "userList", kMaxListEntries))
        pvpPageInfo.userList.push_back(PvpOpponentReader::readOpponent(*entry));
}

void NetReplyHandlers::promotionOffers(const JsonValue& child) {
    std::unique_ptr<DBTransaction> tx(userDB ? new DBTransaction(*userDB) : nullptr);
    for (const JsonValue* entry : boundedArrayOf(child, "cxList", kMaxOffersPerReply)) {
        USER_CX_P_INFO offer;
        offer.id = getTextInt64(*entry, "id", "0");
        // A known offer is skipped whole, so a repeated reply cannot set a bought one back to
        // state 0.
        if (Game_Unpack::getUserCXPInfoById(offer.id)) continue;
        offer.state = 0;
        offer.mtime = getInt(*entry, "mtime", 7200);
        offer.time = 0;
        offer.pidx = getInt(*entry, "pidx", 0);
        offer.pdesc = getText(*entry, "pdesc", "");
        Game_Unpack::insertUserCXPInfo(offer);
    }
    if (tx && !tx->commit()) PLOG_E(kTag, "promotion offers not saved");
}

void NetReplyHandlers::shareCount(const JsonValue& child) {
    const JsonValue* status = JsonReader::getMember(child, "status");
    // Read as a raw member, so that a missing or non-numeric status is refused and not taken for a
    // count of 0. The cast below relies on the bound checked here.
    if (!status || !status->IsInt64() || !RewardMarks::isInviteCount(status->GetInt64())) {
        PLOG_W(kTag, "invitation count refused: not a count within its bound");
        return;
    }
    const int count = static_cast<int>(status->GetInt64());
    // An unchanged count saves a write.
    if (count == userSetting.fx_num) return;
    userSetting.fx_num = count;
    Game_Unpack::tbUserSetting();
}

void NetReplyHandlers::payRecords(const JsonValue& child) {
    std::vector<USER_NET_PAY_INFO> fresh;
    std::set<int64_t> seen;
    size_t refused = 0;
    size_t malformed = 0;
    const std::vector<const JsonValue*> entries = arrayOf(child, "pList");
    for (size_t at = 0; at < entries.size(); ++at) {
        // Entries after the last one kept are not read: the server confirms
        // them again in a later reply.
        if (fresh.size() >= kMaxPayRecordsPerReply) {
            // Counts all entries from this one on, without looking at them: stopping at index 50
            // of 60 reports 10.
            refused = entries.size() - at;
            break;
        }
        const JsonValue* entry = entries[at];
        // A confirmed order names its id (a text) and its product (a number);
        // an entry without them is no order and gives nothing.
        const JsonValue* id = JsonReader::getMember(*entry, "id");
        const JsonValue* pidx = JsonReader::getMember(*entry, "pidx");
        // Types are checked before the helpers read them, since their defaults would turn a broken
        // entry into a record with id 0 or product 0.
        if (!id || !id->IsString() || !pidx || !pidx->IsInt()) {
            ++malformed;
            continue;
        }
        USER_NET_PAY_INFO record;
        record.id = getTextInt64(*entry, "id", "0");
        // A stored record is never replaced: going back to state 0 would have it delivered a
        // second time. The set does the same for ids repeated within the reply.
        if (userNetPayInfoMap.count(record.id) || !seen.insert(record.id).second) continue;
        record.state = 0;
        record.bidx = getInt(*entry, "pidx", 0);
        record.time = getInt(*entry, "time", 0);
        record.rmb = 0;
        record.pt = 0;
        fresh.push_back(record);
    }
    if (refused > 0)
        PLOG_W(kTag, "pay records: %zu entries beyond %zu refused", refused, kMaxPayRecordsPerReply);
    if (malformed > 0) PLOG_W(kTag, "pay records: %zu entries without a text id or a product refused", malformed);
    std::unique_ptr<DBTransaction> tx(userDB ? new DBTransaction(*userDB) : nullptr);
    for (const USER_NET_PAY_INFO& record : fresh) Game_Unpack::insertUserNetPay(record);
    if (tx && !tx->commit()) PLOG_E(kTag, "pay records not saved");
}

void NetReplyHandlers::payLogReceipt(const JsonValue& child) {
    Game_Unpack::updateUserClientPLog(getText(child, "msg", ""), getInt(child, "status", 0));
}

void NetReplyHandlers::promotionReceipt(const JsonValue& child) {
    // The msg member carries the offer's id as text. An id without a stored offer is ignored.
    USER_CX_P_INFO* offer = Game_Unpack::getUserCXPInfoById(getTextInt64(child, "msg", "0"));
    if (!offer) return;
    offer->state = getInt(child, "status", 0);
    Game_Unpack::tbUserCXPInfo(offer);
}

void NetReplyHandlers::pushNotices(const JsonValue& child) {
    pushNotifyList.clear();
    for (const JsonValue* entry : boundedArrayOf(child, "pdList", kMaxListEntries)) {
        PUSH_NOTIFY_DATA notice;
        notice.offDay = getInt(*entry, "offDay", -1);
        // A missing day reads as -1, so such an entry is dropped together with negative ones.
        if (notice.offDay < 0) continue;
        notice.offHour = getInt(*entry, "offHour", 0);
        notice.offMin = getInt(*entry, "offMin", 0);
        notice.title = getText(*entry, "title", "");
        pushNotifyList.push_back(notice);
    }
}

// The notice's own text from the text table, shown without its placeholder
// (no server message fills it).
std::string NetReplyHandlers::defaultNoticeText() {
    std::string text = Tool::getString("TS_USER_DATA_ERR_NOIN_NET");
    // The search goes on from the place of the cut, so two placeholders in a row are both removed.
    for (size_t at = text.find("%s"); at != std::string::npos; at = text.find("%s", at)) text.erase(at, 2);
    return text;
}

void NetReplyHandlers::serverNotice(const JsonValue& child, NetReplyContext& context) {
    if (getInt(child, "status", 0) != 1) return;
    // The box opens only while a modal request is waiting; otherwise the notice is not shown.
    if (context.layer && context.layer->hasModalInFlight()) {
        const JsonValue* msg = JsonReader::getMember(child, "msg");
        // An empty msg is still shown as sent; only a missing or non-text one brings up the
        // default text.
        const std::string text = msg && msg->IsString() ? JsonReader::asString(*msg) : defaultNoticeText();
        context.layer->showServerNotice(text, getText(child, "url", ""));
    }
    // Done for every notice with status 1, with or without a box.
    context.requestAct = -1;
}

void NetReplyHandlers::serverState(const JsonValue& child) {
    game_pc.ust = getInt(child, "status", 0);
    Game_Unpack::tbUserData();
}

void NetReplyHandlers::activationSecs(const JsonValue& child) {
    const int status = getInt(child, "status", -1);
    // A missing status reads as -1 and keeps the present value, while 0 is taken as a real
    // setting.
    if (status >= 0) netTimeConfigInfo.activationOnlineSecs = status;
}

void NetReplyHandlers::activationReceipt(const JsonValue& child) {
    // The mark goes from 0 to 1 once; later receipts neither change nor save it.
    if (getInt(child, "status", 0) == 0 || userSetting.u_p_jh != 0) return;
    userSetting.u_p_jh = 1;
    Game_Unpack::tbUserSetting();
}

// Set in memory without a save here; a missing member sets it to 0.
void NetReplyHandlers::vipConfig(const JsonValue& child) { userSetting.vip_buymore = getInt(child, "buymore", 0); }

void NetReplyHandlers::showRating(const JsonValue& child) {
    const int status = getInt(child, "status", 0);
    // Settings are written only when the value really changes.
    if (status == userSetting.s_h_gn) return;
    userSetting.s_h_gn = status;
    Game_Unpack::tbUserSetting();
}

void NetReplyHandlers::newYearConfig(const JsonValue& child) { userSetting.new_year = getInt(child, "status", 0); }
