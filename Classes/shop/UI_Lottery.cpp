/*
 * Draws the lottery tab from one JSON record and reports tickets that the player has scratched
 * clean. create builds an empty, fully transparent panel; updateData then refills title, prizes,
 * winners and tickets from a record and starts the fade-in. Prizes and tickets are rebuilt from
 * scratch for each record, so nodes of an earlier record must not be kept. A cleaned card reaches
 * doWhenGuagualeClean, which sends through scratchGuard, and the reply that guard accepts comes
 * back through toNetGotCallBack into updateData. The name dialog runs beside this with its own dim
 * layer and touch blocker.
 */
#include "shop/UI_Lottery.h"

#include <cstdlib>

#include "engine/ActionInstant.h"
#include "engine/ActionTransform.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/RefPtr.h"
#include "globals/GlobalReset.h"
#include "engine/JsonReader.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/LayerColor.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "log/PlatformLog.h"
#include "engine/ScrollView.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "engine/StaticInstance.h"
#include "data/GameGlobal.h"
#include "net/CurlHttp.h"
#include "net/NetPayload.h"
#include "net/ToolBridge.h"
#include "shop/ShopArt.h"
#include "tool/GameEditBox.h"
#include "tool/Tool.h"
#include "tool/TouchListeners.h"

namespace {

const char* const kTag = "UI_Lottery";

engine::StaticInstance<UI_Lottery> currentPanel;
ZAMO_RESET_TO_START(currentPanel);

const engine::Size kTicketsView(300, 410);
const engine::Size kWinnersView(340, 145);
// Centres of the three prize frames in the coordinates of the frame picture; frame, icon and the
// count label of the third prize are all placed from here.
const engine::Vec2 kPrizeAt[3] = {{88, 254}, {195, 254}, {302, 254}};
constexpr float kIconScale = 0.880952f;
// Values of a prize's "type". They also decide how its "num" is read: an amount for type 1, a
// goods id for type 2.
constexpr int kPrizePremium = 1;
constexpr int kPrizeGoods = 2;

engine::Sprite* pic(const std::string& name) { return ShopArt::frame(name + ".png"); }

engine::Label* text(const std::string& value, float size, float ax = 0.5f, float ay = 0.5f) {
    return ShopArt::label(value, size, engine::Color3B::WHITE, true, ax, ay);
}

// At most `limit` entries of a list; one log line names what was left out.
std::vector<const engine::JsonValue*> cappedList(const engine::JsonValue& list, size_t limit, const char* what) {
    size_t beyond = 0;
    std::vector<const engine::JsonValue*> entries = engine::JsonReader::elements(list, limit, &beyond);
    if (beyond > 0) PLOG_W("UI_Lottery", "%s: %zu entries beyond %zu left out", what, beyond, limit);
    return entries;
}

// The numbers of a text separated by ","; an empty piece names no number,
// any other is read as a decimal int (0 without leading digits).
std::vector<int> numbersOf(const std::string& value) {
    // "3,,12,x" gives 3, 12, 0, so a number's place in the result can differ from its place in the
    // text.
    std::vector<std::string> pieces;
    Tool::split(value, ",", &pieces);
    std::vector<int> out;
    for (const std::string& piece : pieces) {
        if (!piece.empty()) out.push_back(std::atoi(piece.c_str()));
    }
    return out;
}

std::string joinedBySpaces(const std::string& value) {
    std::vector<std::string> pieces;
    Tool::split(value, ",", &pieces);
    std::string out;
    // The separator goes in front of each piece but the first, so "3,8,12" becomes "3 8 12" with
    // no space at either end.
    for (size_t i = 0; i < pieces.size(); ++i) out += (i ? " " : "") + pieces[i];
    return out;
}

// A holder replacing the list's content, and the content's height.
engine::Node* newHolder(engine::ScrollView* list) {
    list->getContainer()->removeAllChildren();
    engine::Node* holder = engine::Node::create();
    list->getContainer()->addChild(holder);
    return holder;
}

// y is the cursor after the last line, counted downwards from 0, so -y is the height used. Ten
// tickets end at -650 and give 650; two end at -154 and are raised to the view's 410. The holder's
// origin is put at the top centre of the content, which is why lines are placed at x 0 and at
// negative y.
float contentHeight(engine::ScrollView* list, engine::Node* holder, float y) {
    const engine::Size view = list->getViewSize();
    const float height = std::max(-y, view.height);
    list->setContentSize(engine::Size(view.width, height));
    holder->setPosition(view.width / 2, height);
    return height;
}

} // namespace

// ---------------------------------------------------------------- building

UI_Lottery::UI_Lottery() : scratchGuard(NetAct::kLotteryScratch, NetAct::kLotteryInfo) {}

UI_Lottery* UI_Lottery::create() {
    UI_Lottery* panel = engine::createWith<UI_Lottery>([](UI_Lottery& p) { return p.createUI(); });
    // Registered only once the panel is fully built. A later panel takes the place of an earlier
    // one here, without removing that one from its parent.
    if (panel) currentPanel.set(panel);
    return panel;
}

UI_Lottery* UI_Lottery::getInstance() { return currentPanel.get(); }

UI_Lottery::~UI_Lottery() {
    // The scratch listener captures this, so it has to be gone before the object is. The touch
    // blocker is removed here too, for a panel destroyed while its name dialog is still open.
    removePanelListeners();
    TouchListeners::remove(nameTouchListener);
    currentPanel.clearIf(this);
}

bool UI_Lottery::createUI() {
    if (!initPanel(engine::Color4B(0, 0, 0, 140))) return false;
    setOpacity(0);
    drawMade = false;
    engine::Node* content = engine::Node::create();
    ShopArt::addAt(this, content, 220, 28);
    frame = pic("lottery_bg");
    frame->setAnchorPoint(engine::Vec2(0, 0));
    // The frame stands at x 314 in content, so the ticket list at -314 inside the frame begins at
    // content x 0, to the left of the picture.
    ShopArt::addAt(content, frame, 314, 0);
    const engine::Size f = frame->getContentSize();

    titleLabel = text("", 20);
    titleLabel->setTextColor(engine::Color4B(194, 68, 0, 255));
    titleLabel->enableOutline(engine::Color4B(0, 0, 0, 255));
    if (gamePackageVersion == 1) {
        titleLabel->setAnchorPoint(engine::Vec2(0, 0.5f));
        ShopArt::addAt(frame, titleLabel, 217, f.height - 23);
    } else {
        ShopArt::addAt(frame, titleLabel, f.width / 2, f.height - 23);
    }
    numbersLabel = text("", 20);
    // Takes the x chosen for the title in either branch but keeps its own centred anchor, also
    // where the title is anchored at its left edge.
    ShopArt::addAt(frame, numbersLabel, titleLabel->getPositionX(), 347);

    ticketsList = engine::ScrollView::create(kTicketsView);
    ticketsList->setDirection(engine::ScrollView::Direction::VERTICAL);
    ticketsList->setDelegate(this);
    ShopArt::addAt(frame, ticketsList, -314, 0);
    winnersList = engine::ScrollView::create(kWinnersView);
    winnersList->setDirection(engine::ScrollView::Direction::VERTICAL);
    winnersList->setDelegate(this);
    ShopArt::addAt(frame, winnersList, 22, 12);

    engine::Menu* menu = engine::Menu::create();
    ShopArt::addAt(frame, menu, 0, 0, 1);
    for (int k = 0; k < 3; ++k) {
        prizeFrames[k] = ShopArt::button("lottery_frame_blank.png", "lottery_frame_hightlight.png",
                                         [this](engine::Ref* s) { btnAction(s); });
        // Tags run from 1 to 3; btnAction takes them as 1-based positions in descriptions.
        prizeFrames[k]->setTag(k + 1);
        ShopArt::addAt(menu, prizeFrames[k], kPrizeAt[k].x, kPrizeAt[k].y);
        prizeIcons[k] = pic("lottery_frame_blank");
        prizeIcons[k]->setScale(kIconScale);
        ShopArt::addAt(frame, prizeIcons[k], kPrizeAt[k].x, kPrizeAt[k].y);
    }
    const engine::Size icon = prizeIcons[2]->getContentSize();
    countLabel = text("", 20, 1.0f, 0.0f);
    // The label is anchored at its lower right corner, 7 left of and 4 above the icon's corner.
    // getContentSize ignores kIconScale, so the corner meant is that of the unscaled picture.
    ShopArt::addAt(frame, countLabel, kPrizeAt[2].x + icon.width / 2 - 7, kPrizeAt[2].y - icon.height / 2 + 4, 2);

    scratchListener =
        CurlHttp::addEventListener(NetAct::kLotteryScratch, [this](const NetPayload& p) { toNetGotCallBack(p); });
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    nameDim = engine::LayerColor::create(engine::Color4B(0, 0, 0, 140), win.width, win.height);
    nameDim->setVisible(false);
    addChild(nameDim, kDialogZ);
    // Has to come after the last child is added, so that the whole tree starts invisible. The dim
    // layer is caught by this as well, and afterFadeStep gives it its own opacity back.
    Tool::setNodeOpacity(this, 0);
    afterFadeStep();
    return true;
}

void UI_Lottery::removePanelListeners() {
    if (scratchListener) CurlHttp::removeEventListener(NetAct::kLotteryScratch, scratchListener);
    // Cleared so that a second call, such as the one from the destructor, finds nothing to remove.
    scratchListener = nullptr;
}

void UI_Lottery::onExit() {
    // From here getInstance no longer hands out this panel, even if something still holds a
    // reference to it.
    currentPanel.clearIf(this);
    FestivalPanel::onExit();
}

// Takes the dim layer out of the panel's fade by setting its opacity back to 140, and cancels the
// panel's offset: with the panel at (0, -20) the layer sits at (0, 20) and so still covers the
// window. The check lets this run before createUI has made the layer.
void UI_Lottery::afterFadeStep() {
    if (nameDim) {
        nameDim->setOpacity(140);
        nameDim->setPosition(-getPositionX(), -getPositionY());
    }
}

bool UI_Lottery::onTouchBegan(engine::Touch*, engine::Event*) { return true; }
void UI_Lottery::scrollViewDidScroll(engine::ScrollView*) {}
void UI_Lottery::scrollViewDidZoom(engine::ScrollView*) {}

// ---------------------------------------------------------------- redrawing

void UI_Lottery::toNetGotCallBack(const NetPayload& payload) {
    if (const engine::JsonValue* record = scratchGuard.accept(payload)) updateData(record);
}

void UI_Lottery::updateData(const engine::JsonValue* record) {
    lineUpRequestLayer();
    afterFadeStep();
    // The request layer and the dim layer are already lined up at this point, also for a null
    // record; such a call leaves the shown draw as it is and does not start the fade-in.
    if (!record || !record->IsObject()) return;
    Tool::tbCustomEventToTalkingData("lottery-open", "scratch ticket");
    titleLabel->setString(engine::JsonReader::getString(*record, "expect", ""));
    const std::string num = engine::JsonReader::getString(*record, "num", "");
    // A record without "open" counts as a finished draw. Then "num" is a comma list, parsed into
    // winning and shown with spaces; otherwise it is a text shown unchanged. In that case winning
    // keeps its old numbers, and drawMade is what stops them from being used.
    if (engine::JsonReader::getInt(*record, "open", 1) == 1) {
        drawMade = true;
        winning = numbersOf(num);
        numbersLabel->setString(joinedBySpaces(num));
    } else {
        drawMade = false;
        numbersLabel->setString(num);
    }
    fillPrizes(*record);
    fillWinners(*record);
    // Must follow the block that sets drawMade and winning, since updateItemWithData reads both
    // for each row.
    fillTickets(*record);
    fadeInOnFirstData();
}

void UI_Lottery::resetPrizeIcons() {
    for (engine::Sprite* icon : prizeIcons) icon->setSpriteFrame("lottery_frame_blank.png");
    countLabel->setString("");
}

void UI_Lottery::fillPrizes(const engine::JsonValue& record) {
    descriptions.clear();
    // A reply with fewer prizes leaves no picture of an earlier one behind.
    resetPrizeIcons();
    const engine::JsonValue* prizes = engine::JsonReader::getArray(record, "prizes");
    if (!prizes) return;
    int k = 0;
    for (const engine::JsonValue* prize : engine::JsonReader::elements(*prizes)) {
        // Counted for entries that are not objects as well, and those get an empty description. So
        // in [prize, 5, prize] the last one is still frame 3 and its text still belongs to tag 3.
        ++k;
        if (!prize->IsObject()) {
            descriptions.emplace_back();
            continue;
        }
        descriptions.push_back(engine::JsonReader::getString(*prize, "descr", ""));
        const int type = engine::JsonReader::getInt(*prize, "type", -1);
        // A prize without a type leaves its frame blank, though its description can still be
        // tapped. Entries past the third are kept in descriptions and get no icon.
        if (type >= 0) updatePrizeIcon(k, type, engine::JsonReader::getInt(*prize, "num", 0));
    }
}

void UI_Lottery::updatePrizeIcon(int k, int type, int num) {
    if (k < 1 || k > 3) return;
    engine::Sprite* icon = prizeIcons[k - 1];
    if (type == kPrizePremium) {
        icon->setSpriteFrame("gItem_tb_gold.png");
        if (k == 3) countLabel->setString(TextFormat::format("%i", {num}));
    } else if (type == kPrizeGoods) {
        auto it = npcGoodsInfoMap.find(num);
        // For goods, num is a template id and the picture is named by the template's pid: num 1005
        // with pid 37 shows gItem_tb_37.png. An unknown id leaves the icon as it was, which is
        // blank when the call comes from fillPrizes.
        if (it != npcGoodsInfoMap.end()) icon->setSpriteFrame(TextFormat::format("gItem_tb_%i.png", {it->second.pid}));
        if (k == 3) countLabel->setString("");
    }
}

void UI_Lottery::fillWinners(const engine::JsonValue& record) {
    // Made even when the record has no winners, so that the names of the previous record
    // disappear.
    engine::Node* holder = newHolder(winnersList);
    float y = -5;
    if (const engine::JsonValue* winners = engine::JsonReader::getArray(record, "winners")) {
        for (const engine::JsonValue* line : cappedList(*winners, kMaxWinners, "winners")) {
            engine::Label* label = text(engine::JsonReader::asString(*line, ""), 18, 0.5f, 1.0f);
            ShopArt::addAt(holder, label, 0, y);
            // Lines hang from their top edge with 5 between them: two lines of height 20 start at
            // -5 and -30 and leave y at -55.
            y -= label->getContentSize().height + 5;
        }
    }
    contentHeight(winnersList, holder, y);
}

void UI_Lottery::fillTickets(const engine::JsonValue& record) {
    engine::Node* holder = newHolder(ticketsList);
    float y = -30;
    if (const engine::JsonValue* tickets = engine::JsonReader::getArray(record, "mycaipiaos")) {
        int i = 0;
        for (const engine::JsonValue* ticket : cappedList(*tickets, kMaxTickets, "tickets")) {
            if (!ticket->IsObject()) continue;
            // The index counts drawn rows, so a skipped entry leaves neither a gap in the tags nor
            // an empty space in the list.
            engine::Node* row = createItemNode(i++);
            ShopArt::addAt(holder, row, 0, y);
            y -= 60 + 2;
            updateItemWithData(*ticket, row);
        }
    }
    const float height = contentHeight(ticketsList, holder, y);
    // Scrolls to the first ticket: a content height of 650 gives 410 - 650 = -240, and a list that
    // fits gives 0. Each new record therefore returns the list to its top.
    ticketsList->setContentOffset(engine::Vec2(0, kTicketsView.height - height));
}

// Builds a row's skeleton without data. Date, badge and card hang under the back picture, not
// under the row, and updateItemWithData and cardOf find them there by tag. If the card cannot be
// made, the row is still used without one.
engine::Node* UI_Lottery::createItemNode(int i) {
    engine::Node* row = engine::Node::create();
    row->setTag(i);
    engine::Sprite* back = pic("lottery_layer_open");
    back->setTag(kRowFrameTag);
    row->addChild(back);
    engine::Label* date = text("", 20, 0.0f, 0.5f);
    date->setTag(kRowDateTag);
    ShopArt::addAt(back, date, 23, 30);
    engine::Sprite* badge = pic("lottery_award_1");
    badge->setTag(kRowBadgeTag);
    badge->setVisible(false);
    ShopArt::addAt(back, badge, 60, 29);
    if (UI_GuaGuaLe* card = UI_GuaGuaLe::create()) {
        card->setTag(kRowCardTag);
        card->setDelegate(this);
        ShopArt::addAt(back, card, 203, 28);
    }
    return row;
}

void UI_Lottery::updateItemWithData(const engine::JsonValue& ticket, engine::Node* row) {
    auto* back = dynamic_cast<engine::Sprite*>(row->getChildByTag(kRowFrameTag));
    if (!back) return;
    const int status = engine::JsonReader::getInt(ticket, "status", 0);
    back->setSpriteFrame(status == 0 || status == -1 ? "lottery_layer_locked.png" : "lottery_layer_open.png");
    if (auto* date = dynamic_cast<engine::Label*>(back->getChildByTag(kRowDateTag)))
        date->setString(engine::JsonReader::getString(ticket, "date", ""));
    if (auto* badge = dynamic_cast<engine::Sprite*>(back->getChildByTag(kRowBadgeTag))) {
        // -1: nothing won; an index without a badge picture is refused.
        const int prize = engine::JsonReader::getInt(ticket, "prizeindex", -1);
        // Index 2 shows lottery_award_3.png; 3 or -5 is logged and the badge stays hidden, while
        // -1 hides it without a log line.
        const bool known = prize >= 0 && prize < kPrizeBadges;
        if (!known && prize != -1) PLOG_W(kTag, "lottery ticket: a prize index without a badge is ignored");
        badge->setVisible(known);
        if (known) badge->setSpriteFrame(TextFormat::format("lottery_award_%d.png", {prize + 1}));
    }
    UI_GuaGuaLe* card = cardOf(row);
    if (!card) return;
    UI_GuaGuaLe::Ticket t;
    t.status = status;
    t.id = engine::JsonReader::getInt(ticket, "id", 0);
    t.info = engine::JsonReader::getString(ticket, "info", "");
    card->setData(t);
    card->setItemNumbers(numbersOf(engine::JsonReader::getString(ticket, "num", "")));
    // Before the draw the card gets no winning numbers, because winning may still hold those of an
    // earlier record.
    if (drawMade) card->setPriceNumbers(winning);
}

UI_GuaGuaLe* UI_Lottery::cardOf(engine::Node* row) {
    engine::Node* back = row ? row->getChildByTag(kRowFrameTag) : nullptr;
    return back ? dynamic_cast<UI_GuaGuaLe*>(back->getChildByTag(kRowCardTag)) : nullptr;
}

std::vector<engine::Node*> UI_Lottery::getRows() const {
    // Walks two levels, the holder and then its rows. Before the first record there is no holder
    // and the result is empty.
    std::vector<engine::Node*> rows;
    for (engine::Node* holder : ticketsList->getContainer()->getChildren())
        for (engine::Node* row : holder->getChildren()) rows.push_back(row);
    return rows;
}

engine::Sprite* UI_Lottery::getPrizeIcon(int k) const { return k >= 1 && k <= 3 ? prizeIcons[k - 1] : nullptr; }

engine::MenuItemSprite* UI_Lottery::getPrizeFrame(int k) const {
    return k >= 1 && k <= 3 ? prizeFrames[k - 1] : nullptr;
}

// ---------------------------------------------------------------- taps and reports

void UI_Lottery::btnAction(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    // A negative tag turns into a huge size_t and fails the upper bound, and 0 fails the lower
    // one, so descriptions is indexed only for real positions.
    const size_t k = static_cast<size_t>(node->getTag());
    if (k >= 1 && k <= descriptions.size() && !descriptions[k - 1].empty()) showTipMessage(descriptions[k - 1]);
}

void UI_Lottery::showTipMessage(const std::string& message) { Tool::createMsgLabel(message); }

void UI_Lottery::doWhenGuagualeClean(UI_GuaGuaLe* card) {
    if (!card) return;
    // Only sends the report. The row changes when the accepted reply redraws the whole panel.
    scratchGuard.send(curlHttp, NetMode::kModal, kLotteryServerId, card->getIndex());
}

// ---------------------------------------------------------------- the name dialog

void UI_Lottery::toEditName() {
    // nameDialog stays set until the closing animation has ended, so a dialog that is still
    // shrinking blocks a new one as well.
    if (nameDialog) return;
    nameDim->setVisible(true);
    nameTouchListener = TouchListeners::blocker(nameDim);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    nameDialog = engine::Layer::create();
    // Cancels the panel's offset so that the children below can be placed in window coordinates.
    nameDialog->setPosition(-getPositionX(), -getPositionY());
    addChild(nameDialog, kDialogZ);
    engine::Sprite* bg = ShopArt::frame("a_edit_name_bg.png");
    ShopArt::addAt(nameDialog, bg, win.width / 2, win.height / 2, 1);
    const engine::Size b = bg->getContentSize();
    const std::string placeholder = Tool::getString("STR_PVP_EDIT_NAME");
    GameEditBox* box = GameEditBox::createEditBox(
        "a_edit_name_eb_bg.png", engine::Size(300, 60), "", 32, engine::Color3B::WHITE, 30, placeholder.c_str(),
        engine::EditBox::InputMode::SINGLE_LINE, engine::EditBox::InputFlag::INITIAL_CAPS_ALL_CHARACTERS,
        engine::EditBox::KeyboardReturnType::DEFAULT, engine::Vec2(bg->getPositionX(), bg->getPositionY() + 30));
    // Without an edit box the dialog still opens and can be closed; editNameSubmit then finds no
    // box and sends nothing.
    if (box) {
        box->setTag(kNameBoxTag);
        nameDialog->addChild(box, 1000);
    }
    engine::Menu* menu = engine::Menu::create();
    ShopArt::addAt(nameDialog, menu, 0, 0, 100);
    ShopArt::addAt(menu,
                   ShopArt::button("menu_close.png", "menu_close_t.png", [this](engine::Ref* s) { closeEditName(s); }),
                   bg->getPositionX() + b.width / 2 - 20, bg->getPositionY() + b.height / 2 - 45);
    ShopArt::addAt(menu,
                   ShopArt::button("a_menu_qd.png", "a_menu_qd_t.png", [this](engine::Ref* s) { editNameSubmit(s); }),
                   bg->getPositionX(), bg->getPositionY() - 65);
    Tool::playSoundEffect("a_UiTC", false);
    nameDialog->setScale(0.2f);
    nameDialog->runAction(engine::Sequence::create(engine::ScaleTo::create(0.15f, 1.15f),
                                                   engine::ScaleTo::create(0.08f, 1.0f), nullptr));
}

void UI_Lottery::closeEditName(engine::Ref*) {
    Tool::playSoundEffect("a_TouchButton", false);
    if (!nameDialog) return;
    // Stops the opening pop, or a closing already under way. A second tap on close thus restarts
    // the shrink, and the removal at its end runs once.
    nameDialog->stopAllActions();
    nameDialog->runAction(engine::Sequence::create(
        engine::ScaleTo::create(0.08f, 1.15f), engine::ScaleTo::create(0.15f, 0.02f),
        engine::CallFuncN::create([this](engine::Node* n) { editUICloseCallBackToRemove(n); }), nullptr));
}

void UI_Lottery::editNameSubmit(engine::Ref*) {
    Tool::playSoundEffect("a_TouchButton", false);
    auto* box = nameDialog ? dynamic_cast<GameEditBox*>(nameDialog->getChildByTag(kNameBoxTag)) : nullptr;
    if (!box || !curlHttp) return;
    const std::string name = box->getText();
    // The name is sent as typed, and the dialog stays open until it is closed by its own button.
    curlHttp->sendData(NetAct::kNameEdit, NetMode::kModal, 0, 0, 0, 0, 0, name.c_str());
}

// Works on the member and ignores the node passed in. Clearing nameDialog is what allows
// toEditName to open a new one; the dim layer and the blocker are released even when no dialog is
// left.
void UI_Lottery::editUICloseCallBackToRemove(engine::Node*) {
    if (nameDialog) {
        engine::RefPtr<engine::Node> keep(nameDialog);  // runs inside the dialog's own action
        nameDialog->removeFromParent();
        nameDialog = nullptr;
    }
    nameDim->setVisible(false);
    TouchListeners::remove(nameTouchListener);
}
