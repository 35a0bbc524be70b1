// The chapter map's layout: weather, the strip of chapter pictures with the
// lock cloud and the map characters, backgrounds, stage icons, boss figures,
// stars and the player's figure, the scroll view and the starting view.
#include "scene/UI_Map.h"

#include <algorithm>
#include <cstdio>

#include "engine/ActionInterval.h"
#include "engine/ActionTint.h"
#include "engine/ActionTransform.h"
#include "engine/Animate.h"
#include "engine/Armature.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"
#include "engine/ParallaxNode.h"
#include "engine/Repeat.h"
#include "engine/ScrollView.h"
#include "engine/Spawn.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"
#include "engine/Texture2D.h"

#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "data/TextFormat.h"
#include "scene/MapHost.h"
#include "tool/AnimatePacker.h"
#include "tool/DragNode.h"
#include "tool/Singleton.h"
#include "tool/Tool.h"
#include "tool/UI_Help.h"

namespace {

constexpr const char* kPictureRoot = "DUV_QOV_RPG/PNG/";
constexpr const char* kActRoot = "DUV_QOV_RPG/ACT/";
constexpr const char* kNPCSheet = "m_ck_na";

// Star offsets from a stage icon's centre; one star takes the middle slot.
constexpr float kStarPos[3][2] = {{-20.0f, -20.0f}, {0.0f, -26.0f}, {20.0f, -20.0f}};

// The pattern must hold exactly one int conversion; a result longer than 63 characters is cut.
std::string format(const char* pattern, int value) {
    char text[64];
    std::snprintf(text, sizeof(text), pattern, value);
    return text;
}

const char* iconFrame(int type) {
    switch (type) {
    case 1: return "m_ck_ts_tb";
    case 2: return "m_ck_w_tb";
    default: return "m_ck_nor_tb";
    }
}

} // namespace

UI_Map* UI_Map::createMap(MapHost* host, bool hard, int ckId) {
    return engine::createWith<UI_Map>([&](UI_Map& map) { return map.initMap(host, hard, ckId); });
}

UI_Map::~UI_Map() = default;

bool UI_Map::initMap(MapHost* host, bool hard, int ckId) {
    if (!engine::Layer::init()) return false;
    host_ = host;
    isHard = hard;
    zhiShiCkId = ckId;
    setContentSize(engine::Director::getInstance()->getWinSize());
    // Comes last because the layout reads the host, the mode and the start stage set above.
    worldInit();
    return true;
}

std::string UI_Map::describe() const {
    char text[128];
    std::snprintf(text, sizeof(text), "hard=%d lock=%d weather=%d pending=%d%s", isHard ? 1 : 0, lockMapId,
                  weatherType, jhCkInfo ? jhCkInfo->id : 0, walking_ ? " walking" : "");
    return text;
}

// The order matters. Armatures and batches are added to mapLayer, so it comes first; layChapters
// moves the cloud, fills the character batch and records the chapter edges and strip width that
// backgrounds and stages need; layStages puts the figure on its stage; the start view needs both
// that position and the scroll view.
void UI_Map::worldInit() {
    resetFields();
    initWeather();
    mapLayer = engine::Layer::create();
    initArmatures();
    initBatches();
    layChapters();
    layBackgrounds();
    layStages();
    initScrollView();
    placeStartView();
}

void UI_Map::resetFields() {
    isTouchMoved = false;
    isHeadSet = false;
    isMapJH = false;
    lockMapId = 0;
    weatherType = 0;
    sdTimeCount = 0;
    weatherAlpha = 50;
    headMoveTime = 1.0f;
    touchCkInfo = nullptr;
    jhCkInfo = nullptr;
    walking_ = false;
    winSize = engine::Director::getInstance()->getWinSize();
}

void UI_Map::initWeather() {
    if (!isHard) return;
    // 1 is rain; any other value is treated as snow. Normal mode has returned already and keeps 0.
    weatherType = Tool::random(2) + 1;
    const bool rain = weatherType == 1;
    const engine::Color4B tint = rain ? engine::Color4B(0, 0, 0, weatherAlpha) : engine::Color4B(0, 55, 180, weatherAlpha);
    weatherLayer = engine::LayerColor::create(tint);
    addChild(weatherLayer, kWeatherLayerZ);
    const std::string name = rain ? "W_A_Rain" : "W_A_Snow";
    if (host_) host_->addSysResCacheMark(name);
    weatherArm = engine::Armature::create(name);
    if (weatherArm) {
        weatherArm->setPosition(engine::Vec2(winSize.width / 2, winSize.height / 2));
        weatherArm->getAnimation()->playWithIndex(0);
        addChild(weatherArm, kWeatherArmZ);
    }
    if (!rain) return;
    // A draw of 0 gives 3000, a draw of 1 gives 4000. Snow has returned above, so the lightning
    // timer runs in rain alone.
    sdTime = (Tool::random(1) + 3) * 1000;
    schedule([this](float dt) { knmsSD(dt); }, kLightningInterval, "knmsSD");
}

// Ties an armature's movement events to one of the map's own methods. It may return null, so each
// user of the four stored pointers has to check.
engine::Armature* UI_Map::createArm(const std::string& name, int z, bool shown,
                                    void (UI_Map::*handler)(engine::Armature*, engine::MovementEventType,
                                                            const std::string&)) {
    engine::Armature* arm = engine::Armature::create(name);
    if (!arm) return nullptr;
    arm->setVisible(shown);
    arm->getAnimation()->setMovementEventCallFunc(
        [this, handler](engine::Armature* a, engine::MovementEventType e, const std::string& m) { (this->*handler)(a, e, m); });
    mapLayer->addChild(arm, z);
    return arm;
}

// The figure alone starts visible; the other three stay hidden until something places and plays
// them, as layChapters does with the cloud.
void UI_Map::initArmatures() {
    judianArm = createArm("JuDian", kJuDianZ, false, &UI_Map::norCKArmCheck);
    cloudLockArm = createArm("C_Lock_Cloud", kCloudZ, false, &UI_Map::cloudLockArmCheck);
    touchArm = createArm("FanKui", kTouchArmZ, false, &UI_Map::touchArmCheck);
    headArm = createArm("TS_YiDong", kHeadZ, true, &UI_Map::headArmCheck);
}

void UI_Map::initBatches() {
    std::string sheet = "wgnPlist";
    // Takes the address of sheet and may change the name, so the path is put together after this
    // call.
    Tool::setArrayLanguage(&sheet, 1);
    const std::string sheetPicture = std::string(kPictureRoot) + sheet + ".png";
    // A batch draws its children from a single texture, so icons and stars must come from this
    // sheet. They get separate batches because boss figures (16) have to lie above the icons (5)
    // and below the stars (20).
    ckBatchNode = engine::SpriteBatchNode::create(sheetPicture, kBatchCapacity);
    starBatchNode = engine::SpriteBatchNode::create(sheetPicture, kBatchCapacity);
    npcBatchNode = engine::SpriteBatchNode::create(std::string(kActRoot) + kNPCSheet + ".png", kBatchCapacity);
    if (ckBatchNode) mapLayer->addChild(ckBatchNode, kStageBatchZ);
    if (starBatchNode) mapLayer->addChild(starBatchNode, kStarBatchZ);
    if (npcBatchNode) mapLayer->addChild(npcBatchNode, kNPCBatchZ);
}

void UI_Map::layChapters() {
    float x = 0.0f;
    for (const MAP_INFO& chapter : mapInfoList) {
        const std::string name = format("map_%i", chapter.pic);
        if (host_) host_->addSysPicResCacheMark(name);
        engine::Sprite* picture = engine::Sprite::create(std::string(kPictureRoot) + name + ".png");
        // A chapter without a picture takes no room on the strip, gets no entry in mapPosXMap and
        // cannot become the locked one.
        if (!picture) continue;
        if (picture->getTexture()) picture->getTexture()->setAliasTexParameters();
        const float w = picture->getContentSize().width;
        const engine::Vec2 centre(x + w / 2, winSize.height / 2);
        picture->setPosition(centre);
        mapPosXMap[chapter.id] = centre.x - w / 2;
        mapLayer->addChild(picture, kChapterZ, chapter.id + kChapterTagBase);
        // The first chapter in list order with no row or a state other than 2 becomes the lock;
        // later ones are passed over since lockMapId is then set. The scroll limit stops at its
        // right edge: with a 960 wide window and the edge at 2000, minScrollX is -1040.
        if (lockMapId == 0) {
            const USER_MAP_INFO* row = Game_Unpack::getUserMapInfo(chapter.id);
            if (!row || row->state != 2) {
                lockMapId = chapter.id;
                minScrollX = winSize.width - (centre.x + w / 2);
                if (cloudLockArm) {
                    cloudLockArm->setPosition(engine::Vec2(centre.x + w / 2, centre.y));
                    cloudLockArm->setVisible(true);
                    cloudLockArm->getAnimation()->play("b_1");
                }
            }
        }
        for (const MAP_NPC_ARMATURE& npc : mapNPCArmatureList) {
            if (npc.map_id != chapter.id || !npcBatchNode) continue;
            engine::Sprite* figure = Tool::getPNG(format("m_ck_na_%i_1", npc.pid));
            if (!figure) continue;
            // Characters with touch 0 loop their animation from the start; the others stand on
            // their first frame.
            if (npc.touch == 0) {
                const std::string frames = format("m_ck_na_%i", npc.pid);
                if (engine::Animate* animate = Singleton<AnimatePacker>::getInstance()->getAnimate(frames.c_str(), false))
                    figure->runAction(engine::RepeatForever::create(animate));
            }
            // Character positions count from the chapter's centre, whereas stage positions count
            // from its left edge (see getCKPoint).
            figure->setPosition(engine::Vec2(centre.x + npc.posx, centre.y + npc.posy));
            npcBatchNode->addChild(figure, 0, npc.id);
        }
        // Neighbours overlap by 2 so that no gap shows between them: pictures 1000 wide start at
        // 0, 998 and 1996.
        x += w - 2;
    }
    stripWidth_ = x;
    if (lockMapId == 0) minScrollX = winSize.width - stripWidth_;
    // A strip narrower than the window would give a positive limit, such as 960 - 800 = 160; 0
    // keeps it at the left edge.
    minScrollX = std::min(minScrollX, 0.0f);
}

void UI_Map::layBackgrounds() {
    background_ = engine::ParallaxNode::create();
    mapLayer->addChild(background_, kBackgroundZ);
    const int mode = isHard ? 1 : 0;
    const std::pair<const char*, int> layers[] = {{"map_yj_1_%i", 1}, {"map_yj_2_%i", 0}};
    for (const auto& layer : layers) {
        engine::Sprite* picture = Tool::getPNG(format(layer.first, mode));
        if (!picture) continue;
        const engine::Size size = picture->getContentSize();
        // Without chapters the strip has no width: the backgrounds stand still.
        const float ratio = stripWidth_ > 0.0f ? (size.width - winSize.width) / stripWidth_ : 0.0f;
        // The ratio spreads the picture's surplus width over the whole strip: a 1460 wide picture,
        // a 960 window and a 2500 strip give 0.2, so scrolling 2500 shifts it by 500 and its end
        // is not passed. The offset puts its left edge at 0 and its top at the window's top.
        background_->addChild(picture, layer.second, engine::Vec2(ratio, 1.0f),
                              engine::Vec2(size.width / 2, winSize.height - size.height / 2));
    }
    // The scroll view takes its range from this size, so it is set once the strip's width is
    // known.
    mapLayer->setContentSize(engine::Size(stripWidth_, winSize.height));
}

void UI_Map::layStages() {
    // By reference, so that layStage gets pointers into the game data and not to a loop copy.
    for (CK_INFO& stage : ckInfoList) layStage(&stage);
}

void UI_Map::layStage(CK_INFO* stage) {
    const USER_CK_INFO* row = Game_Unpack::getUserCKInfo(stage->id);
    // -1 stands for a stage without a row; it looks like state 0 but does not attract the figure.
    const int s = row ? (isHard ? row->kstate : row->state) : -1;
    const int stars = row ? (isHard ? row->kstar : row->star) : 0;
    const engine::Vec2 p = getCKPoint(stage);
    // Stage 12 gets tag 10012, clear of the chapter pictures' tags, which start from 30000 in the
    // same layer.
    const int tag = stage->id + kStageTagBase;
    // Named for touch scripts: "ck_<id>".
    const std::string name = format("ck_%i", stage->id);
    if (stage->type >= 0 && stage->type <= 2) {
        // States -1 and 0 share the closed icon; the type shows once the stage is open.
        engine::Sprite* icon = Tool::getPNG(s == -1 || s == 0 ? "m_ck_ntb" : iconFrame(stage->type));
        if (icon && ckBatchNode) {
            icon->setPosition(p);
            icon->setName(name);
            ckBatchNode->addChild(icon, 0, tag);
        }
    } else if (stage->type == 20) {
        if (engine::Armature* boss = engine::Armature::create("JD_Boss")) {
            boss->setPosition(p);
            boss->setName(name);
            boss->getAnimation()->setMovementEventCallFunc(
                [this](engine::Armature* a, engine::MovementEventType e, const std::string& m) { bossCKArmCheck(a, e, m); });
            // The handler is set before this so that no event of the movement is missed. A closed
            // boss is left without a movement.
            if (s == 1 || s == 2) boss->getAnimation()->play("e");
            mapLayer->addChild(boss, kBossZ, tag);
        }
    }
    if (s == 1 || s == 2) drawCKStar(stage, stars, p, false);
    // The first stage in list order that can place the figure wins. A state 0 stage that no other
    // leads to places nothing, and the search goes on with the next stage.
    if (isHeadSet) return;
    if (s == 1) {
        placeHead(stage);
    } else if (s == 0) {
        // A newly opened stage: the figure waits on the stage that leads to it.
        auto before = std::find_if(ckInfoList.begin(), ckInfoList.end(),
                                   [stage](const CK_INFO& c) { return c.next_ck == stage->id; });
        if (before != ckInfoList.end()) placeHead(&*before);
    }
}

void UI_Map::placeHead(const CK_INFO* stage) {
    // Set even without an armature, so that later stages stop looking.
    isHeadSet = true;
    if (!headArm) return;
    headArm->setPosition(getCKPoint(stage));
    headArm->getAnimation()->playWithIndex(0);
}

void UI_Map::drawCKStar(CK_INFO* stage, int n, const engine::Vec2& p, bool animated) {
    if (!stage || !starBatchNode) return;
    // Kept within the three slots of kStarPos: a max_star of 0 gives one star, 5 gives three.
    const int count = std::max(1, std::min(stage->max_star, 3));
    // One star uses slot 1, the middle; two use slots 0 and 1; three use them all.
    const int firstSlot = count == 1 ? 1 : 0;
    for (int j = 1; j <= count; ++j) {
        engine::Sprite* star = Tool::getPNG(j > n ? "m_ck_nstar" : "m_ck_star");
        if (!star) continue;
        const float* offset = kStarPos[firstSlot + j - 1];
        // Cut to whole pixels, which keeps the small pictures sharp: 80.6 becomes 80.
        const engine::Vec2 place(static_cast<float>(static_cast<int>(p.x + offset[0])),
                                 static_cast<float>(static_cast<int>(p.y + offset[1])));
        if (animated) {
            star->setOpacity(0);
            // Starts 30 below its place and invisible, then rises and fades in over the same 0.4
            // seconds.
            star->setPosition(engine::Vec2(place.x, place.y - kStarDropHeight));
            star->runAction(engine::Spawn::create(engine::MoveTo::create(kStarDropTime, place),
                                                  engine::FadeTo::create(kStarDropTime, 255), nullptr));
        } else {
            star->setPosition(place);
        }
        // Earlier stars lie over later ones: their orders are 9, 8 and 7.
        starBatchNode->addChild(star, 10 - j);
    }
}

void UI_Map::initScrollView() {
    scrollView = engine::ScrollView::create(winSize, mapLayer);
    scrollView->setBounceable(false);
    // The layer is as high as the window, so the vertical offset comes out as 0.
    scrollView->setContentOffset(engine::Vec2(0.0f, winSize.height - mapLayer->getBoundingBox().size.height), false);
    scrollView->setDelegate(this);
    scrollView->setDirection(engine::ScrollView::Direction::HORIZONTAL);
    addChild(scrollView, 0);
    dragNode = DragNode::createDragNode(2, [this](float dx, float dy) { scrollViewMove(dx, dy); });
    if (dragNode) addChild(dragNode, 0);
}

// Picks the view by priority: the stage asked for by the caller, which also gets a marker; then
// the stage last chosen in this mode; then the figure. An id with no stage data falls through to
// the next choice.
void UI_Map::placeStartView() {
    if (zhiShiCkId > 0) {
        if (CK_INFO* stage = Game_Unpack::getCKInfo(zhiShiCkId)) {
            const engine::Vec2 p = getCKPoint(stage);
            centreOn(p.x);
            zhiShiArm = engine::Armature::create("W_ZhiShi");
            if (zhiShiArm) {
                zhiShiArm->setPosition(p);
                zhiShiArm->getAnimation()->playWithIndex(0);
                mapLayer->addChild(zhiShiArm, kZhiShiZ);
            }
            return;
        }
    }
    const int chosen = isHard ? userSetting.touch_kck_id : userSetting.touch_ck_id;
    if (CK_INFO* stage = Game_Unpack::getCKInfo(chosen)) {
        centreOn(getCKPoint(stage).x);
        return;
    }
    centreOn(headArm ? headArm->getPositionX() : 0.0f);
}

void UI_Map::centreOn(float x) {
    // The offset is where the strip's left edge lies on screen: for x 1500 in a 960 wide window it
    // is 480 - 1500 = -1020. The vertical offset is kept.
    scrollView->setContentOffset(engine::Vec2(winSize.width / 2 - x, scrollView->getContentOffset().y), false);
}

void UI_Map::worldInitHeadArm() {
    if (!headArm) return;
    // No stage claimed the figure during layout, so it has no meaningful position and is hidden.
    if (!isHeadSet) {
        headArm->setVisible(false);
        return;
    }
    UI_Help* help = host_ ? host_->getHelpLayer() : nullptr;
    const USER_HELP_INFO* step = help ? help->getShowInfo() : nullptr;
    // The figure also gives way while a tutorial step whose help type is 0 is showing. A missing
    // host, help layer or step leaves it visible.
    if (help && help->getIsShowing() && step && step->help && step->help->type == 0) headArm->setVisible(false);
}

engine::Vec2 UI_Map::getCKPoint(const CK_INFO* stage) const {
    if (!stage) return engine::Vec2();
    auto it = mapPosXMap.find(stage->map_id);
    // With the chapter's left edge at 998, a stage with posx 300 lies at 1298. A null stage has
    // already returned the origin.
    const float offset = it == mapPosXMap.end() ? 0.0f : it->second;
    return engine::Vec2(stage->posx + offset, static_cast<float>(stage->posy));
}

void UI_Map::hiddenNode(engine::Node* node) {
    if (node) node->setVisible(false);
}
