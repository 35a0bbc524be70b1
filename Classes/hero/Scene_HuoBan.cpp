#include "hero/Scene_HuoBan.h"

#include "Director.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "Scene.h"
#include "tool/UI_Help.h"

namespace {
Scene_HuoBan* hallInstance = nullptr;
}

engine::Scene* Scene_HuoBan::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    auto* hall = new Scene_HuoBan();
    if (!hall->init()) {
        hall->release();
        return nullptr;
    }
    hall->autorelease();
    scene->addChild(hall);
    return scene;
}

Scene_HuoBan* Scene_HuoBan::getInstance() {
    if (!hallInstance) return nullptr;
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!running || hallInstance->getScene() != running) return nullptr;
    return hallInstance;
}

Scene_HuoBan::~Scene_HuoBan() {
    if (hallInstance == this) hallInstance = nullptr;
}

bool Scene_HuoBan::init() {
    if (!engine::Layer::init()) return false;
    hallInstance = this;
    return true;
}

void Scene_HuoBan::onEnter() {
    engine::Layer::onEnter();
    hallInstance = this;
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
