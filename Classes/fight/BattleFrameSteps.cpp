/*
 * Advances a batch's floating fight numbers by one frame, passing over other children.
 */
#include "fight/BattleFrameSteps.h"

#include "engine/SpriteBatchNode.h"

#include "tool/MakeFightNumber.h"

namespace BattleFrameSteps {

void runFightNumbers(engine::SpriteBatchNode* batch, float dt) {
    if (!batch) return;
    const std::vector<engine::Node*> children = batch->getChildren();
    // Counted references keep each node alive even if a doAct removes it from the batch.
    const std::vector<engine::RefPtr<engine::Node>> numbers(children.begin(), children.end());
    for (const auto& node : numbers) {
        if (auto* number = dynamic_cast<MakeFightNumber*>(node.get())) number->doAct(dt);
    }
}

} // namespace BattleFrameSteps
