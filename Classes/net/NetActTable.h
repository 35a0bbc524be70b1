#pragma once
// The acts of the game-server protocol: every act number, who sends it in
// which mode, and what the reply parser does with a reply child of that act.
// Code that sends or handles an act names it through NetAct and looks its
// mode and reply handling up here.
#include <cstddef>

// Request modes of the request layer.
namespace NetMode {
constexpr int kOneAtATime = 2;  // dropped while a modal or another such request is out
constexpr int kSilent = 4;      // never dropped, nothing shown
constexpr int kModal = 8;       // touch block, waiting animation, retry box
constexpr int kBlocking = 16;   // touch block and animation, never dropped, not saved
}

namespace NetAct {
constexpr int kStatusPoll = 1;
constexpr int kAccountId = 5;
constexpr int kServerTime = 10;
constexpr int kRedeemCode = 30;
constexpr int kMailList = 32;
constexpr int kBackupQuery = 101;
constexpr int kBackupConfirm = 102;
constexpr int kVideoStatus = 110;
constexpr int kVideoPlay = 111;
constexpr int kEggPrize = 119;
constexpr int kActivitySwitches = 120;
constexpr int kLotteryInfo = 121;
constexpr int kEggInfo = 122;
constexpr int kEggOpen = 124;
constexpr int kLotteryScratch = 125;
constexpr int kFightReport = 130;
constexpr int kMerchantList = 131;
constexpr int kMerchantRefresh = 132;
constexpr int kMerchantBuy = 133;
constexpr int kUserSnapshot = 1000;
constexpr int kSupportMessage = 1001;
constexpr int kPvpGateBeast = 1032;
constexpr int kPvpPage = 1033;
constexpr int kNameEdit = 1035;
constexpr int kPvpPortrait = 1036;
constexpr int kPvpResult = 1037;
constexpr int kPvpRanking = 1038;
constexpr int kPvpTeam = 1039;
constexpr int kPvpLog = 1040;
constexpr int kPvpOpponents = 1041;
constexpr int kPromotionOffers = 1044;
constexpr int kShareInfo = 1045;
constexpr int kInviteCode = 1046;
constexpr int kShareCount = 1047;
constexpr int kEndlessRanking = 1050;
constexpr int kEndlessResult = 1051;
constexpr int kEndlessCard = 1052;
constexpr int kEndlessName = 1053;
constexpr int kEndlessPortrait = 1054;
constexpr int kPayBegin = 1059;
constexpr int kPayRecords = 1060;
constexpr int kCardPay = 1061;
constexpr int kPayLogUpload = 1065;
constexpr int kPromotionUpload = 1066;
constexpr int kPushNotices = 1070;
constexpr int kLoginBonus = 1072;
constexpr int kFifthItem = 1073;
constexpr int kPlatformLogin = 1080;
constexpr int kAlipayOrder = 1088;
constexpr int kServerNotice = 4444;
constexpr int kServerState = 5000;
constexpr int kActivationSecs = 10000;
constexpr int kActivationReport = 10001;
constexpr int kAdConfig = 50000;
constexpr int kVipConfig = 50001;
constexpr int kShowRating = 100000;
constexpr int kNewYearConfig = 100001;
}

// What the parser does with a reply child of an act.
enum class NetReply {
    None,         // nothing; the child reaches only the key listeners
    PassThrough,  // the child becomes the payload of the request's listeners
    Store,        // a handler writes the child's data into the records
    StoreDayText  // a handler stores the data; the payload becomes the day as text
};

struct NetActSender {
    const char* who = nullptr;  // null: no sender in the game
    int mode = 0;
};

struct NetActInfo {
    int act = 0;
    const char* name = "";
    NetReply reply = NetReply::None;
    bool serverAdded = false;   // the server adds it to replies of other acts
    NetActSender senders[2];
};

class NetActTable {
public:
    NetActTable() = delete;

    // The act's entry, or null for a number outside the protocol.
    static const NetActInfo* find(int act);
    // NetReply::None for unknown acts.
    static NetReply replyOf(int act);
    // The mode of the act's first sender; NetMode::kSilent for acts nobody sends.
    static int modeOf(int act);
    // Every entry in act order.
    static const NetActInfo* entries(size_t* count);
    // Acts whose texts are secrets the player typed (a prepaid card's number
    // and password, a redeem code): the request layer never keeps them for a
    // resend, never logs them, and a failure offers no resend.
    static bool isSecret(int act);
};
