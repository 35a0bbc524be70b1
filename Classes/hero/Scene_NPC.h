#pragma once
// The hero codex (screen 12): every hero type and every enemy type in two
// grid lists behind two tabs. Selecting an available entry (a hero owned,
// an enemy met) shows a live attack preview against a training dummy, four
// attribute grades, its special effect and skill and a scrolling story
// strip; a hero not owned shows its unlock condition and an unlock button
// (coins, premium currency, random summon, invitations). Clouds drift over
// the backdrop; the back button returns to the partner hall or the hub.
#include <map>
#include <string>
#include <vector>

#include "data/GameRecords.h"
#include "engine/Layer.h"
#include "engine/RefPtr.h"
#include "engine/Size.h"
#include "hero/DemoArmatureLedger.h"

namespace engine {
class Armature;
class ClippingNode;
class Event;
class EventListenerTouchOneByOne;
class Label;
class Menu;
class MenuItemSprite;
class Node;
class Ref;
class Scene;
class Sprite;
class Touch;
}

class DemoNPC;
class NetPayload;
class UI_TV;
class UI_Unlock_NPC;

class Scene_NPC : public engine::Layer {
public:
    static constexpr int kHeroList = 2;
    static constexpr int kEnemyList = 3;
    static constexpr int kPreviewTag = 102;
    static constexpr int kLeavingTag = -1;
    static constexpr int kPreviewZ = 93;

    // (base, step) of one attribute grade.
    struct GradeScale {
        float base;
        float step;
    };
    // The grade of a value: D up to base, then C, B, A up to each further
    // step (bounds inclusive, single precision), S above.
    static const char* gradeOf(float value, float base, float step);
    // Scales of hp, attack, defence and speed growth by camp (1 hero).
    static GradeScale hpScale(int camp);
    static GradeScale attackScale(int camp);
    static GradeScale defenceScale(int camp);
    static GradeScale speedScale(int camp);

    // A scene holding a new codex showing heroId first (0: none).
    static engine::Scene* scene(int heroId);
    static Scene_NPC* create();
    // The codex, or null once it is destroyed.
    static Scene_NPC* getInstance();

    ~Scene_NPC() override;
    const char* typeName() const override { return "Scene_NPC"; }
    void onEnter() override;
    void onExit() override;

    void initNPC(int heroId);
    void resertTV(int which);
    void changeFightConfig(int list);
    bool touchIdx(int index);
    void addNPCInfo(FIGHT_NPC_INFO* fighter, bool available);
    void showNPCPro();
    void putNPCProLvl(engine::Label* label, float value, float base, float step);
    void showUnlockPro();
    void updateDataUI(int group, bool visible);

    // ---- unlocking and summons
    void unlockNPC(engine::Ref* sender);
    void unlockNPCCallBack();
    bool checkCanRandomNPC();
    int randomUnlockNPC();
    void randomUnlockNPCCallBack();
    int getIdxByNPCInfo(const FIGHT_NPC_INFO* fighter) const;
    void updateSNPCState(int index);

    // ---- the story strip, previews, clouds, back
    void showNPCContent(engine::Ref* sender);
    void npcContentCallBack(engine::Node* node);
    void stopShowContent();
    void lastNPCJumpBack();
    void cloudMove();
    void cloudResertX(engine::Node* node);
    void toWorld(engine::Ref* sender);
    void mainThread(float dt);
    void playBackGroundMusic(float dt);
    void autoNetThreadCallBack(int event, const NetPayload& payload);

    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);

    // ---- state for tests
    int getActiveList() const { return activeList; }
    int getSelectedIdx() const { return selectedIdx; }
    int getShownId() const { return shownId; }
    int getFirstHeroId() const { return firstHeroId; }
    FIGHT_NPC_INFO* getShownFighter() const { return shownFighter; }
    FIGHT_NPC_INFO* getLastSummoned() const { return lastSummoned; }
    std::vector<FIGHT_NPC_INFO>& getHeroes() { return heroes; }
    std::vector<FIGHT_NPC_INFO>& getEnemies() { return enemies; }
    UI_TV* getHeroGrid() const { return heroGrid; }
    UI_TV* getEnemyGrid() const { return enemyGrid; }
    UI_Unlock_NPC* getSummonDialog() const { return summonDialog; }
    DemoNPC* getPreview() const;
    engine::Armature* getHeroDummy() const { return heroDummy; }
    engine::Armature* getEnemyDummy() const { return enemyDummy; }
    const DemoArmatureLedger::Ptr& getLedger() const { return ledger; }
    const std::map<std::string, int>& getSoundNames() const { return soundNames; }
    bool isStripShowing() const { return stripShowing; }
    engine::Label* getGradeLabel(int i) const { return i >= 0 && i < 4 ? gradeLabels[i] : nullptr; }
    engine::Label* getYesNoLabel() const { return yesNoLabel; }
    engine::Label* getTxName() const { return txName; }
    engine::Label* getBsName() const { return bsName; }
    engine::Label* getUnlockText() const { return unlockText; }
    engine::Label* getNameLabel() const { return nameLabel; }
    engine::Label* getStripText() const { return stripText; }
    engine::MenuItemSprite* getUnlockButton() const { return unlockButton; }
    engine::Sprite* getProPanel() const { return proPanel; }
    engine::Sprite* getNoChoPlate() const { return noChoPlate; }
    engine::Label* getUnmetHint() const { return unmetHint; }
    engine::ClippingNode* getStripWindow() const { return stripWindow; }

protected:
    friend class engine::FactoryAccess;
    Scene_NPC();
    bool initLayer();

private:
    void initResCache();
    void removeResCache();
    void buildBackdrop();
    void buildStrip();
    void buildPanel();
    void buildUnlockGroup();
    engine::Sprite* addFrame(const char* picture, float x, float y, int z, bool visible = true);
    // The preview of an available fighter, made and sent on stage.
    void showPreview(FIGHT_NPC_INFO* fighter);
    std::vector<FIGHT_NPC_INFO>& activeFighters();
    UI_TV* activeGrid() const;
    // Re-points the fighter pointers at the entries of the same id.
    void repoint(int shownFighterId, int shownCamp, int summonedId);
    void releaseHallPose(const FIGHT_NPC_INFO* hero);

    std::vector<std::string> plists;
    std::vector<std::string> xmls;

    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
    UI_Unlock_NPC* summonDialog = nullptr;  // child
    engine::Size winSize;
    int selectedIdx = -1;
    int activeList = kHeroList;
    int levelCap = 0;
    DemoArmatureLedger::Ptr ledger;
    std::map<std::string, int> soundNames;
    std::vector<FIGHT_NPC_INFO> heroes;
    std::vector<FIGHT_NPC_INFO> enemies;
    engine::Size gridSize = engine::Size(386, 382);
    FIGHT_NPC_INFO* lastSummoned = nullptr;  // into heroes; re-pointed on reloads
    engine::Armature* heroDummy = nullptr;   // child
    engine::Armature* enemyDummy = nullptr;  // child
    bool stripShowing = false;
    FIGHT_NPC_INFO* shownFighter = nullptr;  // into heroes or enemies; re-pointed on reloads
    UI_TV* heroGrid = nullptr;               // child
    UI_TV* enemyGrid = nullptr;              // child
    int firstHeroId = 0;
    int shownId = 0;

    // Children (and theirs).
    engine::Menu* menuA = nullptr;
    engine::MenuItemSprite* storyButton = nullptr;
    engine::Sprite* stripPlate = nullptr;
    engine::ClippingNode* stripWindow = nullptr;
    engine::Label* stripText = nullptr;
    engine::Label* storyCaption = nullptr;
    engine::Label* nameLabel = nullptr;
    engine::Sprite* heroStage = nullptr;
    engine::Sprite* enemyStage = nullptr;
    engine::Sprite* heroTab = nullptr;
    engine::Sprite* heroTabOn = nullptr;
    engine::Sprite* enemyTab = nullptr;
    engine::Sprite* enemyTabOn = nullptr;
    engine::Sprite* proPanel = nullptr;
    engine::Sprite* noChoPlate = nullptr;
    engine::Sprite* unlockPlate = nullptr;
    engine::Label* moneyLabel = nullptr;
    engine::Label* goldLabel = nullptr;
    engine::Label* unlockText = nullptr;
    engine::Label* unmetHint = nullptr;
    engine::Label* unmetNeed = nullptr;
    engine::MenuItemSprite* unlockButton = nullptr;
    engine::Label* gradeLabels[4] = {};
    engine::Label* yesNoLabel = nullptr;
    engine::Label* txName = nullptr;
    engine::Label* bsName = nullptr;
    engine::Label* txDescr = nullptr;
    engine::Label* bsDescr = nullptr;
};
