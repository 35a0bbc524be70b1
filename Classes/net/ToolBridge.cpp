/*
 * Carries the game's requests to the platform and brings back the answers. Most requests go first
 * to a Java method of gamePackName; when that gives no answer, an SDK service, the product table
 * or a stored value takes its place. Sign-in ends in checkUniqueCode, which writes the account
 * into game_pc and re-keys userDB; the backup upload, the analytics calls and the welcome text
 * later read the account from there. initSDK has to run before the share menu or a social sign-in
 * is used, because it registers the platform settings with the share service.
 */
#include "net/ToolBridge.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

#include <openssl/rand.h>
#include <sqlite3.h>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "sdk/AdjustService.h"
#include "sdk/AdvertService.h"
#include "sdk/AnalyticsService.h"
#include "net/BackupDBhttp.h"
#include "net/BridgeSeams.h"
#include "data/DBTool.h"
#include "net/Data_OCCB.h"
#include "data/DeviceIdStore.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "android/JavaCall.h"
#include "net/NetBridgeHooks.h"
#include "log/PlatformLog.h"
#include "engine/RenderTexture.h"
#include "net/SDKTool.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "net/ShareHandlers.h"
#include "net/ShareSetup.h"
#include "tool/Tool.h"
#include "net/UploadFile.h"
#include "engine/UserDefault.h"

#include "globals/GlobalReset.h"

namespace {

const char* const kTag = "ToolBridge";
const char* const kUserNameKey = "USERNAME";
// The channel id that pushClnData leaves in place when the activity gives no answer.
const char* const kNoChannel = "channel_C_Null";
// JNI signatures: the types in the brackets are the arguments, the one behind them is the result.
// Each has to match the Java method exactly, or the method is not found.
const char* const kByPayIdSig = "(I)Ljava/lang/String;";
const char* const kTextSig = "()Ljava/lang/String;";
const char* const kVoidSig = "()V";
const char* const kIntSig = "()I";

// The time part of the last purchase order id (see tbPayToTalkingData).
long long lastOrderMs = 0;
ZAMO_RESET_TO_START(lastOrderMs);

using android::JavaCall;

// ---- stored device id

std::string hexOf(const unsigned char* bytes, size_t n) {
    // Writes the high half of each byte first, so 0x3f becomes "3f" and the 16 bytes of a device
    // id become 32 characters.
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

// OpenSSL first, /dev/urandom as fallback.
bool randomBytes(unsigned char* buf, int n) {
    // RAND_bytes reports success only with 1; both 0 and -1 are failures and lead to the fallback.
    if (RAND_bytes(buf, n) == 1) return true;
    FILE* f = std::fopen("/dev/urandom", "rb");
    if (!f) return false;
    const size_t got = std::fread(buf, 1, static_cast<size_t>(n), f);
    std::fclose(f);
    // A short read counts as a failure, so a partly filled buffer never becomes an id.
    return got == static_cast<size_t>(n);
}

// A random id made once and kept, so that the device key stays the same.
// Any kept id that fits a key is used as it is.
std::string storedDeviceId() {
    std::string id = DeviceIdStore::load();
    // A new id is made only when none is stored; replacing a stored one would turn the player into
    // a different device account.
    if (!id.empty()) return id;
    unsigned char bytes[16];
    if (!randomBytes(bytes, sizeof bytes)) {
        PLOG_E(kTag, "no random source for the device id");
        // Nothing is saved on this path, so the next call tries to make an id again.
        return std::string();
    }
    id = hexOf(bytes, sizeof bytes);
    DeviceIdStore::save(id);
    return id;
}

// ---- store answers

std::optional<std::string> askStore(const char* method, int payId) {
    // Keeps "no answer" (an empty optional) apart from an empty text. storeText gives up that
    // difference, since its callers fall back in both cases.
    return JavaCall::callStaticString(gamePackName, method, kByPayIdSig, payId);
}

std::string storeText(const char* method, int payId) { return askStore(method, payId).value_or(std::string()); }

// A decimal number in the "C" notation; 0 for anything else.
double decimalText(const std::string& text) {
    // std::from_chars does not skip blanks itself. It also ignores the locale, so "4.99" reads the
    // same on a device that writes decimals with a comma.
    size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t')) ++start;
    double value = 0.0;
    const char* first = text.data() + start;
    const std::from_chars_result r = std::from_chars(first, text.data() + text.size(), value);
    // from_chars also accepts "inf" and "nan", which must not get through as a price. Text behind
    // the number is ignored: "4.99 USD" gives 4.99, while "USD 4.99" gives 0.
    if (r.ec != std::errc() || !std::isfinite(value)) return 0.0;
    return value;
}

int productPrice(int payId) {
    const PAY_INFO* product = Game_Unpack::getPayInfo(payId);
    // An unknown pay id gives 0 instead of reaching through a null pointer.
    return product ? product->price : 0;
}

// ---- video adverts: the Java side, else the advert service

// The Java side's answer; 1 means ready.
int videoAnswer(const char* method, sdk::AdNetwork network) {
    const std::optional<int> answer = JavaCall::callStaticInt(gamePackName, method, kIntSig);
    // An answer of 0 from Java is final; the advert service is asked only when there was no answer
    // at all.
    if (answer) return *answer;
    return sdk::AdvertService::current().isVideoAvailable(network) ? 1 : 0;
}

bool videoAvailable(const char* method, sdk::AdNetwork network) { return videoAnswer(method, network) == 1; }

void cacheVideo(const char* method, sdk::AdNetwork network) {
    // The service steps in only when the Java call reports failure, so one request does not load
    // the advert twice.
    if (!JavaCall::callStaticVoid(gamePackName, method, kVoidSig)) sdk::AdvertService::current().cacheVideo(network);
}

void showVideo(const char* method, sdk::AdNetwork network) {
    if (!JavaCall::callStaticVoid(gamePackName, method, kVoidSig)) sdk::AdvertService::current().showVideo(network);
}

void callAdjustRevenue(const std::string& currency, float price, const std::string& orderId) {
    // Java or the service records the revenue, not both, as the same order would otherwise be
    // counted twice.
    if (!JavaCall::callStaticVoid(gamePackName, "callAdjustRevenue", "(Ljava/lang/String;FLjava/lang/String;)V",
                                  currency, price, orderId))
        sdk::AdjustService::current().recordRevenue(currency, price, orderId);
}

// ---- account switch

void closeLoginLater() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return;
    // The callback captures nothing and reads the globals when it runs. checkUniqueCode starts
    // this delay before it takes the account, and the welcome text still shows the new account
    // type because it is built a second later.
    scene->runAction(engine::Sequence::createWithTwoActions(engine::DelayTime::create(1.0f),
                                                            engine::CallFunc::create([] {
                                                                Tool::closeLoginUI();
                                                                Tool::displayWelcomeName();
                                                            })));
}

// An empty code is no account: it never replaces one. A code with a NUL
// byte cannot key the database whole, so it is refused.
bool isNewAccountCode(const std::string& code) {
    if (code.find('\0') != std::string::npos) {
        PLOG_W(kTag, "account code with a NUL byte refused");
        return false;
    }
    // The code already in use is refused too, so signing in again with the same account does not
    // re-key the database.
    return !code.empty() && code != "0" && code != game_pc.uniqueno;
}

void takeAccount(int type, const std::string& code) {
    // Type and code change together, since the backup request, the upload and the analytics
    // account read them as a pair. Once uniqueno is set, isNewAccountCode turns down a second call
    // with the same code.
    game_pc.uniquetype = type;
    game_pc.uniqueno = code;
    Game_Unpack::tbUserData();
    if (userDB && !userDB->setDataBaseRekey(code, true)) PLOG_E(kTag, "user database not re-keyed for the account");
}

// ---- backup

std::string withExtension(std::string name, const char* from, const char* to) {
    // Replaces the last occurrence, so "a.db" becomes "a.bak"; a name without the extension comes
    // back unchanged.
    const size_t dot = name.rfind(from);
    if (dot != std::string::npos) name.replace(dot, std::char_traits<char>::length(from), to);
    return name;
}

// Keys the copy with the database password and opens it once; true when it
// then reads as a user database.
bool prepareUploadCopy(const std::string& name, const std::string& path) {
    // A DBTool of its own leaves the open userDB connection alone. The order matters: the copy is
    // keyed, then opened with that key, then closed before isUserDatabase looks at the file. name
    // and path must mean the same file.
    DBTool copy;
    copy.encryptionDB(name);
    copy.initDB(name);
    copy.closeDB();
    return BackupDBhttp::isUserDatabase(path);
}

const char* eventName(int kind) {
    static const char* const kNames[] = {"unlock_ck", "unlock_map", "get_7d", "fight_lose", "fpay_ick", "pay_ick"};
    // The bound has to follow the length of kNames: 5 gives "pay_ick", while 6 or -1 gives
    // "unknow" instead of reading outside the array.
    return kind >= 0 && kind < 6 ? kNames[kind] : "unknow";
}

std::string decimal(int value) {
    // The longest int, -2147483648, takes 11 characters and the closing zero, so 16 bytes are
    // enough.
    char text[16];
    std::snprintf(text, sizeof(text), "%i", value);
    return text;
}

} // namespace

// ---------------------------------------------------------------- device

std::string ToolBridge::getUDID() {
    const std::optional<std::string> id = JavaCall::callStaticString(gamePackName, "getUUID", kTextSig);
    // An empty id from Java counts as no id; otherwise all such devices would share one account
    // code.
    if (id && !id->empty()) return *id;
    return storedDeviceId();
}

void Tool::pushClnData() {
    userGameConfigInfo.udid = getUDID();
    // The default is set before Java is asked, so it stays when no answer comes. An empty answer
    // is still an answer and replaces it.
    userGameConfigInfo.cln_id = kNoChannel;
    const std::optional<std::string> channel = JavaCall::callInstanceString(gamePackName, "getChannelId", kTextSig);
    if (channel) userGameConfigInfo.cln_id = *channel;
}

// ---------------------------------------------------------------- prices

double ToolBridge::parseStorePrice(const std::string& text) { return decimalText(text); }

double Tool::getPriceByIdx(int payId) {
    const double price = parseStorePrice(storeText("getItemPriceStringbyIdx", payId));
    // The exact comparison with 0.0 works because decimalText returns a literal 0.0 for text it
    // cannot read. A store price of 0 therefore also gives way to the product's own price.
    return price != 0.0 ? price : productPrice(payId);
}

std::string Tool::getCurrencyByIdx(int payId) {
    const std::string currency = storeText("getItemCurrencybyIdx", payId);
    if (!currency.empty()) return currency;
    return languageType == 1 ? "USD" : "CNY";
}

std::string Tool::getShowPriceByIdx(int payId) {
    const std::string shown = storeText("getItemShowPricebyIdx", payId);
    if (!shown.empty()) return shown;
    const int price = productPrice(payId);
    char text[128];
    // For a product price of 5, languageType 1 shows the currency text followed by "4.99", and any
    // other language shows "5" followed by the currency text.
    if (languageType == 1)
        std::snprintf(text, sizeof(text), "%s%.2f", Tool::getString("USB_STR").c_str(), price - 0.01);
    else
        std::snprintf(text, sizeof(text), "%i%s", price, Tool::getString("RMB_STR").c_str());
    return text;
}

void Tool::installStoreQuery() {
    // The query goes through storeText, so the product loader sees an empty text when the Java
    // method gives no answer.
    Game_Unpack::setStoreQuery([](const char* method, int payId) { return storeText(method, payId); });
}

// ---------------------------------------------------------------- purchases, rating, clipboard

void Tool::toPay(const std::string& msg, const std::string& order, int payId, int payType, int price,
                       const std::string& name) {
    // The argument order differs between the two functions: payId comes third here but last in
    // SDKTool::pay. Both payId and payType are int, so the compiler would not notice a mix-up.
    SDKTool::pay(msg, order, payType, price, name, payId);
}

void ToolBridge::userTouchPJ() { JavaCall::callStaticVoid(gamePackName, "launchAppDetail", kVoidSig); }

void Tool::copyStrToPhone(const std::string& text) {
    JavaCall::callStaticVoid(gamePackName, "copyStrToPhone", "(Ljava/lang/String;)V", text);
}

void Tool::recordAdjustEvent(const std::string& token) {
    if (!JavaCall::callStaticVoid(gamePackName, "recordAdjustEvent", "(Ljava/lang/String;)V", token))
        sdk::AdjustService::current().recordEvent(token);
}

// ---------------------------------------------------------------- video adverts

void Tool::cacheVungleVideoAD() { cacheVideo("cacheVungleVideoAd", sdk::AdNetwork::Vungle); }

bool Tool::isVungleADAvailable() {
    // Takes the raw answer instead of calling videoAvailable, so that the log shows the number
    // itself.
    const int answer = videoAnswer("getVungleVideoAavailable", sdk::AdNetwork::Vungle);
    PLOG_D(kTag, "AD get========%d", answer);
    return answer == 1;
}

void Tool::showVungleAD() { showVideo("showVungleAD", sdk::AdNetwork::Vungle); }

void Tool::cacheChartboostVideoAD() { cacheVideo("cacheChartboostVideoAd", sdk::AdNetwork::Chartboost); }

bool Tool::isChartboostADAvailable() {
    return videoAvailable("getChartboostVideoAavailable", sdk::AdNetwork::Chartboost);
}

void Tool::showChartboostAD() { showVideo("showChartboostAD", sdk::AdNetwork::Chartboost); }

bool Tool::isUnityAdsAvailable() { return videoAvailable("getUnityAdsAavailable", sdk::AdNetwork::UnityAds); }

void Tool::showUnityAd() { showVideo("showUnityAD", sdk::AdNetwork::UnityAds); }

void Tool::intoIOSGameCenter() {}

void Tool::appSendRedirect(const std::string& /*url*/) {}

// ---------------------------------------------------------------- account switch and backup

void Tool::checkUniqueCode(int type, const std::string& code) {
    // Runs whether or not the code is accepted, so the login dialog also closes after a sign-in
    // with the current account or with a refused code.
    closeLoginLater();
    if (isNewAccountCode(code)) takeAccount(type, code);
}

void Tool::requestBackup() { BridgeSeams::sendBackupQuery(game_pc.uniquetype, game_pc.uniqueno); }

void Tool::downloadUserDB(const std::string& url, std::function<void()> done) {
    BackupDBhttp::createHttp(url, std::move(done))->sendDownLoadRequest();
}

void Tool::uploadUserDB() {
    // userDB can be null, and it can exist without an open connection; both cases end here, before
    // any file is written.
    if (!userDB || !userDB->connection()) {
        PLOG_W(kTag, "no user database open: nothing uploaded");
        return;
    }
    const std::string folder = engine::FileUtils::getInstance()->getWritablePath();
    // backupDB takes no file name, so this name has to stay equal to the one it writes.
    const std::string copyName = withExtension(DB_USER, ".db", ".bak");
    const std::string uploadPath = folder + copyName;
    const int copied = userDB->backupDB();
    if (copied != SQLITE_OK) {
        // An incomplete copy must not replace the server's backup.
        PLOG_E(kTag, "user database copy failed (%d): nothing uploaded", copied);
        return;
    }
    // The account and its stages are read once the copy exists, so the figures sent along belong
    // to the same moment as the copied data.
    const int type = game_pc.uniquetype;
    const std::string code = game_pc.uniqueno;
    const int uid = game_pc.uid;
    const int stage = Game_Unpack::getCurrentCKid();
    const int hardStage = Game_Unpack::getCurrentHardCKid();
    // The upload starts only after the keyed copy has been opened and recognised; a copy that
    // fails this test stays on the device.
    if (!prepareUploadCopy(copyName, uploadPath)) {
        PLOG_E(kTag, "user database copy is not keyed: nothing uploaded");
        return;
    }
    UploadFile::getInstance()->uploadFile(type, code, uploadPath, code, uid, stage, hardStage);
}

void Tool::backupDataBase() {
    // A missing database is given an error code of its own, so it takes the same log path as a
    // failed copy.
    const int rc = userDB ? userDB->backupDB() : SQLITE_MISUSE;
    if (rc == SQLITE_OK)
        PLOG_I(kTag, "backup DataBase success");
    else
        PLOG_E(kTag, "backup DataBase failed");
}

void Tool::restoreDataBase() {
    if (userDB) userDB->restoreDB();
}

// ---------------------------------------------------------------- analytics

void Tool::initSDK() {
    // The edition number passed here is the one that tcGameFXSDK uses for the menu, so the
    // platforms offered there come from the same edition as these settings.
    sdk::ShareService::current().registerAppAndSetPlatformConfig(ShareSetup::appKey(), ShareSetup::appSecret(),
                                                                  ShareSetup::platformConfig(gamePackageVersion));
    Data_OCCB::installJavaHandlers();
    NetBridgeHooks::install();
    installStoreQuery();
    // Does nothing while the player has no uid. toNetPayBeginCallBack calls it again once the
    // server has given one.
    setTalkingDataAccount();
}

void Tool::setTalkingDataAccount() {
    if (game_pc.uid == 0) return;
    sdk::AnalyticsService& analytics = sdk::AnalyticsService::current();
    analytics.setAccount(decimal(game_pc.uid));
    analytics.setAccountName(game_pc.uniqueno);
    // Account type 1 is reported as 11 and type 2 as 12; any other type, such as the device
    // account, is reported as 0.
    const int type = game_pc.uniquetype == 1 ? 11 : game_pc.uniquetype == 2 ? 12 : 0;
    analytics.setAccountType(type);
    analytics.setGameServer(game_pc.areaId != 0 ? "Server_ID_US" : "Server_ID_CN");
}

void Tool::tbUserCKStatusToServer(int /*mode*/) {
    // The level reported is a count of stages and not a stage id: the states 0, 1, 2, 2 give 3.
    int reached = 0;
    for (const USER_CK_INFO& stage : game_pc.userCKList)
        if (stage.state == 1 || stage.state == 2) ++reached;
    sdk::AnalyticsService& analytics = sdk::AnalyticsService::current();
    analytics.setAccount(decimal(game_pc.uid));
    analytics.setLevel(reached);
}

void Tool::tbCKStatusInfoToTalkingData(int type, const std::string& missionId) {
    sdk::AnalyticsService& analytics = sdk::AnalyticsService::current();
    // Types other than 1, 2 and 3 send nothing.
    if (type == 1)
        analytics.missionBegin(missionId);
    else if (type == 2)
        analytics.missionCompleted(missionId);
    else if (type == 3)
        analytics.missionFailed(missionId, "fail");
}

void Tool::tbPayToTalkingData(const std::string& name, double price, const std::string& currency,
                                    int amount) {
    // Two deliveries in one millisecond would share an id: the time part only
    // ever moves forward within the process.
    long long ms = static_cast<long long>(Tool::getSystemTimeS());
    // With a last value of 1000, a second call at 1000 gets 1001 and a third gets 1002. The same
    // step covers a device clock that has been set back.
    if (ms <= lastOrderMs) ms = lastOrderMs + 1;
    lastOrderMs = ms;
    char orderId[48];
    // Uid 7 with time 1001 gives "71001". The longest int and the longest long long together take
    // 31 characters, so 48 bytes are enough.
    std::snprintf(orderId, sizeof(orderId), "%i%lld", game_pc.uid, ms);
    sdk::AnalyticsService& analytics = sdk::AnalyticsService::current();
    // The request and the success carry the same order id, which is what ties them together; the
    // request has to come first.
    analytics.chargeRequest(orderId, name, price, currency, amount, userGameConfigInfo.cln_id);
    analytics.chargeSuccess(orderId);
    // The price is narrowed because the Java signature of callAdjustRevenue takes a float (F).
    callAdjustRevenue(currency, static_cast<float>(price), orderId);
}

void Tool::tbEventToTalkingData(int kind, int value) {
    sdk::AnalyticsService::current().event(eventName(kind), {{"eventKey", decimal(value)}});
}

void Tool::tbCustomEventToTalkingData(const std::string& name, const std::string& value) {
    sdk::AnalyticsService::current().event(name, {{"eventKey", value}});
}

std::string Tool::getIDFA() { return sdk::AnalyticsService::current().deviceId(); }

// ---------------------------------------------------------------- sign-in and share

void Tool::thirdPartybind(int type) {
    // Types 1 and 2 only ask for the user information here; the answer arrives in
    // getUserResultHandler on the service's own thread. The device account needs no answer and is
    // finished within this call.
    if (type == 1) {
        sdk::ShareService::current().getUserInfo(sdk::kShareFacebook, &getUserResultHandler);
    } else if (type == 2) {
        sdk::ShareService::current().getUserInfo(sdk::kShareGooglePlus, &getUserResultHandler);
    } else {
        // Clears the name of an earlier social sign-in, so that displayWelcomeName, which runs a
        // second later, falls back to the default name.
        engine::UserDefault::getInstance()->setStringForKey(kUserNameKey, "");
        checkUniqueCode(type, getUDID());
        // Closes the dialog at once. The delayed step started by checkUniqueCode sends the same
        // event again, so its listeners have to cope with two.
        closeLoginUI();
    }
}

void Tool::closeLoginUI() {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("close_LoginUI_Callback");
}

void Tool::displayWelcomeName() {
    std::string name = engine::UserDefault::getInstance()->getStringForKey(kUserNameKey);
    if (name.empty()) name = Tool::getString("GAME_LOGIN_WELCOME_DEFAULT_NAME");
    std::string text = Tool::getString("GAME_LOGIN_WELCOME_TIP") + name;
    if (game_pc.uniquetype == 1)
        text += " (Facebook)";
    else if (game_pc.uniquetype == 2)
        text += " (Google Play)";
    Tool::createMsgLabel(text);
}

void Tool::tcGameFXSDK() {
    sdk::ShareService::current().showShareMenu(ShareSetup::menuPlatforms(gamePackageVersion),
                                               ShareSetup::shareContent(), 100, 100, true, &shareMenuResultHandler);
}

void Tool::screenShoot() {
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = director->getRunningScene();
    if (!scene) return;
    const engine::Size visible = director->getVisibleSize();
    engine::RenderTexture* picture =
        engine::RenderTexture::create(static_cast<int>(visible.width), static_cast<int>(visible.height));
    if (!picture) return;
    // The scene has to be visited between begin and end, as only drawing done there lands in the
    // picture.
    picture->begin();
    scene->visit();
    picture->end();
    if (!picture->saveToFile("screenshoot.jpg", engine::RenderTexture::ImageFormat::JPEG, true))
        PLOG_W(kTag, "screenshot not saved");
}
