#pragma once
// The equipment slot page of the hero property page: one slot (0 weapon,
// 1 armour, 2 ring, 3 pet) of one hero. It lists what the hero can put into
// the slot (its unique item, the worn one, the free ones it can wear, then
// those it cannot yet), shows the chosen item's picture, tiers and details,
// puts it on or takes it off, jumps to the forge with it, and lists the
// stages where fitting items drop with a way to travel there. Built hidden
// with the property page; modal while shown. It runs the tutorial steps of
// trigger 4.
#include <vector>

#include "data/GameRecords.h"
#include "engine/Layer.h"
#include "engine/Size.h"
#include "hero/HeroItemPanel.h"
#include "tool/TouchListeners.h"
#include "tool/UI_HelpTarget.h"

namespace engine {
class Label;
class MenuItemSprite;
class Ref;
class Sprite;
}
class HuoBanHallHost;
class HuoBanProHost;
class UI_TV;

class UI_HuoBan_Goods : public engine::Layer, public UI_HelpTarget {
public:
    enum Panel { INFO = 0, FIND = 1 };
    static constexpr int kHelpTrigger = 4;
    static constexpr int kFeedbackZ = 20;

    // The hidden page; `page` and `hall` are its owners and outlive it.
    static UI_HuoBan_Goods* createHuoBanGoods(HuoBanProHost* page, HuoBanHallHost* hall);
    ~UI_HuoBan_Goods() override;
    const char* typeName() const override { return "UI_HuoBan_Goods"; }

    // Shows the slot of the hero; goodsId >= 1 chooses that item, else the
    // one worn in the slot.
    void showUI(FIGHT_NPC_INFO* hero, int slot, int goodsId);
    // Grid callback: false for the row already chosen (or none).
    bool touchIdx(int row);
    // The equip and unequip buttons.
    void changeZB(engine::Ref* sender);
    void findGoods(engine::Ref* sender);
    // Find-list callback: travels to the row's stage.
    bool touchFindIdx(int row);
    void toDZ(engine::Ref* sender);
    // Slides out; then the hall's figure and the property page are redrawn
    // when something changed, and the property page's tutorial step runs.
    void closeUI(engine::Ref* sender = nullptr);
    void closeUICallBack();
    // Slides the info or find panel in or out; a negative duration is the
    // distance at 2000 px/s, at most 0.2 s.
    void tcAction(int panel, bool in, bool withHelp, float duration);
    void updateGoodsInfoState();
    void updateGoodsInfoPro();
    void setChangeZBFontAction(engine::Label* label);
    void checkHelp();

    // ---- what the tutorial reads (trigger 4)
    FIGHT_NPC_INFO* helpShownHero() override { return hero; }
    std::vector<USER_GOODS_INFO*>* helpItemEntries() override { return hero ? &items : nullptr; }
    UI_TV* helpItemList() override { return grid; }
    USER_GOODS_INFO* helpSelectedItem() override { return selected; }
    engine::Node* helpEquipButton() override;
    engine::Node* helpCloseButton() override;

    // ---- state for the hall and tests
    FIGHT_NPC_INFO* getHero() const { return hero; }
    // Points the page at another record of the same hero (the hall's list
    // reloaded in place).
    void setHero(FIGHT_NPC_INFO* shown) { hero = shown; }
    int getSlot() const { return slot; }
    const std::vector<USER_GOODS_INFO*>& getItems() const { return items; }
    const std::vector<USER_CAN_EDIT_GOODS>& getFindEntries() const { return findEntries; }
    USER_GOODS_INFO* getSelected() const { return selected; }
    int getSelectedRow() const { return selectedRow; }
    int getWornRow() const { return wornRow; }
    bool isPanelIn(int panel) const { return panel == INFO ? infoIn : findIn; }
    bool isChanged() const { return changed; }
    UI_TV* getGrid() const { return grid; }
    UI_TV* getFindList() const { return findList; }
    const HeroItemPanel& getInfo() const { return info; }
    engine::Layer* getInfoLayer() const { return infoLayer; }
    engine::Layer* getFindLayer() const { return findLayer; }
    engine::Sprite* getWornBadge() const { return wornBadge; }
    engine::Sprite* getGreyedPicture() const { return greyed; }
    engine::Label* getCanWearLabel() const { return canWear; }
    engine::Label* getCannotWearLabel() const { return cannotWear; }
    engine::Label* getFindHint() const { return findHint; }
    engine::Label* getFeedback(bool equipped) const { return equipped ? equipFeedback : unequipFeedback; }
    engine::MenuItemSprite* getEquipButton() const { return equipButton; }
    engine::MenuItemSprite* getUnequipButton() const { return unequipButton; }
    engine::MenuItemSprite* getForgeButton() const { return forgeButton; }
    engine::MenuItemSprite* getFindButton() const { return findButton; }
    engine::MenuItemSprite* getCloseButton() const { return closeButton; }

protected:
    friend class engine::FactoryAccess;
    UI_HuoBan_Goods() = default;
    bool initHuoBanGoods();

private:
    void buildTop();
    void buildList();
    void buildFind();
    void buildInfo();
    engine::Layer* panelLayer(int panel) const { return panel == INFO ? infoLayer : findLayer; }
    bool selectedMeetsRequirement() const;
    void removeLists();

    HuoBanProHost* page = nullptr;
    HuoBanHallHost* hall = nullptr;
    FIGHT_NPC_INFO* hero = nullptr;
    int slot = 0;
    std::vector<USER_GOODS_INFO*> items;  // into userGoodsList
    USER_GOODS_INFO* selected = nullptr;
    int selectedRow = -1;
    int wornRow = -1;
    std::vector<USER_CAN_EDIT_GOODS> findEntries;
    bool infoIn = false;
    bool findIn = false;
    bool changed = false;
    bool closing = false;
    TouchListeners::Ref touchListener;
    HeroItemPanel info;
    engine::Size winSize;

    // Children of the page or of its layers.
    engine::Layer* topLayer = nullptr;
    engine::Layer* listLayer = nullptr;
    engine::Layer* findLayer = nullptr;
    engine::Layer* infoLayer = nullptr;
    engine::Label* titleLabel = nullptr;
    engine::Sprite* listBg = nullptr;
    engine::Sprite* findBg = nullptr;
    engine::Label* findHint = nullptr;
    UI_TV* grid = nullptr;
    UI_TV* findList = nullptr;
    engine::Sprite* wornBadge = nullptr;
    engine::Sprite* greyed = nullptr;
    engine::Label* canWear = nullptr;
    engine::Label* cannotWear = nullptr;
    engine::Label* equipFeedback = nullptr;
    engine::Label* unequipFeedback = nullptr;
    engine::MenuItemSprite* closeButton = nullptr;
    engine::MenuItemSprite* findButton = nullptr;
    engine::MenuItemSprite* forgeButton = nullptr;
    engine::MenuItemSprite* equipButton = nullptr;
    engine::MenuItemSprite* unequipButton = nullptr;
};
