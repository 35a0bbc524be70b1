#pragma once
// The chapter map inside the world hub: the chapter pictures side by side on
// one strip in a horizontal scroll view, every stage's icon (or boss figure)
// and stars, the map characters, the lock cloud at the right edge of the
// first chapter not yet passed, the player's figure on the current stage and,
// in hard mode, rain or snow. After a battle it presents what the win opened
// (a chapter behind the cloud, then the stage the figure walks to); a tap on
// a playable stage checks stamina and team and starts the battle through the
// host. Layout in UI_Map.cpp, presentations in UI_Map_Unlock.cpp, scrolling,
// touches and the stage entry in UI_Map_Touch.cpp.
#include <map>
#include <set>
#include <string>

#include "engine/ArmatureAnimation.h"
#include "engine/Layer.h"
#include "engine/ScrollViewDelegate.h"
#include "engine/Size.h"
#include "engine/Vec2.h"

namespace engine {
class Armature;
class Event;
class EventListenerTouchOneByOne;
class FactoryAccess;
class LayerColor;
class Node;
class ParallaxNode;
class ScrollView;
class SpriteBatchNode;
class Touch;
}
struct CK_INFO;
class DragNode;
class MapHost;

class UI_Map : public engine::Layer, public engine::ScrollViewDelegate {
public:
    static constexpr int kStageTagBase = 10000;
    static constexpr int kChapterTagBase = 30000;
    static constexpr float kTapSlop = 20.0f;      // a touch that moves this far is a drag
    static constexpr float kStageReach = 80.0f;   // a stage is hit only this near its point
    static constexpr float kCloudMoveTime = 2.0f;
    static constexpr float kBossFadeTime = 0.2f;  // a boss figure leaving on an arrival bonus
    static constexpr float kStarDropTime = 0.4f;
    static constexpr float kStarDropHeight = 30.0f;
    static constexpr float kLightningInterval = 0.05f;
    static constexpr int kBatchCapacity = 29;
    static constexpr int kWeatherLayerZ = 1000;
    static constexpr int kWeatherArmZ = 1001;
    // Inside the strip.
    static constexpr int kBackgroundZ = 0;
    static constexpr int kChapterZ = 1;
    static constexpr int kTouchArmZ = 2;
    static constexpr int kJuDianZ = 4;
    static constexpr int kStageBatchZ = 5;
    static constexpr int kNPCBatchZ = 6;
    static constexpr int kBossZ = 16;
    static constexpr int kStarBatchZ = 20;
    static constexpr int kHeadZ = 100;
    static constexpr int kZhiShiZ = 102;
    static constexpr int kCloudZ = 110;

    // A new map for the host (its parent) in normal or hard mode; ckId above
    // 0 names the stage the view starts on. Null when it cannot be made.
    static UI_Map* createMap(MapHost* host, bool hard, int ckId);
    ~UI_Map() override;
    const char* typeName() const override { return "UI_Map"; }
    std::string describe() const override;

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    void scrollViewDidScroll(engine::ScrollView* view) override;
    void scrollViewDidZoom(engine::ScrollView*) override {}

    // ---- layout
    void worldInit();
    // Called once by the hub right after its tutorial check.
    void worldInitHeadArm();
    // (posx + the chapter's left edge on the strip, posy); offset 0 for a
    // chapter that is not on the strip.
    engine::Vec2 getCKPoint(const CK_INFO* stage) const;
    // The stage's row of max_star stars, the first n full, at point p.
    void drawCKStar(CK_INFO* stage, int n, const engine::Vec2& p, bool animated);
    void hiddenNode(engine::Node* node);

    // ---- presentations
    // The hub's main loop, while nothing covers the map.
    void updatePassCk(float dt);
    void norCKArmCheck(engine::Armature* armature, engine::MovementEventType event, const std::string& movement);
    void bossCKArmCheck(engine::Armature* armature, engine::MovementEventType event, const std::string& movement);
    void headArmCheck(engine::Armature* armature, engine::MovementEventType event, const std::string& movement);
    void cloudLockArmCheck(engine::Armature* armature, engine::MovementEventType event, const std::string& movement);
    void touchArmCheck(engine::Armature* armature, engine::MovementEventType event, const std::string& movement);
    void headMoveCallBack();
    void updateCKStateJH();
    void ckTSBonus(CK_INFO* stage);
    void cloudMoveToNewMap();
    void mapJH(engine::Node* node);
    void updateWorldUnlockMenu();

    // ---- scrolling, the tutorial's hold, weather
    void scrollViewMove(float dx, float dy);
    // The tutorial overlay holds the map (true) or lets it go (false).
    void updateHelpStateTouch(bool held);
    void knmsSD(float dt);

    // The host is gone: the map calls it no more.
    void clearHost() { host_ = nullptr; }

    engine::ScrollView* getScrollView() const { return scrollView; }
    engine::Layer* getMapLayer() const { return mapLayer; }
    bool getIsHard() const { return isHard; }
    int getZhiShiCkId() const { return zhiShiCkId; }
    bool isHeldByHelp() const { return heldByHelp_; }
    float getMinScrollX() const { return minScrollX; }
    float getStripWidth() const { return stripWidth_; }
    const std::map<int, float>& getMapPosXMap() const { return mapPosXMap; }
    engine::ParallaxNode* getBackground() const { return background_; }
    bool isWalking() const { return walking_; }

    // ---- fields (the names the presentations and the tutorial use)
    int lockMapId = 0;
    engine::Vec2 touchBeginPos;
    float minScrollX = 0.0f;
    float headMoveTime = 1.0f;
    bool isTouchMoved = false;
    bool isHeadSet = false;
    bool isMapJH = false;
    std::map<int, float> mapPosXMap;
    std::map<int, bool> ckLvlTSMap;
    engine::Size winSize;
    bool isHard = false;
    int weatherType = 0;
    engine::LayerColor* weatherLayer = nullptr;  // child
    int weatherAlpha = 50;
    int sdTime = 0;
    int sdTimeCount = 0;
    CK_INFO* jhCkInfo = nullptr;     // game data: the stage being presented
    CK_INFO* touchCkInfo = nullptr;  // game data: the stage the touch hit
    engine::Layer* mapLayer = nullptr;                // in the scroll view
    engine::ScrollView* scrollView = nullptr;         // child
    engine::EventListenerTouchOneByOne* touchListener = nullptr;
    DragNode* dragNode = nullptr;                     // child
    engine::SpriteBatchNode* ckBatchNode = nullptr;   // in mapLayer
    engine::SpriteBatchNode* starBatchNode = nullptr; // in mapLayer
    engine::SpriteBatchNode* npcBatchNode = nullptr;  // in mapLayer
    engine::Armature* judianArm = nullptr;            // in mapLayer
    engine::Armature* headArm = nullptr;              // in mapLayer
    engine::Armature* touchArm = nullptr;             // in mapLayer
    engine::Armature* cloudLockArm = nullptr;         // in mapLayer
    engine::Armature* weatherArm = nullptr;           // child
    engine::Armature* zhiShiArm = nullptr;            // in mapLayer, made for a start stage
    int zhiShiCkId = 0;

private:
    friend class engine::FactoryAccess;
    UI_Map() = default;

    bool initMap(MapHost* host, bool hard, int ckId);
    // ---- layout steps
    void resetFields();
    void initWeather();
    void initArmatures();
    void initBatches();
    void layChapters();
    void layBackgrounds();
    void layStages();
    void layStage(CK_INFO* stage);
    void placeHead(const CK_INFO* stage);
    void initScrollView();
    void placeStartView();
    void centreOn(float x);
    engine::Armature* createArm(const std::string& name, int z, bool shown,
                                void (UI_Map::*handler)(engine::Armature*, engine::MovementEventType,
                                                        const std::string&));
    // ---- presentation steps
    void presentStage(CK_INFO* stage);
    void openChapter(const CK_INFO* stage, bool hasRow);
    // False (logged once) for a stage of a closed chapter with no picture.
    bool canOpenChapterOf(const CK_INFO* stage);
    void saveCurrent(CK_INFO* stage);
    void finishIconOpening();
    void startWalk(CK_INFO* stage);
    void stageHints(int stageId);
    engine::Node* stageNode(const CK_INFO* stage) const;
    // ---- touches
    bool touchMapNPC(const engine::Vec2& p);
    bool touchStage(const engine::Vec2& p);
    void decideEntry(CK_INFO* stage);
    void resetTouch();

    MapHost* host_ = nullptr;  // the parent; cleared by it when it goes
    float stripWidth_ = 0.0f;
    bool heldByHelp_ = false;
    bool walking_ = false;
    std::set<int> unplaceable_;  // stages of chapters not on the strip, logged
    engine::ParallaxNode* background_ = nullptr;  // in mapLayer
};
