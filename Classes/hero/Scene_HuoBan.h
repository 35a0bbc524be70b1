#pragma once
// The partner hall (screen 11): a wide strip scrolled sideways on which
// every hero of the game stands at its pose. Owned heroes play their idle
// movement; the others pulse faintly over a locked plate, with a hint when
// the wallet can pay for them. A tap on a hero opens its property page, a
// tap on the summon door the summon dialog; buttons lead to the world hub,
// the hero codex, the bag page and (international edition) the bonds
// picture. The hall also grants the rating-reward hero, shows the entry
// notices, runs the tutorial steps of trigger 2 and answers its network
// worker. It hosts its pages (HuoBanHallHost).
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/GameRecords.h"
#include "data/Unpack_Grant.h"
#include "engine/Layer.h"
#include "engine/RefPtr.h"
#include "engine/ScrollViewDelegate.h"
#include "engine/Size.h"
#include "engine/Vec2.h"
#include "hero/HuoBanHallHost.h"
#include "tool/ResourceLists.h"
#include "tool/UI_HelpTarget.h"

namespace engine {
class Armature;
class Event;
class EventListenerTouchOneByOne;
class MenuItemSprite;
class Ref;
class Scene;
class ScrollView;
class Sprite;
class Touch;
enum class MovementEventType;
}

class CurlHttp;
class DragNode;
class NetPayload;
class UI_Help;
class UI_HuoBan_BG;
class UI_HuoBan_Pro;
class UI_Show_Help;
class UI_Unlock_NPC;

class Scene_HuoBan : public engine::Layer,
                     public engine::ScrollViewDelegate,
                     public HuoBanHallHost,
                     public UI_HelpTarget {
public:
    // Tags on the strip: a hero figure has the hero id, its hint id + this,
    // its locked plate id + twice this.
    static constexpr int kHintTag = 100000;
    static constexpr int kPlateTag = 200000;
    static constexpr float kPulseMax = 140.0f;
    static constexpr float kFigureScale = 0.81f;
    static constexpr float kDragDistance = 20.0f;

    // A scene holding a new hall opened with these arguments; null when it
    // cannot be built. A hero id above 0 opens that hero's page at once.
    static engine::Scene* scene(int heroId, int adviceFlag);
    static Scene_HuoBan* create();
    // The hall, or null once it is destroyed.
    static Scene_HuoBan* getInstance();
    // The hall while it is in the running scene, else null.
    static Scene_HuoBan* getRunningInstance();

    ~Scene_HuoBan() override;
    const char* typeName() const override { return "Scene_HuoBan"; }
    void onEnter() override;
    void onExit() override;

    void initHuoBan();

    // ---- what the pages use of the hall
    std::vector<FIGHT_NPC_INFO>& getHeroList() override { return heroList; }
    int getLevelCap() const override { return levelCap; }
    void setCurrentHero(int heroId) override { currentHeroId = heroId; }
    int getUserStateNPCInfoNum(int owned) override;
    FIGHT_NPC_INFO* getNextNPCInfo(FIGHT_NPC_INFO* hero, bool forward) override;
    bool hasNPCResCache(const std::string& name) const override { return hallFigureFiles.count(name) != 0; }
    void addNPCResCache(const std::string& name) override;
    void toRandomUnlock() override;
    void updateNPC(bool recreate) override;
    void updateNPCById(int heroId, bool recreate) override;
    void checkHelp() override;
    void updateHelpStateTouch(bool shown) override;
    UI_Help* getHelpOverlay() override;
    CurlHttp* getRequestLayer() override { return requestLayer; }
    UI_Unlock_NPC* getSummonDialog() override { return summonDialog; }
    void showHeroPage(FIGHT_NPC_INFO* hero, USER_GOODS_INFO* item) override;

    // ---- rating reward
    // Gives hero NPC_CHANGE_ID when the list holds it not owned; true when given.
    bool insertIntoPJGChangE();
    // The prompt saved as rewarded (pj_state 2) and the reward hero given,
    // in one transaction; true when committed.
    bool grantRatingReward();

    // ---- summon callbacks
    bool checkCanRandomNPC();
    int randomUnlockNPC();
    void randomUnlockNPCCallBack();

    // ---- buttons, worker, loop, scrolling
    void toWorld(engine::Ref* sender);
    void toSHJ(engine::Ref* sender);
    void toBG(engine::Ref* sender);
    void toShowJiBan(engine::Ref* sender);
    void autoNetThreadCallBack(int event, const NetPayload& payload);
    void mainThread(float dt);
    void scrollViewDidScroll(engine::ScrollView* view) override;
    void scrollViewDidZoom(engine::ScrollView* view) override;
    void scrollViewMove(float dx, float dy);
    void npcInArmCheck(engine::Armature* armature, engine::MovementEventType event, const std::string& movement);
    bool goToShowNPC_YUDI(void* unused);

    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    // ---- what the tutorial reads (trigger 2)
    std::vector<FIGHT_NPC_INFO>* helpHeroList() override { return &heroList; }
    engine::Node* helpRosterLayer() override { return strip; }
    engine::ScrollView* helpHallScrollView() override { return scrollView; }
    engine::Node* helpSummonGate() override;
    engine::Node* helpCloseButton() override;
    UI_Help* helpLayer() override { return tutorialLayer; }

    // ---- state for tests
    int getCurrentHero() const { return currentHeroId; }
    UI_Help* getTutorialLayer() const { return tutorialLayer; }
    bool isHelpShown() const { return helpShown; }
    UI_HuoBan_Pro* getProPage() const { return proPage; }
    UI_HuoBan_BG* getBagPage() const { return bagPage; }
    engine::Node* getStrip() const { return strip; }
    engine::ScrollView* getScrollView() const { return scrollView; }
    DragNode* getDragNode() const { return dragNode; }
    engine::Armature* getDoor() const { return door; }
    engine::Armature* getRefreshFlash() const { return refreshFlash; }
    engine::Sprite* getRatingBadge() const { return ratingBadge; }
    bool isDoorPressed() const { return doorPressed; }
    float getMinOffset() const { return minOffsetX; }
    float getPulse() const { return pulseValue; }
    const std::vector<engine::RefPtr<engine::Node>>& getFigures() const { return heroFigures; }
    const std::vector<FIGHT_NPC_INFO*>& getSummoned() const { return summonedList; }
    const std::map<std::string, int>& getHallFigureFiles() const { return hallFigureFiles; }

protected:
    friend class engine::FactoryAccess;
    Scene_HuoBan();

private:
    void initResCache();
    void removeResCache();
    void buildStrip();
    void buildMenus();
    void buildPages();
    // The advice picture, the level-limit notice or the new-unlock-kind box.
    void entryNotices();
    void pushNPC(FIGHT_NPC_INFO& hero);
    void removeHeroMarks(const FIGHT_NPC_INFO& hero);
    void flashAt(const FIGHT_NPC_INFO& hero);
    // Gives the reward hero with what `more` adds to its grant.
    bool grantRatingHero(const std::function<void(Game_Unpack::GrantOrder&)>& more);
    // After a reload in place: the property page redrawn on the hero, the
    // pages inside it pointed at it when they hold one.
    void pointPagesAt(FIGHT_NPC_INFO* hero);
    FIGHT_NPC_INFO* findHero(int id);
    void tapHero(const engine::Vec2& stripPoint);
    void replaceScene(int id);
    void setDoorPressed(bool pressed);

    ResourceLists resources_;

    int currentHeroId = -1;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
    std::map<std::string, int> hallFigureFiles;
    engine::Size winSize;
    DragNode* dragNode = nullptr;      // child
    UI_Help* tutorialLayer = nullptr;  // child
    engine::Vec2 touchStart;
    float minOffsetX = 0.0f;
    bool moved = false;
    std::vector<engine::RefPtr<engine::Node>> heroFigures;
    engine::Armature* refreshFlash = nullptr;  // on the strip
    engine::Armature* door = nullptr;          // on the strip
    bool doorPressed = false;
    engine::MenuItemSprite* closeButton = nullptr;
    engine::MenuItemSprite* codexButton = nullptr;
    engine::Layer* strip = nullptr;            // the scroll view's content
    engine::ScrollView* scrollView = nullptr;  // child
    UI_HuoBan_Pro* proPage = nullptr;          // child
    UI_HuoBan_BG* bagPage = nullptr;           // child
    UI_Unlock_NPC* summonDialog = nullptr;     // child
    CurlHttp* requestLayer = nullptr;          // child
    int adviceFlag = 0;
    int openHeroId = 0;
    float pulseMax = kPulseMax;
    float pulseValue = kPulseMax;
    bool pulseRising = false;
    UI_Show_Help* advice = nullptr;  // child
    std::vector<FIGHT_NPC_INFO> heroList;
    std::vector<FIGHT_NPC_INFO*> summonedList;
    engine::Sprite* ratingBadge = nullptr;  // on the strip
    int levelCap = 0;
    bool helpShown = false;
};
