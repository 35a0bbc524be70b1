#pragma once
// A node that counts seconds down to zero as "hh:mm:ss" (with a day count
// in front from a day on) and calls an end function once at zero.
#include <functional>
#include <string>

#include "engine/Node.h"

namespace engine {
class Label;
}

class Countdown_Label : public engine::Node {
public:
    // Null when the node cannot be initialised.
    static Countdown_Label* create(int seconds);
    ~Countdown_Label() override;

    const char* typeName() const override { return "Countdown_Label"; }

    bool initUI(int seconds);
    static std::string convetTimeToStr(double seconds);
    // A positive time restarts an ended countdown; zero or less shows
    // "00:00:00" and stops it without the end function.
    void setTime(int seconds);
    // The end function runs on the target while the target lives; the
    // countdown does not keep it alive, and a target that is gone is never
    // called.
    template <typename T>
    void setEndCallFunc(void (T::*function)(), T* target) {
        if (!function || !target) {
            setEndCall(nullptr, nullptr);
            return;
        }
        setEndCall([function, target] { (target->*function)(); }, target);
    }
    void setEndCall(std::function<void()> function, engine::Node* target);

    void cleanup() override;
    engine::Label* getLabel() const { return label; }
    double getRemaining() const { return remaining; }
    bool isCounting() const;

private:
    class TargetWatch;

    void countDown(float dt);
    void startCounting();
    void stopCounting();
    void dropTarget();
    void targetGone();

    double remaining = 0.0;
    engine::Label* label = nullptr;
    std::function<void()> endFunc;
    engine::Node* endTarget = nullptr;  // not retained; cleared when it goes
    TargetWatch* watch = nullptr;       // attached to endTarget
};
