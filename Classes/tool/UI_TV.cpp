/*
 * Runs a scrolling grid of cells and turns touches into callbacks with the index of the tapped
 * cell. create sets up the scroll view and the listener; beginBuild then stores callback and kind,
 * sizes the content through initPro and adds the empty batch, whose cells are placed with
 * getPoint. onTouchBegan puts the pressed cell's tag in selIdx, and onTouchEnded calls tapped if
 * the finger has not dragged and is still on target. tvKind decides whether the whole cell or only
 * its button reacts. A separate table holds, per battle field, a function that lists hero ids.
 */
#include "tool/UI_TV.h"

#include <cmath>

#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "data/GameGlobal.h"
#include "engine/Rect.h"
#include "engine/RefPtr.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"
#include "engine/Touch.h"

#include "globals/GlobalReset.h"
#include "tool/TouchListeners.h"

namespace {

constexpr const char* kSheetFolder = "DUV_QOV_RPG/PNG/";

std::vector<UI_TV::FieldHeroIds>& fieldSources() {
    static std::vector<UI_TV::FieldHeroIds> sources(3);
    return sources;
}

// Assigns three empty functions instead of emptying the vector, so the size checks keep accepting
// kinds 0 to 2.
ZAMO_RESET_WITH(sources, [] { fieldSources().assign(3, UI_TV::FieldHeroIds()); });

// The rectangle of a node of content size w x h and scale s centred at its position.
engine::Rect scaledRect(const engine::Node* node) {
    // The content size ignores the scale, hence the multiplication: 100 x 40 at scale 0.92, placed
    // at (200, 100), gives 92 x 36.8 starting at (154, 81.6).
    const engine::Size& size = node->getContentSize();
    const float s = node->getScale();
    const float w = size.width * s, h = size.height * s;
    return engine::Rect(node->getPositionX() - w / 2, node->getPositionY() - h / 2, w, h);
}

}  // namespace

void UI_TV::setFieldHeroSource(int fieldKind, FieldHeroIds source) {
    if (fieldKind < 0 || fieldKind >= static_cast<int>(fieldSources().size())) return;
    fieldSources()[fieldKind] = std::move(source);
}

std::vector<int> UI_TV::fieldHeroIds(int fieldKind) {
    if (fieldKind < 0 || fieldKind >= static_cast<int>(fieldSources().size())) return {};
    const FieldHeroIds& source = fieldSources()[fieldKind];
    // An empty function means no source is registered, and calling one would throw.
    return source ? source() : std::vector<int>();
}

UI_TV* UI_TV::create(const engine::Size& view, const engine::Size& cell) {
    return engine::createWith<UI_TV>([&](UI_TV& list) { return list.initWithSizes(view, cell); });
}

bool UI_TV::initWithSizes(const engine::Size& view, const engine::Size& cell) {
    if (!engine::Layer::init()) return false;
    viewSize = view;
    cellSize = cell;
    selIdx = -1;
    cellScale = 1.0f;
    isMoved = false;
    tvKind = KIND_CHO_NPC;
    cellBatch = nullptr;
    initTV();
    return true;
}

UI_TV::~UI_TV() {
    TouchListeners::remove(touchListener);
}

void UI_TV::initTV() {
    contentLayer = engine::Layer::create();
    scrollView = engine::ScrollView::create(viewSize, contentLayer);
    scrollView->setDelegate(this);
    scrollView->setPosition(0, 0);
    addChild(scrollView);

    touchListener = TouchListeners::addOwn(this, false, scrollView);
}

void UI_TV::onEnter() { engine::Layer::onEnter(); }

void UI_TV::onExit() {
    TouchListeners::remove(touchListener);
    engine::Layer::onExit();
}

bool UI_TV::isTapListening() const { return touchListener && touchListener->isEnabled(); }

// ---------------------------------------------------------------- geometry

void UI_TV::initPro(int vertical, int count, bool force) {
    isVertical = vertical;
    if (count < 0) count = 0;
    bool canDrag = false;
    if (isVertical) {
        cellsPerLine = static_cast<int>(viewSize.width / cellSize.width);
        if (cellsPerLine < 1) cellsPerLine = 1;
        scrollView->setDirection(engine::ScrollView::Direction::VERTICAL);
        // Rounds up, so a partly filled last line counts: 13 cells at 3 per line make 5 lines.
        const int lines = count / cellsPerLine + (count % cellsPerLine ? 1 : 0);
        contentLen = lines * cellSize.height;
        if (contentLen < viewSize.height) contentLen = viewSize.height;
        scrollView->setContentSize(engine::Size(viewSize.width, contentLen));
        // The first line lies at the top end of the content, and this offset brings it to the top
        // of the view: a view 200 high with 250 of content gives -50.
        scrollView->setContentOffset(engine::Vec2(0, viewSize.height - contentLen), false);
        canDrag = contentLen > viewSize.height;
    } else {
        cellsPerLine = static_cast<int>(viewSize.height / cellSize.height);
        if (cellsPerLine < 1) cellsPerLine = 1;
        scrollView->setDirection(engine::ScrollView::Direction::HORIZONTAL);
        contentLen = 0.0f;
        const int lines = count / cellsPerLine + (count % cellsPerLine ? 1 : 0);
        const float width = lines * cellSize.width;
        scrollView->setContentSize(engine::Size(width > viewSize.width ? width : viewSize.width, viewSize.height));
        canDrag = width > viewSize.width;
    }
    scrollView->setTouchEnabled(canDrag || force);
}

engine::Vec2 UI_TV::getPoint(int index) const {
    const int line = index / cellsPerLine;
    const int place = index % cellsPerLine;
    if (isVertical) {
        return engine::Vec2(cellSize.width / 2 + cellSize.width * place,
                            contentLen - cellSize.height * line - cellSize.height / 2);
    }
    // Horizontal lists fill each column from the top.
    return engine::Vec2(cellSize.width / 2 + cellSize.width * line,
                        viewSize.height - cellSize.height * place - cellSize.height / 2);
}

// ---------------------------------------------------------------- touch switches

void UI_TV::pauseTouch() {
    scrollView->setTouchEnabled(false);
    if (touchListener) touchListener->setEnabled(false);
}

void UI_TV::resumeTouch() {
    scrollView->setTouchEnabled(true);
    if (touchListener) touchListener->setEnabled(true);
}

void UI_TV::clearTV() {
    contentLayer->removeAllChildrenWithCleanup(true);
    // The batch was a child of the content layer and has just been removed, so the pointer must go
    // too; getCell, removeIdx and onTouchBegan treat null as a list without cells.
    cellBatch = nullptr;
    selIdx = -1;
}

void UI_TV::removeIdx(int tag) {
    if (!cellBatch) return;
    if (engine::Node* cell = cellBatch->getChildByTag(tag)) cellBatch->removeChild(cell, true);
    // Closes the gap by renumbering in child order: with 2 removed from 0 to 4, the old 3 becomes
    // 2 and the old 4 becomes 3. Tags a caller noted before the call may no longer fit.
    const std::vector<engine::Node*> cells = cellBatch->getChildren();
    for (size_t k = 0; k < cells.size(); ++k) {
        cells[k]->setPosition(getPoint(static_cast<int>(k)));
        cells[k]->setTag(static_cast<int>(k));
    }
}

engine::Sprite* UI_TV::getCell(int tag) const {
    if (!cellBatch) return nullptr;
    return dynamic_cast<engine::Sprite*>(cellBatch->getChildByTag(tag));
}

engine::Node* UI_TV::getCompanion(int tag) const { return contentLayer->getChildByTag(tag + COMPANION_TAG); }

// ---------------------------------------------------------------- kinds

bool UI_TV::isButtonKind(int kind) {
    return kind == KIND_PAY_GOLD || kind == KIND_PAY_MONEY || kind == KIND_CAN_EDIT_GOODS || kind == KIND_XC;
}

bool UI_TV::isNoPressKind(int kind) {
    // Cells of these kinds can still be selected and tapped; they only skip the shrinking.
    return kind == KIND_DOING_ACH || kind == KIND_ACH_LIST || kind == KIND_PVP_PHB || kind == KIND_PVP_LOG ||
           kind == KIND_NPC_XF || kind == KIND_WJ_PHB;
}

bool UI_TV::isCompanionKind(int kind) {
    return kind == KIND_DZ_EDIT_GOODS || kind == KIND_DZ_CHO_GOODS || kind == KIND_YJ;
}

bool UI_TV::isChosenMarkKind(int kind) {
    return kind == KIND_CHO_NPC || kind == KIND_PVP_CHO_NPC || kind == KIND_WJ_CHO_NPC;
}

// ---------------------------------------------------------------- press feedback

void UI_TV::setPressScale(engine::Sprite* cell, float scale) {
    cell->setScale(scale);
    if (!isCompanionKind(tvKind)) return;
    // The layer starts at the cell's corner, not its centre, so its children are scaled one by one
    // instead of the layer as a whole.
    if (engine::Node* companion = getCompanion(cell->getTag()))
        for (engine::Node* child : companion->getChildren()) child->setScale(scale);
}

void UI_TV::undoPress(engine::Sprite* cell) {
    if (isButtonKind(tvKind)) {
        engine::Node* normal = cell->getChildByTag(CHILD_BUTTON);
        engine::Node* pressed = cell->getChildByTag(CHILD_BUTTON_PRESSED);
        if (normal && pressed) {
            normal->setVisible(true);
            pressed->setVisible(false);
        }
        return;
    }
    if (!isNoPressKind(tvKind)) setPressScale(cell, cellScale);
}

void UI_TV::resertTouchInfo() {
    // Restores only the look; callers reset selIdx themselves.
    if (selIdx < 0) return;
    if (engine::Sprite* cell = getCell(selIdx)) undoPress(cell);
}

bool UI_TV::onButton(engine::Sprite* cell, engine::Touch* touch) const {
    engine::Node* button = cell->getChildByTag(CHILD_BUTTON);
    // The button is placed relative to its cell, while onCell deals with cells placed in
    // contentLayer, so the two convert the touch differently.
    return button && scaledRect(button).containsPoint(cell->convertTouchToNodeSpace(touch));
}

bool UI_TV::onCell(engine::Sprite* cell, engine::Touch* touch) const {
    return scaledRect(cell).containsPoint(contentLayer->convertTouchToNodeSpace(touch));
}

bool UI_TV::inWindow(engine::Touch* touch) const {
    // Cells scrolled out of view keep their place in the content layer and would still match
    // onCell, so touches outside the window are refused here. The edges count as inside.
    const engine::Vec2 local = convertTouchToNodeSpace(touch);
    return local.x >= 0 && local.y >= 0 && local.x <= viewSize.width && local.y <= viewSize.height;
}

bool UI_TV::hitButtonCell(engine::Sprite* cell, engine::Touch* touch) {
    // In these two kinds a locked button makes the cell ignore the press.
    if ((tvKind == KIND_CAN_EDIT_GOODS || tvKind == KIND_XC) && cell->getChildByTag(CHILD_LOCKED_BUTTON))
        return false;
    if (!onButton(cell, touch)) return false;
    engine::Node* button = cell->getChildByTag(CHILD_BUTTON);
    selIdx = cell->getTag();
    button->setVisible(false);
    if (engine::Node* pressed = cell->getChildByTag(CHILD_BUTTON_PRESSED)) pressed->setVisible(true);
    return true;
}

bool UI_TV::hitCell(engine::Sprite* cell, engine::Touch* touch) {
    if (!onCell(cell, touch)) return false;
    if (!isNoPressKind(tvKind)) setPressScale(cell, cellScale * PRESS_SCALE);
    selIdx = cell->getTag();
    return true;
}

// ---------------------------------------------------------------- touches

bool UI_TV::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // Stored even when no cell is hit, because onTouchMoved measures from here.
    touchBeginPos = touch->getLocation();
    if (!cellBatch || !inWindow(touch)) return true;
    for (engine::Node* child : cellBatch->getChildren()) {
        auto* cell = dynamic_cast<engine::Sprite*>(child);
        if (!cell) continue;
        const bool hit = isButtonKind(tvKind) ? hitButtonCell(cell, touch) : hitCell(cell, touch);
        if (hit) break;
    }
    return true;
}

void UI_TV::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (isMoved) return;
    const engine::Vec2 at = touch->getLocation();
    // Only travel along the list's direction counts: in a vertical list a move from y 100 to 119
    // can still be a tap, while one to 120 is a drag.
    const float distance = isVertical ? std::fabs(at.y - touchBeginPos.y) : std::fabs(at.x - touchBeginPos.x);
    if (distance < MOVE_THRESHOLD) return;
    isMoved = true;
    resertTouchInfo();
    selIdx = -1;
}

void UI_TV::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (isMoved) {
        resertTouchInfo();
    } else if (selIdx >= 0 && touchCallBack) {
        if (engine::Sprite* cell = getCell(selIdx)) {
            // Undone before the lift test, which reads the cell's current scale, so the finger is
            // checked against the full-size cell and not the shrunken one.
            undoPress(cell);
            if (liftsOnPressed(cell, touch)) {
                tapped(selIdx);
                // tapped has already reset the state, and releasing its reference may have
                // destroyed the list, so no member may be used after it.
                return;
            }
        }
    }
    selIdx = -1;
    isMoved = false;
}

// Only a lift on what was pressed taps: a slide off it and a lift elsewhere do not.
bool UI_TV::liftsOnPressed(engine::Sprite* cell, engine::Touch* touch) const {
    if (!inWindow(touch)) return false;
    return isButtonKind(tvKind) ? onButton(cell, touch) : onCell(cell, touch);
}

void UI_TV::tapped(int index) {
    engine::RefPtr<UI_TV> keep(this);  // the screen may drop the list from its callback
    const bool taken = touchCallBack(index);
    if (taken && isChosenMarkKind(tvKind)) {
        // Looked up again because the callback may have removed the cell or cleared the list.
        if (engine::Sprite* still = getCell(index)) updateChoInfoState(still, 1);
    }
    selIdx = -1;
    isMoved = false;
}

void UI_TV::onTouchCancelled(engine::Touch*, engine::Event*) {
    resertTouchInfo();
    selIdx = -1;
    isMoved = false;
}

// ---------------------------------------------------------------- builder helpers

void UI_TV::beginBuild(int kind, TouchCallBack callback, int count, bool force, const std::string& sheet,
                       bool withSuffix, int batchZ) {
    touchCallBack = std::move(callback);
    tvKind = kind;
    // Sets cellsPerLine and contentLen, so it has to come before cells are placed with getPoint.
    initPro(1, count, force);
    const std::string file = kSheetFolder + sheet + (withSuffix ? languageSuffix : std::string()) + ".png";
    cellBatch = engine::SpriteBatchNode::create(file, engine::SpriteBatchNode::DEFAULT_CAPACITY);
    if (cellBatch) contentLayer->addChild(cellBatch, batchZ);
}

engine::Sprite* UI_TV::sheetSprite(const std::string& frame) const {
    engine::Sprite* sprite = frame.empty() ? nullptr : engine::Sprite::createWithSpriteFrameName(frame);
    return sprite ? sprite : engine::Sprite::create();
}

engine::Layer* UI_TV::addCompanionLayer(engine::Node* cell, int index, int z) {
    engine::Layer* layer = engine::Layer::create();
    const engine::Size& size = cell->getContentSize();
    // The cell must be placed first: a centre of (135, 175) and a content size of 80 x 40 put the
    // layer at (95, 155).
    layer->setPosition(cell->getPositionX() - size.width / 2, cell->getPositionY() - size.height / 2);
    contentLayer->addChild(layer, z, index + COMPANION_TAG);
    return layer;
}
