/*
 * Counts a stored time down in scheduled steps, rewrites the label on each step and runs the end
 * function when the time reaches zero. The target is held as a plain pointer, so a TargetWatch
 * attached to it reports its destruction through targetGone. In the other direction, dropTarget
 * silences and removes the watch when the countdown is destroyed, is cleaned up or gets a new
 * target.
 */
#include "tool/Countdown_Label.h"

#include <cmath>
#include <cstdio>

#include "engine/AutoreleasePool.h"
#include "engine/Colors.h"
#include "engine/Label.h"
#include "engine/RefPtr.h"
#include "tool/Tool.h"

namespace {
const char* const kStepKey = "Countdown_Label.step";
const float kStepInterval = 0.01f;
} // namespace

// Rides on the target as an attachment and tells the countdown when the
// target is destroyed.
class Countdown_Label::TargetWatch : public engine::Ref {
public:
    explicit TargetWatch(Countdown_Label* label) : label_(label) {}
    ~TargetWatch() override {
        if (label_) label_->targetGone();
    }
    // Called before the countdown removes the watch itself, so that the destructor does not call
    // back into it.
    void forget() { label_ = nullptr; }

private:
    Countdown_Label* label_;
};

Countdown_Label* Countdown_Label::create(int seconds) {
    return engine::createWith<Countdown_Label>(
        [seconds](Countdown_Label& node) { return node.init() && node.initUI(seconds); });
}

Countdown_Label::~Countdown_Label() {
    dropTarget();
}

// Starting with zero seconds still schedules a step, and that step ends the countdown through the
// end function, unlike setTime(0).
bool Countdown_Label::initUI(int seconds) {
    remaining = seconds;
    label = Tool::getTxtLable(convetTimeToStr(remaining), 22, engine::Color3B(255, 255, 255),
                              engine::TextHAlignment::CENTER, engine::TextVAlignment::TOP);
    if (!label) return false;
    addChild(label);
    startCounting();
    return true;
}

std::string Countdown_Label::convetTimeToStr(double seconds) {
    // Written as a negation so that a value that is not a number also becomes zero.
    if (!(seconds > 0)) seconds = 0;
    // Rounding up keeps the display above zero until time has really run out: 0.2 shows 00:00:01.
    // For 90061 seconds, days is 1 and 3661 seconds are left, giving "1day 01:01:01".
    const long long s = static_cast<long long>(std::ceil(seconds));
    const long long days = s / 86400;
    const int hours = static_cast<int>((s - days * 86400) / 3600);
    const int minutes = static_cast<int>((s % 3600) / 60);
    const int secs = static_cast<int>(s % 60);
    char text[64];
    if (days > 0)
        std::snprintf(text, sizeof text, "%lld%s%02i:%02i:%02i", days, "day ", hours, minutes, secs);
    else
        std::snprintf(text, sizeof text, "%02i:%02i:%02i", hours, minutes, secs);
    return text;
}

bool Countdown_Label::isCounting() const {
    return isScheduled(kStepKey);
}

void Countdown_Label::startCounting() {
    if (!isScheduled(kStepKey)) schedule([this](float dt) { countDown(dt); }, kStepInterval, kStepKey);
}

void Countdown_Label::stopCounting() {
    unschedule(kStepKey);
}

void Countdown_Label::countDown(float dt) {
    remaining -= dt;
    if (remaining > 0) {
        label->setString(convetTimeToStr(remaining));
        return;
    }
    label->setString(convetTimeToStr(0));
    // Stop before the call, so that a handler that calls setTime can schedule a fresh countdown.
    // endFunc stays set and runs again when that one ends.
    stopCounting();
    if (endFunc && endTarget) {
        // The handler may replace or clear the end function.
        std::function<void()> call = endFunc;
        // Holds the target until the handler returns, even if the handler drops the last other
        // reference to it.
        engine::RefPtr<engine::Node> keep(endTarget);
        call();
    }
}

void Countdown_Label::setTime(int seconds) {
    remaining = seconds;
    if (seconds > 0) {
        label->setString(convetTimeToStr(remaining));
        startCounting();
    } else {
        label->setString("00:00:00");
        stopCounting();
    }
}

void Countdown_Label::setEndCall(std::function<void()> function, engine::Node* target) {
    // The old target must lose its watch first, or its later destruction would clear the new
    // target.
    dropTarget();
    if (!target) return;
    watch = new TargetWatch(this);
    target->setAttachment(this, watch);
    watch->release();  // the target holds it
    endFunc = std::move(function);
    endTarget = target;
}

void Countdown_Label::dropTarget() {
    engine::Node* target = endTarget;
    TargetWatch* attached = watch;
    endTarget = nullptr;
    endFunc = nullptr;
    watch = nullptr;
    if (target && attached) {
        attached->forget();
        target->setAttachment(this, nullptr);
    }
}

void Countdown_Label::targetGone() {
    endTarget = nullptr;
    endFunc = nullptr;
    watch = nullptr;
}

void Countdown_Label::cleanup() {
    // Leaving for good: the target is never called after this.
    dropTarget();
    engine::Node::cleanup();
}
