#include "hero/Scene_HuoBan.h"

#include "AutoreleasePool.h"
#include "Director.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "Scene.h"
#include "StaticInstance.h"
#include "tool/UI_Help.h"

#include "GlobalReset.h"

namespace {
engine::StaticInstance<Scene_HuoBan> hallInstance;
}

ZAMO_RESET_TO_START(hallInstance);

engine::Scene* Scene_HuoBan::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    Scene_HuoBan* hall = engine::createAutoreleased<Scene_HuoBan>();
    if (!hall) return nullptr;
    scene->addChild(hall);
    return scene;
}

Scene_HuoBan* Scene_HuoBan::getInstance() {
    Scene_HuoBan* hall = hallInstance.get();
    if (!hall) return nullptr;
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!running || hall->getScene() != running) return nullptr;
    return hall;
}

Scene_HuoBan::~Scene_HuoBan() { hallInstance.clearIf(this); }

bool Scene_HuoBan::init() {
    if (!engine::Layer::init()) return false;
    hallInstance.set(this);
    return true;
}

void Scene_HuoBan::onEnter() {
    engine::Layer::onEnter();
    hallInstance.set(this);
}

void Scene_HuoBan::onExit() {
    engine::Layer::onExit();
}

void Scene_HuoBan::insertIntoPJGChangE() {
    for (size_t i = 0; i < heroList.size(); ++i) {
        FIGHT_NPC_INFO& hero = heroList[i];
        if (hero.id != NPC_CHANGE_ID) continue;
        if (hero.owned) return;
        Game_Unpack::insertUserFightNPC(NPC_CHANGE_ID);
        hero.hp_lvl = 0;
        hero.atk_lvl = 0;
        hero.def_lvl = 0;
        hero.tx_lvl = 0;
        hero.star = hero.npc ? hero.npc->init_star : hero.star;
        hero.owned = 1;
        Game_Unpack::unpackFightNPCPro(hero, 0);
        selectedHero = static_cast<int>(i);
        return;
    }
}

void Scene_HuoBan::checkHelp() {
    USER_HELP_INFO* info = UI_Help::checkHelp(2, this);
    if (!info) return;
    if (!tutorialLayer) {
        tutorialLayer = UI_Help::createHelp();
        if (!tutorialLayer) return;
        addChild(tutorialLayer, UI_Help::LAYER_Z);
    }
    tutorialLayer->showHelp(info, 2, this, [this](bool shown) { updateHelpStateTouch(shown); });
}

void Scene_HuoBan::updateHelpStateTouch(bool shown) { helpShown = shown; }
