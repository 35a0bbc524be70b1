/*
 * Plays an animation's movements at random with pauses between them: a wait, one movement, and its
 * completion starts the next wait.
 */
#include "fight/CKArmature.h"

#include "engine/AutoreleasePool.h"

#include "tool/Tool.h"

CKArmature* CKArmature::createCKArmature(const CK_ARMATURE& row) {
    return engine::createWith<CKArmature>([&](CKArmature& a) { return a.initCK(row); });
}

CKArmature::~CKArmature() = default;

bool CKArmature::initCK(const CK_ARMATURE& row) {
    if (!init("CK_A_" + std::to_string(row.pid))) return false;
    // Must be stored before beginArmature, which reads its times.
    ckArmInfo = row;
    getAnimation()->setMovementEventCallFunc(
        [this](engine::Armature* a, engine::MovementEventType e, const std::string& m) { armatureCheck(a, e, m); });
    beginArmature();
    return true;
}

void CKArmature::beginArmature() {
    // In milliseconds, while scheduleOnce takes seconds: stime 2000 and a draw of 500 wait 2.5 s.
    const int waitMs = Tool::random(ckArmInfo.ranstime) + ckArmInfo.stime;
    scheduleOnce([this](float dt) { randomArmature(dt); }, static_cast<float>(waitMs) / 1000.0f, "randomArmature");
}

void CKArmature::randomArmature(float) {
    getAnimation()->playWithIndex(Tool::random(ckArmInfo.anum));
}

void CKArmature::armatureCheck(engine::Armature*, engine::MovementEventType event, const std::string&) {
    // Other events are ignored, so a movement sets its next wait only when it completes.
    if (event == engine::MovementEventType::COMPLETE) beginArmature();
}
