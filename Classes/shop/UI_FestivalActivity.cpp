/*
 * Shows the egg and lottery panels as tabs of one modal pop-up. A reply enters through
 * openFromReply(), which builds the window and its tabs if none is open, then passes the record on
 * through updateDataByActivityId(). Choosing a tab shows its container at once and sends a request
 * for a fresh record. Closing runs from closeUI() through the slide-out to closeUICallBack(),
 * which notes the window's request layer so that answersAClosedWindow() can recognise late
 * replies. openWindow holds the current window for getInstance().
 */
#include "shop/UI_FestivalActivity.h"

#include <cmath>

#include "engine/ActionInstant.h"
#include "engine/ActionTransform.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/RefPtr.h"
#include "globals/GlobalReset.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "engine/StaticInstance.h"
#include "data/GameGlobal.h"
#include "net/CurlHttp.h"
#include "net/NetPayload.h"
#include "shop/ShopArt.h"
#include "shop/UI_Egg.h"
#include "shop/UI_Lottery.h"
#include "tool/Tool.h"
#include "tool/TouchListeners.h"

namespace {

engine::StaticInstance<UI_FestivalActivity> openWindow;
ZAMO_RESET_TO_START(openWindow);

// The request layer of the window closed last: its late answers open nothing.
engine::RefPtr<CurlHttp> closedWindowLayer;
ZAMO_RESET_TO_START(closedWindowLayer);

const char* const kEggTabName = "eggs";
const char* const kLotteryTabName = "lottery";

} // namespace

UI_FestivalActivity* UI_FestivalActivity::getInstance() { return openWindow.get(); }

UI_FestivalActivity* UI_FestivalActivity::createUI() {
    // Cleared first, so that getInstance() returns null if the new window cannot be made.
    openWindow.set(nullptr);
    UI_FestivalActivity* window = engine::createWith<UI_FestivalActivity>([](UI_FestivalActivity& w) {
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        if (!w.initWithColor(engine::Color4B(0, 0, 0, blackLayerNum), win.width, win.height)) return false;
        return w.initUI();
    });
    if (window) openWindow.set(window);
    return window;
}

bool UI_FestivalActivity::answersAClosedWindow() {
    // The RefPtr keeps the closed layer alive, so a new request layer cannot reuse its address and
    // be mistaken for it. The first test keeps a null replying layer from matching when no window
    // has been closed yet.
    return closedWindowLayer && CurlHttp::replyingLayer() == closedWindowLayer.get();
}

UI_FestivalActivity* UI_FestivalActivity::openFromReply(engine::Node* hub, int act, const NetPayload& reply,
                                                        bool otherRunning) {
    // An unusable reply or a foreign act changes nothing; the caller still gets the open window,
    // if there is one.
    if (!reply || (act != kEggs && act != kLottery)) return getInstance();
    UI_FestivalActivity* window = getInstance();
    if (!window) {
        if (!hub || answersAClosedWindow()) return nullptr;
        window = createUI();
        if (!window) return nullptr;
        window->createActivityUI(act, true);
        hub->addChild(window, kPopupZ);
        // Made second, so it takes the lower slot and starts hidden. For act 121 the lottery tab
        // comes first and is selected, and the egg tab follows below it.
        if (otherRunning) window->createActivityUI(act == kEggs ? kLottery : kEggs, false);
    }
    // Runs for an already open window too, which gets the data but keeps its tabs and its
    // selection.
    window->updateDataByActivityId(act, reply);
    return window;
}

UI_FestivalActivity::~UI_FestivalActivity() {
    // Also done in onExit(); this covers a window destroyed without having been on stage.
    TouchListeners::remove(touchListener);
    openWindow.clearIf(this);
}

bool UI_FestivalActivity::initUI() {
    highlight = nullptr;
    eggContainer = lotteryContainer = nullptr;
    nextTabOffset = kFirstTabOffset;
    containers.clear();
    winSize = engine::Director::getInstance()->getWinSize();
    touchListener = TouchListeners::addOwn(this, true);
    contentLayer = engine::Layer::create();
    addChild(contentLayer);
    curlHttp = CurlHttp::createCurlHttp();
    if (curlHttp) contentLayer->addChild(curlHttp, CurlHttp::kLayerZ);
    frame = ShopArt::frame("activity_bg.png");
    ShopArt::addAt(contentLayer, frame, winSize.width / 2, winSize.height / 2);
    const engine::Size f = frame->getContentSize();
    ShopArt::addAt(frame, ShopArt::frame("activity_title.png"), f.width / 2 + 80, f.height - 33);
    menu = engine::Menu::create();
    ShopArt::addAt(frame, menu, 0, 0, 10);
    closeItem = ShopArt::button("menu_close.png", "menu_close_t.png", [this](engine::Ref* s) { closeUI(s); });
    ShopArt::addAt(menu, closeItem, frame->getPositionX() + 380, frame->getPositionY() + 132);
    // Comes last because it slides the content layer in and needs winSize and the finished
    // contents.
    showUI();
    return true;
}

void UI_FestivalActivity::onEnter() { engine::LayerColor::onEnter(); }

void UI_FestivalActivity::onExit() {
    engine::LayerColor::onExit();
    TouchListeners::remove(touchListener);
}

// Claims the touch wherever it lands, which keeps the window modal.
bool UI_FestivalActivity::onTouchBegan(engine::Touch*, engine::Event*) { return true; }
void UI_FestivalActivity::onTouchMoved(engine::Touch*, engine::Event*) {}
void UI_FestivalActivity::onTouchEnded(engine::Touch*, engine::Event*) {}

// ---------------------------------------------------------------- tabs

void UI_FestivalActivity::createActivityUI(int id, bool selected) {
    if (id != kEggs && id != kLottery) return;
    const bool eggs = id == kEggs;
    // References to the members, so the building code below fills the pointers of the chosen
    // activity.
    engine::MenuItemSprite*& tab = eggs ? eggTab : lotteryTab;
    engine::Layer*& container = eggs ? eggContainer : lotteryContainer;
    const engine::Size f = frame->getContentSize();
    // Tab and panel are built once per activity; a later call changes only the visibility and the
    // highlight.
    if (!tab) {
        const std::string art = eggs ? "activity_egg_tip" : "activity_lottery_tip";
        tab = ShopArt::button(art + ".png", art + "_t.png", [this](engine::Ref* s) { selMenuItem(s); });
        const engine::Size t = tab->getContentSize();
        // The first tab uses offset 35 and the second 135, so the second sits 100 units lower if
        // both pictures are equally high.
        tab->setPosition(t.width, f.height - t.height - static_cast<float>(nextTabOffset));
        menu->addChild(tab, 1, eggs ? kEggTabName : kLotteryTabName);
        nextTabOffset += kTabStep;
        ShopArt::addAt(frame, ShopArt::frame("activity_tab.png"), tab->getPositionX() + 14, tab->getPositionY(), 0);
        container = engine::Layer::create();
        contentLayer->addChild(container, 2);
        engine::Node* panel = eggs ? static_cast<engine::Node*>(UI_Egg::create()) : UI_Lottery::create();
        // The container spans the window, so the panel is shifted to the lower-left corner of the
        // centred frame: a frame 800 wide in a window 960 wide gives x = 80. Without a panel the
        // container stays empty but still works as a tab page.
        if (panel) ShopArt::addAt(container, panel, (winSize.width - f.width) / 2, (winSize.height - f.height) / 2);
        containers.push_back(container);
    }
    // Touches this container only; hiding the others is left to selMenuItem().
    container->setVisible(selected);
    const engine::Vec2 mark(tab->getPositionX() + 14, tab->getPositionY());
    // The first tab built gets the highlight even if it is not selected; after that only a
    // selected tab moves it.
    if (!highlight) {
        highlight = ShopArt::frame("activity_tab_selected.png");
        ShopArt::addAt(frame, highlight, mark.x, mark.y, 1);
    } else if (selected) {
        highlight->setPosition(mark);
    }
}

void UI_FestivalActivity::selMenuItem(engine::Ref* sender) {
    auto* tab = dynamic_cast<engine::MenuItemSprite*>(sender);
    if (!tab) return;
    if (highlight) highlight->setPositionY(std::trunc(tab->getPositionY()));
    // All pages are hidden before the name is checked, so a tab with an unknown name leaves none
    // showing.
    for (engine::Layer* c : containers) c->setVisible(false);
    const bool eggs = tab->getName() == kEggTabName;
    if (!eggs && tab->getName() != kLotteryTabName) return;
    if (curlHttp) curlHttp->sendData(eggs ? NetAct::kEggInfo : NetAct::kLotteryInfo, NetMode::kSilent);
    if (engine::Layer* c = eggs ? eggContainer : lotteryContainer) c->setVisible(true);
}

void UI_FestivalActivity::updateDataByActivityId(int id, const NetPayload& payload) {
    // A reply for another act turns into a null record, which is still handed on, so the panels'
    // updateData() has to accept null.
    const engine::JsonValue* record = payload.act() == id ? payload.asJson() : nullptr;
    if (id == kEggs) {
        if (UI_Egg* egg = UI_Egg::getInstance()) egg->updateData(record);
    } else if (id == kLottery) {
        if (UI_Lottery* lottery = UI_Lottery::getInstance()) lottery->updateData(record);
    }
}

// ---------------------------------------------------------------- in and out

void UI_FestivalActivity::showUI() {
    Tool::playSoundEffect("a_UiTC", false);
    ShopArt::slideIn(contentLayer, winSize.height);
}

void UI_FestivalActivity::closeUI(engine::Ref*) {
    Tool::playSoundEffect("a_TouchButton", false);
    ShopArt::slideOut(contentLayer, winSize.height, [this] { closeUICallBack(); });
}

void UI_FestivalActivity::closeUICallBack() {
    // Has to be noted before the window is removed, because the removal can destroy the window and
    // its children; the RefPtr then holds the layer on its own.
    closedWindowLayer = curlHttp;
    openWindow.clearIf(this);
    engine::RefPtr<UI_FestivalActivity> keep(this);  // runs inside its own child's action
    if (getParent()) removeFromParentAndCleanup(true);
}
