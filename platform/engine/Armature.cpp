/*
 * Turns loaded skeleton data into a tree of bone nodes and drives its movements. Creation finds
 * the data by name, sizes the node, builds the animation player, then the bones, and last
 * schedules the per-frame update, which hands the time on to the player. The data is shared and
 * read-only, so several nodes can use the same skeleton.
 */
#include "engine/Armature.h"

#include "engine/ArmatureAnimation.h"
#include "engine/ArmatureData.h"
#include "engine/ArmatureDataManager.h"
#include "engine/AutoreleasePool.h"
#include "engine/Bone.h"
#include "engine/BoneSkin.h"
#include "globals/GlobalReset.h"
#include "log/PlatformLog.h"

#include <map>

namespace engine {

namespace {
const char* kTag = "Armature";

// Constructed on first use, so static initialisers elsewhere can set it whatever order they run
// in.
Armature::MissingDataHandler& missingDataHandler() {
    static Armature::MissingDataHandler handler;
    return handler;
}
ZAMO_RESET_WITH(handler, [] { missingDataHandler() = nullptr; });
} // namespace

void Armature::setMissingDataHandler(MissingDataHandler handler) {
    missingDataHandler() = std::move(handler);
}

Armature* Armature::create(const std::string& name) {
    return createWith<Armature>([&](Armature& a) { return a.init(name); });
}

bool Armature::init(const std::string& name) {
    auto data = ArmatureDataManager::getInstance()->getArmatureData(name);
    if (!data) {
        PLOG_E(kTag, "skeletal animation data '%s' is not loaded", name.c_str());
        if (missingDataHandler()) missingDataHandler()(name);
        return false;
    }
    return Node::init() && initWithData(std::move(data));
}

Armature::~Armature() = default;

bool Armature::initWithData(std::shared_ptr<const ArmatureData> data) {
    data_ = std::move(data);
    name_ = data_->name;
    setName(name_);
    setContentSize(Size(data_->width, data_->height));
    // The anchor is a fraction of the size: an origin of 50 in a width of 200 gives 0.25. A zero
    // width or height gives 0 instead of a division by zero.
    setAnchorPoint(Vec2(data_->width > 0.0f ? data_->originX / data_->width : 0.0f,
                        data_->height > 0.0f ? data_->originY / data_->height : 0.0f));
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    animation_.emplace(this, data_);
    buildBones();
    scheduleUpdate();
    return true;
}

void Armature::buildBones() {
    // One pass is enough: ArmatureData::validate refuses a bone listed before its parent, so the
    // parent is already in this map.
    std::map<std::string, Bone*> byName;
    for (const BoneData& bd : data_->bones) {
        Bone* bone = Bone::create(bd.name);
        if (!bone) continue;
        for (const std::string& frame : bd.displays) {
            if (BoneSkin* skin = BoneSkin::createWithSpriteFrameName(frame)) bone->addDisplay(skin, -1);
        }
        if (bone->getDisplayCount() > 0) bone->changeDisplayWithIndex(0);
        auto parent = byName.find(bd.parent);
        if (parent != byName.end()) {
            // Relative to the parent bone, so the origin is not added again. With an origin of
            // (50, 10), a root bone at (5, 0) lands at (55, 10), while a child at (5, 0) stays (5,
            // 0) within its parent.
            bone->setPosition(Vec2(bd.x, bd.y));
            parent->second->addChild(bone, bd.z);
        } else {
            // Skeleton coordinates are relative to the origin point.
            bone->setPosition(Vec2(data_->originX + bd.x, data_->originY + bd.y));
            addChild(bone, bd.z);
        }
        byName[bd.name] = bone;
        // Stored without a retain: the bones live as children in the node tree.
        bones_.push_back(bone);
    }
}

Bone* Armature::getBone(const std::string& name) const {
    for (Bone* b : bones_) {
        if (b->getBoneName() == name) return b;
    }
    return nullptr;
}

std::string Armature::describe() const {
    std::string s = "armature=" + name_;
    if (animation_) {
        // A movement stopped or paused before its end gets neither word.
        s += " movement=" + animation_->getCurrentMovementID();
        if (animation_->isComplete()) s += " complete";
        else if (animation_->isPlaying()) s += " playing";
    }
    return s;
}

void Armature::update(float dt) {
    if (animation_) animation_->update(dt);
}

} // namespace engine
