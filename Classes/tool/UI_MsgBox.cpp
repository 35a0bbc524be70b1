/*
 * Makes message boxes that are ready for an initialiser and, while the rating state is 1, gives
 * the reward hero and shows prompt variant 2 over the hall.
 */
#include "tool/UI_MsgBox.h"

#include "engine/AutoreleasePool.h"
#include "data/GameGlobal.h"
#include "tool/UiKitSeams.h"

UI_MsgBox* UI_MsgBox::createMsgBox() {
    return engine::createWith<UI_MsgBox>([](UI_MsgBox& box) { return box.initBox(); });
}

void UI_MsgBox::checkTCAutoPJCallBackMsgBox() {
    if (userSetting.pj_state != 1) return;
    engine::Node* hall = UiKitSeams::partnerHall();
    // Without a hall no hero is given and the state stays as it was.
    if (!hall) return;
    // The hall saves the new state together with the reward hero.
    if (!UiKitSeams::giveRatingHero()) return;
    if (UI_MsgBox* box = createMsgBox()) {
        box->initPJBox(2);
        hall->addChild(box, 1000000);
    }
}
