#pragma once
// A skeletal animation node made from loaded data: its content size and
// anchor come from the data's box, its bones are child nodes, and its
// movements are played by getAnimation(). It advances only while it is in
// the running scene and not paused (per-frame update, global time scale).
// Classes of their own derive from it: they construct through the protected
// constructor and call init(name) from their own initialiser.
#include "engine/ArmatureAnimation.h"
#include "engine/Node.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class ArmatureData;
class Bone;

class Armature : public Node {
public:
    using MissingDataHandler = std::function<void(const std::string& name)>;

    // Null (and a log line) when the data of that name is not loaded.
    static Armature* create(const std::string& name);
    ~Armature() override;

    // Called (after the log line) when an animation is asked for by a name
    // whose data is not loaded; the companion of
    // ArmatureAnimation::setMissingMovementHandler. Tests install one that
    // fails the test. Global; empty by default.
    static void setMissingDataHandler(MissingDataHandler handler);
    const char* typeName() const override { return "Armature"; }
    std::string describe() const override;

    const std::string& getArmatureName() const { return name_; }
    ArmatureAnimation* getAnimation() const { return animation_ ? &*animation_ : nullptr; }
    // Null when there is no such bone.
    Bone* getBone(const std::string& name) const;
    size_t getBoneCount() const { return bones_.size(); }

    void update(float dt) override;

protected:
    friend class FactoryAccess;
    Armature() = default;
    using Node::init;
    // Builds the animation from the loaded data of that name; false (with
    // the log line and the missing-data handler) when it is not loaded.
    bool init(const std::string& name);

private:
    bool initWithData(std::shared_ptr<const ArmatureData> data);
    void buildBones();

    std::string name_;
    std::shared_ptr<const ArmatureData> data_;
    // Inside the node: its per-frame update reads it without another fetch.
    mutable std::optional<ArmatureAnimation> animation_;
    std::vector<Bone*> bones_;  // children, in data order
};

} // namespace engine
