// The PVP lobby's popups of its own: the battle log (act 1040) and the
// gate-beast editor (the attack beast kept on the device, the defence beast
// sent with act 1032).
#include "pvp/UI_PVP_Ready.h"

#include "engine/JsonReader.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/Sprite.h"
#include "log/PlatformLog.h"

#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "net/CurlHttp.h"
#include "net/NetActTable.h"
#include "scene/ScenePictures.h"
#include "tool/Tool.h"
#include "tool/UI_Show_Help.h"
#include "tool/UI_TV.h"

namespace {

// Log tag shared by the warning and the error this code writes.
constexpr const char* kTag = "UI_PVP_Ready";

// A popup layer of the lobby with its background at the window's centre.
engine::Sprite* openPopup(engine::Layer* lobby, const engine::Size& win, int z, int tag, const char* background) {
    // The background is returned rather than the layer, so that callers can read its position and
    // size for their layout; they reach the layer itself through getParent().
    engine::Layer* popup = engine::Layer::create();
    popup->setTag(tag);
    lobby->addChild(popup, z);
    engine::Sprite* bg = ScenePictures::frame(background);
    bg->setPosition(engine::Vec2(win.width / 2, win.height / 2));
    popup->addChild(bg, 1);
    return bg;
}

// The menu sits at (0, 0), so button positions can be given in the popup's own coordinates. Its
// order of 100 puts the buttons above the background at 1 and the list at 2.
engine::Menu* popupMenu(engine::Node* popup) {
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(engine::Vec2(0, 0));
    popup->addChild(menu, 100);
    return menu;
}

// A missing field does not drop the row: numbers fall back to 0, the name to "Player" and the time
// to "--".
PVP_USER_INFO logEntry(const engine::JsonValue& row) {
    PVP_USER_INFO e;
    e.uid = engine::JsonReader::getInt(row, "uid", 0);
    e.name = engine::JsonReader::getString(row, "name", "Player");
    e.head = engine::JsonReader::getInt(row, "head", 0);
    e.pm = engine::JsonReader::getInt(row, "pm", 0);
    e.pktime = engine::JsonReader::getString(row, "pktime", "--");
    e.iswin = engine::JsonReader::getInt(row, "iswin", 0);
    return e;
}

} // namespace

// ---- battle log

void UI_PVP_Ready::toShowLog(engine::Ref*) { sendAct(NetAct::kPvpLog, 0, nullptr); }

// At most kMaxLogRows rows of the server's list are read.
void UI_PVP_Ready::toNetShowLogCallBack(const NetPayload& reply) {
    Tool::playSoundEffect("a_UiTC");
    std::vector<PVP_USER_INFO> entries;
    const engine::JsonValue* child = CurlHttp::payloadJson(reply);
    // With no JSON in the reply or no "logList" in it, entries stays empty and the popup still
    // opens.
    if (const engine::JsonValue* list = child ? engine::JsonReader::getArray(*child, "logList") : nullptr) {
        size_t beyond = 0;
        for (const engine::JsonValue* row : engine::JsonReader::elements(*list, kMaxLogRows, &beyond))
            entries.push_back(logEntry(*row));
        // beyond counts the rows past the limit, so the full length is the sum of both numbers.
        if (beyond > 0) PLOG_W(kTag, "battle log of %zu rows: the first %zu shown", beyond + kMaxLogRows, kMaxLogRows);
    }
    // The old popup has to go before the new one is added, because kLogTag is how this method and
    // closeLog find the popup.
    if (engine::Node* open = getChildByTag(kLogTag)) open->removeFromParent();  // a second reply
    blackNTouchIn();
    Tool::playSoundEffect("a_UiTC");
    engine::Sprite* bg = openPopup(this, winSize, kLogZ, kLogTag, "pvp_log_bg.png");
    engine::Node* popup = bg->getParent();
    const engine::Vec2 b = bg->getPosition();
    const engine::Size bs = bg->getContentSize();
    // The first size is exactly four times the second in height (4 * 107 = 428) and equal to it in
    // width.
    if (UI_TV* list = UI_TV::create(engine::Size(410, 428), engine::Size(410, 107))) {
        list->initPVPLog(entries);
        // The offsets count from the background's lower left corner, which is its centre minus
        // half its size.
        list->setPosition(engine::Vec2(b.x - bs.width / 2 + 31, b.y - bs.height / 2 + 34));
        popup->addChild(list, 2);
    }
    engine::MenuItemSprite* close =
        ScenePictures::button("menu_close", "menu_close_t", [this](engine::Ref* r) { closeLog(r); });
    close->setPosition(engine::Vec2(b.x + bs.width / 2 - 20, b.y + bs.height / 2 - 35));
    popupMenu(popup)->addChild(close);
    popIn(popup);
}

void UI_PVP_Ready::closeLog(engine::Ref*) { closePopup(kLogTag); }

// ---- gate-beast editor

void UI_PVP_Ready::toEditXC(engine::Ref*) {
    // Opens the editor for either beast; attackMode decides which current choice the list is given
    // and, in toEditXCSubmit, where a new one goes.
    Tool::playSoundEffect("a_UiTC");
    blackNTouchIn();
    engine::Sprite* bg = openPopup(this, winSize, kBeastEditorZ, kBeastEditorTag, "pvp_xc_bg.png");
    engine::Node* popup = bg->getParent();
    const engine::Vec2 b = bg->getPosition();
    const engine::Size bs = bg->getContentSize();
    // 735 by 400 is three times 245 across and twice 200 up.
    if (UI_TV* list = UI_TV::create(engine::Size(735, 400), engine::Size(245, 200))) {
        // The list works on a local copy. toEditXCSubmit looks its index up in pvpPageInfo.xcList,
        // so the index must follow the order of that list.
        std::vector<PVP_XC_INFO> beasts = pvpPageInfo.xcList;
        list->initXCList(attackMode ? pvpSetting.exc : pvpPageInfo.exc, beasts,
                         [this](int i) { return toEditXCSubmit(i); });
        list->setPosition(engine::Vec2(b.x - bs.width / 2 + 38, b.y - bs.height / 2 + 32));
        popup->addChild(list, 2);
    }
    engine::Menu* menu = popupMenu(popup);
    engine::MenuItemSprite* close =
        ScenePictures::button("menu_close", "menu_close_t", [this](engine::Ref* r) { closeEditXC(r); });
    close->setPosition(engine::Vec2(b.x + bs.width / 2 - 18, b.y + bs.height / 2 - 40));
    menu->addChild(close);
    engine::MenuItemSprite* help =
        ScenePictures::button("pvp_xc_ck", "pvp_xc_ck_t", [this](engine::Ref* r) { toShowXCHelp(r); });
    help->setPosition(engine::Vec2(b.x - 306, b.y + 192));
    menu->addChild(help);
    engine::Label* title = Tool::getTxtLableNoShaDow(Tool::getString("BB_TS_CONT"), 26, engine::Color3B(50, 228, 67),
                                                     engine::TextHAlignment::LEFT, engine::TextVAlignment::CENTER);
    title->enableShadow(engine::Color4B(27, 74, 40, 155), engine::Size(0, -2), 0);
    title->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    // The title is anchored at its left edge, so it begins 10 units to the right of the help
    // button whatever the text's length.
    title->setPosition(engine::Vec2(help->getPositionX() + help->getContentSize().width / 2 + 10, help->getPositionY()));
    popup->addChild(title, 3);
    popIn(popup);
}

// The two modes end differently. A defence choice is only sent, and the editor stays open until
// toNetUpdateXCCallBack closes it; an attack choice is saved on the device and the editor closes
// at once. Each path returns true, even for an index that is ignored.
bool UI_PVP_Ready::toEditXCSubmit(int index) {
    // The negative test comes first, since a negative index cast to size_t would turn into a huge
    // number.
    if (index < 0 || static_cast<size_t>(index) >= pvpPageInfo.xcList.size()) return true;
    const int type = pvpPageInfo.xcList[static_cast<size_t>(index)].ot;
    if (!attackMode) {
        sendAct(NetAct::kPvpGateBeast, type, nullptr);
        return true;
    }
    // The change is made on a copy and reaches pvpSetting only after the save succeeds, so a
    // failed save leaves the old beast in use and the door is refreshed from it.
    USER_PVP_SETTING next = pvpSetting;
    next.exc = type;
    if (Game_Unpack::savePVPSetting(next)) pvpSetting.exc = type;
    else PLOG_E(kTag, "the attack beast could not be saved");
    updateMyDoorXC(true);
    closeEditXC(nullptr);
    return true;
}

void UI_PVP_Ready::toShowXCHelp(engine::Ref*) {
    Tool::playSoundEffect("a_TouchButton");
    UI_Show_Help* help = UI_Show_Help::createHelp("xc_help" + languageSuffix + ".png", 1);
    // Without a help layer nothing is added and the popup below stays as it is.
    if (!help) return;
    addChild(help, kHelpZ);
    // showHelp is put off by a moment so that it runs once the layer is already a child of the
    // lobby.
    help->scheduleOnce([help](float dt) { help->showHelp(dt); }, 0.01f, "showHelp");
}

void UI_PVP_Ready::closeEditXC(engine::Ref*) { closePopup(kBeastEditorTag); }

// Takes the same two closing steps as an attack choice: refresh the door first, then close the
// editor.
void UI_PVP_Ready::toNetUpdateXCCallBack(void*) {
    updateMyDoorXC(true);
    closeEditXC(nullptr);
}
