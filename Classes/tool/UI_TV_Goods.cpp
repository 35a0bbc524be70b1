// Grid list builders for items, shop products, forge candidates, drop
// places, mails and refining items, and the marks on item cells.
#include "tool/UI_TV.h"

#include <algorithm>

#include "engine/ActionInterval.h"
#include "engine/ActionTint.h"
#include "engine/ActionTransform.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "engine/Label.h"
#include "engine/Repeat.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"
#include "data/TextFormat.h"
#include "tool/Tool.h"
#include "tool/UiKitSeams.h"

namespace {

const engine::Color3B kWhite(255, 255, 255);
const engine::Color3B kBlack(0, 0, 0);
// The time is in seconds and is shared by the nodes that dzGoodsInfoHidden fades, so a cell and
// its texts reach zero opacity together.
constexpr float kFadeTime = 1.5f;

// The result may be null. Callers either hand it to place, which tests it, or test it themselves
// before reading its size.
engine::Label* shadowLabel(const std::string& text, float size, const engine::Color3B& colour) {
    return Tool::getTxtLable(text, size, colour, engine::TextHAlignment::CENTER, engine::TextVAlignment::TOP);
}

engine::Label* plainLabel(const std::string& text, float size, const engine::Color3B& colour) {
    return Tool::getTxtLableNoShaDow(text, size, colour, engine::TextHAlignment::CENTER,
                                     engine::TextVAlignment::TOP);
}

// Adds a label to parent at (x, y) with the anchor; nothing when it cannot be made.
engine::Label* place(engine::Node* parent, engine::Label* label, float x, float y, int z, float ax = 0.5f,
                     float ay = 0.5f) {
    // Passing null through lets a caller nest shadowLabel or plainLabel in the call without a test
    // of its own.
    if (!label) return nullptr;
    // The anchor decides which point of the text lands on x: with ax 0 a text at x 120 starts
    // there and grows to the right, while the default 0.5 centres it on 120.
    label->setAnchorPoint(engine::Vec2(ax, ay));
    label->setPosition(x, y);
    parent->addChild(label, z);
    return label;
}

// A pid of 12 gives gItem_tb_12.png. A change to this pattern reaches the item cells, the drop
// places and both forge lists at once.
std::string itemFrame(int pid) { return TextFormat::format("gItem_tb_%i.png", {pid}); }

void fadeOut(engine::Node* node) { node->runAction(engine::FadeTo::create(kFadeTime, 0)); }

}  // namespace

// ---------------------------------------------------------------- item cells

engine::Sprite* UI_TV::makeItemCell(const USER_GOODS_INFO* item) {
    // Type 3 goods are drawn from pid and pz, other goods from the item frame and the item's
    // level. A null item, an item without goods_info and a failed sprite end in the sheetSprite
    // fallback, so the caller still gets a cell for that index and later indexes do not shift.
    engine::Sprite* cell = nullptr;
    const NPC_GOODS_INFO* goods = item ? item->goods_info : nullptr;
    if (goods) {
        cell = goods->type == 3 ? Tool::getGoodsBBSprite(goods->pid, goods->pz)
                                : Tool::getGoodsSprite(itemFrame(goods->pid), item->lvl);
    }
    return cell ? cell : sheetSprite(std::string());
}

// beginBuild runs before the loop that uses getPoint and cellBatch, an order the other builders
// keep too. A cell's tag is its index in items, and the update methods that take a tag pass that
// same number to getCell.
int UI_TV::buildItemList(int kind, std::vector<USER_GOODS_INFO*>& items, TouchCallBack callback, bool wornMarks) {
    beginBuild(kind, std::move(callback), static_cast<int>(items.size()), true, "gPlist");
    for (size_t i = 0; i < items.size(); ++i) {
        engine::Sprite* cell = makeItemCell(items[i]);
        cell->setPosition(getPoint(static_cast<int>(i)));
        cell->setTag(static_cast<int>(i));
        // items[i] is tested here because makeItemCell accepts null and still returns a cell.
        if (wornMarks && items[i] && items[i]->state != 0) updateNGoodsCho(cell, 1);
        // Without a batch the cell is attached to nothing, yet the method still returns the full
        // item count.
        if (cellBatch) cellBatch->addChild(cell, 0, static_cast<int>(i));
    }
    return static_cast<int>(items.size());
}

int UI_TV::initNPCGoods(std::vector<USER_GOODS_INFO*>& items, TouchCallBack callback) {
    return buildItemList(KIND_NPC_GOODS, items, std::move(callback), true);
}

// Passes false for wornMarks, so an item with a non-zero state gets no mark here, unlike in
// initNPCGoods.
int UI_TV::initSellGoods(std::vector<USER_GOODS_INFO*>& items, TouchCallBack callback) {
    return buildItemList(KIND_SELL_GOODS, items, std::move(callback), false);
}

// ---------------------------------------------------------------- shop

int UI_TV::initPay(int kind, std::vector<PAY_INFO*>& products, TouchCallBack callback) {
    // Sprites become children of the cell and use cell coordinates, while labels go straight into
    // contentLayer and use list coordinates. Labels are therefore offset by hand from the cell's
    // centre, and moving a cell later would not move its texts.
    beginBuild(kind, std::move(callback), static_cast<int>(products.size()), true, "payPlist");
    for (size_t i = 0; i < products.size(); ++i) {
        const PAY_INFO* product = products[i];
        engine::Sprite* cell = sheetSprite("p_info_bg.png");
        const engine::Vec2 at = getPoint(static_cast<int>(i));
        cell->setPosition(at);
        cell->setTag(static_cast<int>(i));
        const float w = cell->getContentSize().width, h = cell->getContentSize().height;
        // A null product leaves the bare background in its slot, so tags still match the products
        // vector.
        if (product) {
            if (!product->pic.empty()) {
                engine::Sprite* picture = sheetSprite(product->pic);
                picture->setPosition(w * 0.17f, h / 2);
                cell->addChild(picture, 2);
            }
            const float textX = at.x - w * 0.05f;
            // With show_bonus the name sits 16 above the centre line and descr 20 below it.
            // Otherwise the name stands alone on the centre line, with a line width of 170 so that
            // a long one wraps.
            if (product->show_bonus) {
                place(contentLayer, shadowLabel(product->name, 30, kWhite), textX, at.y + 16, 1);
                place(contentLayer, plainLabel(product->descr, 22, engine::Color3B(225, 0, 0)), textX, at.y - 20, 1);
            } else if (engine::Label* name = shadowLabel(product->name, 28, kWhite)) {
                name->setMaxLineWidth(170);
                place(contentLayer, name, textX, at.y, 1);
            }
            const float priceX = w * 0.8f;
            std::string price;
            bool hasPrice = true;
            // A gold_priced of 0 takes the ready-made show_price text, 1 builds the number
            // followed by GOLD_STR, and another value clears hasPrice, which leaves the button
            // without a text.
            if (product->gold_priced == 0)
                price = TextFormat::format("%s", {product->show_price});
            else if (product->gold_priced == 1)
                price = TextFormat::format("%i%s", {product->price, Tool::getString("GOLD_STR")});
            else
                hasPrice = false;
            engine::Sprite* button = sheetSprite("menu_p_pay.png");
            button->setPosition(priceX, h / 2);
            cell->addChild(button, 2, CHILD_BUTTON);
            // The pressed picture lies hidden exactly over the normal one under its own tag, so
            // the two can be swapped by visibility alone.
            engine::Sprite* pressed = sheetSprite("menu_p_pay_t.png");
            pressed->setPosition(priceX, h / 2);
            pressed->setVisible(false);
            cell->addChild(pressed, 2, CHILD_BUTTON_PRESSED);
            // priceX counts from the cell's left edge, so half the width is taken off the centre
            // first. With w 600, priceX is 480 and the label lands at at.x - 300 + 480, which is
            // at.x + 180, over the middle of the button.
            if (hasPrice) place(contentLayer, shadowLabel(price, 25, kWhite), at.x - w / 2 + priceX, at.y, 1);
            // The badge number is the index, so slot 0 only fills the place of "no badge". The
            // range test below has to stay in step with the array.
            const char* badges[4] = {nullptr, "p_hot.png", "p_hs.png", "p_cx.png"};
            if (product->badge >= 1 && product->badge <= 3) {
                engine::Sprite* badge = sheetSprite(badges[product->badge]);
                const engine::Size& b = badge->getContentSize();
                // Sets the badge flush into the top left corner: a 40 by 40 badge on a cell 120
                // high is centred at (20, 100).
                badge->setPosition(b.width / 2, h - b.height / 2);
                cell->addChild(badge, 3);
            }
        }
        if (cellBatch) cellBatch->addChild(cell, 0, static_cast<int>(i));
    }
    return static_cast<int>(products.size());
}

// ---------------------------------------------------------------- where to find

int UI_TV::initUserCanEditGoods(std::vector<USER_CAN_EDIT_GOODS>& list, TouchCallBack callback) {
    beginBuild(KIND_CAN_EDIT_GOODS, std::move(callback), static_cast<int>(list.size()), true, "hbGNPlist");
    // A languageType of 1 switches this list to smaller texts, a name column 9 points further left
    // and a button nearer the right edge.
    const bool edition1 = languageType == 1;
    for (size_t i = 0; i < list.size(); ++i) {
        const USER_CAN_EDIT_GOODS& row = list[i];
        engine::Sprite* cell = sheetSprite("huoban_find_zb_bg.png");
        cell->setPosition(getPoint(static_cast<int>(i)));
        cell->setTag(static_cast<int>(i));
        const float w = cell->getContentSize().width, h = cell->getContentSize().height;
        engine::Layer* companion = addCompanionLayer(cell, static_cast<int>(i), 1);
        const NPC_GOODS_INFO* goods = row.goods_info;
        // A row without goods_info loses its icon and name but keeps its stage line and its
        // button.
        if (goods) {
            if (engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(itemFrame(goods->pid))) {
                icon->setScale(0.9f);
                icon->setPosition(60, h / 2);
                // A non-zero state greys the icon and hangs a lock on it, but only state 2 also
                // replaces the button further down. A row in state 1 therefore shows the lock and
                // still has its normal and pressed buttons.
                if (row.state != 0) {
                    icon->setColor(engine::Color3B(140, 140, 140));
                    if (engine::Sprite* lock = engine::Sprite::createWithSpriteFrameName("huoban_find_tb_lock.png")) {
                        // The lock is a child of the icon, so its place is given in the icon's
                        // unscaled size and it shrinks by 0.9 along with it. On a 100 by 100 icon
                        // it sits at (75, 25), in the lower right.
                        const engine::Size& s = icon->getContentSize();
                        lock->setPosition(s.width * 0.75f, s.height * 0.25f);
                        icon->addChild(lock, 2);
                    }
                }
                companion->addChild(icon, 1);
            }
            place(companion, shadowLabel(goods->name, edition1 ? 22.0f : 25.0f, kWhite), edition1 ? 111 : 120,
                  h / 2 + 18, 2, 0.0f, 0.5f);
        }
        const std::string mode = Tool::getString(row.is_hard ? "STR_HARD" : "STR_PUTONG");
        // Without ck_info the stage name is empty and the line ends at the colon.
        const std::string stage = row.ck_info ? row.ck_info->name : std::string();
        place(companion,
              shadowLabel(TextFormat::format("%s:%s", {mode, stage}), edition1 ? 16.0f : 20.0f,
                          row.is_hard ? engine::Color3B(255, 126, 0) : kWhite),
              111, h / 2 - 18, 2, 0.0f, 0.5f);
        const float buttonX = edition1 ? w - 50 : w - 70;
        // The locked picture has a tag of its own, so a search for CHILD_BUTTON or
        // CHILD_BUTTON_PRESSED finds nothing on such a row.
        if (row.state == 2) {
            engine::Sprite* locked = sheetSprite("huoban_find_go_lock.png");
            locked->setPosition(buttonX, h / 2);
            if (edition1) locked->setScale(0.7f);
            cell->addChild(locked, 2, CHILD_LOCKED_BUTTON);
        } else {
            engine::Sprite* button = sheetSprite("huoban_find_go.png");
            button->setPosition(buttonX, h / 2);
            cell->addChild(button, 2, CHILD_BUTTON);
            engine::Sprite* pressed = sheetSprite("huoban_find_go_t.png");
            pressed->setPosition(buttonX, h / 2);
            pressed->setVisible(false);
            cell->addChild(pressed, 2, CHILD_BUTTON_PRESSED);
        }
        if (cellBatch) cellBatch->addChild(cell, 0, static_cast<int>(i));
    }
    return static_cast<int>(list.size());
}

// ---------------------------------------------------------------- forge

int UI_TV::initDZEditGoods(std::vector<USER_DZ_GOODS_INFO>& list, TouchCallBack callback) {
    beginBuild(KIND_DZ_EDIT_GOODS, std::move(callback), static_cast<int>(list.size()), true, "gPlist");
    for (size_t i = 0; i < list.size(); ++i) {
        const USER_DZ_GOODS_INFO& entry = list[i];
        engine::Sprite* cell = sheetSprite("gItem_dz_cho_bg.png");
        cell->setPosition(getPoint(static_cast<int>(i)));
        cell->setTag(static_cast<int>(i));
        const float h = cell->getContentSize().height;
        const USER_GOODS_INFO* item = entry.goods;
        const NPC_GOODS_INFO* goods = item ? item->goods_info : nullptr;
        if (goods) {
            if (engine::Sprite* icon = Tool::getGoodsSprite(itemFrame(goods->pid), item->lvl)) {
                // Half the width plus 8 keeps a gap of 8 on the left whatever the icon's width.
                icon->setPosition(icon->getContentSize().width / 2 + 8, h / 2);
                cell->addChild(icon, 1);
            }
        }
        engine::Layer* companion = addCompanionLayer(cell, static_cast<int>(i), 1);
        std::string owner;
        // A non-zero npc_id adds the marker and shows npc_name; 0 shows a fixed text and no
        // marker.
        if (entry.npc_id != 0) {
            engine::Sprite* marker = sheetSprite("gItem_dz_cho_e.png");
            marker->setPosition(225, 58);
            cell->addChild(marker, 1);
            owner = entry.npc_name;
        } else {
            owner = Tool::getString("TS_GOODS_IN_BAOGUO");
        }
        // place centres the label, so half its width is added to hold the left edge at 91: a text
        // 60 wide is centred at 121 and spans 91 to 151. The label is tested here because its size
        // is read before place can test it. The exp text below holds its left edge at 146 in the
        // same way.
        if (engine::Label* label = shadowLabel(owner, 20, kWhite))
            place(companion, label, label->getContentSize().width / 2 + 91, 27, 1);
        std::string exp;
        // Above level 4 the fixed text replaces the numbers and no need for a next level is looked
        // up.
        if (item && item->lvl > 4) {
            exp = TextFormat::format("%s", {Tool::getString("TS_EXP_FULL")});
        } else if (item && goods) {
            const int need = Game_Unpack::getDZGoodsNextLvlExp(goods->pz, item->lvl);
            // The shown value is capped at the need, so exp 130 against a need of 100 reads
            // 100/100. Only the text is capped; item->exp keeps its value.
            exp = TextFormat::format("%i/%i", {std::min(item->exp, need), need});
        }
        if (engine::Label* label = shadowLabel(exp, 20, kWhite))
            place(companion, label, label->getContentSize().width / 2 + 146, 57, 1);
        if (cellBatch) cellBatch->addChild(cell, 0, static_cast<int>(i));
    }
    return static_cast<int>(list.size());
}

int UI_TV::initDZChoGoods(std::vector<USER_DZ_GOODS_INFO>& list, TouchCallBack callback) {
    // Set before beginBuild, as the hero builders do, and used below for the cell, its label and
    // the label's place.
    cellScale = 0.82f;
    beginBuild(KIND_DZ_CHO_GOODS, std::move(callback), static_cast<int>(list.size()), true, "gPlist");
    for (size_t i = 0; i < list.size(); ++i) {
        const USER_DZ_GOODS_INFO& entry = list[i];
        const USER_GOODS_INFO* item = entry.goods;
        const NPC_GOODS_INFO* goods = item ? item->goods_info : nullptr;
        engine::Sprite* cell = goods ? Tool::getGoodsSprite(itemFrame(goods->pid), item->lvl) : nullptr;
        if (!cell) cell = sheetSprite(std::string());
        cell->setPosition(getPoint(static_cast<int>(i)));
        cell->setScale(cellScale);
        cell->setTag(static_cast<int>(i));
        engine::Layer* companion = addCompanionLayer(cell, static_cast<int>(i), 1);
        const float w = cell->getContentSize().width, h = cell->getContentSize().height;
        if (engine::Label* label = shadowLabel(TextFormat::format("+%i", {entry.exp}), 24, kWhite)) {
            label->setScale(cellScale);
            // Finds the lower right corner of the shrunken cell, whose centre stays at w / 2, h /
            // 2. A 100 by 100 cell at 0.82 spans 9 to 91, so the label's lower right corner goes
            // to (89, 11), 2 points inside.
            place(companion, label, w / 2 + w * cellScale / 2 - 2, h / 2 - h * cellScale / 2 + 2, 1, 1.0f, 0.0f);
        }
        if (cellBatch) cellBatch->addChild(cell, 0, static_cast<int>(i));
    }
    return static_cast<int>(list.size());
}

// Fades the cell, its direct children and the direct children of its companion. The texts hang on
// the companion, which is found through the cell's tag, so that tag must still be the index set
// during the build. The nodes stay attached after the fade.
void UI_TV::dzGoodsInfoHidden(engine::Node* cell) {
    if (!cell) return;
    fadeOut(cell);
    for (engine::Node* child : cell->getChildren()) fadeOut(child);
    if (engine::Node* companion = getCompanion(cell->getTag()))
        for (engine::Node* child : companion->getChildren()) fadeOut(child);
}

// ---------------------------------------------------------------- mail

int UI_TV::initYJList(std::vector<USER_YJ_INFO*>& mails, TouchCallBack callback) {
    beginBuild(KIND_YJ, std::move(callback), static_cast<int>(mails.size()), true, "wgnPlist");
    for (size_t i = 0; i < mails.size(); ++i) {
        const USER_YJ_INFO* mail = mails[i];
        engine::Sprite* cell = sheetSprite("w_yj_t_bg.png");
        cell->setPosition(getPoint(static_cast<int>(i)));
        cell->setScale(cellScale);
        cell->setTag(static_cast<int>(i));
        engine::Layer* companion = addCompanionLayer(cell, static_cast<int>(i), 1);
        const float h = cell->getContentSize().height;
        // A null mail is drawn like type 0, with no read mark and an empty text line.
        const bool support = mail && mail->type != 0;
        engine::Sprite* icon = sheetSprite(support ? "w_yj_tit_tb_1.png" : "w_yj_tit_tb_0.png");
        icon->setPosition(icon->getContentSize().width / 2 + 14, h / 2);
        cell->addChild(icon, 1);
        if (mail && mail->state != 0) {
            engine::Sprite* read = sheetSprite("w_yj_read.png");
            read->setPosition(372, h / 2);
            cell->addChild(read, 2);
        }
        const std::string title = Tool::getString(support ? "YJ_TS_MESSAGE_KEFU" : "YJ_TS_MESSAGE_GONGGAO");
        // The texts hang on the companion, not on the cell, so the cell's scale is applied to them
        // separately. The left anchor keeps their starting edge at 135 when they are scaled.
        if (engine::Label* label = place(companion, plainLabel(title, 30, kBlack), 135, 74, 1, 0.0f, 0.5f))
            label->setScale(cellScale);
        if (engine::Label* label =
                place(companion, plainLabel(mail ? mail->tstr : std::string(), 24, kBlack), 135, 24, 1, 0.0f, 0.5f))
            label->setScale(cellScale);
        if (cellBatch) cellBatch->addChild(cell, 0, static_cast<int>(i));
    }
    return static_cast<int>(mails.size());
}

// ---------------------------------------------------------------- refining catalogue

int UI_TV::initNPCXFList(std::vector<NPC_GOODS_INFO*>& templates) {
    beginBuild(KIND_NPC_XF, nullptr, static_cast<int>(templates.size()), true, "hbGNPlist", true, 1);
    for (size_t i = 0; i < templates.size(); ++i) {
        engine::Sprite* cell = sheetSprite("huoban_xf_ld.png");
        cell->setPosition(getPoint(static_cast<int>(i)));
        cell->setTag(static_cast<int>(i));
        const engine::Size& size = cell->getContentSize();
        engine::Layer* layer = engine::Layer::create();
        // Moves from the cell's centre to its lower left corner, inset by 6 and 4. A 400 by 100
        // cell at (300, 200) puts the layer at (106, 154).
        layer->setPosition(cell->getPositionX() - size.width / 2 + 6, cell->getPositionY() - size.height / 2 + 4);
        UiKitSeams::itemDescription(layer, templates[i]);
        // This layer is not made by addCompanionLayer, so the COMPANION_TAG offset is added by
        // hand; it also keeps the tag apart from the cell's plain index.
        contentLayer->addChild(layer, 2, static_cast<int>(i) + COMPANION_TAG);
        if (cellBatch) cellBatch->addChild(cell, 0, static_cast<int>(i));
    }
    return static_cast<int>(templates.size());
}

// ---------------------------------------------------------------- item marks

void UI_TV::updateNGoodsCho(int tag, int state) {
    // The tag is the list index. When getCell finds no sprite for it the call does nothing, as in
    // the other mark methods that take a tag.
    if (engine::Sprite* cell = getCell(tag)) updateNGoodsCho(cell, state);
}

// Callers switch on and off in turn: a non-zero state adds one mark and 0 removes one.
void UI_TV::updateNGoodsCho(engine::Node* cell, int state) {
    if (!cell) return;
    if (state) {
        engine::Sprite* mark = sheetSprite("gItem_cho.png");
        const engine::Size& m = mark->getContentSize();
        // Lower right corner with a margin of 5: on a cell 100 wide, a 30 by 30 mark is centred at
        // (80, 20). The z of 100 keeps it above the frame at 1 and the hint at 30.
        mark->setPosition(cell->getContentSize().width - m.width / 2 - 5, m.height / 2 + 5);
        cell->addChild(mark, 100, CHILD_MARK);
    } else if (engine::Node* mark = cell->getChildByTag(CHILD_MARK)) {
        cell->removeChild(mark, true);
    }
}

void UI_TV::updateNGoodsBK(int tag, int state) {
    if (engine::Sprite* cell = getCell(tag)) updateNGoodsBK(cell, state);
}

// The frame has its own child tag, so it can be shown beside the mark and the hint and removed
// without touching them.
void UI_TV::updateNGoodsBK(engine::Node* cell, int state) {
    if (!cell) return;
    if (state) {
        engine::Sprite* frame = sheetSprite("gItem_bk.png");
        frame->setPosition(cell->getContentSize().width / 2, cell->getContentSize().height / 2);
        cell->addChild(frame, 1, CHILD_HIGHLIGHT);
    } else if (engine::Node* frame = cell->getChildByTag(CHILD_HIGHLIGHT)) {
        cell->removeChild(frame, true);
    }
}

void UI_TV::updateNGoodsTS(int tag, int state) {
    if (engine::Sprite* cell = getCell(tag)) updateNGoodsTS(cell, state);
}

void UI_TV::updateNGoodsTS(engine::Node* cell, int state) {
    if (!cell) return;
    if (state) {
        engine::Sprite* hint = sheetSprite("gItem_bk_ts.png");
        hint->setPosition(cell->getContentSize().width / 2, cell->getContentSize().height / 2);
        hint->setScale(1.0f);
        // Shrinks to 0.9 and grows back to 1.0, half a second each way, without end. The cycle
        // finishes at the scale it starts from, so the repeat shows no jump.
        hint->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::ScaleTo::create(0.5f, 0.9f), engine::ScaleTo::create(0.5f, 1.0f), nullptr)));
        cell->addChild(hint, 30, CHILD_HINT);
    } else if (engine::Node* hint = cell->getChildByTag(CHILD_HINT)) {
        hint->stopAllActions();
        cell->removeChild(hint, true);
    }
}

void UI_TV::updateDZGoodsCho(int tag, int state) {
    if (engine::Sprite* cell = getCell(tag)) updateDZGoodsCho(cell, state);
}

// Shares CHILD_MARK with updateNGoodsCho, so switching either one off removes whichever child has
// that tag. Use only one of the two kinds of mark on a cell.
void UI_TV::updateDZGoodsCho(engine::Node* cell, int state) {
    if (!cell) return;
    if (state) {
        engine::Sprite* mark = sheetSprite("gItem_mark_dz.png");
        mark->setPosition(cell->getContentSize().width / 2, cell->getContentSize().height / 2);
        cell->addChild(mark, 1, CHILD_MARK);
    } else if (engine::Node* mark = cell->getChildByTag(CHILD_MARK)) {
        cell->removeChild(mark, true);
    }
}
