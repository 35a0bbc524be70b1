#pragma once
// The start screen: it opens both databases, shows the title while a staged
// loader (one piece of work per 0.025 s tick) loads the game data, sends the
// first requests and preloads what every later screen shares, then offers
// the way in: the enter button (sign-in without an account code, else the
// opening film the first time and the world afterwards) and a side menu
// (sign-in, the film, help, the sound switch, the restore of a server
// backup). It answers the backup replies: the restore prompt (act 101) and
// the upload prompt (act 102).
#include "engine/Layer.h"
#include "engine/RefPtr.h"
#include "engine/Size.h"
#include "data/GameRecords.h"

#include <map>
#include <string>
#include <vector>

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Label;
class Layer;
class MenuItemSprite;
class ProgressTimer;
class Ref;
class Scene;
class Sprite;
class Touch;
}
class CurlHttp;
class NetCallBack;
class NetPayload;
class UI_Login;
class UI_Net_Main_Thread;

class Scene_Logo : public engine::Layer {
public:
    static constexpr int kSceneTag = 2;
    static constexpr float kLoaderInterval = 0.025f;
    static constexpr int kSharedSheets = 12;
    static constexpr int kSharedArmatures = 53;
    static constexpr int kSharedSounds = 29;
    static constexpr int kLoaderTotal = kSharedSheets + kSharedArmatures + kSharedSounds;
    static constexpr int kStageDone = 9;
    static constexpr int kDialogZ = 22;
    static constexpr int kHelpZ = 20000;
    static constexpr int kBoxZ = 1000000;

    // A new scene (tag 2) holding a new start screen, or null.
    static engine::Scene* scene();
    static Scene_Logo* getInstance();

    ~Scene_Logo() override;
    bool init() override;
    const char* typeName() const override { return "Scene_Logo"; }
    void onEnter() override;
    void onExit() override;

    // ---- the staged loader
    void initResThread(float dt);
    // Ready: the bar goes, the enter button (or the SDK sign-in button)
    // comes, and the network worker starts.
    void addResOK();
    // Reveals the enter button.
    void bgItemDH();
    void bgItemDHCallBack();
    // Act 1000 with the user-data snapshot and the time played, then act 50001.
    void tbUserDataToServer();

    // ---- buttons
    void thirdLoginClicked(engine::Ref* sender);
    void touchPianTou(engine::Ref* sender);
    void touchToKefu(engine::Ref* sender);
    void touchDownload(engine::Ref* sender);
    void touchInGame(engine::Ref* sender);
    void touchSDKLogin(engine::Ref* sender);
    void gotoPlay();

    // ---- touches: a touch that begins on the sound icon flips the sound
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);

    // ---- area choice (no control of the screen opens it)
    void selectArea();
    void selAreaUICallback(int area);

    // ---- replies
    void toNetVideoADCallBack(const NetPayload& payload);
    void checkIsExistBackupDataResponse(const NetPayload& payload);
    void checkBakBeforeUploadResponse(const NetPayload& payload);
    // The restore prompt (ok) or the no-backup box.
    void completeDownload(bool ok);
    // Swaps the downloaded backup in for the user database.
    void confirmReload();
    void cancelReload();
    // Ends the application; true.
    bool exitGame(void* data);

    // ---- state, for tests and the host
    int loaderStage() const { return stage_; }
    int loaderIndex() const { return index_; }
    int loaderProgress() const { return progress_; }
    const std::vector<int>& formationIds() const { return formationIds_; }
    const std::vector<FIGHT_NPC_INFO>& ownedHeroes() const { return ownedHeroes_; }
    bool hasEntered() const { return entered_; }
    int chosenArea() const { return area_; }
    const std::string& backupDate() const { return backupDate_; }
    int backupJade() const { return backupJade_; }
    int backupCoins() const { return backupCoins_; }
    CurlHttp* getRequestLayer() const { return requestLayer_; }
    UI_Net_Main_Thread* getNetWorker() const { return worker_; }
    engine::ProgressTimer* getProgressBar() const { return progressBar_; }
    engine::Label* getStatusLabel() const { return statusLabel_; }
    engine::Layer* getSlideLayer() const { return slideLayer_; }
    engine::MenuItemSprite* getEnterButton() const { return enterButton_; }
    engine::MenuItemSprite* getSDKButton() const { return sdkButton_; }
    engine::Sprite* getSoundOnIcon() const { return soundOn_; }
    engine::Sprite* getSoundOffIcon() const { return soundOff_; }
    UI_Login* getLoginUI() const;

    // The formation hero ids of a formation text ("id,site|id,site").
    static std::vector<int> formationIdsOf(const std::string& formation);
    // p2 and p3 of the progress report (act 130) for a list of stage records.
    static int reportFlagOf(const std::deque<USER_CK_INFO>& stages);
    static int reportLastStageOf(const std::deque<USER_CK_INFO>& stages);

private:
    friend class engine::FactoryAccess;
    Scene_Logo();

    void buildLayout();
    void buildSlideMenu();
    void buildEnterMenu();
    void registerListeners();
    void removeListeners();
    void applyPlatformSound();
    void showSoundState(bool on);
    void setStatusText(const char* key);
    void updateBar();
    void sendStartRequests();
    void loadOwnedHeroes();
    void startNetWorker();
    void openLoginUI();
    // An account code that does not sign anyone in: empty or "NULL".
    static bool hasNoAccountCode();

    // One stage of the loader: its work on item index_, then whether it ended.
    bool runStage();
    bool loadListItem(std::vector<std::string>& names, int kind);

    engine::Size winSize_;
    CurlHttp* requestLayer_ = nullptr;  // child
    UI_Net_Main_Thread* worker_ = nullptr;  // child
    int total_ = kLoaderTotal;
    int progress_ = 0;
    int index_ = 0;
    int stage_ = 1;
    std::vector<int> formationIds_;
    std::vector<FIGHT_NPC_INFO> ownedHeroes_;
    std::vector<std::string> extraSheets_;
    std::vector<std::string> extraArmatures_;
    std::map<std::string, int> heroArmatures_;
    std::map<std::string, int> heroSounds_;

    engine::ProgressTimer* progressBar_ = nullptr;  // child
    engine::Sprite* barFrame_ = nullptr;            // child
    engine::Label* statusLabel_ = nullptr;          // child
    engine::Layer* slideLayer_ = nullptr;           // child
    engine::Sprite* soundOn_ = nullptr;             // child of slideLayer_
    engine::Sprite* soundOff_ = nullptr;            // child of slideLayer_
    engine::MenuItemSprite* enterButton_ = nullptr;  // in the second menu
    engine::MenuItemSprite* sdkButton_ = nullptr;    // in the second menu
    engine::Sprite* enterGlow_ = nullptr;            // child
    engine::RefPtr<UI_Login> loginUI_;

    bool entered_ = false;
    std::string backupKey_;
    std::string backupDate_;
    int backupJade_ = 0;
    int backupCoins_ = 0;
    int area_ = 0;

    std::vector<std::pair<int, NetCallBack*>> listeners_;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener_;

    std::vector<std::string> sheetNames_;
    std::vector<std::string> armatureNames_;
    std::string musicName_ = "worldBG";
    std::vector<std::string> sharedSheets_;
    std::vector<std::string> sharedArmatures_;
    std::vector<std::string> sharedSounds_;
};
