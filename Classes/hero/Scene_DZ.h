#pragma once
// The forge (screen 17): raises the forge level of one owned weapon, armour
// or ring from 0 to 5. Normal forging melts free items chosen in the
// material list into it for coins in proportion to the experience it can
// use; master forging finishes its current level for premium currency. The
// blacksmith, the anvil with five star places, the item detail panel, the
// experience bar and the item picker show it. Each forging is one
// transaction of the user database; memory follows its commit.
#include <string>
#include <vector>

#include "data/GameRecords.h"
#include "data/Unpack_Grant.h"
#include "engine/Layer.h"
#include "engine/RefPtr.h"
#include "engine/Size.h"
#include "engine/Vec2.h"
#include "hero/ForgeHost.h"

namespace engine {
class Armature;
class Event;
class EventListenerTouchOneByOne;
class Label;
class MenuItemSprite;
class Ref;
class Scene;
class Sprite;
class Touch;
enum class MovementEventType;
}

class NetPayload;
class UI_Cho_DZ_Goods;
class UI_DZ_EXP;
class UI_Goods_Content;
class UI_TV;

class Scene_DZ : public engine::Layer, public ForgeHost {
public:
    static constexpr int kMaxLevel = 5;
    // Blacksmith movements.
    enum Smith {
        SMITH_IDLE = 4000,        // "z_daiji"
        SMITH_SHAKE = 4001,       // "z_yt"
        SMITH_NOD = 4002,         // "z_dt"
        SMITH_NORMAL = 4003,      // "z_ptdz_b"
        SMITH_MASTER = 4004,      // "z_dsdz_b"
        SMITH_NO_ITEM = 4005,     // "z_l"
        SMITH_ITEM = 4006,        // "z_d"
        SMITH_READY = 4007,       // "z_zbdz_b"
        SMITH_READY_END = 4008,   // "z_zbdz_e"
    };
    // Child tags.
    static constexpr int kIconTag = 1010;
    static constexpr int kStarTag = 2000;
    static constexpr int kTmpStarTag = 2100;
    static constexpr int kStarArmTag = 2200;
    // Price-label values of updateDZTSFont.
    static constexpr int kNoItem = -1;
    static constexpr int kNoMaterial = -2;
    static constexpr int kMaxed = -3;

    // A scene holding a new forge; null when it cannot be built.
    static engine::Scene* scene(int heroId, int goodsId);
    static Scene_DZ* create();
    // The forge, or null once it is destroyed.
    static Scene_DZ* getInstance();
    // The blacksmith's movement name of an id (any other id: idle).
    static const char* smithMovement(int id);

    ~Scene_DZ() override;
    const char* typeName() const override { return "Scene_DZ"; }
    void onEnter() override;
    void onExit() override;

    void initDZ();

    // ---- what the picker and the bar use (ForgeHost)
    std::vector<FIGHT_NPC_INFO>& getDZHeroes() override { return heroes; }
    void touchEditIdx(int index) override;
    void choGoodsClosed() override;
    void updateTmpEditGoodsInfoStar(int from, int count) override;
    void showStarArmAndHiddenTmpStar(int kind, int level) override;
    void setStarBaseLevel(int level) override { starBaseLvl = level; }
    void showStarCont(int level) override;

    // ---- choosing and materials
    bool touchChoIdx(int index);
    void updateEditInfo();
    void initChoTV(bool slide);
    void updateDZTSFont(int which, int value);

    // ---- buttons
    void touchEditMenu(engine::Ref* sender);
    void touchPTDZMenu(engine::Ref* sender);
    void touchDSDZMenu(engine::Ref* sender);
    void touchSceneHelp(engine::Ref* sender);
    void toScene(engine::Ref* sender);

    // ---- the blacksmith, stars, loop and worker
    void setNPCArmatureID(int id);
    void tieJiangArmCheck(engine::Armature* armature, engine::MovementEventType event, const std::string& movement);
    void starArmCheck(engine::Armature* armature, engine::MovementEventType event, const std::string& movement);
    void mainThread(float dt);
    void initCallBack(float dt);
    void autoNetThreadCallBack(int event, const NetPayload& payload);

    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);

    // ---- state for tests
    int getHeroId() const { return heroId; }
    int getGoodsId() const { return goodsId; }
    USER_GOODS_INFO* getEditGoods() const { return editGoods; }
    bool isChosen() const { return chosen; }
    bool isListOpen() const { return listOpen; }
    bool isBlocked() const { return blockListener != nullptr; }
    int getSmith() const { return smithId; }
    int getQueuedSmith() const { return queuedSmith; }
    int getPTPrice() const { return ptPrice; }
    int getDSPrice() const { return dsPrice; }
    int getStarBaseLevel() const { return starBaseLvl; }
    const std::vector<USER_DZ_GOODS_INFO>& getMaterials() const { return materials; }
    UI_TV* getMaterialList() const { return materialList; }
    UI_Cho_DZ_Goods* getPicker() const { return picker; }
    UI_DZ_EXP* getBar() const { return bar; }
    UI_Goods_Content* getContent() const { return content; }
    engine::Armature* getSmithArmature() const { return smith; }
    engine::Label* getPTNote() const { return ptNote; }
    engine::Label* getDSNote() const { return dsNote; }
    engine::Label* getPTPriceLabel() const { return ptPriceLabel; }
    engine::Label* getDSPriceLabel() const { return dsPriceLabel; }
    engine::MenuItemSprite* getPTButton() const { return ptButton; }
    engine::MenuItemSprite* getDSButton() const { return dsButton; }
    engine::Sprite* getAnvil() const { return anvil; }
    engine::Sprite* getMaterialHint() const { return materialHint; }
    engine::Sprite* getNoMaterialHint() const { return noMaterialHint; }

protected:
    friend class engine::FactoryAccess;
    Scene_DZ();

private:
    void initResCache();
    void removeResCache();
    void buildScreen();
    void buildTopBar();
    void buildButtons();
    void buildPrices();
    void buildStars();
    void preselect();
    void updateDZOrChMenuState(bool isChosen);
    static void showTSDZGoodsAction(engine::Node* node, bool show, bool animate);
    void updateEditGoodsInfo(USER_GOODS_INFO* item);
    void updateEditGoodsStar(int level);
    // The notes and prices once an item is chosen and nothing is selected.
    void showRestingPrices();
    std::vector<int> tickedMaterials() const;
    // Saves the item at that level and experience with the order's rows in
    // one grant; false (logged; the top-up offered when the purse is short)
    // when nothing was written.
    bool forge(Game_Unpack::GrantOrder& order, int currency, int level, int exp);
    void hiddenChoGoodsInfo(const std::vector<int>& ticked);
    void starArmRunToAction(int index, float delay);
    void addLayerNoTouch();
    void removeLayerNoTouch();
    bool inAnvil(const engine::Vec2& point) const;

    std::vector<std::string> plists;
    std::vector<std::string> xmls;

    int heroId = 0;
    int goodsId = 0;
    int shownGold = 0;
    int shownMoney = 0;
    int goldStep = 1;
    int moneyStep = 10;
    int starBaseLvl = 0;
    bool chosen = false;
    bool listOpen = false;
    int smithId = 0;
    int queuedSmith = 0;
    std::vector<FIGHT_NPC_INFO> heroes;
    std::vector<USER_DZ_GOODS_INFO> materials;
    USER_GOODS_INFO* editGoods = nullptr;  // into userGoodsList, not owned
    int ptPrice = 0;
    int dsPrice = 0;
    engine::Size listSize = engine::Size(508, 218);
    engine::Size cellSize = engine::Size(84, 84);
    engine::Size winSize;

    // Children.
    engine::Layer* blocker = nullptr;
    engine::Armature* smith = nullptr;
    engine::Sprite* anvil = nullptr;
    engine::Sprite* anvilHighlight = nullptr;
    engine::Sprite* materialHint = nullptr;
    engine::Sprite* noMaterialHint = nullptr;
    engine::Sprite* panelBg = nullptr;
    engine::Sprite* bottom = nullptr;
    engine::Sprite* masterGlow = nullptr;
    engine::Sprite* smallCoin = nullptr;
    engine::Sprite* smallGold = nullptr;
    engine::MenuItemSprite* chooseButton = nullptr;
    engine::MenuItemSprite* changeButton = nullptr;
    engine::MenuItemSprite* ptButton = nullptr;
    engine::MenuItemSprite* dsButton = nullptr;
    engine::Label* goldLabel = nullptr;
    engine::Label* moneyLabel = nullptr;
    engine::Label* ptPriceLabel = nullptr;
    engine::Label* dsPriceLabel = nullptr;
    engine::Label* ptNote = nullptr;
    engine::Label* dsNote = nullptr;
    UI_Goods_Content* content = nullptr;
    UI_Cho_DZ_Goods* picker = nullptr;
    UI_DZ_EXP* bar = nullptr;
    UI_TV* materialList = nullptr;

    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
    engine::RefPtr<engine::EventListenerTouchOneByOne> blockListener;
};
