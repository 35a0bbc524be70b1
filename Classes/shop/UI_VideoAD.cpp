/*
 * Runs a dialog that offers a video advert and pays a reward for watching it. checkThread is the
 * heart: on a timer it chooses between the offer view and the reward view, and looks for a network
 * with a video ready. playVideo sends the server request and starts the video; the reward then
 * needs both the server's answer, stored by claimRewardCallBack, and the report that the video was
 * watched. claimReward credits it, restarts the waiting time and lets pieces fall through
 * dropDataThread. Closing the dialog claims a ready reward too.
 */
#include "shop/UI_VideoAD.h"

#include "engine/ActionInstant.h"
#include "engine/ActionTransform.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/RefPtr.h"
#include "log/PlatformLog.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "net/CurlHttp.h"
#include "net/NetPayload.h"
#include "net/ToolBridge.h"
#include "shop/ReplyFields.h"
#include "shop/ShopArt.h"
#include "shop/UI_VideoAD_Drop.h"
#include "tool/Tool.h"
#include "tool/TouchListeners.h"

namespace {

const char* const kTag = "UI_VideoAD";
const char* const kCheckKey = "video_check";
const char* const kDropKey = "video_drop";

engine::Sprite* pic(const std::string& name) { return ShopArt::frame(name + ".png"); }

// The network asked first when the server names none of the three.
bool videoAvailable(int network) {
    switch (network) {
    case UI_VideoAD::kChartboost: return Tool::isChartboostADAvailable();
    case UI_VideoAD::kVungle: return Tool::isVungleADAvailable();
    case UI_VideoAD::kUnityAds: return Tool::isUnityAdsAvailable();
    }
    return false;
}

// Unity Ads gets no cache call; askNetworks only asks whether it has a video.
void cacheVideo(int network) {
    if (network == UI_VideoAD::kChartboost) Tool::cacheChartboostVideoAD();
    if (network == UI_VideoAD::kVungle) Tool::cacheVungleVideoAD();
}

void showVideo(int network) {
    if (network == UI_VideoAD::kChartboost)
        Tool::showChartboostAD();
    else if (network == UI_VideoAD::kVungle)
        Tool::showVungleAD();
    else
        Tool::showUnityAd();
}

} // namespace

// ---------------------------------------------------------------- building

UI_VideoAD::UI_VideoAD() : rewardGuard(NetAct::kVideoPlay) {
    // The listener captures this, so it must not outlive the dialog. The destructor removes it,
    // also when initUI fails and the dialog is never shown.
    rewardListener = CurlHttp::addEventListener(NetAct::kVideoPlay, [this](const NetPayload& p) { claimRewardCallBack(p); });
}

UI_VideoAD::~UI_VideoAD() {
    CurlHttp::removeEventListener(NetAct::kVideoPlay, rewardListener);
    // onExit removes the touch listener as well; this call covers a dialog that was never entered.
    TouchListeners::remove(touchListener);
}

UI_VideoAD* UI_VideoAD::createUI(int remain, int scapminute, int adid) {
    return engine::createWith<UI_VideoAD>([&](UI_VideoAD& d) { return d.initUI(remain, scapminute, adid); });
}

// Returns null, with nothing added, when there is no hub or the dialog cannot be made. onClose is
// wrapped because the dialog's own callback takes no argument; it receives a null pointer.
UI_VideoAD* UI_VideoAD::openOnHub(engine::Node* hub, int remain, int scapminute, int adid,
                                  std::function<void(void*)> onClose) {
    if (!hub) return nullptr;
    UI_VideoAD* dialog = createUI(remain, scapminute, adid);
    if (!dialog) return nullptr;
    if (onClose) dialog->setFuncCallback([onClose] { onClose(nullptr); });
    hub->addChild(dialog, kPopupZ, kPopupTag);
    return dialog;
}

bool UI_VideoAD::initUI(int remain, int scapminute, int adid) {
    winSize = engine::Director::getInstance()->getWinSize();
    if (!initWithColor(engine::Color4B(0, 0, 0, blackLayerNum), winSize.width, winSize.height)) return false;
    // The panel holds what slides in and out. The request layer and the falling pieces hang on the
    // dialog itself, so the slide does not move them.
    panel = engine::Layer::create();
    addChild(panel);
    background = pic("video_bg");
    ShopArt::addAt(panel, background, winSize.width / 2, winSize.height / 2);
    touchListener = TouchListeners::addOwn(this, true);
    curlHttp = CurlHttp::createCurlHttp();
    if (curlHttp) addChild(curlHttp, CurlHttp::kLayerZ);
    viewsLeft = remain;
    waitMinutes = scapminute;
    networkId = adid;
    // Also drops a completion reported before this dialog opened, so it cannot count for a play
    // here.
    forgetReward();
    chosenNetwork = kChartboost;
    videoReady = false;

    const float bgX = background->getPositionX(), bgY = background->getPositionY();
    const engine::Size bg = background->getContentSize();
    engine::Menu* menu = engine::Menu::create();
    ShopArt::addAt(panel, menu, 0, 0, 3);
    closeItem = ShopArt::button("menu_close.png", "menu_close_t.png", [this](engine::Ref* s) { closeUI(s); });
    ShopArt::addAt(menu, closeItem, bgX + 450, bgY + 185);
    buildOfferView(bgX, bgY, bg);
    buildRewardView(bgX, bgY, bg);
    dropLayer = engine::SpriteBatchNode::create(std::string("DUV_QOV_RPG/ACT/") + "DropGoods" + ".png", 29);
    if (dropLayer) addChild(dropLayer, 10);

    showUI();
    Tool::cacheChartboostVideoAD();
    Tool::cacheVungleVideoAD();
    // The first check runs from the timer, after both views exist; checkThread uses their nodes
    // without testing them. The key keeps this timer apart from the drop timer, which is stopped
    // by its own key.
    schedule([this](float dt) { checkThread(dt); }, kCheckSeconds, kCheckKey);
    return true;
}

void UI_VideoAD::buildOfferView(float bgX, float bgY, const engine::Size& bg) {
    offerView = engine::Layer::create();
    panel->addChild(offerView, 2);
    ShopArt::addAt(offerView, pic("video_tip_main"), bg.width / 2 + 170, bg.height / 2 + 150, 1);
    ShopArt::addAt(offerView, pic("video_gold"), bg.width / 2 + 80, bg.height / 2, 1);
    ShopArt::addAt(offerView, pic("video_tip_or"), bg.width / 2 + 250, bg.height / 2, 1);
    ShopArt::addAt(offerView, pic("video_jade"), bg.width / 2 + 400, bg.height / 2, 1);
    engine::Menu* menu = engine::Menu::create();
    ShopArt::addAt(offerView, menu, 0, 0, 2);
    playItem = ShopArt::button("video_play.png", "video_play_t.png", [this](engine::Ref* s) { playVideo(s); });
    // The play button and the disabled picture share one position, so exactly one of them is shown
    // at a time; showStatus and checkThread switch them as a pair.
    playItem->setVisible(false);
    ShopArt::addAt(menu, playItem, bgX + 160, bgY - 200);
    disabledSprite = pic("video_button_disabled");
    ShopArt::addAt(offerView, disabledSprite, bgX + 160, bgY - 200, 1);
    statusLabel = ShopArt::label(Tool::getString("GAME_VIDEO_AD_LOAD"), 22, engine::Color3B(255, 0, 0), true, 0.5f, 0.5f);
    const engine::Size d = disabledSprite->getContentSize();
    ShopArt::addAt(disabledSprite, statusLabel, d.width / 2, d.height / 2);
}

void UI_VideoAD::buildRewardView(float bgX, float bgY, const engine::Size& bg) {
    rewardView = engine::Layer::create();
    rewardView->setVisible(false);
    panel->addChild(rewardView, 2);
    ShopArt::addAt(rewardView, pic("video_tip_award"), bg.width / 2 + 110, bg.height / 2 + 125, 1);
    rewardIcon = pic("video_jade");
    ShopArt::addAt(rewardView, rewardIcon, bgX + 160, bg.height / 2, 1);
    // Empty until showRewardView writes the amount; the icon is likewise set there from the
    // reward's type.
    amountLabel = ShopArt::label("", 38, engine::Color3B::WHITE, true, 0.5f, 0.5f);
    ShopArt::addAt(rewardView, amountLabel, rewardIcon->getPositionX(), rewardIcon->getPositionY() - 110, 10);
    engine::Menu* menu = engine::Menu::create();
    ShopArt::addAt(rewardView, menu, 0, 0, 2);
    claimItem = ShopArt::button("video_award.png", "video_award_t.png", [this](engine::Ref* s) { claimReward(s); });
    ShopArt::addAt(menu, claimItem, bgX + 160, bgY - 200);
}

void UI_VideoAD::setFuncCallback(std::function<void()> callback) { closeCallback = std::move(callback); }

void UI_VideoAD::onEnter() { engine::LayerColor::onEnter(); }

void UI_VideoAD::onExit() {
    engine::LayerColor::onExit();
    TouchListeners::remove(touchListener);
}

// Claims each touch offered to the layer, wherever it lands; the move and end handlers have
// nothing to do.
bool UI_VideoAD::onTouchBegan(engine::Touch*, engine::Event*) { return true; }
void UI_VideoAD::onTouchMoved(engine::Touch*, engine::Event*) {}
void UI_VideoAD::onTouchEnded(engine::Touch*, engine::Event*) {}

void UI_VideoAD::showUI() {
    Tool::playSoundEffect("a_UiTC", false);
    ShopArt::slideIn(panel, winSize.height);
}

// ---------------------------------------------------------------- the check

void UI_VideoAD::forgetReward() {
    rewardType = -1;
    // Zeroing the drop counters also ends a drop still running: dropDataThread unschedules itself
    // at its next tick.
    rewardAmount = coinsToDrop = premiumToDrop = 0;
    isComplateViewAD = false;
}

// Watched, belonging to a play of this dialog, and answered by the server. The completion and the
// answer may come in either order.
bool UI_VideoAD::rewardReady() const { return isComplateViewAD && playing && answered; }

void UI_VideoAD::showStatus(const std::string& text) {
    playItem->setVisible(false);
    disabledSprite->setVisible(true);
    statusLabel->setString(text);
}

void UI_VideoAD::showRewardView() {
    // checkThread comes here on every tick while the reward waits, so the music, paused by
    // playVideo, is resumed only when it is not already playing.
    if (!Tool::isBackgroundMusicPlaying()) Tool::resumeBackgroundMusic();
    offerView->setVisible(false);
    rewardView->setVisible(true);
    rewardIcon->setSpriteFrame(rewardType == kRewardCoins ? "video_gold.png" : "video_jade.png");
    amountLabel->setString(TextFormat::format("X%i", {rewardAmount}));
}

// The order of the tests matters. Plays that can no longer pay are ended first, then a ready
// reward wins over everything else, then come the reasons not to offer a video: answer pending, no
// views left, waiting time, no video loaded.
void UI_VideoAD::checkThread(float) {
    if (playing && !answered && !rewardGuard.isWaiting()) {
        // The play's request failed and will not be sent again: it gives nothing.
        PLOG_W(kTag, "the video's request was not answered; the play ends without a reward");
        playing = false;
        isComplateViewAD = false;
    }
    if (isComplateViewAD && !playing) {
        // A report that belongs to no play of this dialog is forgotten.
        PLOG_W(kTag, "a video completion without a play of this dialog is ignored");
        isComplateViewAD = false;
    }
    if (rewardReady()) {
        showRewardView();
        return;
    }
    offerView->setVisible(true);
    rewardView->setVisible(false);
    if (isComplateViewAD) {
        // Watched, and the play's answer is still on its way.
        showStatus(Tool::getString("GAME_VIDEO_AD_LOAD"));
        return;
    }
    if (viewsLeft <= 0) {
        showStatus(Tool::getString("GAME_VIDEO_AD_NO_TIMES"));
        return;
    }
    const int64_t now = Tool::getCurrentTimeForSec();
    const int64_t elapsed = now - lastAdViewTime;
    const int64_t wait = static_cast<int64_t>(waitMinutes) * 60;
    // With waitMinutes 90 and 1000 seconds gone, 5400 - 1000 leaves 4400 seconds, shown as
    // 01:13:20.
    if (wait > elapsed) {
        const int64_t r = wait - elapsed;
        const int hours = static_cast<int>(r / 3600);
        const int minutes = static_cast<int>((r - hours * 3600LL) / 60);
        const int seconds = static_cast<int>(r % 60);
        showStatus(TextFormat::format("%s%s%02i:%02i:%02i",
                                      {Tool::getString("GAME_VIDEO_AD_WAIT"), "\n", hours, minutes, seconds}));
        return;
    }
    // Limits how often the networks are asked. Until the interval has passed, the button and the
    // status text stay as they were.
    if (now - lastcheckadtime < kNetworkCheckSeconds) return;
    lastcheckadtime = now;
    if (videoReady) {
        playItem->setVisible(true);
        disabledSprite->setVisible(false);
        return;
    }
    showStatus(Tool::getString("GAME_VIDEO_AD_LOAD"));
    // A video found here sets videoReady, but the play button appears only at the next check that
    // passes the interval test above.
    askNetworks();
}

// A network named by the server is the only one asked, even when it has nothing to show. Otherwise
// the three are tried in order: the first with a video is kept in chosenNetwork, and those before
// it are told to cache one for a later check.
void UI_VideoAD::askNetworks() {
    if (networkId == kChartboost || networkId == kVungle) {
        if (videoAvailable(networkId))
            videoReady = true;
        else
            cacheVideo(networkId);
        return;
    }
    if (networkId == kUnityAds) {
        if (Tool::isUnityAdsAvailable()) videoReady = true;
        return;
    }
    for (int network : {kChartboost, kVungle, kUnityAds}) {
        if (videoAvailable(network)) {
            videoReady = true;
            chosenNetwork = network;
            return;
        }
        cacheVideo(network);
    }
}

// ---------------------------------------------------------------- playing and the reward

void UI_VideoAD::playVideo(engine::Ref*) {
    if (!videoReady) return;
    // The request goes out before the video starts, so a player never watches one for which no
    // reward was asked.
    if (!rewardGuard.send(curlHttp, NetMode::kModal)) {
        PLOG_W(kTag, "the video's request could not be sent; no video is played");
        return;
    }
    Tool::pauseBackgroundMusic();
    // One ready video serves one play; a second press does nothing until a later check finds
    // another.
    videoReady = false;
    // The play's reward comes from its own answer and its own completion.
    forgetReward();
    playing = true;
    answered = false;
    // chosenNetwork counts only when the server named none of the three. The range test works only
    // while their ids are consecutive.
    const int network = (networkId >= kChartboost && networkId <= kUnityAds) ? networkId : chosenNetwork;
    showVideo(network);
}

void UI_VideoAD::claimRewardCallBack(const NetPayload& payload) {
    // A null reply alone cannot tell a foreign answer from a bad one of our own. The waiting count
    // can: if accept leaves it unchanged, the answer was not for this dialog and the play goes on.
    const int before = rewardGuard.waitingCount();
    const engine::JsonValue* reply = rewardGuard.accept(payload);
    if (rewardGuard.waitingCount() == before) return;  // not this dialog's answer
    if (!reply) {
        PLOG_W(kTag, "the video's answer carries no reward; the play gives nothing");
        playing = false;
        return;
    }
    // Everything is read into locals first, so one member of the wrong kind leaves the dialog's
    // state untouched.
    int adid = 0, scap = 1, remain = 0, type = 0, amount = 0;
    if (!ReplyFields::readInt(*reply, "adid", 0, &adid) || !ReplyFields::readInt(*reply, "scapminute", 1, &scap) ||
        !ReplyFields::readInt(*reply, "remain", 0, &remain) || !ReplyFields::readInt(*reply, "type", 0, &type) ||
        !ReplyFields::readInt(*reply, "amount", 0, &amount)) {
        PLOG_W(kTag, "the video's answer has a member of the wrong kind; the play gives nothing");
        playing = false;
        return;
    }
    networkId = adid;
    waitMinutes = scap;
    scapMin = scap;
    viewsLeft = remain;
    adViewNum = remain;
    rewardType = type;
    rewardAmount = amount;
    coinsToDrop = premiumToDrop = 0;
    if (type == kRewardCoins) coinsToDrop = amount;
    if (type == kRewardPremium) premiumToDrop = amount;
    // An answer that arrives after checkThread has ended the play still updates the views left and
    // the wait, but does not make a reward ready.
    answered = playing;
}

// Runs from the claim button and from closeUI; without a ready reward it does nothing.
void UI_VideoAD::claimReward(engine::Ref*) {
    if (!rewardReady()) return;
    // The play is used up before the grant, so pressing claim and then closing cannot pay twice.
    isComplateViewAD = false;
    playing = false;
    bool granted = false;
    if (rewardType == kRewardCoins || rewardType == kRewardPremium) {
        Game_Unpack::GrantOrder order("video advert");
        order.reward(rewardType == kRewardCoins ? Game_Unpack::GrantCoins : Game_Unpack::GrantPremium, rewardAmount);
        granted = Game_Unpack::grant(order) == Game_Unpack::GrantOutcome::Granted;
    }
    // Pieces fall only for a reward that was credited. With both counters at zero the drop timer
    // stops at its first tick.
    if (!granted) coinsToDrop = premiumToDrop = 0;
    rewardType = -1;
    rewardAmount = 0;
    schedule([this](float dt) { dropDataThread(dt); }, kDropKey);
    // The waiting time counts from the claim, not from the moment the video started or ended.
    lastAdViewTime = Tool::getCurrentTimeForSec();
}

// Each tick drops at most one piece of each kind. A coin piece stands for 10, a premium piece for
// 1: 25 coins go 25, 15, 5, -5 and make three pieces. A counter falls even when its piece cannot
// be made, so the timer still ends.
void UI_VideoAD::dropDataThread(float) {
    if (coinsToDrop > 0) {
        if (UI_VideoAD_Drop* piece = UI_VideoAD_Drop::createGoods(UI_VideoAD_Drop::kCoin)) {
            if (dropLayer) dropLayer->addChild(piece, piece->getLocalZOrder());
        }
        coinsToDrop -= 10;
    }
    if (premiumToDrop > 0) {
        if (UI_VideoAD_Drop* piece = UI_VideoAD_Drop::createGoods(UI_VideoAD_Drop::kPremium)) {
            if (dropLayer) dropLayer->addChild(piece, piece->getLocalZOrder());
        }
        premiumToDrop -= 1;
    }
    if (coinsToDrop <= 0 && premiumToDrop <= 0) unschedule(kDropKey);
}

// ---------------------------------------------------------------- closing

void UI_VideoAD::closeUI(engine::Ref*) {
    Tool::playSoundEffect("a_TouchButton", false);
    // A reward that is ready but not yet claimed is credited before the panel slides away, so
    // closing does not lose it.
    claimReward(nullptr);
    ShopArt::slideOut(panel, winSize.height, [this] { closeUICallBack(); });
}

void UI_VideoAD::closeUICallBack() {
    // The callback runs while the dialog is still attached to its parent.
    if (closeCallback) closeCallback();
    // Removal may release the last reference to the dialog while the panel's action is still on
    // the stack; keep holds it until this method returns.
    engine::RefPtr<UI_VideoAD> keep(this);  // runs inside its own child's action
    if (getParent()) removeFromParentAndCleanup(true);
}
