/*
 * Builds the invitation dialog from a share reply and pays its two kinds of reward: one for a
 * typed friend code, which the server must accept, and one per invitation tier, decided here from
 * the stored count and claimed mask. The reply handler stores the count before it creates the
 * dialog, because the count label and the tier buttons read userSetting while they are built. Both
 * rewards go through Game_Unpack::grant, whose outcome decides what the player is shown. Tier
 * rewards also leave a bit in kindsClaimed, which closing hands to the callback as text.
 */
#include "shop/UI_FX.h"

#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/EventListenerTouchOneByOne.h"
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
#include "data/ToolSeam.h"
#include "net/CurlHttp.h"
#include "net/NetActTable.h"
#include "net/NetPayload.h"
#include "net/ToolBridge.h"
#include "shop/RewardKinds.h"
#include "shop/ShopArt.h"
#include "tool/GameEditBox.h"
#include "tool/Tool.h"
#include "tool/UI_MsgBox.h"
#include "tool/UI_Show_Help.h"

namespace {

const char* const kTag = "UI_FX";
// The friend-code reward is given once per account: one claimed id.
const char* const kWelcomeClaim = "friend code";
constexpr int64_t kWelcomeClaimId = 0;
const char* const kHelpKey = "fx_help";
const engine::Color3B kCountColour(214, 29, 29);
const engine::Color3B kCodeColour(101, 255, 134);

// One art name gives the normal picture, the "_t" picture and the node name: "menu_close" uses
// menu_close.png and menu_close_t.png.
engine::MenuItemSprite* namedButton(const std::string& name, std::function<void(engine::Ref*)> handler) {
    engine::MenuItemSprite* item = ShopArt::button(name + ".png", name + "_t.png", std::move(handler));
    item->setName(name);
    return item;
}

// Null for an id the tier table does not hold; getYQMBonus relies on that to ignore a button with
// a foreign tag.
const GAME_FX_INFO* tierOf(int id) {
    for (const GAME_FX_INFO& tier : gameFenXiangList) {
        if (tier.id == id) return &tier;
    }
    return nullptr;
}

} // namespace

// The code, flag and callback are set before initFX runs, because initFX lays out the panel by
// smenu and builds the code label from code.
UI_FX* UI_FX::createFX(std::string code, int smenu, CloseCallBack onClose) {
    return engine::createWith<UI_FX>([&](UI_FX& fx) {
        if (!fx.initPopup(blackLayerNum)) return false;
        fx.code = std::move(code);
        fx.smenu = smenu;
        fx.closeCallBack = std::move(onClose);
        return fx.initFX();
    });
}

UI_FX* UI_FX::openFromReply(engine::Node* hub, const NetPayload& reply, CloseCallBack onClose) {
    // The act is checked before the body is read, so another act's payload ends here as null and
    // changes no stored state.
    const engine::JsonValue* child = reply.act() == NetAct::kShareInfo ? reply.asJson() : nullptr;
    if (!hub || !child || !child->IsObject()) return nullptr;
    using engine::JsonReader;
    // A field the reply lacks is stored as an empty text, so nothing from an earlier reply stays
    // behind.
    fenxiangConfigInfo.title = JsonReader::getString(*child, "fxTit", "");
    fenxiangConfigInfo.descr = JsonReader::getString(*child, "fxDescr", "");
    fenxiangConfigInfo.pic = JsonReader::getString(*child, "fxPic", "");
    fenxiangConfigInfo.html = JsonReader::getString(*child, "fxHtml", "");
    const std::string yqm = JsonReader::getString(*child, "yqm", "");
    const int menuFlag = JsonReader::getInt(*child, "smenu", 0);
    const engine::JsonValue* count = JsonReader::getMember(*child, "uyq_num");
    // A missing count is accepted and becomes 0 below. One that is present but is not an integer,
    // or is out of bounds, leaves the stored count as it was, and the dialog still opens with that
    // older number.
    if (count && !(count->IsInt64() && RewardMarks::isInviteCount(count->GetInt64()))) {
        PLOG_W(kTag, "invitation count refused: not a count within its bound");
    } else {
        const int invited = count ? static_cast<int>(count->GetInt64()) : 0;
        // An unchanged count skips tbUserSetting.
        if (invited != userSetting.fx_num) {
            userSetting.fx_num = invited;
            Game_Unpack::tbUserSetting();
        }
    }
    UI_FX* dialog = createFX(yqm, menuFlag, std::move(onClose));
    if (dialog) hub->addChild(dialog, kPopupZ, kHubTag);
    return dialog;
}

UI_FX::UI_FX() : codeGuard(NetAct::kInviteCode) {
    // The callback captures this, so the destructor has to remove the listener under the same act;
    // otherwise a late answer would call into a destroyed dialog.
    codeListener = CurlHttp::addEventListener(NetAct::kInviteCode, [this](const NetPayload& p) { toNetYQMCallBack(p); });
}

UI_FX::~UI_FX() { CurlHttp::removeEventListener(NetAct::kInviteCode, codeListener); }

// ---------------------------------------------------------------- building

bool UI_FX::initFX() {
    // The order matters: the other parts are placed relative to the background, buildTiers adds
    // its buttons to the menu made by buildMenu, and checkMenu finds marks and buttons by the tags
    // buildTiers gave them.
    curlHttp = nullptr;
    kindsClaimed = 0;
    background = ShopArt::frame("w_fx_bg.png");
    // With a window height of 640 the panel centre is at y 320, or at 360 when smenu is not 0.
    ShopArt::addAt(contentLayer, background, winSize.width / 2, winSize.height / 2 + (smenu != 0 ? 40 : 0), 1);
    const float bx = background->getPositionX(), by = background->getPositionY();
    buildTexts(bx, by);
    buildMenu(bx, by);
    buildTiers(bx, by);
    checkMenu();
    contentLayer->setScale(0);
    ShopArt::popIn(contentLayer);
    return true;
}

void UI_FX::buildTexts(float bx, float by) {
    countLabel = ShopArt::label(TextFormat::format("%i", {userSetting.fx_num}), 32, kCountColour, false, 0.5f, 0.5f);
    ShopArt::addAt(contentLayer, countLabel, bx - 200, by - 116, 2);
    codeLabel = ShopArt::label(TextFormat::format("%s", {code}), 24, kCodeColour, true, 0.0f, 0.5f);
    ShopArt::addAt(contentLayer, codeLabel, bx - 245, by - 160, 2);
    const std::string placeHolder = Tool::getString("TS_SHURU_QAOQINGMA");
    codeEdit = GameEditBox::createEditBox("w_fx_srk.png", engine::Size(262, 41), "", 26, kCodeColour, 12,
                                          placeHolder.c_str(), engine::EditBox::InputMode::SINGLE_LINE,
                                          engine::EditBox::InputFlag::SENSITIVE,
                                          engine::EditBox::KeyboardReturnType::DONE, engine::Vec2(bx + 139, by - 161));
    // The edit box may be missing; the dialog still opens, and getBonus then treats the typed code
    // as empty.
    if (codeEdit) contentLayer->addChild(codeEdit, 2);
}

void UI_FX::buildMenu(float bx, float by) {
    menu = engine::Menu::create();
    // The menu sits at 0,0 in contentLayer, so its items can use the same bx and by coordinates as
    // the labels and marks outside it.
    ShopArt::addAt(contentLayer, menu, 0, 0, 1000);
    if (smenu == 1) {
        shareItem = namedButton("w_fx_fx", [this](engine::Ref* s) { submitFX(s); });
        ShopArt::addAt(menu, shareItem, winSize.width / 2, winSize.height / 2 - 250, 0);
    }
    copyItem = namedButton("w_fx_menu_fz", [this](engine::Ref* s) { copyYQM(s); });
    ShopArt::addAt(menu, copyItem, bx - 49, by - 160, 0);
    friendItem = namedButton("w_fx_menu_dg", [this](engine::Ref* s) { getBonus(s); });
    ShopArt::addAt(menu, friendItem, bx + 328, copyItem->getPositionY(), 0);
    closeItem = namedButton("menu_close", [this](engine::Ref* s) { closeUI(s); });
    ShopArt::addAt(menu, closeItem, bx + 400, by + 170, 0);
    helpItem = namedButton("w_fx_menu_help", [this](engine::Ref* s) { showHelp(s); });
    const engine::Size bs = background->getContentSize();
    ShopArt::addAt(menu, helpItem, bx - bs.width / 2 + 57.5f, by + bs.height / 2 - 164, 0);
}

// Each tier gets a mark and a button at the same spot with the same tag, so tier 3 uses 5003 for
// both. The tags do not collide because the mark is a child of contentLayer and the button a child
// of the menu. Buttons start hidden and disabled until checkMenu decides.
void UI_FX::buildTiers(float bx, float by) {
    for (const GAME_FX_INFO& tier : gameFenXiangList) {
        const float x = bx + tier.posx, y = by - 62;
        engine::Sprite* mark = ShopArt::frame("w_fx_getd.png");
        ShopArt::addAt(contentLayer, mark, x, y, 2);
        mark->setTag(tier.id + kTierTag);
        engine::MenuItemSprite* button = namedButton("w_fx_menu_get", [this](engine::Ref* s) { getYQMBonus(s); });
        button->setVisible(false);
        button->setEnabled(false);
        ShopArt::addAt(menu, button, x, y, 2);
        button->setTag(tier.id + kTierTag);
    }
}

// Null before the menu exists, for an unknown tier, or when the tagged child is not a menu item.
engine::MenuItemSprite* UI_FX::getTierButton(int tierId) const {
    return menu ? dynamic_cast<engine::MenuItemSprite*>(menu->getChildByTag(tierId + kTierTag)) : nullptr;
}

engine::Node* UI_FX::getTierMark(int tierId) const {
    return contentLayer ? contentLayer->getChildByTag(tierId + kTierTag) : nullptr;
}

// Derives the tier display from userSetting alone, so it can be called again after any change
// there. A claimed tier shows its mark, a claimable one its button, and any other state neither.
void UI_FX::checkMenu() {
    for (const GAME_FX_INFO& tier : gameFenXiangList) {
        const RewardMarks::TierState state = RewardMarks::tierState(tier, userSetting.fx_num, userSetting.fx_state);
        if (engine::Node* mark = getTierMark(tier.id)) mark->setVisible(state == RewardMarks::TierState::Claimed);
        if (engine::MenuItemSprite* button = getTierButton(tier.id)) {
            const bool claimable = state == RewardMarks::TierState::Claimable;
            button->setVisible(claimable);
            button->setEnabled(claimable);
        }
    }
}

// ---------------------------------------------------------------- buttons

void UI_FX::submitFX(engine::Ref*) {
    Tool::playSoundEffect("a_TouchButton", false);
    Tool::tcGameFXSDK();
}

void UI_FX::copyYQM(engine::Ref*) {
    Tool::copyStrToPhone(code);
    showMessage(TextFormat::format(Tool::getString("TS_COPY_YQM_OK"), {std::string("\n")}),
                engine::TextHAlignment::CENTER);
}

void UI_FX::showHelp(engine::Ref*) {
    Tool::playSoundEffect("a_UiTC", false);
    UI_Show_Help* help = UI_Show_Help::createHelp("fx_help" + languageSuffix + ".png", 1);
    if (!help) return;
    addChild(help, kHelpZ);
    // The help is started by a one-shot timer on the help node itself, after the node has been
    // added to the dialog.
    help->scheduleOnce([help](float dt) { help->showHelp(dt); }, 0.01f, kHelpKey);
}

// If no box can be made the message is dropped silently; a grant made before the call is not
// affected.
void UI_FX::showMessage(const std::string& text, engine::TextHAlignment align) {
    UI_MsgBox* box = UI_MsgBox::createMsgBox();
    if (!box) return;
    box->initShowContentNoEvent(text, align);
    addChild(box, kPopupZ);
}

void UI_FX::closeUI(engine::Ref*) { closeWithPopOut(); }

void UI_FX::closeUICallBack() {
    // Only the call that gets past startClosing goes on, so the callback cannot run twice.
    if (!startClosing()) return;
    removeTouchListener();
    if (closeCallBack) {
        // The mask travels as decimal text: coins (1) and a hero (4) give "5", no tier claimed
        // gives "0". The string is a local, so the receiver must copy it during the call. The
        // welcome reward sets no bit.
        std::string kinds = TextFormat::format("%i", {kindsClaimed});
        closeCallBack(&kinds);
    }
    // Leaving the parent comes last, since it may release the dialog and no member may be touched
    // after that.
    leaveParent();
}

// ---------------------------------------------------------------- friend code

void UI_FX::getBonus(engine::Ref*) {
    Tool::playSoundEffect("a_TouchButton", false);
    const std::string typed = codeEdit ? codeEdit->getText() : std::string();
    if (typed.empty()) return;
    // The request layer is made at the first send and reused for later ones.
    if (!curlHttp) {
        curlHttp = CurlHttp::createCurlHttp();
        if (!curlHttp) return;
        addChild(curlHttp, CurlHttp::kLayerZ);
    }
    const std::string device = Tool::getUDID();
    // The request goes through codeGuard because toNetYQMCallBack asks the same guard whether to
    // accept the answer.
    codeGuard.send(curlHttp, NetMode::kModal, 0, 0, 0, 0, 0, typed.c_str(), device.c_str(), nullptr);
}

// Coins, premium and the claim travel in one order, so the reward is not paid without its claim. A
// second accepted code meets the same claim name and id and comes back as Claimed.
Game_Unpack::GrantOutcome UI_FX::grantWelcome() {
    Game_Unpack::GrantOrder order("friend code");
    order.reward(Game_Unpack::GrantCoins, kWelcomeCoins)
        .reward(Game_Unpack::GrantPremium, kWelcomePremium)
        .claim(kWelcomeClaim, kWelcomeClaimId);
    return Game_Unpack::grant(order);
}

void UI_FX::toNetYQMCallBack(const NetPayload& payload) {
    const engine::JsonValue* child = codeGuard.accept(payload);
    if (!child) return;
    const engine::JsonValue* status = engine::JsonReader::getMember(*child, "status");
    const std::string message = engine::JsonReader::getString(*child, "msg", "");
    // Only an explicit status 0 accepts the code; the welcome reward comes once per account.
    const bool accepted = status && status->IsInt() && status->GetInt() == 0;
    const Game_Unpack::GrantOutcome outcome = accepted ? grantWelcome() : Game_Unpack::GrantOutcome::Refused;
    // Granted and Failed show their own text and return. Claimed and Refused leave the switch and
    // show just the server's message, so a missing status, a text "0" or any other number pays
    // nothing.
    switch (outcome) {
    case Game_Unpack::GrantOutcome::Granted:
        showMessage(TextFormat::format("%s\n%s+%i\n%s+%i", {message, Tool::getString("MONEY_STR"), kWelcomeCoins,
                                                               Tool::getString("GOLD_STR"), kWelcomePremium}),
                    engine::TextHAlignment::LEFT);
        return;
    case Game_Unpack::GrantOutcome::Failed:
        showMessage(Tool::getString("STR_TS_BONUS_SAVE_FAILED"), engine::TextHAlignment::CENTER);
        return;
    case Game_Unpack::GrantOutcome::Claimed:
        PLOG_I(kTag, "a friend code was accepted before; this one gives nothing");
        break;
    default: break;
    }
    showMessage(message, engine::TextHAlignment::LEFT);
}

// ---------------------------------------------------------------- tiers

void UI_FX::getYQMBonus(engine::Ref* button) {
    Tool::playSoundEffect("a_TouchButton", false);
    auto* node = dynamic_cast<engine::Node*>(button);
    if (!node) return;
    // Undoes the offset from buildTiers: tag 5003 is tier 3.
    const GAME_FX_INFO* tier = tierOf(node->getTag() - kTierTag);
    if (!tier) return;
    const int bit = RewardMarks::tierBit(tier->id);
    // The state is worked out again at the tap, so a tier already claimed or not yet reached stops
    // here whatever the button shows.
    if (RewardMarks::tierState(*tier, userSetting.fx_num, userSetting.fx_state) != RewardMarks::TierState::Claimable)
        return;
    Game_Unpack::GrantOrder order("invitation tier");
    order.settings([bit](USER_SETTING& s) { s.fx_state |= bit; });
    // A hero or item type the tables do not hold gives nothing and no box; a
    // unique item the player owns already shows its box and is not added.
    bool box = true;
    bool give = false;
    int kind = 0;
    // Each case sets three things: give adds the reward to the order, box opens the reward box,
    // and kind is the bit reported at closing. A unique item already owned ends with give false,
    // box true and KindItem. The claimed bit is in the order in every case, so the tier is used up
    // even when nothing is given.
    switch (tier->btype) {
    case RewardKinds::Coins: kind = KindCoins; give = true; break;
    case RewardKinds::Premium: kind = KindPremium; give = true; break;
    case RewardKinds::Hero:
        box = Game_Unpack::getNPCInfo(tier->bnum) != nullptr;
        kind = box ? KindHero : 0;
        give = box;
        break;
    case RewardKinds::Item: {
        auto it = npcGoodsInfoMap.find(tier->bnum);
        box = it != npcGoodsInfoMap.end();
        kind = box ? KindItem : 0;
        // The check on box must come first: for an item not in the map, it is the end iterator and
        // must not be dereferenced.
        give = box && Game_Unpack::checkGoodsCanAdd(&it->second);
        break;
    }
    default: break;
    }
    if (give) RewardKinds::add(order, tier->btype, tier->bnum, false);
    // On failure the function returns before kindsClaimed and the buttons change.
    if (Game_Unpack::grant(order) != Game_Unpack::GrantOutcome::Granted) {
        showMessage(Tool::getString("STR_TS_BONUS_SAVE_FAILED"), engine::TextHAlignment::CENTER);
        return;
    }
    kindsClaimed |= kind;
    // The grant has set the tier's bit in fx_state, so this swaps its button for the claimed mark.
    checkMenu();
    if (!box) return;
    UI_MsgBox* reward = UI_MsgBox::createMsgBox();
    if (!reward) return;
    reward->initGetBonusMsgBox(tier->btype, tier->bnum, [this](void* arg) { return updateGetBonusCallBack(arg); });
    addChild(reward, kPopupZ);
}

// The reward was granted before its box opened, so nothing is left to do here and the argument is
// ignored.
bool UI_FX::updateGetBonusCallBack(void*) { return true; }
