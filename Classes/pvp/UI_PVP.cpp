#include "pvp/UI_PVP.h"

#include "engine/Armature.h"
#include "engine/AutoreleasePool.h"
#include "engine/ArmatureAnimation.h"
#include "engine/Bone.h"
#include "engine/BoneSkin.h"
#include "engine/SpriteFrameCache.h"
#include "engine/StaticInstance.h"
#include "data/TextFormat.h"

#include "globals/GlobalReset.h"

namespace {

engine::StaticInstance<UI_PVP> instance;
ZAMO_RESET_TO_START(instance);

}  // namespace

UI_PVP* UI_PVP::create() {
    UI_PVP* screen = engine::createAutoreleased<UI_PVP>();
    if (screen) instance.set(screen);
    return screen;
}

UI_PVP* UI_PVP::getInstance() { return instance.get(); }

UI_PVP::~UI_PVP() { instance.clearIf(this); }

float UI_PVP::getXCEff(int kind, int grade) {
    static const float light[6] = {0.005f, 0.01f, 0.015f, 0.025f, 0.035f, 0.05f};
    static const float qilin[6] = {0.01f, 0.02f, 0.03f, 0.05f, 0.07f, 0.10f};
    static const float steady[6] = {0.01f, 0.02f, 0.03f, 0.04f, 0.05f, 0.06f};
    const int step = grade >= 0 && grade <= 4 ? grade : 5;
    switch (kind) {
    case 0: case 2: case 4: return light[step];
    case 1: return qilin[step];
    case 3: case 5: return steady[step];
    default: return 0.0f;
    }
}

std::string UI_PVP::getXCName(int kind) {
    static const char* const names[6] = {"XC_QingShi", "XC_QiLin", "XC_TianGou", "XC_HouZi", "XC_WuGui", "XC_BaiHu"};
    return kind >= 0 && kind < 6 ? names[kind] : "XC_TianGou";
}

int UI_PVP::getXCChangeBoneNum(int kind) {
    static const int bones[6] = {11, 9, 7, 14, 7, 12};
    return kind >= 0 && kind < 6 ? bones[kind] : 0;
}

engine::Armature* UI_PVP::getXCArmature(int kind, int grade) {
    const std::string name = getXCName(kind);
    engine::Armature* beast = engine::Armature::create(name);
    if (!beast) return nullptr;
    changeXCBone(name, beast, grade, getXCChangeBoneNum(kind));
    beast->getAnimation()->play("b", -1, -1);
    return beast;
}

void UI_PVP::changeXCBone(const std::string& name, engine::Armature* arm, int grade, int count) {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    for (int n = 1; n <= count; ++n) {
        const std::string frame = TextFormat::format("XC_Skin_%s_Z_A_%i_%i.png", {name, grade + 1, n});
        if (!frames->hasSpriteFrame(frame)) continue;
        engine::Bone* bone = arm->getBone(TextFormat::format("L_%s_A_%i", {name, n}));
        if (!bone) continue;
        engine::BoneSkin* skin = engine::BoneSkin::createWithSpriteFrameName(frame);
        if (!skin) continue;
        bone->addDisplay(skin, 0);
        bone->changeDisplayWithIndex(0, true);
    }
}
