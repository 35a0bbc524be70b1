#pragma once
// The game's side of the platform: calls into the activity's Java side (each
// with the answer it falls back to when the method cannot be reached), the
// request-header identifiers, the account switch, the user-database backup,
// analytics, share and social sign-in, and video adverts. These are Tool
// functions (callers write Tool::name(...)); the few that lower subsystems
// call as well are declared there and reach ToolBridge through their seams.
#include <functional>
#include <string>

#include "data/ToolSeam.h"

namespace Tool {
    // ---- device and request header (getUDID: data/ToolSeam.h)
    // Fills userGameConfigInfo: device id and channel id ("channel_C_Null"
    // unless the activity names one).
    void pushClnData();

    // ---- store prices by pay id (parseStorePrice: data/ToolSeam.h)
    // The store's price read as a number; the product's own price when that
    // gives 0 or no number; 0 for an unknown product.
    double getPriceByIdx(int payId);
    // The store's currency code; "USD" (languageType 1) or "CNY" when empty.
    std::string getCurrencyByIdx(int payId);
    // The store's display price; built from the product's price when empty.
    std::string getShowPriceByIdx(int payId);
    // Puts the store in front of the product loader's fallbacks.
    void installStoreQuery();

    // ---- purchases, rating, clipboard, attribution
    void toPay(const std::string& msg, const std::string& order, int payId, int payType, int price,
               const std::string& name);
    void copyStrToPhone(const std::string& text);
    void recordAdjustEvent(const std::string& token);

    // ---- video adverts
    void cacheVungleVideoAD();
    bool isVungleADAvailable();
    void showVungleAD();
    void cacheChartboostVideoAD();
    bool isChartboostADAvailable();
    void showChartboostAD();
    bool isUnityAdsAvailable();
    void showUnityAd();

    // ---- hooks that do nothing on this platform
    void intoIOSGameCenter();
    void appSendRedirect(const std::string& url);

    // ---- account switch and user-database backup
    // Closes the login dialog and shows the welcome toast 1 s later; takes
    // the account and re-keys the user database when code is new and not "0".
    void checkUniqueCode(int type, const std::string& code);
    void requestBackup();
    // Downloads the backup at url into "USER.dl"; done runs only after a
    // complete, verified download.
    void downloadUserDB(const std::string& url, std::function<void()> done);
    // Copies the user database to "USER.bak", keys the copy with the database
    // password and uploads it with the account's figures (blocking).
    void uploadUserDB();
    void backupDataBase();
    void restoreDataBase();

    // ---- analytics
    // Configures the share service, installs the Java-side handlers, the
    // server link's seams and the store query, then refreshes the analytics
    // account.
    void initSDK();
    void setTalkingDataAccount();
    void tbUserCKStatusToServer(int mode);
    void tbCKStatusInfoToTalkingData(int type, const std::string& missionId);
    void tbPayToTalkingData(const std::string& name, double price, const std::string& currency,
                            int amount);
    void tbEventToTalkingData(int kind, int value);
    void tbCustomEventToTalkingData(const std::string& name, const std::string& value);
    std::string getIDFA();

    // ---- sign-in and share
    // 1 Facebook, 2 Google, any other way a device account (quick start).
    void thirdPartybind(int type);
    void closeLoginUI();
    void displayWelcomeName();
    void tcGameFXSDK();
    void screenShoot();
} // namespace Tool

// The bridge's side of the Tool functions the data layer and the UI kit
// declare (data/ToolSeam.h, tool/Tool.h); NetStart installs them.
namespace ToolBridge {
std::string getUDID();
double parseStorePrice(const std::string& text);
// Opens the app's page in the store (rating).
void userTouchPJ();
} // namespace ToolBridge
