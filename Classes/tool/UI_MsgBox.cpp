#include "UI_MsgBox.h"

#include "AutoreleasePool.h"
#include "GameGlobal.h"
#include "Game_Unpack.h"
#include "Scene_HuoBan.h"

UI_MsgBox* UI_MsgBox::createMsgBox() {
    return engine::createWith<UI_MsgBox>([](UI_MsgBox& box) { return box.initBox(); });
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
