#pragma once
// The grid list: a scroll view over a grid of equal cells that reports taps
// on cells by index. A list is created for a view size and a cell size and
// filled by exactly one builder, which sets its kind.
//
// Cells are sprites of one sheet in `cellBatch`, tagged by their index in
// the builder's input. Their decorations are children with fixed tags
// (CHILD_*); anything that cannot live in the batch (labels, layers,
// animations, pictures of other sheets) goes into a companion node in
// `contentLayer` tagged index + COMPANION_TAG.
#include <functional>
#include <string>
#include <vector>

#include "data/GameRecords.h"
#include "engine/Layer.h"
#include "engine/RefPtr.h"
#include "engine/ScrollViewDelegate.h"
#include "engine/Size.h"
#include "engine/Vec2.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Node;
class ScrollView;
class Sprite;
class SpriteBatchNode;
class Touch;
}

class UI_TV : public engine::Layer, public engine::ScrollViewDelegate {
public:
    using TouchCallBack = std::function<bool(int)>;
    // The hero ids of the player's units on a battle field.
    using FieldHeroIds = std::function<std::vector<int>()>;

    // Child tags of a cell.
    enum ChildTag {
        CHILD_PORTRAIT = 1,
        CHILD_BADGE = 2,
        CHILD_MARK = 3,
        CHILD_LOCK = 4,
        CHILD_HIGHLIGHT = 5,
        CHILD_BUTTON = 6,
        CHILD_BUTTON_PRESSED = 7,
        CHILD_CLAIM = 8,
        CHILD_GLOW = 9,
        CHILD_HINT = 10,
        CHILD_LOCKED_BUTTON = 11,
    };
    static constexpr int COMPANION_TAG = 1000;
    static constexpr float PRESS_SCALE = 0.92f;
    static constexpr float MOVE_THRESHOLD = 20.0f;

    // List kinds.
    enum Kind {
        KIND_CHO_NPC = 10,
        KIND_NPC_CODEX = 20,
        KIND_ENEMY_CODEX = 30,
        KIND_NPC_GOODS = 50,
        KIND_SELL_GOODS = 60,
        KIND_PAY_GOLD = 70,
        KIND_PAY_MONEY = 80,
        KIND_DOING_ACH = 90,
        KIND_ACH_LIST = 100,
        KIND_CAN_EDIT_GOODS = 110,
        KIND_DZ_EDIT_GOODS = 120,
        KIND_DZ_CHO_GOODS = 130,
        KIND_YJ = 140,
        KIND_EDIT_HEAD = 150,
        KIND_PVP_PHB = 160,
        KIND_PVP_CHO_NPC = 170,
        KIND_PVP_LOG = 180,
        KIND_NPC_XF = 190,
        KIND_WJ_CHO_NPC = 200,
        KIND_WJ_PHB = 210,
        KIND_XC = 220,
    };

    // The battle screens whose units the hero picks mark as chosen.
    enum FieldKind { FIELD_CAMPAIGN = 0, FIELD_PVP = 1, FIELD_WJ = 2 };
    // A battle screen registers the source of its field heroes while it
    // exists and clears it (empty function) when it goes.
    static void setFieldHeroSource(int fieldKind, FieldHeroIds source);
    // The registered field heroes; none when no source is registered.
    static std::vector<int> fieldHeroIds(int fieldKind);

    // A new list, or null when the layer cannot be made.
    static UI_TV* create(const engine::Size& viewSize, const engine::Size& cellSize);
    ~UI_TV() override;
    const char* typeName() const override { return "UI_TV"; }

    void onEnter() override;
    void onExit() override;
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    // A touch the system took back: the press is undone and nothing is selected.
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    void scrollViewDidScroll(engine::ScrollView*) override {}
    void scrollViewDidZoom(engine::ScrollView*) override {}

    // ---- core
    void initTV();
    void initPro(int vertical, int count, bool force);
    // The centre of cell index in contentLayer coordinates.
    engine::Vec2 getPoint(int index) const;
    void pauseTouch();
    void resumeTouch();
    void resertTouchInfo();
    void clearTV();
    void removeIdx(int tag);

    // ---- heroes and teams
    int initChoNPC(std::vector<FIGHT_NPC_INFO>& heroes, TouchCallBack callback);
    int initPVPChoNPC(std::vector<FIGHT_NPC_INFO>& heroes, TouchCallBack callback);
    int initWJChoNPC(std::vector<FIGHT_NPC_INFO>& heroes, TouchCallBack callback);
    int initSNPC(std::vector<FIGHT_NPC_INFO>& heroes, int kind, TouchCallBack callback);
    int initEditHead(std::vector<FIGHT_NPC_INFO>& heroes, TouchCallBack callback);
    void updateChoInfoState(int tag, int state);
    void updateChoInfoState(engine::Node* cell, int state);
    void updatePVPChoInfoState(int tag, int state);
    void updatePVPChoInfoState(engine::Node* cell, int state);
    void updateWJChoInfoState(int tag, int state);
    void updateWJChoInfoState(engine::Node* cell, int state);
    void updateSNPCBlack(int tag, int state);
    void updateSNPCBlack(engine::Node* cell, int state);
    void updateSNPCLock(int tag, int state);
    void updateSNPCLock(engine::Node* cell, int state);
    void updateSNPCRtb(int tag, int state);
    void updateSNPCRtb(engine::Node* cell, int state);

    // ---- items, shop and mail
    int initNPCGoods(std::vector<USER_GOODS_INFO*>& items, TouchCallBack callback);
    int initSellGoods(std::vector<USER_GOODS_INFO*>& items, TouchCallBack callback);
    int initPay(int kind, std::vector<PAY_INFO*>& products, TouchCallBack callback);
    int initUserCanEditGoods(std::vector<USER_CAN_EDIT_GOODS>& list, TouchCallBack callback);
    int initDZEditGoods(std::vector<USER_DZ_GOODS_INFO>& list, TouchCallBack callback);
    int initDZChoGoods(std::vector<USER_DZ_GOODS_INFO>& list, TouchCallBack callback);
    int initYJList(std::vector<USER_YJ_INFO*>& mails, TouchCallBack callback);
    int initNPCXFList(std::vector<NPC_GOODS_INFO*>& templates);
    void dzGoodsInfoHidden(engine::Node* cell);
    void updateNGoodsCho(int tag, int state);
    void updateNGoodsCho(engine::Node* cell, int state);
    void updateNGoodsBK(int tag, int state);
    void updateNGoodsBK(engine::Node* cell, int state);
    void updateNGoodsTS(int tag, int state);
    void updateNGoodsTS(engine::Node* cell, int state);
    void updateDZGoodsCho(int tag, int state);
    void updateDZGoodsCho(engine::Node* cell, int state);

    // ---- achievements and rankings
    int initUserDoIngAch(std::vector<USER_ACH_INFO*>& achs, TouchCallBack callback);
    void showUserDoIngAch(int index, USER_ACH_INFO* ach, bool replace);
    void updateDoIngAchCanGet(engine::Node* cell, int state);
    void updateDoIngAchCanGet(int tag, int state);
    int initUserAchList(std::vector<USER_ACH_INFO>& achs);
    void showUserAch(int index, USER_ACH_INFO* ach, bool replace);
    int initPVPPHB(std::vector<PVP_USER_INFO>& users);
    int initPVPLog(std::vector<PVP_USER_INFO>& entries);
    int initWJPHB(std::vector<WJ_PAGE_INFO>& pages);
    int initXCList(int chosen, std::vector<PVP_XC_INFO>& beasts, TouchCallBack callback);

    // ---- state
    engine::Node* getContentLayer() const { return contentLayer; }
    engine::SpriteBatchNode* getCellBatch() const { return cellBatch; }
    engine::ScrollView* getScrollView() const { return scrollView; }
    // The cell with that tag in cellBatch, or null.
    engine::Sprite* getCell(int tag) const;
    // The companion node of a cell tag in contentLayer, or null.
    engine::Node* getCompanion(int tag) const;
    const engine::Size& getViewSize() const { return viewSize; }
    const engine::Size& getCellSize() const { return cellSize; }
    int getKind() const { return tvKind; }
    int getSelIdx() const { return selIdx; }
    bool getIsMoved() const { return isMoved; }
    int getCellsPerLine() const { return cellsPerLine; }
    float getContentLen() const { return contentLen; }
    float getCellScale() const { return cellScale; }
    int getIsVertical() const { return isVertical; }
    bool isTapListening() const;

protected:
    friend class engine::FactoryAccess;
    UI_TV() = default;
    bool initWithSizes(const engine::Size& view, const engine::Size& cell);

    static bool isButtonKind(int kind);
    static bool isNoPressKind(int kind);
    static bool isCompanionKind(int kind);
    static bool isChosenMarkKind(int kind);

    // Common builder steps up to the empty batch of the sheet.
    void beginBuild(int kind, TouchCallBack callback, int count, bool force, const std::string& sheet,
                    bool withSuffix = true, int batchZ = 0);
    // A sprite of a frame of the list's sheet (an empty sprite when missing).
    engine::Sprite* sheetSprite(const std::string& frame) const;
    // A layer at the cell's lower-left corner, tagged as its companion.
    engine::Layer* addCompanionLayer(engine::Node* cell, int index, int z);
    void setPressScale(engine::Sprite* cell, float scale);
    // Whether the touch lies on the cell's button, on the cell, in the window.
    bool onButton(engine::Sprite* cell, engine::Touch* touch) const;
    bool onCell(engine::Sprite* cell, engine::Touch* touch) const;
    bool inWindow(engine::Touch* touch) const;
    bool liftsOnPressed(engine::Sprite* cell, engine::Touch* touch) const;
    // Calls the screen's callback for a completed tap and marks a taken cell.
    void tapped(int index);
    bool hitButtonCell(engine::Sprite* cell, engine::Touch* touch);
    bool hitCell(engine::Sprite* cell, engine::Touch* touch);
    void undoPress(engine::Sprite* cell);

    engine::Sprite* makeHeroCell(const FIGHT_NPC_INFO& hero, const std::string& frame);
    int buildHeroPick(int kind, int fieldKind, std::vector<FIGHT_NPC_INFO>& heroes, TouchCallBack callback);
    void setChosen(engine::Node* cell, int state);
    engine::Sprite* makeItemCell(const USER_GOODS_INFO* item);
    int buildItemList(int kind, std::vector<USER_GOODS_INFO*>& items, TouchCallBack callback, bool wornMarks);

    engine::Node* contentLayer = nullptr;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
    engine::SpriteBatchNode* cellBatch = nullptr;
    engine::ScrollView* scrollView = nullptr;
    engine::Size viewSize;
    engine::Size cellSize;
    int isVertical = 1;
    int tvKind = KIND_CHO_NPC;
    bool isMoved = false;
    int selIdx = -1;
    int cellsPerLine = 1;
    float contentLen = 0.0f;
    float cellScale = 1.0f;
    engine::Vec2 touchBeginPos;
    TouchCallBack touchCallBack;
};
