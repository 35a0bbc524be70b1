#pragma once
// One finger: its id and where it is, in design and window coordinates.
#include "engine/Ref.h"
#include "engine/Vec2.h"

namespace engine {

class Touch : public Ref {
public:
    Touch() = default;
    int getID() const { return id_; }
    // Design coordinates (origin bottom-left).
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    // Window coordinates (origin top-left, y down).
    Vec2 getLocationInView() const { return locationInView_; }
    Vec2 getStartLocationInView() const { return startInView_; }

    void setTouchInfo(int id, const Vec2& location, const Vec2& locationInView);
    void beginAt(int id, const Vec2& location, const Vec2& locationInView);

private:
    int id_ = 0;
    Vec2 location_, previous_, start_;
    Vec2 locationInView_, startInView_;
};

} // namespace engine
