#pragma once
// Checks of the package's skeletal animations for the content tests: an
// animation loaded by name through the game's cache, and a movement that
// exists and ends (or loops).
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/ArmatureData.h"
#include "engine/ArmatureDataManager.h"

#include "tool/Tool.h"

namespace testsupport {

// Loaded by the game's cache (language rule included); null when missing.
inline std::shared_ptr<const engine::ArmatureData> loadAnimation(const std::string& name) {
    std::string n = name;
    Tool::initXMLCache(n, -1);
    return engine::ArmatureDataManager::getInstance()->getArmatureData(n);
}

// The movement exists, does not loop and lasts.
inline ::testing::AssertionResult movementEnds(const engine::ArmatureData& d, const std::string& movement) {
    const engine::MovementData* m = d.findMovement(movement);
    if (!m) return ::testing::AssertionFailure() << d.name << " has no movement " << movement;
    if (m->loop) return ::testing::AssertionFailure() << d.name << "/" << movement << " loops";
    if (!(m->duration > 0)) return ::testing::AssertionFailure() << d.name << "/" << movement << " lasts 0";
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult movementLoops(const engine::ArmatureData& d, const std::string& movement) {
    const engine::MovementData* m = d.findMovement(movement);
    if (!m) return ::testing::AssertionFailure() << d.name << " has no movement " << movement;
    if (!m->loop) return ::testing::AssertionFailure() << d.name << "/" << movement << " does not loop";
    return ::testing::AssertionSuccess();
}

} // namespace testsupport
