/*
 * Keeps the protocol's acts in one constant table and answers questions about an act from its
 * number. The reply kind and the usual mode both go through the same binary search and fall back
 * to a default when it finds no entry. Nothing here changes at run time, so the calls need no
 * particular order and the pointers handed out stay valid until the program ends. Secrecy is
 * decided apart from the table, by comparing act numbers.
 */
#include "net/NetActTable.h"
#include "net/ToolBridge.h"

#include <algorithm>
#include <iterator>

namespace {

using R = NetReply;
constexpr int S = NetMode::kSilent;
// In the rows below, an empty sender {} leaves who null and mode 0. modeOf tests who for that
// reason, so the 0 is not returned as a mode.
constexpr int M = NetMode::kModal;

// In act order (find() searches by halves).
const NetActInfo kActs[] = {
    {NetAct::kStatusPoll, "status poll", R::None, false, {{"network worker, status poll", S}, {}}},
    {NetAct::kAccountId, "account id", R::Store, true, {{}, {}}},
    {NetAct::kServerTime, "server time", R::Store, false, {{"network worker, time check", S}, {}}},
    {NetAct::kRedeemCode, "redeem code", R::PassThrough, false, {{"shop, redeem-code button", M}, {}}},
    {NetAct::kMailList, "mail list", R::Store, false, {{"world hub, mail button", M}, {}}},
    {NetAct::kBackupQuery, "backup query", R::PassThrough, false, {{"Tool::requestBackup", M}, {}}},
    {NetAct::kBackupConfirm, "backup confirmation", R::PassThrough, false, {{}, {}}},
    {NetAct::kVideoStatus, "video status", R::PassThrough, false,
     {{"start screen loader", S}, {"world hub, video button", M}}},
    {NetAct::kVideoPlay, "video play", R::PassThrough, false, {{"video-advert screen, play button", M}, {}}},
    {NetAct::kEggPrize, "egg prize", R::None, false, {{"egg screen, prize button", M}, {}}},
    {NetAct::kActivitySwitches, "activity switches", R::Store, true, {{}, {}}},
    {NetAct::kLotteryInfo, "lottery info", R::PassThrough, false,
     {{"world hub, activity button", M}, {"festival screen, lottery tab", S}}},
    {NetAct::kEggInfo, "egg info", R::PassThrough, false,
     {{"world hub, activity button", M}, {"festival screen, eggs tab", S}}},
    {NetAct::kEggOpen, "egg open", R::None, false, {{"egg screen, open button", M}, {}}},
    {NetAct::kLotteryScratch, "lottery scratch", R::None, false, {{"lottery screen, card scratched", M}, {}}},
    {NetAct::kFightReport, "fight report", R::None, false, {{"start screen loader", S}, {"world hub, built", S}}},
    {NetAct::kMerchantList, "merchant list", R::None, false, {{"world hub, merchant button", M}, {}}},
    {NetAct::kMerchantRefresh, "merchant refresh", R::None, false, {{"mystery shop, refresh", M}, {}}},
    {NetAct::kMerchantBuy, "merchant buy", R::None, false, {{"mystery shop, buy", M}, {}}},
    {NetAct::kUserSnapshot, "user snapshot", R::None, false, {{"start screen, user-data snapshot", S}, {}}},
    {NetAct::kSupportMessage, "support message", R::PassThrough, false, {{"mailbox, support message", M}, {}}},
    {NetAct::kPvpGateBeast, "PVP gate beast", R::None, false, {{"PVP lobby, gate-beast choice", M}, {}}},
    {NetAct::kPvpPage, "PVP page", R::StoreDayText, false, {{"world hub, PVP button", M}, {}}},
    {NetAct::kNameEdit, "name edit", R::PassThrough, false,
     {{"PVP lobby, name edit", M}, {"lottery screen, name edit", M}}},
    {NetAct::kPvpPortrait, "PVP portrait", R::None, false, {{"PVP lobby, portrait choice", M}, {}}},
    {NetAct::kPvpResult, "PVP result", R::None, false, {{"PVP battle end, retry on close", M}, {}}},
    {NetAct::kPvpRanking, "PVP ranking", R::PassThrough, false, {{"PVP lobby, ranking button", M}, {}}},
    {NetAct::kPvpTeam, "PVP team", R::None, false, {{"PVP lobby, team confirmed", M}, {}}},
    {NetAct::kPvpLog, "PVP log", R::PassThrough, false, {{"PVP lobby, log button", M}, {}}},
    {NetAct::kPvpOpponents, "PVP opponents", R::Store, false, {{"PVP lobby, new opponents", M}, {}}},
    {NetAct::kPromotionOffers, "promotion offers", R::Store, true, {{}, {}}},
    {NetAct::kShareInfo, "share info", R::PassThrough, false, {{"world hub, share button", M}, {}}},
    {NetAct::kInviteCode, "invitation code", R::PassThrough, false, {{"share screen, invitation code", M}, {}}},
    {NetAct::kShareCount, "share count", R::Store, true, {{}, {}}},
    {NetAct::kEndlessRanking, "endless ranking", R::PassThrough, false, {{"endless ready screen, ranking", M}, {}}},
    {NetAct::kEndlessResult, "endless result", R::None, false, {{"endless battle end, retry on close", M}, {}}},
    {NetAct::kEndlessCard, "endless card", R::StoreDayText, false, {{"world hub, endless button", M}, {}}},
    {NetAct::kEndlessName, "endless name", R::PassThrough, false, {{"endless ready screen, name edit", M}, {}}},
    {NetAct::kEndlessPortrait, "endless portrait", R::None, false,
     {{"endless ready screen, portrait choice", M}, {}}},
    {NetAct::kPayBegin, "purchase start", R::PassThrough, false, {{"purchase start without a user id", M}, {}}},
    {NetAct::kPayRecords, "confirmed pay records", R::Store, true, {{}, {}}},
    {NetAct::kCardPay, "card payment", R::PassThrough, false, {{"pay-channel dialog, card payment", M}, {}}},
    {NetAct::kPayLogUpload, "pay-log upload", R::Store, false, {{"network worker, pay-log upload", S}, {}}},
    {NetAct::kPromotionUpload, "promotion upload", R::Store, false, {{"network worker, promotion upload", S}, {}}},
    {NetAct::kPushNotices, "push notices", R::Store, true, {{}, {}}},
    {NetAct::kLoginBonus, "login bonus", R::None, false, {{"world hub, login-bonus button", M}, {}}},
    {NetAct::kFifthItem, "fifth item", R::None, false, {{"partner properties, fifth-item button", M}, {}}},
    {NetAct::kPlatformLogin, "platform sign-in", R::PassThrough, false, {{}, {}}},
    {NetAct::kAlipayOrder, "payment-channel order", R::PassThrough, false, {{"pay-channel dialog, Alipay button", M}, {}}},
    {NetAct::kServerNotice, "server notice", R::Store, true, {{}, {}}},
    {NetAct::kServerState, "server state", R::Store, true, {{}, {}}},
    {NetAct::kActivationSecs, "activation time", R::Store, true, {{}, {}}},
    {NetAct::kActivationReport, "activation report", R::Store, false, {{"network worker, activation report", S}, {}}},
    {NetAct::kAdConfig, "advert configuration", R::PassThrough, false, {{"network worker, getADConfig", S}, {}}},
    {NetAct::kVipConfig, "month-card switch", R::Store, false,
     {{"world hub, getVipConfig", S}, {"start screen, after the snapshot", S}}},
    {NetAct::kShowRating, "rating switch", R::Store, false, {{}, {}}},
    {NetAct::kNewYearConfig, "new-year switch", R::Store, false, {{"world hub, getNewYearConfig", S}, {}}},
};

} // namespace

// The result points into the constant table, so the caller must not free it. The cost is a handful
// of comparisons, as each step halves the range.
const NetActInfo* NetActTable::find(int act) {
    const NetActInfo* end = std::end(kActs);
    // Finds the first row whose act is not below the wanted one. This relies on ascending act
    // numbers: a new row put in the wrong place can make the search miss it or its neighbours,
    // although they are in the table.
    const NetActInfo* it =
        std::lower_bound(std::begin(kActs), end, act, [](const NetActInfo& e, int a) { return e.act < a; });
    // The search also stops at a row when the act is absent, so the number must be compared. For
    // 123 it stops at 124 (kEggOpen) and the result is null. For 200000 it reaches the end, which
    // must be tested first because there is no row to read there.
    return it != end && it->act == act ? it : nullptr;
}

// None has two meanings here: act 1 is listed with it, while act 7 is not in the table at all. A
// caller that must tell them apart needs find.
NetReply NetActTable::replyOf(int act) {
    const NetActInfo* info = find(act);
    return info ? info->reply : NetReply::None;
}

// Only the first sender counts. For act 110 (kVideoStatus) this gives kSilent, the start screen
// loader's mode, although the world hub's button is listed as modal, so a second sender with
// another mode can't rely on this result.
int NetActTable::modeOf(int act) {
    const NetActInfo* info = find(act);
    // The null check on info has to come before senders is read. An unknown act and a listed one
    // without a first sender, such as kAccountId, both end as kSilent.
    return info && info->senders[0].who ? info->senders[0].mode : NetMode::kSilent;
}

// The array has no end marker, so a caller that walks it needs the count. Null is accepted for
// count when only the first entry is of interest.
const NetActInfo* NetActTable::entries(size_t* count) {
    if (count) *count = std::size(kActs);
    return kActs;
}

// This list stands by itself: no table column marks an act as secret, so a further act with
// private texts has to be added here too. An unknown act gives false.
bool NetActTable::isSecret(int act) { return act == NetAct::kCardPay || act == NetAct::kRedeemCode; }
