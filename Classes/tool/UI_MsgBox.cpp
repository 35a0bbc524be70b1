#include "tool/UI_MsgBox.h"

#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "hero/Scene_HuoBan.h"

UI_MsgBox* UI_MsgBox::createMsgBox() {
    auto* box = new UI_MsgBox();
    if (!box->initBox()) {
        box->release();
        return nullptr;
    }
    box->autorelease();
    return box;
}

void UI_MsgBox::checkTCAutoPJCallBackMsgBox() {
    if (userSetting.pj_state != 1) return;
    Scene_HuoBan* hall = Scene_HuoBan::getInstance();
    if (!hall) return;
    userSetting.pj_state = 2;
    Game_Unpack::tbUserSetting();
    hall->insertIntoPJGChangE();
    if (UI_MsgBox* box = createMsgBox()) {
        box->initPJBox(2);
        hall->addChild(box, 1000000);
    }
}
