#pragma once
// The game's side of the platform: calls into the activity's Java side (each
// with the answer it falls back to when the method cannot be reached), the
// request-header identifiers, the account switch, the user-database backup,
// analytics, share and social sign-in, and video adverts. Tool derives from
// this class, so every caller writes Tool::name(...).
#include <functional>
#include <string>

class ToolBridge {
public:
    ToolBridge() = delete;

    // ---- device and request header
    // The activity's device id; without one, a random 128-bit id (32 hex
    // digits) made once and kept in the stored setting "udid".
    static std::string getUDID();
    // Fills userGameConfigInfo: device id and channel id ("channel_C_Null"
    // unless the activity names one).
    static void pushClnData();

    // ---- store prices by pay id
    // The store's price read as a number; the product's own price when that
    // gives 0 or no number; 0 for an unknown product.
    static double getPriceByIdx(int payId);
    // A store's price text as a number ("C" form); 0 when it is not a finite number.
    static double parseStorePrice(const std::string& text);
    // The store's currency code; "USD" (languageType 1) or "CNY" when empty.
    static std::string getCurrencyByIdx(int payId);
    // The store's display price; built from the product's price when empty.
    static std::string getShowPriceByIdx(int payId);
    // Puts the store in front of the product loader's fallbacks.
    static void installStoreQuery();

    // ---- purchases, rating, clipboard, attribution
    static void toPay(const std::string& msg, const std::string& order, int payId, int payType, int price,
                      const std::string& name);
    static void userTouchPJ();
    static void copyStrToPhone(const std::string& text);
    static void recordAdjustEvent(const std::string& token);

    // ---- video adverts
    static void cacheVungleVideoAD();
    static bool isVungleADAvailable();
    static void showVungleAD();
    static void cacheChartboostVideoAD();
    static bool isChartboostADAvailable();
    static void showChartboostAD();
    static bool isUnityAdsAvailable();
    static void showUnityAd();

    // ---- hooks that do nothing on this platform
    static void intoIOSGameCenter();
    static void appSendRedirect(const std::string& url);

    // ---- account switch and user-database backup
    // Closes the login dialog and shows the welcome toast 1 s later; takes
    // the account and re-keys the user database when code is new and not "0".
    static void checkUniqueCode(int type, const std::string& code);
    static void requestBackup();
    // Downloads the backup at url into "USER.dl"; done runs only after a
    // complete, verified download.
    static void downloadUserDB(const std::string& url, std::function<void()> done);
    // Copies the user database to "USER.bak", keys the copy with the database
    // password and uploads it with the account's figures (blocking).
    static void uploadUserDB();
    static void backupDataBase();
    static void restoreDataBase();

    // ---- analytics
    // Configures the share service, installs the Java-side handlers, the
    // server link's seams and the store query, then refreshes the analytics
    // account.
    static void initSDK();
    static void setTalkingDataAccount();
    static void tbUserCKStatusToServer(int mode);
    static void tbCKStatusInfoToTalkingData(int type, const std::string& missionId);
    static void tbPayToTalkingData(const std::string& name, double price, const std::string& currency,
                                   int amount);
    static void tbEventToTalkingData(int kind, int value);
    static void tbCustomEventToTalkingData(const std::string& name, const std::string& value);
    static std::string getIDFA();

    // ---- sign-in and share
    // 1 Facebook, 2 Google, any other way a device account (quick start).
    static void thirdPartybind(int type);
    static void closeLoginUI();
    static void displayWelcomeName();
    static void tcGameFXSDK();
    static void screenShoot();
};
