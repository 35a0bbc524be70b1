/*
 * Runs node animations as action sequences and switches scenes. slide() and riseAndFade() both
 * clear the node's running actions before they start their own, so the latest call decides how the
 * node moves.
 */
#include "hero/HeroActions.h"

#include <vector>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ActionTint.h"
#include "engine/ActionTransform.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "engine/Spawn.h"

#include "scene/Scene_Loading.h"
#include "tool/Tool.h"

void HeroActions::slide(engine::Node* node, const engine::Vec2& to, float duration, std::function<void()> done) {
    if (!node) return;
    // Without this an earlier move would go on pulling the node elsewhere. A slide cut short this
    // way never calls its `done`.
    node->stopAllActions();
    engine::FiniteTimeAction* move = engine::MoveTo::create(duration, to);
    if (done)
        node->runAction(engine::Sequence::create(move, engine::CallFunc::create(std::move(done)), nullptr));
    else
        node->runAction(move);
}

void HeroActions::riseAndFade(engine::Node* node, std::function<void(engine::Node*)> done) {
    if (!node) return;
    // Both moves are absolute and measured from this point, so the second covers only the 80 px
    // from +20 to +100. The whole run takes 0.2 + 0.25 + 0.3 = 0.75 s.
    const engine::Vec2 p = node->getPosition();
    node->setVisible(true);
    node->stopAllActions();
    node->setOpacity(0);
    std::vector<engine::FiniteTimeAction*> steps = {
        engine::Spawn::create(engine::MoveTo::create(0.2f, p + engine::Vec2(0, 20)), engine::FadeTo::create(0.2f, 255),
                              nullptr),
        engine::DelayTime::create(0.25f),
        engine::Spawn::create(engine::MoveTo::create(0.3f, p + engine::Vec2(0, 100)), engine::FadeTo::create(0.3f, 0),
                              nullptr)};
    if (done) steps.push_back(engine::CallFuncN::create(std::move(done)));
    node->runAction(engine::Sequence::create(steps));
}

void HeroActions::travel(int id, int a, int b) {
    Tool::stopBackGroundMusic();
    // When no scene comes back the running one stays, with its music already stopped.
    if (engine::Scene* next = Scene_Loading::scene(id, a, b)) engine::Director::getInstance()->replaceScene(next);
}
