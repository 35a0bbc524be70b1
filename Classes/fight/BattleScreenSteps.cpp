/*
 * Sets up a battle screen's layers and advances its floating numbers; the header's templates do
 * the other steps.
 */
#include "fight/BattleScreenSteps.h"

#include "engine/Layer.h"
#include "engine/SpriteBatchNode.h"

#include "tool/MakeFightNumber.h"

namespace BattleScreenSteps {

void addLayers(engine::Node* screen, engine::Layer*& map, engine::Layer*& fight, engine::Layer*& other,
               engine::Layer*& ui) {
    // The caller's pointers are only handles: being children of the screen is what keeps the
    // layers alive.
    map = engine::Layer::create();
    fight = engine::Layer::create();
    other = engine::Layer::create();
    ui = engine::Layer::create();
    screen->addChild(map, 0);
    screen->addChild(fight, 1);
    screen->addChild(other, 2);
    screen->addChild(ui, 3);
}

void runFightNumbers(engine::SpriteBatchNode* batch, float dt) {
    if (!batch) return;
    const std::vector<engine::Node*> children = batch->getChildren();
    // A counted copy, so a number leaving the batch during doAct upsets neither the loop nor
    // itself.
    const std::vector<engine::RefPtr<engine::Node>> numbers(children.begin(), children.end());
    for (const auto& node : numbers) {
        if (auto* number = dynamic_cast<MakeFightNumber*>(node.get())) number->doAct(dt);
    }
}

} // namespace BattleScreenSteps
