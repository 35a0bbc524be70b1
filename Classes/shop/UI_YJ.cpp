/*
 * Shows the player's mails, pays out the reward of a mail when it is first opened, and sends a
 * text message to support. The mailbox is built hidden; showUIYJ opens it with a new list, and
 * closing empties and hides it without destroying it, so it can be shown again. A tap goes from
 * the list through touchIdx to openMail, which stores the reward and the read mark through
 * Game_Unpack::grant, and the list is rebuilt shortly after. Support messages go out through
 * sendGuard, and an accepted reply starts a waiting time during which the send button is hidden.
 */
#include "shop/UI_YJ.h"

#include <algorithm>

#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/JsonReader.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "log/PlatformLog.h"
#include "engine/Sprite.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "data/RewardMarks.h"
#include "data/TextFormat.h"
#include "net/CurlHttp.h"
#include "net/NetActTable.h"
#include "net/NetPayload.h"
#include "scene/UI_World.h"
#include "shop/MailReward.h"
#include "shop/ShopArt.h"
#include "tool/GameEditBox.h"
#include "tool/Tool.h"
#include "tool/TouchListeners.h"
#include "tool/UI_MsgBox.h"
#include "tool/UI_TV.h"

namespace {

const char* const kTag = "UI_YJ";
const char* const kListKey = "yj_list";
const engine::Color3B kHintColour(67, 25, 12);

// The name serves for both pictures and as the node's name: "menu_close" loads menu_close.png and
// menu_close_t.png.
engine::MenuItemSprite* namedButton(const std::string& name, std::function<void(engine::Ref*)> handler) {
    engine::MenuItemSprite* item = ShopArt::button(name + ".png", name + "_t.png", std::move(handler));
    item->setName(name);
    return item;
}

// The mails of one state group, newest first.
std::vector<USER_YJ_INFO*> mailsWhere(bool unread) {
    // The result points into userYJInfoMap, so it is usable only while those entries exist.
    std::vector<USER_YJ_INFO*> out;
    for (auto& entry : userYJInfoMap) {
        if ((entry.second.state == 0) == unread) out.push_back(&entry.second);
    }
    std::sort(out.begin(), out.end(), Game_Unpack::userYJSortByJX);
    return out;
}

// Marks the mail read on `day` inside the grant: the row first, memory
// after the commit; `claim` also records its id as claimed.
void readInOrder(Game_Unpack::GrantOrder& order, int64_t id, int day, bool claim) {
    if (claim) order.claim(RewardMarks::kMailClaim, id);
    order.marker([id, day] {
        // The mail is looked up again by id when the step runs, so the order holds no pointer into
        // the map. A mail that has gone makes the step report failure.
        auto it = userYJInfoMap.find(id);
        if (it == userYJInfoMap.end()) return false;
        // Works on a copy, so the mail in memory stays unread if the row cannot be saved.
        USER_YJ_INFO stored = it->second;
        stored.state = 1;
        stored.stime = day;
        return Game_Unpack::updateUserYJ(&stored);
    });
    order.onCommit([id, day] {
        auto it = userYJInfoMap.find(id);
        if (it == userYJInfoMap.end()) return;
        it->second.state = 1;
        it->second.stime = day;
    });
}

} // namespace

UI_YJ* UI_YJ::createUIYJ(CloseCallBack onClose) {
    return engine::createWith<UI_YJ>([&onClose](UI_YJ& box) {
        // The window size must be set first: both the layer's size and the positions in initUIYJ
        // come from it.
        box.winSize = engine::Director::getInstance()->getWinSize();
        if (!box.initWithColor(engine::Color4B(0, 0, 0, blackLayerNum), box.winSize.width, box.winSize.height))
            return false;
        box.closeCallBack = std::move(onClose);
        return box.initUIYJ();
    });
}

UI_YJ* UI_YJ::showOnHub(engine::Node* hub, engine::Node* kept, CloseCallBack onClose) {
    if (!hub) return nullptr;
    // A null or different kind of node leads to a new mailbox. A reused mailbox keeps the close
    // callback it was created with, and the onClose passed in this time is dropped.
    UI_YJ* mailbox = dynamic_cast<UI_YJ*>(kept);
    if (!mailbox) {
        mailbox = createUIYJ(std::move(onClose));
        if (!mailbox) return nullptr;
        hub->addChild(mailbox, kHubZ, kHubTag);
    }
    mailbox->showUIYJ();
    return mailbox;
}

// The listener lasts as long as the mailbox, not just one showing, so a reply that arrives after
// closing is still handled.
UI_YJ::UI_YJ() : sendGuard(NetAct::kSupportMessage) {
    sendListener = CurlHttp::addEventListener(NetAct::kSupportMessage,
                                              [this](const NetPayload& p) { toNetSendMsgCallBack(p); });
}

UI_YJ::~UI_YJ() {
    // The listener's handler captures this mailbox, so it must be removed before the mailbox is
    // gone.
    CurlHttp::removeEventListener(NetAct::kSupportMessage, sendListener);
    TouchListeners::remove(touchListener);
}

bool UI_YJ::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void UI_YJ::onTouchMoved(engine::Touch*, engine::Event*) {}

void UI_YJ::onTouchEnded(engine::Touch*, engine::Event*) {}

// ---------------------------------------------------------------- building

bool UI_YJ::initUIYJ() {
    mailTV = nullptr;
    touchListener = nullptr;
    listViewSize = engine::Size(466, 250);
    // A row is half as high as the view, so two mails fit at a time.
    cellSize = engine::Size(466, 125);
    contentLayer = engine::Layer::create();
    addChild(contentLayer, 1);
    background = ShopArt::frame("w_yj_bg.png");
    ShopArt::addAt(contentLayer, background, winSize.width / 2, winSize.height / 2, 2);
    // Everything visible sits on contentLayer, which starts at scale 0 until showUIYJ pops it in.
    contentLayer->setScale(0);
    // Read after addAt has placed the background, because the buttons, hints and input box are all
    // positioned from its centre.
    const engine::Vec2 bg = background->getPosition();
    buildMenu(bg, background->getContentSize());
    buildHints(bg);
    buildMessageBox(bg);
    checkSendKefu();
    setVisible(false);
    return true;
}

void UI_YJ::buildMenu(const engine::Vec2& bg, const engine::Size& bgSize) {
    engine::Menu* menu = engine::Menu::create();
    ShopArt::addAt(contentLayer, menu, 0, 0, 20);
    closeItem = namedButton("menu_close", [this](engine::Ref* s) { closeUI(s); });
    ShopArt::addAt(menu, closeItem, bg.x + bgSize.width / 2 - 20, bg.y + bgSize.height / 2 - 65, 0);
    sendItem = namedButton("w_yj_tj", [this](engine::Ref* s) { sendMsg(s); });
    ShopArt::addAt(menu, sendItem, bg.x + 156, bg.y - 178, 0);
}

// Both hints take the same spot; updateSendKefuData shows one and hides the other.
void UI_YJ::buildHints(const engine::Vec2& bg) {
    hint1 = ShopArt::label(Tool::getString("TS_LIANXI_KEFU_1"), 22, kHintColour, false, 0.5f, 0.5f);
    ShopArt::addAt(contentLayer, hint1, bg.x, bg.y - 122, 100);
    hint2 = ShopArt::label(Tool::getString("TS_LIANXI_KEFU_2"), 22, kHintColour, false, 0.5f, 0.5f);
    ShopArt::addAt(contentLayer, hint2, bg.x, bg.y - 122, 100);
}

void UI_YJ::buildMessageBox(const engine::Vec2& bg) {
    const std::string placeHolder = Tool::getString("TS_LIANXI_KEFU_3");
    msgEdit = GameEditBox::createEditBox("w_yj_srk.png", engine::Size(280, 40), "", 24, engine::Color3B::WHITE, 100,
                                         placeHolder.c_str(), engine::EditBox::InputMode::SINGLE_LINE,
                                         engine::EditBox::InputFlag::SENSITIVE,
                                         engine::EditBox::KeyboardReturnType::DONE,
                                         engine::Vec2(bg.x - 70, bg.y - 178));
    // The mailbox works without an input box; sendMsg then sees an empty text and sends nothing.
    if (msgEdit) contentLayer->addChild(msgEdit, 100);
}

// ---------------------------------------------------------------- showing and closing

void UI_YJ::showUIYJ() {
    // Undoes what the last closing left behind: without this reset closeUI would return at once,
    // and both buttons would still be disabled. The waiting time is checked again because it may
    // have run out since the mailbox was last shown.
    closing = false;
    checkSendKefu();
    if (closeItem) closeItem->setEnabled(true);
    if (!touchListener) touchListener = TouchListeners::addOwn(this, true);
    initTV();
    ShopArt::popIn(contentLayer);
    setVisible(true);
}

void UI_YJ::closeUI(engine::Ref*) {
    if (closing) return;
    // From here until the animation ends, further close taps are ignored and the buttons and list
    // take no input, so closeUICallBack runs once for each closing.
    closing = true;
    if (sendItem) sendItem->setEnabled(false);
    if (closeItem) closeItem->setEnabled(false);
    if (mailTV) mailTV->pauseTouch();
    ShopArt::popOut(contentLayer, [this] { closeUICallBack(); });
}

void UI_YJ::closeUICallBack() {
    TouchListeners::remove(touchListener);
    // A tap shortly before closing may have left a list rebuild pending, which would put a new
    // list into the hidden mailbox.
    unschedule(kListKey);
    if (mailTV) mailTV->removeFromParent();
    mailTV = nullptr;
    shownMails.clear();
    shownIds.clear();
    setVisible(false);
    // Runs last, when the mailbox is already emptied and hidden.
    if (closeCallBack) closeCallBack(nullptr);
}

// ---------------------------------------------------------------- the list

void UI_YJ::initTV() {
    if (mailTV) mailTV->removeFromParent();
    mailTV = nullptr;
    // Unread mails come first, then read ones. shownIds is filled in the same order, so a row
    // number leads to its mail: unread mails 12 and 8 followed by read mail 10 make a tap on row 2
    // open mail 10.
    shownMails = mailsWhere(true);
    const std::vector<USER_YJ_INFO*> read = mailsWhere(false);
    shownMails.insert(shownMails.end(), read.begin(), read.end());
    shownIds.clear();
    for (const USER_YJ_INFO* mail : shownMails) shownIds.push_back(mail->id);
    mailTV = UI_TV::create(listViewSize, cellSize);
    if (!mailTV) return;
    mailTV->initYJList(shownMails, [this](int i) { return touchIdx(i); });
    const engine::Vec2 bg = background->getPosition();
    ShopArt::addAt(contentLayer, mailTV, bg.x - 233, bg.y - 84, 10);
}

bool UI_YJ::touchIdx(int index) {
    // A row outside the list, or one whose mail has since left the map, is ignored.
    if (index < 0 || index >= static_cast<int>(shownIds.size())) return true;
    auto it = userYJInfoMap.find(shownIds[index]);
    if (it == userYJInfoMap.end()) return true;
    USER_YJ_INFO& mail = it->second;
    // Remembered before openMail, because a successful grant sets the state to 1.
    const bool wasUnread = mail.state == 0;
    bool granted = false;
    if (wasUnread && !openMail(mail, &granted)) {
        // The mail stays unread and its text is not shown, so the player can tap it again.
        showText(Tool::getString("STR_TS_BONUS_SAVE_FAILED"));
        return true;
    }
    const std::string line = MailReward(mail).line(granted);
    showText(line.empty() ? mail.bstr : TextFormat::format("%s\n\n%s", {mail.bstr, line}));
    // The rebuild waits 0.1 seconds because this code is called by the list itself, and initTV
    // removes that list. The key lets closing cancel the rebuild.
    if (wasUnread) scheduleOnce([this](float) { initTV(); }, 0.1f, kListKey);
    return true;
}

// Tries the reward and the read mark in one grant, and falls back to a grant that only marks the
// mail read. granted is written only when the reward was paid, so the caller must start it as
// false. Returns false when the mail could not be stored as read.
bool UI_YJ::openMail(USER_YJ_INFO& mail, bool* granted) {
    const int64_t id = mail.id;
    const int day = Tool::getcurrTime();
    const MailReward reward(mail);
    // A mail can still be unread although its reward was already claimed; it is then only marked
    // read and pays nothing more.
    bool claimed = Game_Unpack::isClaimed(RewardMarks::kMailClaim, id);
    if (!claimed && reward.known()) {
        Game_Unpack::GrantOrder order("mail");
        reward.addTo(order);
        readInOrder(order, id, day, true);
        switch (Game_Unpack::grant(order)) {
        case Game_Unpack::GrantOutcome::Granted: *granted = true; return true;
        case Game_Unpack::GrantOutcome::Refused:
            PLOG_W(kTag, "mail %lld: its reward is refused; the mail is read without it", static_cast<long long>(id));
            break;
        case Game_Unpack::GrantOutcome::Claimed: claimed = true; break;
        // Other outcomes leave the mail unread, without falling through to the second grant, so
        // the reward can still be collected later.
        default: return false;
        }
    }
    // Reached when the reward is unknown, refused or already claimed. In the first two cases the
    // claim is recorded here as well, so the mail cannot pay out later; in the third it already
    // exists and is not added again.
    Game_Unpack::GrantOrder order("mail read");
    readInOrder(order, id, day, !claimed);
    return Game_Unpack::grant(order) == Game_Unpack::GrantOutcome::Granted;
}

void UI_YJ::showText(const std::string& text) {
    UI_MsgBox* box = UI_MsgBox::createMsgBox();
    if (!box) return;
    box->initShowContentNoEvent(text, engine::TextHAlignment::LEFT);
    addChild(box, kPopupZ);
}

// ---------------------------------------------------------------- support message

bool UI_YJ::supportAllowed(int64_t now, int64_t lastSent) {
    const int64_t elapsed = now - lastSent;
    // A negative result means the clock now stands before the last message, as after being set
    // back: 4000 against 5000 gives -1000, and sending is allowed instead of being blocked until
    // the clock catches up. Waiting exactly kSupportWaitMs is enough.
    return elapsed < 0 || elapsed >= kSupportWaitMs;
}

void UI_YJ::checkSendKefu() { updateSendKefuData(supportAllowed(Tool::getSystemTimeS(), userSetting.s_kefu_time) ? 1 : 0); }

void UI_YJ::updateSendKefuData(int allowed) {
    const bool on = allowed != 0;
    if (sendItem) {
        sendItem->setVisible(on);
        sendItem->setEnabled(on);
    }
    if (hint1) hint1->setVisible(on);
    if (hint2) hint2->setVisible(!on);
}

// Uses the first request layer already on the hub and adds one only when there is none, so
// repeated messages share it. The layer belongs to the hub, not to the mailbox. Null without a hub
// or when no layer can be made.
CurlHttp* UI_YJ::hubRequestLayer() {
    UI_World* hub = UI_World::getInstance();
    if (!hub) return nullptr;
    for (engine::Node* child : hub->getChildren()) {
        if (auto* layer = dynamic_cast<CurlHttp*>(child)) return layer;
    }
    CurlHttp* layer = CurlHttp::createCurlHttp();
    if (layer) hub->addChild(layer, CurlHttp::kLayerZ);
    return layer;
}

void UI_YJ::sendMsg(engine::Ref*) {
    const std::string text = msgEdit ? msgEdit->getText() : std::string();
    // A text that is not empty also proves that msgEdit exists, which the reset below relies on.
    if (!UI_World::getInstance() || text.empty()) return;
    // The text is cleared only when the request went out, so nothing typed is lost.
    if (sendGuard.send(hubRequestLayer(), NetMode::kModal, 0, 0, 0, 0, 0, text.c_str(), nullptr, nullptr))
        msgEdit->resertPlaceHolder();
}

void UI_YJ::toNetSendMsgCallBack(const NetPayload& payload) {
    const engine::JsonValue* child = sendGuard.accept(payload);
    // A reply that sendGuard does not accept is ignored, and so is a status other than 1. The
    // waiting time then does not start and the send button stays available.
    if (!child) return;
    const engine::JsonValue* status = engine::JsonReader::getMember(*child, "status");
    if (!status || !status->IsInt() || status->GetInt() != 1) return;
    // The wait counts from the accepted reply, not from the tap. The time is set before
    // tbUserSetting is called, and the button is hidden at once instead of at the next showing.
    userSetting.s_kefu_time = Tool::getSystemTimeS();
    Game_Unpack::tbUserSetting();
    updateSendKefuData(0);
    showText(Tool::getString("TS_SEND_KEFU_MSG_OK"));
}
