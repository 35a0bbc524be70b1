/*
 * Loads skeletal animations by name and checks single movements, by name or by index, for being
 * present, ending or looping. Each check goes through one loader and answers with an assertion
 * result, so a failure names the animation and the movement at fault.
 */
#pragma once
// Checks of the package's skeletal animations as the hero screens use them:
// an animation loads, a movement the screens wait for exists and ends, one
// played as a loop loops.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "HallFixture.h"

#include "engine/ArmatureData.h"
#include "engine/ArmatureDataManager.h"

#include "tool/Tool.h"

class ContentTest : public HallTest {
protected:
    static std::shared_ptr<const engine::ArmatureData> load(const std::string& name) {
        // The loader gets a copy it may alter, and the lookup uses that copy as the call left it.
        std::string n = name;
        Tool::initXMLCache(n, -1);
        return engine::ArmatureDataManager::getInstance()->getArmatureData(n);
    }
    // A screen that waits for a movement's end would hang on a loop, so a looping movement fails
    // here, as does one without a positive duration.
    static ::testing::AssertionResult ends(const std::string& animation, const std::string& movement) {
        auto d = load(animation);
        if (!d) return ::testing::AssertionFailure() << "no animation " << animation;
        const engine::MovementData* m = d->findMovement(movement);
        if (!m) return ::testing::AssertionFailure() << animation << " has no movement " << movement;
        if (m->loop) return ::testing::AssertionFailure() << animation << "/" << movement << " loops";
        // Written as a negation so that a duration that is not a number fails too.
        if (!(m->duration > 0)) return ::testing::AssertionFailure() << animation << "/" << movement << " lasts 0";
        return ::testing::AssertionSuccess();
    }
    static ::testing::AssertionResult has(const std::string& animation, const std::string& movement) {
        auto d = load(animation);
        if (!d) return ::testing::AssertionFailure() << "no animation " << animation;
        if (!d->findMovement(movement)) return ::testing::AssertionFailure() << animation << " has no " << movement;
        return ::testing::AssertionSuccess();
    }
    // Checks the index first, then hands the movement's name to ends, so both forms apply the same
    // rules.
    static ::testing::AssertionResult endsAt(const std::string& animation, size_t index) {
        auto d = load(animation);
        if (!d) return ::testing::AssertionFailure() << "no animation " << animation;
        if (index >= d->movements.size()) return ::testing::AssertionFailure() << animation << " has no #" << index;
        return ends(animation, d->movements[index].name);
    }
    // Only the loop flag is checked; the duration is not looked at.
    static ::testing::AssertionResult loopsAt(const std::string& animation, size_t index) {
        auto d = load(animation);
        if (!d) return ::testing::AssertionFailure() << "no animation " << animation;
        if (index >= d->movements.size()) return ::testing::AssertionFailure() << animation << " has no #" << index;
        if (!d->movements[index].loop) return ::testing::AssertionFailure() << animation << " #" << index << " ends";
        return ::testing::AssertionSuccess();
    }
};
