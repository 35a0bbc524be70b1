#include "hero/UI_HuoBan_Goods.h"

#include "AutoreleasePool.h"

#include "hero/HuoBanHallHost.h"
#include "hero/HuoBanProHost.h"

UI_HuoBan_Goods* UI_HuoBan_Goods::createHuoBanGoods(HuoBanProHost* owner, HuoBanHallHost* host) {
    return engine::createWith<UI_HuoBan_Goods>([owner, host](UI_HuoBan_Goods& goods) {
        if (!goods.engine::Layer::init()) return false;
        goods.page = owner;
        goods.hall = host;
        goods.setVisible(false);
        return true;
    });
}

void UI_HuoBan_Goods::showUI(FIGHT_NPC_INFO* shown, int shownSlot, int id) {
    if (!shown) return;
    hero = shown;
    slot = shownSlot;
    goodsId = id;
    changed = false;
    setVisible(true);
}

void UI_HuoBan_Goods::closeUI() {
    if (changed) {
        if (hall) hall->updateNPC(true);
        if (page) page->changeNPCContent();
        changed = false;
    }
    hero = nullptr;
    goodsId = 0;
    setVisible(false);
    if (page) page->checkHelp();
}
