/*
 * Runs the travelling merchant's popup: a shelf of offers, a tooltip with a buy button, and a paid
 * refresh. updateData fills the shelf, and from then on a slot number ties together goods,
 * goodsButtons, the button tags and the purchase request. A purchase goes from showGoodTip to
 * buyIndex, through a confirm box to buyGuard, and returns by toNetBuy to applyPurchase, where the
 * grant marks the slot sold out. A refresh answer only settles the charge; new offers arrive
 * through updateData. The two balances at the top are polled by a timer, not pushed by these
 * steps.
 */
#include "shop/UI_MysteryShop.h"

#include <algorithm>
#include <cstdio>

#include "engine/ActionInstant.h"
#include "engine/ActionTransform.h"
#include "engine/AutoreleasePool.h"
#include "engine/RefPtr.h"
#include "engine/Scheduler.h"
#include "engine/Director.h"
#include "globals/GlobalReset.h"
#include "engine/JsonReader.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "log/PlatformLog.h"
#include "engine/Scale9Sprite.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "engine/StaticInstance.h"
#include "engine/Touch.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "net/CurlHttp.h"
#include "net/NetPayload.h"
#include "scene/SceneIds.h"
#include "scene/Scene_Loading.h"
#include "shop/MerchantAnswer.h"
#include "shop/Scene_Pay.h"
#include "shop/ShopArt.h"
#include "tool/Countdown_Label.h"
#include "tool/TDCCItem.h"
#include "tool/Tool.h"
#include "tool/TouchListeners.h"
#include "tool/UI_MsgBox.h"

namespace {

const char* const kTag = "UI_MysteryShop";
// schedule and unschedule must use the same key, or the balance timer would go on after onExit.
const char* const kMainThreadKey = "mystery_main";

engine::StaticInstance<UI_MysteryShop> openMerchant;
ZAMO_RESET_TO_START(openMerchant);

// Shelf slots on the shelf picture, in slot order.
const engine::Vec2 kSlotAt[UI_MysteryShop::kSlots] = {{367, 471}, {509, 471}, {285, 325}, {435, 325}, {566, 325},
                                                       {238, 173}, {360, 173}, {485, 173}, {606, 173}};

// A picture of a frame named without ".png".
engine::Sprite* pic(const std::string& name) { return ShopArt::frame(name + ".png"); }

engine::MenuItemSprite* button(const std::string& normal, const std::string& pressed,
                               std::function<void(engine::Ref*)> handler) {
    return ShopArt::button(normal + ".png", pressed + ".png", std::move(handler));
}

engine::Label* systemLabel(const std::string& text, float size) {
    return engine::Label::createWithSystemFont(text, "", size);
}

// Null for an id without a template. The shelf, the tooltip and the confirm box take that to mean
// an offer of coins.
const NPC_GOODS_INFO* templateOf(int id) {
    auto it = npcGoodsInfoMap.find(id);
    return it == npcGoodsInfoMap.end() ? nullptr : &it->second;
}

// Despite its name, the key SMSHOP_BUY_GOLD belongs to price type 0, which is paid from getMoney
// and drawn with tb_money. Type 1 is paid from getGold and drawn with tb_gold.
std::string currencyName(int pricetype) {
    return Tool::getString(pricetype == 0 ? "SMSHOP_BUY_GOLD" : "SMSHOP_BUY_RUYI");
}

// Reads anything but 0 as gold, so buyIndex and judgeRefreshEnable turn away unknown price types
// before they call it.
int balanceOf(int pricetype) { return pricetype == 0 ? Game_Unpack::getMoney() : Game_Unpack::getGold(); }

// 0.125 gives "12.5%", or "+12.5%" with signedPlus. The plus is put in front whatever the sign, so
// callers must ask for it only with a positive value; -0.05 would come out as "+-5.0%".
std::string percent(float value, bool signedPlus) {
    char text[64];
    std::snprintf(text, sizeof(text), signedPlus ? "+%.1f%%" : "%.1f%%", static_cast<double>(value * 100.0f));
    return text;
}

// "%s+%i" for a positive value, "%s%i" otherwise.
std::string valueLine(const char* key, int value) {
    // A negative value brings its own minus sign: 5 ends in "+5" and -3 in "-3".
    return TextFormat::format(value >= 1 ? "%s+%i" : "%s%i", {Tool::getString(key), value});
}

std::string rangeLine(const char* key, int from, int to) {
    return TextFormat::format("%s+(%i%s%i)", {Tool::getString(key), from, Tool::getString("TS_RANDOM_ATTRIBUTE_TO"), to});
}

std::string percentLine(const char* key, float value) {
    return Tool::getString(key) + percent(value, value > 0.0f);
}

} // namespace

// ---------------------------------------------------------------- building

UI_MysteryShop::UI_MysteryShop() : buyGuard(NetAct::kMerchantBuy), refreshGuard(NetAct::kMerchantRefresh) {}

UI_MysteryShop* UI_MysteryShop::create() {
    // Cleared first, so that after a failed creation getInstance returns null and not an earlier
    // shop.
    openMerchant.set(nullptr);
    UI_MysteryShop* shop = engine::createWith<UI_MysteryShop>([](UI_MysteryShop& s) { return s.initShop(); });
    if (shop) openMerchant.set(shop);
    return shop;
}

UI_MysteryShop* UI_MysteryShop::getInstance() { return openMerchant.get(); }

UI_MysteryShop* UI_MysteryShop::openFromList(engine::Node* hub, const NetPayload& list) {
    // A shop that is already open is returned as it stands and this list is not applied to it; its
    // own list listener, toNetGetShopList, is the way new offers reach it.
    if (UI_MysteryShop* open = getInstance()) return open;
    const engine::JsonValue* child = list.asJson();
    if (!hub || !child) return nullptr;
    UI_MysteryShop* shop = create();
    if (!shop) return nullptr;
    hub->addChild(shop, kPopupZ, kPopupTag);
    shop->updateData(*child);
    return shop;
}

UI_MysteryShop::~UI_MysteryShop() {
    // Repeats what onExit does, for a shop that is destroyed without ever having entered a scene.
    removeListeners();
    openMerchant.clearIf(this);
}

bool UI_MysteryShop::initShop() {
    winSize = engine::Director::getInstance()->getWinSize();
    if (!initWithColor(engine::Color4B(0, 0, 0, kOpacity), winSize.width, winSize.height)) return false;
    createUI();
    return true;
}

void UI_MysteryShop::createUI() {
    const float w = winSize.width, h = winSize.height;
    background = pic("mystery_bg");
    ShopArt::addAt(this, background, w / 2, h / 2);
    contentNode = engine::Node::create();
    contentNode->setContentSize(winSize);
    // With the window's size, a centred anchor and a place at the middle of the background, the
    // node's origin falls on the window's origin. Children can therefore be laid out in window
    // coordinates, and the opening and closing scale works around the centre of the screen.
    contentNode->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const engine::Size bg = background->getContentSize();
    ShopArt::addAt(background, contentNode, bg.width / 2, bg.height / 2);

    engine::Sprite* man = pic("mystery_man");
    ShopArt::addAt(contentNode, man, w / 2 - 322, h / 2);
    shelf = pic("mystery_shop_bg");
    shelf->setTag(kTagShelf);
    ShopArt::addAt(contentNode, shelf, w / 2 + 216, h / 2 - 70);

    engine::Menu* menu = engine::Menu::create();
    ShopArt::addAt(contentNode, menu, 0, 0, 1);
    refreshItem = button("mystery_button_refresh", "mystery_button_refresh_t", [this](engine::Ref* s) { btnAction(s); });
    refreshItem->setTag(kTagRefresh);
    ShopArt::addAt(menu, refreshItem, man->getPositionX(), h / 2 - 250);
    refreshIcon = pic("tb_gold");
    refreshIcon->setTag(kTagRefreshIcon);
    ShopArt::addAt(contentNode, refreshIcon, refreshItem->getPositionX() + 23, refreshItem->getPositionY(), 10);
    refreshPriceLabel = systemLabel("0", 32);
    refreshPriceLabel->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    refreshPriceLabel->setTag(kTagRefreshPrice);
    ShopArt::addAt(contentNode, refreshPriceLabel, refreshIcon->getPositionX() + 35, refreshIcon->getPositionY() - 2,
                   10);
    closeItem = ShopArt::button("menu_close.png", "menu_close_t.png", [this](engine::Ref* s) { btnAction(s); });
    closeItem->setTag(kTagClose);
    ShopArt::addAt(menu, closeItem, w - 50, h - 40);

    ShopArt::addAt(contentNode, pic("mystery_tip_time"), w / 2 - 245, h - 45);
    // The 600 is a starting value that setDJSTime replaces as soon as updateData runs. The label
    // may be missing, and the shop then works without a clock.
    countdown = Countdown_Label::create(600);
    if (countdown) {
        countdown->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
        countdown->setTag(kTagCountdown);
        ShopArt::addAt(contentNode, countdown, w / 2 - 163, h - 37);
    }
    createUpUI();

    curlHttp = CurlHttp::createCurlHttp();
    if (curlHttp) addChild(curlHttp, CurlHttp::kLayerZ);
    // Runs mainThread ten times a second after a first delay of half a second.
    schedule([this](float dt) { mainThread(dt); }, 0.1f, engine::Scheduler::REPEAT_FOREVER, 0.5f, kMainThreadKey);
    // Comes after the shelf, the icon and the price label are built, because a list that arrives
    // later goes to updateData, which uses them without a null check.
    addListener();
    uiInAction();
}

void UI_MysteryShop::createUpUI() {
    // The balance plates are children of the layer, not of contentNode, so the opening and closing
    // scale does not move them.
    const float y = winSize.height * topMenuPosyBase;
    engine::Menu* menu = engine::Menu::create();
    ShopArt::addAt(this, menu, 0, 0, 10);
    struct Plate {
        const char* plate;
        const char* icon;
        void (UI_MysteryShop::*pay)(engine::Ref*);
        // Points at the member to fill, so the loop can store each new label in moneyLabel or
        // goldLabel for pulse to update.
        engine::Label** label;
        int value;
    };
    const Plate plates[] = {{"tb_money_bg.png", "tb_money", &UI_MysteryShop::menuToMoneyPay, &moneyLabel, Game_Unpack::getMoney()},
                            {"tb_gold_bg.png", "tb_gold", &UI_MysteryShop::menuToGoldPay, &goldLabel, Game_Unpack::getGold()}};
    float x = 0;
    float previousHalf = 0;
    for (size_t i = 0; i < 2; ++i) {
        const Plate& p = plates[i];
        engine::Sprite* plate = ShopArt::frame(p.plate);
        const float half = plate->getContentSize().width / 2;
        // Plates are placed from the right edge with 40 between them. In a window 1136 wide with
        // plates of width 200, the first is centred at 1136 - 100 - 100 = 936 and the second at
        // 936 - 100 - 100 - 40 = 696.
        x = i == 0 ? winSize.width - half - 100 : x - previousHalf - half - 40;
        previousHalf = half;
        ShopArt::addAt(this, plate, x, y, 2);
        ShopArt::addAt(this, pic(p.icon), x - half, y, 3);
        // Copied for the button's handler, which runs long after the plates array and the
        // reference p are gone.
        auto pay = p.pay;
        ShopArt::addAt(menu, button("menu_pay", "menu_pay_t", [this, pay](engine::Ref* s) { (this->*pay)(s); }),
                       x + half - 18, y);
        *p.label = ShopArt::label(TextFormat::format("%i", {p.value}), 25, engine::Color3B::WHITE, true, 0.5f, 0.5f);
        ShopArt::addAt(this, *p.label, x, y, 4);
    }
}

// The three network handlers capture this, so each one has to be taken off again by
// removeListeners. This is called from createUI alone: a shop that has left its scene and is added
// again would get no more answers.
void UI_MysteryShop::addListener() {
    touchListener = TouchListeners::addOwn(this, true);
    listListener = CurlHttp::addKeyEventListener(NetAct::kMerchantList, [this](const NetPayload& p) { toNetGetShopList(p); });
    buyListener = CurlHttp::addKeyEventListener(NetAct::kMerchantBuy, [this](const NetPayload& p) { toNetBuy(p); });
    refreshListener =
        CurlHttp::addKeyEventListener(NetAct::kMerchantRefresh, [this](const NetPayload& p) { toNetRefresh(p); });
}

void UI_MysteryShop::removeListeners() {
    TouchListeners::remove(touchListener);
    if (listListener) CurlHttp::removeKeyEventListener(NetAct::kMerchantList, listListener);
    if (buyListener) CurlHttp::removeKeyEventListener(NetAct::kMerchantBuy, buyListener);
    if (refreshListener) CurlHttp::removeKeyEventListener(NetAct::kMerchantRefresh, refreshListener);
    // Null marks them as removed, so the later call from the destructor skips them.
    listListener = buyListener = refreshListener = nullptr;
}

void UI_MysteryShop::uiInAction() {
    contentNode->setScale(0.2f);
    contentNode->runAction(engine::Sequence::create(engine::ScaleTo::create(0.2f, 1.2f),
                                                    engine::ScaleTo::create(0.1f, 1.0f), nullptr));
}

void UI_MysteryShop::onExit() {
    // Lets openFromList make a new shop from now on, even while something still holds this one.
    openMerchant.clearIf(this);
    unschedule(kMainThreadKey);
    removeListeners();
    engine::LayerColor::onExit();
}

bool UI_MysteryShop::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (tooltip && touch) {
        const engine::Vec2 at = convertTouchToNodeSpace(touch);
        // The touch is converted to this layer's space because the tooltip is its direct child and
        // its bounding box is given there. A touch inside leaves the tooltip open so that its buy
        // button can be used.
        if (!tooltip->getBoundingBox().containsPoint(at)) removeShowTip();
    }
    // Claims the touch in either case, whether or not a tooltip was open.
    return true;
}

void UI_MysteryShop::setDJSTime(long seconds) {
    if (countdown) countdown->setTime(static_cast<int>(seconds));
}

// ---------------------------------------------------------------- the shelf

void UI_MysteryShop::toNetGetShopList(const NetPayload& child) {
    // An answer without JSON leaves the present shelf and its clock as they are.
    if (const engine::JsonValue* list = child.asJson()) updateData(*list);
}

void UI_MysteryShop::updateData(const engine::JsonValue& child) {
    // The time comes from the global merchant_time and not from child, so that global has to be up
    // to date before this is called.
    setDJSTime(static_cast<long>(merchant_time));
    goods.clear();
    // Holds plain pointers to buttons on the shelf, so it is emptied before the shelf's children
    // are removed below. It is cleared together with goods because both are indexed by slot.
    goodsButtons.clear();
    // A tooltip describes an offer of the old shelf.
    if (tooltip) {
        // Removed at once, without the shrink of removeShowTip: its buy button carries a slot
        // number that would name a different offer on the new shelf.
        tooltip->removeFromParent();
        tooltip = nullptr;
        tooltipBuy = nullptr;
    }
    // Without usable data the refresh falls back to price type 1 and price 0.
    refreshPriceType = child.IsObject() ? engine::JsonReader::getInt(child, "refreshpricetype", 1) : 1;
    refreshPrice = child.IsObject() ? engine::JsonReader::getInt(child, "refreshprice", 0) : 0;
    refreshIcon->setSpriteFrame(refreshPriceType == 1 ? "tb_gold.png" : "tb_money.png");
    refreshPriceLabel->setString(TextFormat::format("%d", {refreshPrice}));
    shelf->removeAllChildren();
    const engine::JsonValue* list = child.IsObject() ? engine::JsonReader::getArray(child, "goods") : nullptr;
    // An answer without a goods list leaves the shelf empty, since the old offers are already
    // gone.
    if (!list) return;
    for (const engine::JsonValue* element : engine::JsonReader::elements(*list)) {
        // kSlotAt has a place for kSlots offers and no more; further entries are dropped.
        if (goods.size() >= static_cast<size_t>(kSlots)) break;
        if (!element->IsObject()) {
            PLOG_W(kTag, "an offer that is not an object is left out");
            continue;
        }
        // The slot is the number of offers accepted so far, so an entry that was left out takes up
        // no place on the shelf.
        const int slot = static_cast<int>(goods.size());
        const MySteryGood good = MySteryGood::read(*element);
        engine::Node* node = createItemWithData(good, kTagOffer + slot);
        ShopArt::addAt(shelf, node, kSlotAt[slot].x, kSlotAt[slot].y);
        goods.push_back(good);
    }
}

// Builds one offer and also appends its button to goodsButtons. updateData calls it once for each
// slot, in slot order, and then appends to goods; a call outside that pattern would shift the two
// lists against each other.
engine::Node* UI_MysteryShop::createItemWithData(const MySteryGood& good, int tag) {
    engine::Node* node = engine::Node::create();
    std::string icon = "gItem_tb_money";
    if (const NPC_GOODS_INFO* g = templateOf(good.productid)) {
        icon = TextFormat::format("gItem_tb_%i", {g->pid});
        // Goods of type 3 get a second picture chosen by pz, added before the menu so that it lies
        // behind the icon.
        if (g->type == 3) node->addChild(pic(TextFormat::format("gItem_tb_nt_%d", {g->pz})));
    }
    engine::Menu* menu = engine::Menu::create();
    ShopArt::addAt(node, menu, 0, 0);
    engine::MenuItemSprite* item = button(icon, icon, [this](engine::Ref* s) { btnAction(s); });
    item->setTag(tag);
    ShopArt::addAt(menu, item, 0, 0);
    goodsButtons.push_back(item);
    if (good.productnum > 1) {
        engine::Label* count = systemLabel(TextFormat::format("%d", {good.productnum}), 20);
        count->setAnchorPoint(engine::Vec2(1.0f, 0.0f));
        ShopArt::addAt(node, count, 42, -42, 1);
    }
    if (!good.onSale()) {
        // An offer that is not on sale stays visible in grey but takes no taps. markSoldOut gives
        // a bought offer the same look.
        item->setEnabled(false);
        item->setColor(engine::Color3B(128, 128, 128));
    }
    engine::Sprite* plate = pic("mystery_tip_price");
    ShopArt::addAt(node, plate, 0, -60);
    engine::Sprite* currency = pic("tb_gold");
    if (good.pricetype == 0) currency->setSpriteFrame("tb_money.png");
    ShopArt::addAt(plate, currency, 23, 17);
    // 100 stands for the full price. With price 200, discount 80 and discountprice 160, the plate
    // shows 160 and a badge mystery_tip_discount_80 below it shows 200 struck through.
    const bool discounted = good.discount != 100;
    engine::Label* price = systemLabel(TextFormat::format("%d", {discounted ? good.discountprice : good.price}), 22);
    price->setTextColor(engine::Color4B(0, 0, 0, 255));
    price->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    ShopArt::addAt(plate, price, 52, currency->getPositionY(), 1);
    if (!discounted) return node;
    engine::Sprite* badge = pic(TextFormat::format("mystery_tip_discount_%d", {good.discount}));
    ShopArt::addAt(node, badge, 0, -88, -1);
    engine::Label* listPrice = systemLabel(TextFormat::format("%d", {good.price}), 25);
    listPrice->setTextColor(engine::Color4B(243, 248, 130, 255));
    listPrice->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    ShopArt::addAt(badge, listPrice, 80, 17);
    engine::Sprite* strike = pic("lib_tip_del");
    strike->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    const float lineWidth = strike->getContentSize().width;
    // Stretches the line to the width of the number: a label 60 wide over a picture 40 wide gives
    // 1.5. The check avoids a division by zero for an empty picture.
    if (lineWidth > 0) strike->setScaleX(listPrice->getContentSize().width / lineWidth);
    ShopArt::addAt(badge, strike, listPrice->getPositionX(), listPrice->getPositionY(), 1);
    return node;
}

// ---------------------------------------------------------------- buttons

void UI_MysteryShop::btnAction(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    // The tag carries both the action and the slot: kTagOffer + slot opens a tooltip, kTagBuy +
    // slot buys. The ranges stay apart only while kTagBuy is at least kSlots above kTagOffer, and
    // the refresh and close tags are tested before either range.
    const int tag = node->getTag();
    if (tag == kTagRefresh) {
        if (judgeRefreshEnable()) refreshGuard.send(curlHttp, NetMode::kModal);
    } else if (tag == kTagClose) {
        removeAction();
    } else if (tag >= kTagOffer && tag < kTagBuy) {
        showGoodTip(tag - kTagOffer);
    } else if (tag >= kTagBuy) {
        buyIndex(tag - kTagBuy);
    }
}

std::vector<std::string> UI_MysteryShop::tipLines(const MySteryGood& good) const {
    std::vector<std::string> lines;
    const NPC_GOODS_INFO* g = templateOf(good.productid);
    if (!g) {
        lines.push_back(TextFormat::format("%s x%d", {Tool::getString("SMSHOP_BUY_GOLD"), good.productnum}));
        return lines;
    }
    lines.push_back(g->name);
    if (g->eff_t != 0 && g->eff != 0.0f) {
        // The plus sign is shown for effect kinds 2, 4 and 6 alone, and just when the value is
        // positive, as percent requires.
        const bool plus = g->eff > 0.0f && (g->eff_t == 2 || g->eff_t == 4 || g->eff_t == 6);
        lines.push_back(Tool::getStringFormat(TextFormat::format("GOODS_INFO_TS_EFF_%i", {g->eff_t}).c_str(),
                                              {percent(g->eff, plus)}));
    }
    auto rnd = npcGoodsRndMap.find(g->rnd_id);
    // Null when the goods have no random attributes; the ranges below are then 0 to 0 and produce
    // no line.
    const NPC_GOODS_RND_INFO* r = rnd == npcGoodsRndMap.end() ? nullptr : &rnd->second;
    if (r) lines.push_back(Tool::getString("TS_RANDOM_ATTRIBUTE"));
    struct Stat {
        const char* key;
        int value;
        int from;
        int to;
    };
    const Stat stats[] = {{"GOODS_INFO_TS_HP", g->hp, r ? r->hp : 0, r ? r->m_hp : 0},
                          {"GOODS_INFO_TS_AP", g->ap, r ? r->ap : 0, r ? r->m_ap : 0},
                          {"GOODS_INFO_TS_DEF", g->def, r ? r->def : 0, r ? r->m_def : 0}};
    // A fixed value takes precedence over a random range, and a stat with neither is left out.
    // With hp 0 and a range of 10 to 20 the range line is shown; with hp 5 the line reads "+5" and
    // the range is ignored.
    for (const Stat& s : stats) {
        if (s.value != 0)
            lines.push_back(valueLine(s.key, s.value));
        else if (s.to > 0)
            lines.push_back(rangeLine(s.key, s.from, s.to));
    }
    // An upper bound below 0.01 would be cut to 0 percent by the integer conversion, so it counts
    // as no range. A positive maxTx also proves that r is set, which the range branch below
    // depends on.
    const float maxTx = r && r->m_tx >= 0.01f ? r->m_tx : 0.0f;
    if (g->tx != 0.0f) {
        const int tx = static_cast<int>(g->tx * 100.0f);
        lines.push_back(TextFormat::format(g->tx > 0.0f ? "%s+%i" : "%s%i", {Tool::getString("GOODS_INFO_TS_TX"), tx}));
    } else if (maxTx > 0.0f) {
        lines.push_back(TextFormat::format("%s+(%i%%%s%i%%)",
                                           {Tool::getString("GOODS_INFO_TS_TX"), static_cast<int>(r->tx * 100.0f),
                                            Tool::getString("TS_RANDOM_ATTRIBUTE_TO"), static_cast<int>(maxTx * 100.0f)}));
    }
    const std::pair<const char*, float> extras[] = {
        {"GOODS_INFO_TS_HP_CZL", g->hp_czl}, {"GOODS_INFO_TS_AP_CZL", g->ap_czl}, {"GOODS_INFO_TS_DEF_CZL", g->def_czl},
        {"GOODS_INFO_TS_TX_CZL", g->tx_czl}, {"GOODS_INFO_TS_HP_B", g->hp_b},     {"GOODS_INFO_TS_AP_B", g->ap_b},
        {"GOODS_INFO_TS_DEF_B", g->def_b},   {"GOODS_INFO_TS_TX_B", g->tx_b}};
    for (const auto& e : extras) {
        if (e.second != 0.0f) lines.push_back(percentLine(e.first, e.second));
    }
    return lines;
}

void UI_MysteryShop::addTooltipLine(engine::Node* parent, const std::string& text, bool first, float& y,
                                    float& width) {
    // The title is anchored at its centre and the other lines at their left edge, all at x 0 of
    // their parent. y is the top of the next line and moves down: from -30, a title 30 high leaves
    // it at -30 - 5 - 33 = -68. width gathers the widest line.
    engine::Label* label = ShopArt::label(text, first ? 28 : 20, engine::Color3B::WHITE, true, first ? 0.5f : 0.0f, 1.0f);
    ShopArt::addAt(parent, label, 0, y);
    if (first) y -= 5;
    width = std::max(width, label->getContentSize().width);
    y -= label->getContentSize().height + 3;
}

void UI_MysteryShop::showGoodTip(int slot) {
    if (slot < 0 || slot >= static_cast<int>(goods.size()) || !goods[slot].onSale()) return;
    if (tooltip) {
        // The old tooltip goes without animation, as the new one takes its place in the same call.
        tooltip->removeFromParent();
        tooltip = nullptr;
    }
    engine::Scale9Sprite* frame = engine::Scale9Sprite::createWithSpriteFrameName("mystery_item_tips.png");
    if (!frame) frame = engine::Scale9Sprite::create();
    engine::Node* content = engine::Node::create();
    // The attribute lines get a node of their own so that they can be moved left as a block once
    // the final width is known, while title and button stay centred.
    engine::Node* lines = engine::Node::create();
    frame->addChild(content);
    content->addChild(lines);
    float y = -30;
    float width = 0;
    const std::vector<std::string> texts = tipLines(goods[slot]);
    for (size_t i = 0; i < texts.size(); ++i) addTooltipLine(i == 0 ? content : lines, texts[i], i == 0, y, width);
    // Leaves room between the last line and the centre of the button, which is placed by its
    // middle.
    y -= 7 + 45;
    engine::Menu* menu = engine::Menu::create();
    ShopArt::addAt(content, menu, 0, 0);
    tooltipBuy = ShopArt::button("menu_lib_get.png", "menu_lib_get_t.png", [this](engine::Ref* s) { btnAction(s); });
    tooltipBuy->setScale(0.7f);
    tooltipBuy->setTag(kTagBuy + slot);
    ShopArt::addAt(menu, tooltipBuy, 0, y);
    // The bounding box includes the scale of 0.7, which the content size would not.
    const engine::Size buy = tooltipBuy->getBoundingBox().size;
    y -= buy.height / 2 + 2;
    width = std::max(width, buy.width) + 50;
    // With a widest line of 200 the frame becomes 250 wide. Its content is centred at 125 and the
    // lines start at 25 - 125 = -100 from there, which leaves a margin of 25 on the left. Since y
    // ends negative, -y is the frame's height and content hangs from its top edge.
    lines->setPositionX(25 - width / 2);
    content->setPosition(width / 2, -y);
    frame->setPreferredSize(engine::Size(width, -y));
    frame->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    ShopArt::addAt(this, frame, winSize.width / 2 - 140, winSize.height / 2, kPopupZ);
    tooltip = frame;
    frame->setScale(0.8f);
    frame->runAction(engine::Sequence::create(engine::ScaleTo::create(0.08f, 1.2f), engine::ScaleTo::create(0.02f, 1.0f),
                                              nullptr));
}

void UI_MysteryShop::removeShowTip() {
    if (!tooltip) return;
    engine::Node* leaving = tooltip;
    // Forgotten before the animation starts: another touch outside does not restart the shrink,
    // and a new tooltip can open while this one is still leaving.
    tooltip = nullptr;
    tooltipBuy = nullptr;
    leaving->stopAllActions();
    leaving->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 0.5f), engine::RemoveSelf::create(),
                                                nullptr));
}

void UI_MysteryShop::buyIndex(int slot) {
    // Checked again although the tooltip was open for a valid slot, because the offer may have
    // been sold since.
    if (slot < 0 || slot >= static_cast<int>(goods.size()) || !goods[slot].onSale()) return;
    const MySteryGood& good = goods[slot];
    if (good.pricetype != 0 && good.pricetype != 1) {
        PLOG_W(kTag, "an offer of an unknown currency cannot be bought");
        return;
    }
    const int pricetype = good.pricetype;
    const int price = good.askedPrice();
    // Balance and price are copied into the confirm handler, so the choice it makes matches the
    // message the player has read, even if the balance changes while the box is open.
    const int balance = balanceOf(pricetype);
    const std::string currency = currencyName(pricetype);
    const NPC_GOODS_INFO* g = templateOf(good.productid);
    const std::string item = g ? g->name : Tool::getString("SMSHOP_BUY_GOLD_DESC");
    // With 50 in hand and a price of 80 the text names the shortage, and confirming leads to the
    // pay page of that currency. Otherwise it asks for the purchase, and confirming sends it.
    const std::string message = balance < price
                                    ? Tool::getStringFormat("TS_DATA_NO_FULL", {currency, balance, price})
                                    : Tool::getStringFormat("SMSHOP_BUY_TS", {item, price, currency});
    UI_MsgBox* box = UI_MsgBox::createMsgBox();
    if (!box) return;
    UI_MysteryShop* self = this;  // the box is a child: the screen outlives it
    box->initShowContentUseEvent(
        message,
        [self, balance, price, pricetype, slot](void*) {
            if (balance >= price) {
                // The slot is noted only when the guard has taken the request. After a refused
                // send pendingSlot keeps its value, so an answer to an earlier request can still
                // be matched.
                if (self->buyGuard.send(self->curlHttp, NetMode::kModal, slot)) self->pendingSlot = slot;
            } else if (pricetype == 1) {
                self->menuToGoldPay(nullptr);
            } else {
                self->menuToMoneyPay(nullptr);
            }
            return true;
        },
        engine::TextHAlignment::CENTER);
    addChild(box, kPopupZ);
}

// Answers whether the refresh can be paid, but also acts: on a shortage it opens a box that leads
// to the pay page and returns false. A balance equal to the price is enough, so a price of 0
// passes with an empty purse.
bool UI_MysteryShop::judgeRefreshEnable() {
    if (refreshPriceType != 0 && refreshPriceType != 1) {
        PLOG_W(kTag, "a refresh of an unknown currency cannot be asked for");
        return false;
    }
    const int pricetype = refreshPriceType;
    const int balance = balanceOf(pricetype);
    if (balance >= refreshPrice) return true;
    UI_MsgBox* box = UI_MsgBox::createMsgBox();
    if (!box) return false;
    UI_MysteryShop* self = this;  // the box is a child: the screen outlives it
    box->initShowContentUseEvent(
        Tool::getStringFormat("TS_DATA_NO_FULL", {currencyName(pricetype), balance, refreshPrice}),
        [self, pricetype](void*) {
            if (pricetype == 1)
                self->menuToGoldPay(nullptr);
            else
                self->menuToMoneyPay(nullptr);
            return true;
        },
        engine::TextHAlignment::CENTER);
    addChild(box, kPopupZ);
    return false;
}

// ---------------------------------------------------------------- answers

void UI_MysteryShop::toNetBuy(const NetPayload& child) {
    const engine::JsonValue* c = buyGuard.acceptChild(child);
    if (!c) return;
    const int slot = pendingSlot;
    // Used up before the answer is examined, so a refused answer cannot leave a slot waiting for
    // the next one.
    pendingSlot = -1;
    const MerchantAnswer answer = MerchantAnswer::purchase(*c);
    if (answer.refused()) {
        PLOG_W(kTag, "a purchase answer is refused: %s", answer.refusal().c_str());
        return;
    }
    // The shelf may have been replaced while the request was under way, so bounds and sale state
    // are tested anew. applyPurchase indexes goods with this slot and depends on the test.
    if (answer.idx() != slot || slot < 0 || slot >= static_cast<int>(goods.size()) || !goods[slot].onSale()) {
        PLOG_W(kTag, "a purchase answer for a slot not asked for or not on sale is refused");
        return;
    }
    applyPurchase(answer);
}

void UI_MysteryShop::applyPurchase(const MerchantAnswer& answer) {
    const int slot = answer.idx();
    const double paid = static_cast<double>(goods[slot].askedPrice());
    engine::RefPtr<UI_MysteryShop> keep(this);
    Game_Unpack::GrantOrder order = answer.grantOrder("mystery merchant");
    // The slot is marked sold out by the grant's commit, so an order that does not go through
    // leaves the offer on sale. The handler holds a reference of its own, which keeps the shop
    // alive for as long as the order keeps the handler.
    order.onCommit([keep, slot] { keep->markSoldOut(slot); });
    const Game_Unpack::GrantOutcome outcome = Game_Unpack::grant(order);
    // The toast and the purchase report come after this check, so neither appears for goods that
    // were not granted.
    if (outcome != Game_Unpack::GrantOutcome::Granted) {
        PLOG_W(kTag, "a purchase answer gives nothing (the grant did not go through)");
        return;
    }
    std::string item;
    std::string toast;
    if (answer.givesCoins()) {
        item = "Mystery_buy_Coin";
        toast = TextFormat::format("%s x%d", {Tool::getString("SMSHOP_BUY_GOLD"), answer.num()});
    } else {
        item = TextFormat::format("Mystery_buyzb_%d", {answer.productid()});
        const NPC_GOODS_INFO* g = templateOf(answer.productid());
        toast = TextFormat::format("%s x1", {g ? g->name : std::string()});
    }
    Tool::createMsgLabel(toast);
    // Reported as a single purchase at the price asked on the shelf, also for a pack of many
    // coins.
    TDCCItem::onPurchase(item, 1, paid);
}

void UI_MysteryShop::markSoldOut(int slot) {
    // Runs as a callback of the grant and so tests the slot itself. goods and goodsButtons have
    // the same length, which makes one test enough for both.
    if (slot < 0 || slot >= static_cast<int>(goods.size())) return;
    goods[slot].status = 0;
    engine::MenuItemSprite* item = goodsButtons[slot];
    item->setEnabled(false);
    item->setColor(engine::Color3B(128, 128, 128));
}

// Settles the charge for a refresh and leaves the shelf alone; goods and buttons change when a
// list reaches updateData.
void UI_MysteryShop::toNetRefresh(const NetPayload& child) {
    const engine::JsonValue* c = refreshGuard.acceptChild(child);
    if (!c) return;
    const MerchantAnswer answer = MerchantAnswer::refresh(*c);
    if (answer.refused()) {
        PLOG_W(kTag, "a refresh answer is refused: %s", answer.refusal().c_str());
        return;
    }
    if (Game_Unpack::grant(answer.grantOrder("mystery merchant refresh")) != Game_Unpack::GrantOutcome::Granted)
        PLOG_W(kTag, "a refresh charge did not go through");
}

// ---------------------------------------------------------------- timer and leaving

void UI_MysteryShop::pulse(engine::Label* label, int value) {
    const std::string text = TextFormat::format("%d", {value});
    // The timer calls this ten times a second. Leaving on an unchanged text keeps it from
    // restarting the animation, which needs 1.4 seconds to run to its end.
    if (!label || label->getString() == text) return;
    label->setString(text);
    // Without this a second change during the animation would leave two scale actions working on
    // the same label.
    label->stopAllActions();
    label->runAction(engine::Sequence::create(engine::ScaleTo::create(0.2f, 1.5f), engine::ScaleTo::create(1.2f, 1.0f),
                                              nullptr));
}

// A timer callback that compares both balances with their labels, so a change made anywhere in the
// game shows up here without a notification.
void UI_MysteryShop::mainThread(float) {
    pulse(moneyLabel, Game_Unpack::getMoney());
    pulse(goldLabel, Game_Unpack::getGold());
}

// Leads to the exchange page, while menuToGoldPay leads to the top-up page. The sender is not
// used, which is why the message boxes can pass null. If no loading scene can be made, the shop
// stays open.
void UI_MysteryShop::menuToMoneyPay(engine::Ref*) {
    Tool::playSoundEffect("a_TouchButton", false);
    Tool::stopBackGroundMusic();
    if (engine::Scene* next = Scene_Loading::scene(SceneId::kShop, Scene_Pay::kPageExchange, SceneId::kWorld))
        engine::Director::getInstance()->replaceScene(next);
}

void UI_MysteryShop::menuToGoldPay(engine::Ref*) {
    Tool::playSoundEffect("a_TouchButton", false);
    Tool::stopBackGroundMusic();
    if (engine::Scene* next = Scene_Loading::scene(SceneId::kShop, Scene_Pay::kPageTopUp, SceneId::kWorld))
        engine::Director::getInstance()->replaceScene(next);
}

void UI_MysteryShop::leaveParent() {
    engine::RefPtr<UI_MysteryShop> keep(this);  // runs inside its own child's action
    if (getParent()) removeFromParent();
}

void UI_MysteryShop::removeAction() {
    // The flag is not reset, as a closing shop is not used again. Without it a second tap on close
    // would stop the running shrink and begin it anew.
    if (closing) return;
    closing = true;
    // Ends an opening pop that may still be running, so that it does not scale against the shrink.
    // The layer leaves its parent only when the sequence has finished.
    contentNode->stopAllActions();
    contentNode->runAction(engine::Sequence::create(engine::ScaleTo::create(0.2f, 1.2f), engine::ScaleTo::create(0.1f, 0.2f),
                                                    engine::CallFunc::create([this] { leaveParent(); }), nullptr));
}
